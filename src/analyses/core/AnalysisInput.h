#pragma once
// What every built-in analysis reads: the landmark record as it stands after the results driver
// wrote the constructed points into it, the working calibration factor, the norms the driver
// wrote into the report forms (as their captions) and the patient's sex.
#include <QLocale>
#include <QString>

#include "common/Age.h"
#include "common/LandmarkSet.h"

namespace quendra::analyses {

// The captions of the age- and sex-dependent norm labels, one-decimal texts in the locale. Each
// caption stands in several forms at once (the driver writes them together), so one field holds
// it for all of them:
struct NormCaptions {
    QString pgToMcNamara;     // frmMcNamara.Label11: 0.667 a - 12
    QString pgComparative;    // frmZav.Label160(0): |0.667 a - 12|
    QString facialAngle;      // Label52 of frmZav, frmRicketts, frmDowns, frmMcNamara: 84 + 0.333 a
    QString fma;              // Label130 of frmZav, frmRicketts: 23 + 0.333 a
    QString mandibleArc;      // Label88 of frmZav, frmRicketts: 21.5 + 0.5 a
    QString convexity;        // Label48 of frmZav, frmRicketts, frmMcNamara: 5 - 0.333 a
    QString molar;            // Label17 of frmZav, frmRicketts: 3 + a
    QString lowerLip;         // Label62 of frmZav, frmRicketts: 7 - a
    QString maxillaLength;    // Label147 of frmZav, frmMcNamara: by sex
    QString mandibleLength;   // Label136 of frmZav, frmMcNamara: by sex
    QString index;            // frmZav.Label154(2): maxilla / mandible x 100; designed as "81"
    QString lowerFaceHeight;  // Label9(1) of frmZav, frmMcNamara: by sex

    NormCaptions() : index(QStringLiteral("81")) {}
    bool operator==(const NormCaptions&) const = default;
};

struct AnalysisInput {
    // The landmarks with the driver's constructed points, as numbers.
    LandmarkSet landmarks;
    // The working calibration factor (true millimetres per picture millimetre).
    double factor = 1.0;
    NormCaptions norms;
    Sex sex = Sex::None;
    QLocale locale;
};

}  // namespace quendra::analyses
