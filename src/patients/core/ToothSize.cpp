/*
 * Turns clicked contact points into the tooth-size result texts. Each tooth's width is the
 * single-precision distance between its two points in prompt order; arch sums give totals, their
 * ratio times 100 the index, and Run writes each value as one-decimal locale text and reads it
 * back, so judgements and differences use the shown numbers. A zero divisor ends the run early
 * through an exception caught in compute.
 */
#include "patients/core/ToothSize.h"

#include <cmath>

#include "common/SinglePrecision.h"

namespace quendra::patients::toothsize {

namespace {

const QStringList& totalPrompts()
{
    // Two prompts per tooth, upper 16 to 26 then lower 36 to 46; width(k) and the space segments
    // rely on this order.
    static const QStringList p = {
        QStringLiteral("Click on   16  (Distal)"),   QStringLiteral("Click on   16  (Mesial)"),
        QStringLiteral("Click on   15  (Distal)"),   QStringLiteral("Click on   15  (Mesial)"),
        QStringLiteral("Click on   14  (Distal)"),   QStringLiteral("Click on   14  (Mesial)"),
        QStringLiteral("Click on   13  (Distal)"),   QStringLiteral("Click on   13  (Mesial)"),
        QStringLiteral("Click on   12  (Distal)"),   QStringLiteral("Click on   12  (Mesial)"),
        QStringLiteral("Click on   11  (Distal)"),   QStringLiteral("Click on   11  (Mesial)"),
        QStringLiteral("Click on   21  (Mesial)"),   QStringLiteral("Click on   21  (Distal)"),
        QStringLiteral("Click on   22  (Mesial)"),   QStringLiteral("Click on   22  (Distal)"),
        QStringLiteral("Click on   23  (Mesial)"),   QStringLiteral("Click on   23  (Distal)"),
        QStringLiteral("Click on   24  (Mesial)"),   QStringLiteral("Click on   24  (Distal)"),
        QStringLiteral("Click on   25  (Mesial)"),   QStringLiteral("Click on   25  (Distal)"),
        QStringLiteral("Click on   26  (Mesial)"),   QStringLiteral("Click on   26  (Distal)"),
        QStringLiteral("Click on   36  (Distal)"),   QStringLiteral("Click on   36  (Mesial)"),
        QStringLiteral("Click on   35  (Distal)"),   QStringLiteral("Click on   35  (Mesial)"),
        QStringLiteral("Click on   34  (Distal)"),   QStringLiteral("Click on   34  (Mesial)"),
        QStringLiteral("Click on   33  (Distal)"),   QStringLiteral("Click on   33  (Mesial)"),
        QStringLiteral("Click on   32  (Distal)"),   QStringLiteral("Click on   32  (Mesial) "),
        QStringLiteral("Click on   31  (Distal)  "), QStringLiteral("Click on   31  (Mesial) "),
        QStringLiteral("Click on   41  (Mesial) "),  QStringLiteral("Click on   41  (Distal)  "),
        QStringLiteral("Click on   42  (Mesial)"),   QStringLiteral("Click on   42  (Distal) "),
        QStringLiteral("Click on   43  (Mesial)"),   QStringLiteral("Click on   43  (Distal) "),
        QStringLiteral("Click on   44  (Mesial)"),   QStringLiteral("Click on   44  (Distal) "),
        QStringLiteral("Click on   45  (Mesial)"),   QStringLiteral("Click on   45  (Distal)"),
        QStringLiteral("Click on   46  (Mesial)"),   QStringLiteral("Click on   46  (Distal)  "),
    };
    return p;
}

const QStringList& anteriorPrompts()
{
    // Twenty-four prompts, canine to canine, upper 13 to 23 then lower 33 to 43, again two per
    // tooth.
    static const QStringList p = {
        QStringLiteral("Click on   13  Distal"),  QStringLiteral("Click on   13  Mesial"),
        QStringLiteral("Click on   12  Distal"),  QStringLiteral("Click on   12  Mesial"),
        QStringLiteral("Click on   11  Distal"),  QStringLiteral("Click on   11  Mesial"),
        QStringLiteral("Click on   21  Mesial"),  QStringLiteral("Click on   21  Distal"),
        QStringLiteral("Click on   22  Mesial"),  QStringLiteral("Click on   22  Distal"),
        QStringLiteral("Click on   23  Mesial"),  QStringLiteral("Click on   23  Distal"),
        QStringLiteral("Click on   33  Distal"),  QStringLiteral("Click on   33  Mesial"),
        QStringLiteral("Click on   32  Distal "), QStringLiteral("Click on   32  Mesial"),
        QStringLiteral("Click on   31  Distal"),  QStringLiteral("Click on   31  Mesial"),
        QStringLiteral("Click on   41  Mesial"),  QStringLiteral("Click on   41  Distal"),
        QStringLiteral("Click on   42  Mesial"),  QStringLiteral("Click on   42  Distal"),
        QStringLiteral("Click on   43  Mesial"),  QStringLiteral("Click on   43  Distal"),
    };
    return p;
}

// Thrown by ratio on a zero divisor or a non-finite result and caught only in compute, which then
// stops writing.
struct DivisorZero {};

// A number with one decimal, as shown and read back.
double oneDecimal(double v)
{
    // Rounded through C-locale text, e.g. 72.34 becomes 72.3, whatever the user's decimal sign.
    return QString::number(v, 'f', 1).toDouble();
}

class Run {
public:
    // Keeps references only: the points, locale and results must outlive the Run, as locals of
    // compute do.
    Run(const std::vector<QPointF>& points, const QLocale& loc, Results& out)
        : m_points(points), m_loc(loc), m_out(out)
    {
    }

    QPointF p(int n) const  // 1-based
    {
        // Point numbers past the list, or 0 and below (wrapping to a huge size_t), read as (0, 0).
        return size_t(n - 1) < m_points.size() ? m_points[size_t(n - 1)] : QPointF();
    }
    // Distance in single precision, as the widths are kept.
    float dist(int a, int b) const
    {
        const QPointF d = p(a) - p(b);
        return toSingle(std::sqrt(d.x() * d.x() + d.y() * d.y()));
    }
    // Width of tooth k (1-based in the form's order).
    float width(int k) const { return dist(2 * k - 1, 2 * k); }
    float sumWidths(int from, int to) const
    {
        float s = 0;
        for (int k = from; k <= to; ++k)
            s += width(k);
        return s;
    }
    static double ratio(double num, double den)
    {
        if (den == 0.0)
            throw DivisorZero{};
        // E.g. lower 88.0 over upper 96.0 gives 91.666..., shown as 91.7.
        const double r = num / den * 100.0;
        if (!std::isfinite(r))
            throw DivisorZero{};
        return r;
    }
    // Writes a number with one decimal and gives the value as shown.
    double write(Out o, double v)
    {
        const QString text = m_loc.toString(v, 'f', 1);
        m_out.writes[size_t(o)] = text;
        // Parsed back in the same locale, so 91.666 returns as 91.7 with either decimal sign.
        return m_loc.toDouble(text);
    }
    void writeText(Out o, const QString& text) { m_out.writes[size_t(o)] = text; }
    // Requires box o to have been written earlier in this run; compute only asks for boxes it has
    // written.
    double shown(Out o) const { return m_loc.toDouble(*m_out.writes[size_t(o)]); }

private:
    const std::vector<QPointF>& m_points;
    const QLocale& m_loc;
    Results& m_out;
};

bool outside(double v, double low, double high)
{
    return v < low || v > high;
}

}  // namespace

int pointCount(Kind kind)
{
    return kind == Kind::Total ? 48 : 24;
}

const QString& prompt(Kind kind, int n)
{
    const QStringList& p = kind == Kind::Total ? totalPrompts() : anteriorPrompts();
    // n is 1-based and must lie in 1..pointCount(kind).
    return p.at(n - 1);
}

QString totalJudgement(double r)
{
    // Both limits count as correct: 89.1 and 93.5 give "Correct ratio.".
    if (r < 89.1)
        return QStringLiteral("Too much big Upper teeth.");
    if (r > 93.5)
        return QStringLiteral("Too much big lower teeth.");
    return QStringLiteral("Correct ratio.");
}

QString anteriorJudgement(Kind kind, double r)
{
    const bool total = kind == Kind::Total;
    if (r < 75.3)
        return total ? QStringLiteral("Too much big Upper teeth.") : QStringLiteral("Too much big upper teeth.");
    if (r > 79.1)
        return QStringLiteral("Too much big lower teeth.");
    return total ? QStringLiteral("Correct ratio.") : QStringLiteral("Correct ratio. ");
}

Results compute(Kind kind, const std::vector<QPointF>& points, const QLocale& loc)
{
    Results out;
    Run r(points, loc, out);
    try {
        if (kind == Kind::Total) {
            // Twelve upper widths against the next twelve lower; the ratio is taken on the
            // unscaled sums, since the scale cancels.
            const double U = r.sumWidths(1, 12);
            const double L = r.sumWidths(13, 24);
            const double Rt = Run::ratio(L, U);
            // Totals are rounded to one decimal before scaling, e.g. 96.04 becomes 96.0 and is
            // written as 60.9 (96.0 × 0.634 = 60.864).
            r.write(LowerTotal, oneDecimal(L) * kModelScale);
            r.write(UpperTotal, oneDecimal(U) * kModelScale);
            const double shownRt = r.write(TotalRatio, Rt);
            // Anterior widths are teeth 4 to 9 of each arch, 13 to 23 and 33 to 43 in prompt
            // order, summed without the one-decimal rounding.
            const double Ua = r.sumWidths(4, 9);
            const double La = r.sumWidths(16, 21);
            const double Ra = Run::ratio(La, Ua);
            r.write(LowerAnterior, La * kModelScale);
            r.write(UpperAnterior, Ua * kModelScale);
            const double shownRa = r.write(AnteriorRatio, Ra);
            // Judged on the ratios as written, so a raw 93.54 shown as 93.5 still gives the
            // correct ratio.
            r.writeText(TotalJudgement, totalJudgement(shownRt));
            r.writeText(AnteriorJudgement, anteriorJudgement(kind, shownRa));
            // Space: from the first point of one tooth to the second point of the next.
            double Au = 0;
            double Al = 0;
            // Six two-tooth segments per arch: upper points 1–4, 5–8 … 21–24, lower 25–28 … 45–48,
            // each from a tooth's first point to the next tooth's second.
            for (int s = 0; s < 6; ++s) {
                Au += r.dist(4 * s + 1, 4 * s + 4);
                Al += r.dist(24 + 4 * s + 1, 24 + 4 * s + 4);
            }
            const double upAvail = r.write(UpperAvailable, oneDecimal(Au) * kModelScale);
            const double lowAvail = r.write(LowerAvailable, oneDecimal(Al) * kModelScale);
            const double lowNeed = r.write(LowerNeeded, oneDecimal(L) * kModelScale);
            const double upNeed = r.write(UpperNeeded, oneDecimal(U) * kModelScale);
            // Available minus needed, both as shown: 58.2 available and 60.9 needed give -2.7.
            r.write(UpperDiscrepancy, upAvail - upNeed);
            r.write(LowerDiscrepancy, lowAvail - lowNeed);
            // Checked on read-back values, so a box showing exactly 54.0 is still plausible.
            out.implausible = outside(r.shown(UpperAnterior), 18, 54) || outside(r.shown(LowerAnterior), 18, 54)
                              || outside(r.shown(UpperTotal), 36, 110) || outside(r.shown(LowerTotal), 36, 110);
        } else {
            const double Ua = r.sumWidths(1, 6);
            const double La = r.sumWidths(7, 12);
            const double Ra = Run::ratio(La, Ua);
            r.write(LowerAnterior, La * kModelScale);
            r.write(UpperAnterior, Ua * kModelScale);
            const double shownRa = r.write(AnteriorRatio, Ra);
            r.writeText(AnteriorJudgement, anteriorJudgement(kind, shownRa));
            out.implausible = outside(r.shown(UpperAnterior), 18, 54) || outside(r.shown(LowerAnterior), 18, 54);
        }
    } catch (const DivisorZero&) {
        // Boxes written before the throw keep their text: with the upper anterior sum zero, the
        // total sums and ratio are already written when the anterior ratio throws.
        out.error = true;
        return out;
    }
    if (out.implausible)
        for (auto& w : out.writes)
            w = QString();
    return out;
}

}  // namespace quendra::patients::toothsize
