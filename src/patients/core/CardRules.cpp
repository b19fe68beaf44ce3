#include "patients/core/CardRules.h"

#include "patients/PatientTexts.h"

#include <cmath>

namespace quendra::card {

bool campiCompleti(const RequiredTexts& t)
{
    return !t.surname.isEmpty() && !t.firstName.isEmpty() && !t.sexMark.isEmpty()
           && !t.birthDate.isEmpty() && !t.xrayDate.isEmpty();
}

int recordPosition(int recordCount, double percentPosition)
{
    return static_cast<int>(std::floor(recordCount * percentPosition / 100.0 + 0.1)) + 1;
}

QString recordCaption(int recordCount, double percentPosition)
{
    return texts::RecordPrefix + QString::number(recordPosition(recordCount, percentPosition));
}

bool navigatorEnabled(bool complete, const QString& idText)
{
    return complete || idText.isEmpty();
}

QString sexMark(bool male, bool female)
{
    return (male || female) ? texts::SexMark : QString();
}

bool isReservedId(const QString& idText)
{
    bool ok = false;
    const qint64 id = idText.trimmed().toLongLong(&ok);
    return ok && id == ReservedId;
}

}  // namespace quendra::card
