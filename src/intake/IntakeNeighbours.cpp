#include "intake/IntakeNeighbours.h"

#include "intake/core/PointStoreCopy.h"
#include "platform/DataControl.h"

namespace quendra::intake::neighbours {

QString currentPatientId()
{
    return {};
}

QString birthDateText()
{
    return {};
}

QString xrayDateText()
{
    return {};
}

bool positionOnCurrentPatient(DataControl& data)
{
    data.setIndex(QStringLiteral("PrimaryKey"));
    return data.Seek(QStringLiteral("="), currentPatientId()) && !data.NoMatch();
}

void showPatientCard() {}
void hidePatientCard() {}
void showStartMenu() {}
void chooseWorkingCalibration() {}
void writeAge(const QString&, const QString&) {}
void showResultsHub() {}
void setHubThumbnail(const QImage&) {}
void showMagnifier() {}
void unloadMagnifier() {}
void startPersonalRoad(const QImage&) {}

PointStoreRows& pointStore()
{
    struct None : PointStoreRows {
        bool contains(qint64) override { return true; }
        void add(qint64, const QString&, const QString&) override {}
    };
    static None none;
    return none;
}

}  // namespace quendra::intake::neighbours
