#pragma once
// Keys of the personal analyses' point store (table TuttiPunti): one row per patient and point,
// keyed by patient ID x 1000000 + point code. The key is 64-bit: from patient 2148 on it no
// longer fits 32 bits. Patient IDs come from the database and point codes from method files, so
// neither is trusted: a key is only made when the product and the sum fit 64 bits and the code
// lies inside its patient's block; otherwise there is no key, and no row of another patient is
// ever reached by wrapping round.
#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>

namespace quendra {

// Point codes of one patient lie below this; a patient's keys are one block of this size.
inline constexpr qint64 kPointCodesPerPatient = 1000000;

// The patients whose whole block (its end included) fits 64 bits.
inline constexpr qint64 kLargestPointStorePatient = std::numeric_limits<qint64>::max() / kPointCodesPerPatient - 1;
inline constexpr qint64 kSmallestPointStorePatient = std::numeric_limits<qint64>::min() / kPointCodesPerPatient;

constexpr bool pointStorePatientFits(qint64 patientId)
{
    return patientId >= kSmallestPointStorePatient && patientId <= kLargestPointStorePatient;
}

// The key of one point; none when the patient's block does not fit or the code lies outside it.
constexpr std::optional<qint64> pointStoreKey(qint64 patientId, qint64 code)
{
    if (code < 0 || code >= kPointCodesPerPatient || !pointStorePatientFits(patientId))
        return std::nullopt;
    return patientId * kPointCodesPerPatient + code;  // inside the block, which fits
}

// Every key of one patient: first <= key < end.
struct PointStoreKeyRange {
    qint64 first = 0;
    qint64 end = 0;
};

constexpr std::optional<PointStoreKeyRange> pointStoreKeyRange(qint64 patientId)
{
    if (!pointStorePatientFits(patientId))
        return std::nullopt;
    const qint64 first = patientId * kPointCodesPerPatient;
    return PointStoreKeyRange{first, first + kPointCodesPerPatient};
}

// Said when a patient's ID is outside the point store's range: its points are neither read nor
// written.
inline QString pointStorePatientRefused(qint64 patientId)
{
    return QStringLiteral("Patient ID %1 is outside the range of the stored points: its points cannot be read or "
                          "written.")
        .arg(patientId);
}

// Said when a point code (from a method file) lies outside a patient's block of keys.
inline QString pointCodeRefused(qint64 code)
{
    return QStringLiteral("Point code %1 is outside the range of the stored points.").arg(code);
}

}  // namespace quendra
