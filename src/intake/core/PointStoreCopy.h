#pragma once
// Copies the placed built-in landmarks of a patient into the personal analyses' point store, under
// the store's point codes. A point the store already holds for the patient is never touched.
#include <QString>

#include "common/RecordPunti.h"

namespace quendra::intake {

// The rows of the point store, as the copy needs them.
class PointStoreRows {
public:
    virtual ~PointStoreRows() = default;
    virtual bool contains(qint64 key) = 0;
    virtual void add(qint64 key, const QString& x, const QString& y) = 0;
};

// Visits the landmarks in the store's order: an empty x slot is skipped (the y slot is not
// looked at), an existing key is left alone, anything else is added with the x and y text as
// they stand. Returns the number of rows added; none for a patient whose keys do not fit
// (pointStorePatientFits).
int copyToPointStore(const RecordPunti& record, qint64 patientId, PointStoreRows& store);

}  // namespace quendra::intake
