#pragma once
// The arithmetic of the results driver, the step before any analysis runs:
//
// - Constructed points, written into the landmark record as the general text of their
//   single-precision value (up to seven significant digits, the locale's decimal sign):
//     CF   (slots 60/68) the foot of the perpendicular from PT to the line PO-OR
//     CC   (slots 61/69) the intersection of the line GN-PT with the line BA-N
//     OCLA (slots 62/70) the midpoint of IS and II
// - Eta: the age in years, months / 12 unrounded, in the locale's general number format; above
//   18 a boy's is 18 and above 16 a girl's is 16 (the caps themselves stay); no sex, no cap.
// - The norms, with a = Eta read back as a number, each computed in double, held in single
//   precision and written with one decimal into every label listed:
//     Pg to the McNamara line     0.667 a - 12    frmMcNamara.Label11
//       and its absolute value, always one decimal ("6.0", never "6"), in frmZav.Label160(0)
//     facial angle                84 + 0.333 a    Label52 of frmZav, frmRicketts, frmDowns,
//                                                 frmMcNamara
//     FMA                         23 + 0.333 a    Label130 of frmZav, frmRicketts
//     mandible arc                21.5 + 0.5 a    Label88 of frmZav, frmRicketts
//     convexity of A              5 - 0.333 a     Label48 of frmZav, frmRicketts, frmMcNamara
//     upper first molar           3 + a           Label17 of frmZav, frmRicketts
//     lower lip to the E line     7 - a           Label62 of frmZav, frmRicketts
//     maxilla length        boy   71.2 + 1.8 a    Label147 of frmZav, frmMcNamara
//                           girl  72.2 + 1.3 a
//     mandible length       boy   82.2 + 2.8 a    Label136 of frmZav, frmMcNamara
//                           girl  83.8 + 2.2 a
//     maxilla/mandible index      the two captions above read back, quotient x 100:
//                                                 frmZav.Label154(2)
//     lower anterior face height  boy 51.8 + 1.2 a, girl 52.2 + 0.8 a:
//                                                 Label9(1) of frmZav, frmMcNamara
//   With no sex ticked the four sex-dependent norms (the index among them) are not written and
//   keep the captions they had.
// - Before all that every diagnosis cell of the five reports is reset to an empty black caption.
//
// After the comparative analysis, nine of its results are checked for plausibility
// (incongruent()).
#include <QLocale>
#include <QString>
#include <functional>
#include <vector>

#include "analyses/core/AnalysisInput.h"
#include "common/AnalysisOutput.h"

namespace quendra::analyses {

struct DriverResult {
    // Diagnosis resets, then the norms (cells); CF, CC and OCLA (slots). On an error (undefined
    // geometry, a landmark that is not a number) only `error` is set.
    AnalysisOutput output;
    QString eta;        // frmPunti.txtEta
    NormCaptions norms; // the norm captions standing after the run
};

// One run of the driver's arithmetic. `previous` holds the norm captions standing before it (the
// sex-dependent ones are kept when no sex is known).
DriverResult runDriver(const LandmarkSet& landmarks, int ageMonths, Sex sex,
                       const NormCaptions& previous, const QLocale& loc = QLocale());

// The record as the analyses read it: the driver's slot writes applied.
void applySlots(RecordPunti& punti, const std::vector<SlotWrite>& writes);

// The diagnosis cells of the five reports, each set to an empty caption in black, in the order
// frmZav (rows 1 to 45), frmRicketts, frmSteiner, frmDowns, frmMcNamara.
std::vector<CellWrite> diagnosisResets();

// Eta for `ageMonths` and the sex, as written into the record.
QString etaText(int ageMonths, Sex sex, const QLocale& loc = QLocale());

// The norm captions for the age a (Eta read back) and the sex; `previous` supplies the
// sex-dependent ones when no sex is known.
NormCaptions computeNorms(double a, Sex sex, const NormCaptions& previous,
                          const QLocale& loc = QLocale());

// The cell writes that put `norms` into every label that shows them; the sex-dependent ones only
// when a sex is known.
std::vector<CellWrite> normWrites(const NormCaptions& norms, Sex sex);

// Plausibility of the comparative results: true (incongruent input) when any of SNA
// (frmZav.Label13(0)) or ANB (Label179(0)) is above 120, the facial angle (Label51) above 130,
// the intermaxillary angle (Label122) or FMA (Label129) above 50, SN^GoGn (Label115) above 70,
// the inferior facial height (Label71) above 120, the mandible arc (Label87) above 60 or the
// facial conicity (Label109) above 100. A limit itself passes. `caption` gives the caption of a
// frmZav label; a caption that is not a number cannot be vouched for and counts as incongruent.
bool incongruent(const std::function<QString(const QString& label)>& caption,
                 const QLocale& loc = QLocale());
// The same over the cell writes of a comparative run (the last write to a label counts).
bool incongruent(const std::vector<CellWrite>& comparativeCells, const QLocale& loc = QLocale());

}  // namespace quendra::analyses
