#pragma once
// Keys of the personal analyses' point store (table TuttiPunti): one row per patient and point,
// keyed by patient ID x 1000000 + point code. The key is 64-bit: from patient 2148 on it no
// longer fits 32 bits.
#include <QtGlobal>

namespace quendra {

// Point codes of one patient lie below this; a patient's keys are one block of this size.
inline constexpr qint64 kPointCodesPerPatient = 1000000;

constexpr qint64 pointStoreKey(qint64 patientId, qint64 code)
{
    return patientId * kPointCodesPerPatient + code;
}

// Every key of one patient: first <= key < end.
struct PointStoreKeyRange {
    qint64 first = 0;
    qint64 end = 0;
};

constexpr PointStoreKeyRange pointStoreKeyRange(qint64 patientId)
{
    return {pointStoreKey(patientId, 0), pointStoreKey(patientId + 1, 0)};
}

}  // namespace quendra
