/*
 * Implements the pass that every built-in analysis runs in, along with the single-precision
 * helpers it uses to show values. An analysis body reads points through pt, which reads each
 * landmark slot once, converts it to single precision and caches it. result formats a value, keeps
 * its caption by row number and appends a result cell. judge later compares that kept caption with
 * the norm and appends a coloured diagnosis cell. Trace calls append drawing commands to the same
 * output, which take hands over when the body ends, while slot and geometry errors leave as
 * exceptions for runPass to turn into a lone error.
 */
#include "analyses/core/AnalysisPass.h"

#include <charconv>
#include <cmath>

#include "common/Judgement.h"
#include "common/NumberText.h"
#include "common/SinglePrecision.h"

namespace quendra::analyses {

QString toleranceText(const ReportRow& row)
{
    return QStringLiteral("±") + QString::number(row.tolerance);
}

double asSingle(double v)
{
    // Narrowing to float first means a value beyond the single range comes back non-finite, which
    // is the case rejected here.
    const float f = toSingle(v);
    if (!std::isfinite(f))
        throw GeometryError("value out of the single range");
    char buf[32];
    // Printing the float with seven significant digits and parsing that back gives the short
    // decimal: the float nearest 28.55 prints as "28.55" and returns the double 28.55, not
    // 28.5499992.
    const auto end = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 7).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
}

double shownSingle(double v, double factor)
{
    const float f = toSingle(v);
    if (!std::isfinite(f))
        throw GeometryError("value out of the single range");
    // The float's own value and its seven-digit decimal differ by less than 1e-7 (relative):
    // well clear of a half tenth both show the same one-decimal text.
    const double p = double(f) * factor;
    const double t = std::fabs(p) * 10.0;
    // Only tenths lying within a millionth (relative) of a half can round differently. For
    // example, 28.3 gives t near 283.0, far from the half, so p is returned. The float for 28.55
    // gives t = 285.499992, which is 8e-6 from the half and below 2.9e-4, so the decimal route
    // decides.
    if (std::fabs(t - std::floor(t) - 0.5) > t * 1e-6)
        return p;
    return asSingle(v) * factor;
}

QString singleOneDecimal(double v, const QLocale& loc)
{
    return formatOneDecimal(shownSingle(v), loc);
}

float readSlot(const LandmarkSet& landmarks, int slot)
{
    const auto v = landmarks.coordinate(slot);
    // An empty coordinate and one beyond the single range both raise SlotNotANumber, which runPass
    // reports as a type mismatch.
    if (!v)
        throw SlotNotANumber("slot " + std::to_string(slot));
    const float f = toSingle(*v);
    if (!std::isfinite(f))
        throw SlotNotANumber("slot " + std::to_string(slot));
    return f;
}

QPointF readPoint(const LandmarkSet& landmarks, int xSlot)
{
    // x and y are read separately, so either slot alone lacking a number ends the pass.
    return {readSlot(landmarks, xSlot), readSlot(landmarks, RecordPunti::yOf(xSlot))};
}

AnalysisPass::AnalysisPass(const AnalysisInput& in, Report report, std::span<const ReportRow> rows)
    : m_in(in), m_report(report), m_rows(rows)
{
    // Room for a result and a diagnosis per row plus a few extra cells such as the method label.
    m_out.cells.reserve(2 * rows.size() + 8);
    m_out.trace.reserve(128);
}

QPointF AnalysisPass::pt(int xSlot)
{
    const auto i = static_cast<size_t>(xSlot);
    // xSlot indexes the 64-entry arrays directly, so it must lie in 0..63; after the first read
    // the cached point is returned.
    if (!m_read[i]) {
        m_points[i] = readPoint(m_in.landmarks, xSlot);
        m_read[i] = true;
    }
    return m_points[i];
}

void AnalysisPass::method(const QString& name)
{
    m_out.method = name;
    // The same name goes into the output's method field and into the report's "lblLabels(2)" cell.
    m_out.cells.push_back({m_report, QStringLiteral("lblLabels(2)"), name, {}});
}

QString AnalysisPass::result(int row, double value)
{
    const ReportRow& r = rowNumber(m_rows, row);
    // Only rows marked calibrated are scaled by the input factor; every other row passes 1.0.
    const double shown = shownSingle(value, r.calibrated ? m_in.factor : 1.0);
    QString text = formatOneDecimal(shown, m_in.locale);
    // judge reads this stored caption, so a row must get its result before it is judged; m_shown
    // has 16 entries, so row numbers must stay below 16.
    m_shown[static_cast<size_t>(row)] = text;
    m_out.cells.push_back({m_report, QString::fromLatin1(r.resultLabel), text, {}});
    return text;
}

void AnalysisPass::writeComparativeResult(int comparativeRow, double value)
{
    // Comparative results are never scaled by the calibration factor.
    m_out.cells.push_back(
        rowWrite(comparativeRow, RowColumn::Result, singleOneDecimal(value, m_in.locale)));
}

void AnalysisPass::judge(int row, const texts::Judged& t, const QString& normCaption)
{
    const ReportRow& r = rowNumber(m_rows, row);
    const auto j = judgeTexts(m_shown[static_cast<size_t>(row)], normCaption, r.tolerance,
                              m_in.locale);
    // Without a judgement no diagnosis cell is appended for the row.
    if (!j)
        return;
    const QString& text = *j == Judgement::Low ? t.low : *j == Judgement::High ? t.high : t.normal;
    m_out.cells.push_back(
        {m_report, QString::fromLatin1(r.diagnosisLabel), text, judgementColor(*j, Black)});
}

void AnalysisPass::judge(int row, const texts::Judged& t)
{
    // Uses the norm text held in the row table itself.
    judge(row, t, QString::fromLatin1(rowNumber(m_rows, row).norm));
}

void AnalysisPass::line(QPointF a, QPointF b)
{
    m_out.trace.push_back(draw::Line{a, b, {}, LineBox::None});
}

void AnalysisPass::fillSolidRed()
{
    // Style before colour, so circles drawn after this are filled red.
    m_out.trace.push_back(draw::FillStyle{0});
    m_out.trace.push_back(draw::FillColor{Red});
}

void AnalysisPass::landmark(QPointF p, const QString& name)
{
    // A circle of radius 0.5, then the name as text with no explicit position.
    m_out.trace.push_back(draw::Circle{p, 0.5, Red});
    m_out.trace.push_back(draw::Text{name, std::nullopt});
}

void AnalysisPass::constructed(QPointF p, const std::optional<QColor>& fill, const QString& name)
{
    // The fill change brackets only this circle and restores red afterwards, so landmarks drawn
    // next still fill red.
    if (fill)
        m_out.trace.push_back(draw::FillColor{*fill});
    m_out.trace.push_back(draw::Circle{p, 0.5, Green});
    if (!name.isEmpty())
        m_out.trace.push_back(draw::Text{name, std::nullopt});
    if (fill)
        m_out.trace.push_back(draw::FillColor{Red});
}

}  // namespace quendra::analyses
