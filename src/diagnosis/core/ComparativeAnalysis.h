#pragma once
// The comparative analysis: 45 measurements from several classic analyses, each written as a
// one-decimal result into its row of the comparative-analyses report ("frmZav"), judged against
// its norm, and the trace it leaves on the tracing surface.
//
// What each row measures (points by their landmark names; X is a constructed crossing; a row
// marked "mm" is a true-millimetre distance, the picture distance times the working factor):
//
//   1 SNA            angle at N from S to A
//   2 ANB            row 1 minus the angle at N from S to B
//   3 SND            angle at N from S to D
//   4 NAPg           angle at A from PG to N
//   5 A to NPg       signed distance of A from the line N-PG (mm)
//   6 facial angle   angle at X from PO to PG, X = line N-PG x line PO-OR
//   7 A-Pg on FH     distance between the feet of A and PG on PO-OR, negative when Pg's foot
//                    lies at the greater x (mm)
//   8 Wits           the same for A and B on the occlusal line OCLP-OCLA (mm)
//   9 TMJ-SNA        distance (mm)
//  10 TMJ-PG         distance (mm)
//  11 QD index       TMJ-SNA / TMJ-PG x 100, picture distances
//  12 SnaSnp^GoGn    angle at X from GN to SNA, X = line SNA-SNP x line GO-GN
//  13 FMA            angle at X from GN to OR, X = line PO-OR x line GN-GO
//  14 SN^GoGn        angle at X from GN to N, X = line N-S x line GN-GO
//  15 Sna Xi Pm      angle at XI from PM to SNA
//  16 Sna Me         distance ME-SNA (mm)
//  17 Dc Xi Pm       180 - the angle at XI from PM to DC
//  18 NPg^GoGn       angle at X from N to GO, X = line N-PG x line GN-GO
//  19 Wendell-Wylie  distance from ME to the foot of SNA on N-ME / N-ME x 100
//  20 SGo/NMe        S-GO / N-ME x 100
//  21 interincisive  angle at X from AIS to AII, X = line IS-AIS x line II-AII
//  22 U1^SN          angle at X from S to IS, X = line N-S x line AIS-IS
//  23 U1 occlusal    angle at X from AIS to OCLP, X = line OCLP-OCLA x line AIS-IS
//  24 U1 to NA       signed distance of IS from the line N-A (mm)
//  25 L1 to NB       signed distance of II from the line N-B (mm)
//  26 L1 to APg      signed distance of II from the line A-PG (mm)
//  27 L1^APg         180 - the angle at X from A to AII, X = line A-PG x line II-AII
//  28 IMPA           180 - the angle at X from GN to II, X = line GO-GN x line II-AII
//  29 L1 occlusal    angle at X from OCLP to AII, X = line OCLP-OCLA x line II-AII
//  30 6S to Ptv      horizontal distance from 6S to the vertical through PT, never negative (mm)
//  31 lip to E-line  signed distance of LI from the line EN-PGC (mm)
//  32 Nm-Li-Pgc      angle at LI from NM to PGC
//  33 Holdaway       |distance of PG from N-B - distance of II from N-B|, picture millimetres,
//                    never multiplied by the factor
//  34 N S Pc         angle at S from PC to N
//  35 S Pc Go        angle at PC from GO to S
//  36 Pc Go Gn       angle at GO from GN to PC
//  37 Pc Go N        angle at GO from N to PC
//  38 N Go Gn        angle at GO from GN to N
//  39 N S Ba         angle at S from BA to N
//  40 cranium occl.  angle at X from OCLA to N, X = line OCLP-OCLA x line N-S
//  41 cranium spinal angle at X from SNA to N, X = line SNA-SNP x line N-S
//  42 occl. spinal   angle at X from OCLA to SNA, X = line OCLP-OCLA x line N-S
//  43 occl. mand.    angle at X from GN to OCLA, X = line GN-GO x line N-S
//  44 Y axis         angle at X from GN to OR, X = line PO-OR x line GN-S
//  45 facial axis    angle at X from BA to GN, X = line N-BA x line PT-GN
//
// Angles are counter-clockwise as seen on the screen (quendra::AngoloVertice). The run also
// rewrites CC, the crossing of the lines GN-PT and BA-N, into the landmark record.
//
// Judgement: each row's shown result and shown norm are compared in whole tenths; a value on a
// limit is normal. Below the low limit the row gets its low text in red, above the high limit its
// high text in red, otherwise its normal text in black. Rows 2, 3, 24, 25 and 29 have fixed
// limits. Row 7 (the class of the A-Pg distance r against the norm n) follows its own rule, each
// later test overriding an earlier one: r - |n| <= -3 gives "III class", r - |n| >= 3 "II class ",
// a negative r "III class" (all red), and a row still without text "I class".
//
// Our own rules: angles use the true value of pi and exact results for lines along the axes, so
// no row shows 0.0 or 180.0 only because two landmarks share an x or a y; row 31 is multiplied by
// the working factor like every other true-millimetre distance; a run whose geometry is truly
// undefined (coincident points, parallel lines) reports one error and returns nothing else.
#include <QLocale>
#include <QPointF>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "analyses/core/AnalysisInput.h"
#include "common/AnalysisOutput.h"
#include "common/DrawCommand.h"
#include "common/LandmarkSet.h"
#include "common/RecordPunti.h"
#include "common/ReportCells.h"

namespace quendra::diagnosis {

// The measurements of one run before they are written anywhere.
struct ComparativeMeasures {
    // The value each row shows (rounded to one decimal when written), element i for row i + 1:
    // the measurement kept in single precision (analyses::asSingle), times the factor in the
    // true-millimetre rows; row 2 is the difference of two angles taken in double.
    std::array<double, 45> values{};
    // CC as written into the landmark record.
    QPointF cc;
    // The trace, in drawing order.
    std::vector<DrawCommand> trace;
};

// The 45 measurements and the trace. `factor` is the working calibration factor. Throws
// quendra::GeometryError when the geometry is undefined and analyses::SlotNotANumber when a
// landmark (or OCLA, TMJ) cannot be read.
ComparativeMeasures measureComparative(const LandmarkSet& punti, double factor,
                                       const QLocale& loc = QLocale());

// The rows one at a time, from the same computation as measureComparative: each row is computed
// on its own from the landmarks it needs, so a row that cannot be computed (a landmark missing or
// not a number, no readable factor for a true-millimetre row, truly undefined geometry) has no
// value while every other row keeps its own. `factor` is the working calibration factor, none
// when it cannot be read.
struct ComparativeRowValues {
    // Element i for row i + 1; rows not asked for have no value.
    std::array<std::optional<double>, 45> values{};
    // CC (the crossing of GN-PT with BA-N); none when it cannot be computed.
    std::optional<QPointF> cc;

    const std::optional<double>& value(int row) const { return values.at(size_t(row - 1)); }
};
// The row numbers 1 to 45, in report order.
const std::array<int, 45>& comparativeRowNumbers();
// All 45 rows and CC.
ComparativeRowValues comparativeRowValues(const LandmarkSet& punti, std::optional<double> factor,
                                          const QLocale& loc = QLocale());
// Only the rows listed (1..45) and CC.
ComparativeRowValues comparativeRowValues(const LandmarkSet& punti, std::optional<double> factor,
                                          std::span<const int> rows,
                                          const QLocale& loc = QLocale());

// The report writes of the rows listed, in that order: a row with a value gets its result with
// one decimal in the locale (norm, diagnosis and colours untouched); a row without a value gets
// an empty result and its diagnosis cleared (empty, black), so no earlier run's number or
// judgement stands beside the landmarks it no longer matches.
std::vector<CellWrite> comparativeResultWrites(const ComparativeRowValues& values,
                                               std::span<const int> rows,
                                               const QLocale& loc = QLocale());

// The rows in the order the analysis computes and writes them.
const std::array<int, 45>& comparativeComputingOrder();

// The judgement of one row from its shown result and norm texts (the norm text is not read for
// rows with fixed limits). No value when a text that is read is not a number.
struct RowJudgement {
    QString text;
    bool red = false;
    bool operator==(const RowJudgement&) const = default;
};
std::optional<RowJudgement> judgeComparativeRow(int row, const QString& resultText,
                                                const QString& normText,
                                                const QLocale& loc = QLocale());

// The norm captions of the report by label ("Label48" -> "2.0"); a label missing or empty here
// reads its design caption from the row table.
using NormsByLabel = std::map<QString, QString>;

// The eleven age- and sex-dependent norms of the comparative report, by label, from the results
// driver's captions.
NormsByLabel zavNorms(const analyses::NormCaptions& norms);

// One run of the comparative analysis, for the results driver. Inputs: the landmark record with
// the driver's slot writes applied (OCLA and TMJ read from it), the working calibration factor
// (none when it could not be read), and the report's norm captions as they stand after the driver wrote the
// age- and sex-dependent ones (the rows model itself, a map by label, or the driver's
// NormCaptions).
//
// Output, when the run succeeds, in this order:
// - cells: "Comparative analyses" as the method and into frmZav lblLabels(2); the 45
//   results of frmZav in computing order; then the diagnoses of frmZav in row order, each with
//   its colour (red out of range, black otherwise). A row whose norm caption is not a number (a
//   sex-dependent norm never written) is left unjudged: no diagnosis write.
// - slotWrites: CC (61 and 69) in the full digits of a single-precision number;
// - trace: the drawing commands in millimetres of the radiograph, in drawing order.
// When the geometry is undefined, error is analyses::texts::ZeroDivisor; when a landmark slot is
// not a number or there is no factor, analyses::texts::TypeMismatch; then every list is empty.
AnalysisOutput analisiComparativa(const LandmarkSet& punti, std::optional<double> factor,
                                  const ReportCells& norms, const QLocale& loc = QLocale());
AnalysisOutput analisiComparativa(const LandmarkSet& punti, std::optional<double> factor,
                                  const NormsByLabel& norms, const QLocale& loc = QLocale());
AnalysisOutput analisiComparativa(const LandmarkSet& punti, std::optional<double> factor,
                                  const analyses::NormCaptions& norms,
                                  const QLocale& loc = QLocale());

}  // namespace quendra::diagnosis
