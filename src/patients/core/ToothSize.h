#pragma once
// The tooth-size analysis on the plaster-model photograph: the points clicked on the contact
// points of the teeth, the widths, the total and anterior ratios with their judgements, the space
// analysis and the plausibility of the sums. Two forms use it: the total analysis (48 points,
// teeth 16 to 26 and 36 to 46) and the anterior one (24 points, canine to canine).
//
// The results are texts with one decimal in the locale, written into fourteen result boxes of the
// clinical record; a judgement is made on the ratio as shown (one decimal read back), so the
// limits hold for what the user reads.
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace quendra::patients::toothsize {

enum class Kind { Total, Anterior };

// The fourteen result boxes.
enum Out {
    UpperTotal,        // 16 - 26
    LowerTotal,        // 36 - 46
    TotalRatio,
    TotalJudgement,
    UpperAnterior,     // 13 - 23
    LowerAnterior,     // 33 - 43
    AnteriorRatio,
    AnteriorJudgement,
    UpperAvailable,
    UpperNeeded,
    LowerAvailable,
    LowerNeeded,
    UpperDiscrepancy,
    LowerDiscrepancy,
    OutCount
};

// Millimetres of the model per millimetre of the photograph as displayed (150 DPI scans).
inline constexpr double kModelScale = 0.634;

inline const QString OkPrompt = QStringLiteral("OK !");
inline const QString ImplausibleMessage = QStringLiteral("Incongrous input data.");
inline const QString ErrorMessage = QStringLiteral("Error!");

// The number of points of a form.
int pointCount(Kind kind);
// The prompt shown before point n (1-based, 1..pointCount).
const QString& prompt(Kind kind, int n);

struct Results {
    // The text written into each box; none: the box is left as it is.
    std::array<std::optional<QString>, OutCount> writes{};
    // A divisor was zero (or a result not finite): "Error!"; what was written before stays.
    bool error = false;
    // The sums are implausible: "Incongrous input data." and every box emptied.
    bool implausible = false;
};

// The results of the points clicked (at least pointCount(kind); more are ignored, fewer read as
// (0, 0)).
Results compute(Kind kind, const std::vector<QPointF>& points, const QLocale& loc = QLocale());

// The judgement of a ratio as shown (one decimal).
QString totalJudgement(double shownRatio);
QString anteriorJudgement(Kind kind, double shownRatio);

}  // namespace quendra::patients::toothsize
