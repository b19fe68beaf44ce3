#pragma once
// The landmark library (table Metodiche) as the editors read it: the entries of its lists and the
// measures (table Misure) that name a landmark.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quendra::personal {

// Every landmark as a list entry (name, nine blanks, code), in code order. No value when the
// table cannot be read.
std::optional<QStringList> landmarkEntries();

// One landmark as the asking window shows it.
struct Landmark {
    qint64 code = 0;
    QString name;
    QString definition;
    QByteArray picture;  // stored bytes; empty for none
};
// The landmark of a code; no value when the library has none (or cannot be read).
std::optional<Landmark> findLandmark(qint64 code);

struct MeasureRef {
    qint64 id = 0;
    QString description;
};

// The measures whose first to fourth point or constructed point is the landmark of `code`, in ID
// order. No value when the measures cannot be read (`error` then says why).
std::optional<std::vector<MeasureRef>> measuresUsingLandmark(qint64 code, QString* error = nullptr);

// Every measure, in ID order: what the measure editor's picker and the method editor's list of
// all measures show. No value when the measures cannot be read.
std::optional<std::vector<MeasureRef>> allMeasures(QString* error = nullptr);

// "description (ID n)" for each measure, one per line: how a message names them.
QString measureList(const std::vector<MeasureRef>& measures);

}  // namespace quendra::personal
