#pragma once
// The frame every built-in analysis runs in: it reads landmarks from the record, writes results
// and judgements into its report as the report shows them, and records the trace. A pass that
// meets undefined geometry or a slot without a number ends with one error and nothing else,
// except in a construction that is only drawn, which is then left out of the drawing.
#include <QColor>
#include <QPointF>
#include <array>
#include <span>
#include <stdexcept>

#include "analyses/core/AnalysesTexts.h"
#include "analyses/core/AnalysisInput.h"
#include "analyses/core/ReportRows.h"
#include "common/AnalysisOutput.h"
#include "common/Geometry.h"

namespace quendra::analyses {

inline const QColor Red(255, 0, 0);
inline const QColor Green(0, 255, 0);
inline const QColor Cyan(0, 255, 255);
inline const QColor Black(0, 0, 0);

// A landmark slot that holds no number.
class SlotNotANumber : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value held in single precision, as results and norms are, taken as the decimal of its seven
// significant digits: 28.55 stored as a float (28.5499992...) still shows as 28.6. Throws
// GeometryError when the value is out of the single range.
double asSingle(double v);

// What a single-precision value times `factor` shows at one decimal: asSingle(v) * factor, or a
// value that shows the same text.
double shownSingle(double v, double factor = 1.0);

// The single-precision value shown with one decimal in the locale.
QString singleOneDecimal(double v, const QLocale& loc);

// A coordinate as a single-precision number; throws SlotNotANumber when it has no value.
float readSlot(const LandmarkSet& landmarks, int slot);
// The point whose x slot is given (y at its y slot).
QPointF readPoint(const LandmarkSet& landmarks, int xSlot);

class AnalysisPass {
public:
    AnalysisPass(const AnalysisInput& in, Report report, std::span<const ReportRow> rows);

    const AnalysisInput& input() const { return m_in; }
    Report report() const { return m_report; }

    // Landmark (or constructed point) by its x slot; each is read once per pass.
    QPointF pt(int xSlot);

    // The method name into the tracing form's method label and the report's.
    void method(const QString& name);
    // The result of a row: single precision, times the factor when the row is calibrated, one
    // decimal. Returns the caption written.
    QString result(int row, double value);
    // A one-decimal single-precision value into the result of a comparative row (angles only).
    void writeComparativeResult(int comparativeRow, double value);
    // Judges a row by its shown result against its norm caption +- its tolerance: the low or
    // high text in red, otherwise the normal text in black. A norm caption that is not a number
    // (a sex-dependent norm never written) leaves the row unjudged.
    void judge(int row, const texts::Judged& t, const QString& normCaption);
    // The same against the row's fixed norm.
    void judge(int row, const texts::Judged& t);

    // Trace.
    void line(QPointF a, QPointF b);
    void fillSolidRed();                                 // fill style solid, fill colour red
    void landmark(QPointF p, const QString& name);       // red circle, name at its centre
    // A constructed point: green outline; with `fill` the fill colour changes for it and goes
    // back to red afterwards; with a name, the name is printed at its centre.
    void constructed(QPointF p, const std::optional<QColor>& fill, const QString& name = {});

    // A construction the trace only draws, no value depending on it: drawn when its geometry is
    // defined, left out of the drawing when not (parallel lines, say). It never ends the pass.
    template <typename Draw>
    void drawOnly(Draw&& draw)
    {
        const size_t mark = m_out.trace.size();
        try {
            draw();
        } catch (const GeometryError&) {
            m_out.trace.resize(mark);
        }
    }

    void slot(int slot, const QString& text) { m_out.slotWrites.push_back({slot, text}); }

    AnalysisOutput take() { return std::move(m_out); }

private:
    const AnalysisInput& m_in;
    Report m_report;
    std::span<const ReportRow> m_rows;
    AnalysisOutput m_out;
    std::array<QString, 16> m_shown;  // result captions by row number
    std::array<QPointF, 64> m_points;
    std::array<bool, 64> m_read{};
};

// Runs `body` on a pass and returns its output; undefined geometry or a slot without a number
// gives an output holding only the error (texts::ZeroDivisor or texts::TypeMismatch).
template <typename Body>
AnalysisOutput runPass(AnalysisPass& pass, Body&& body)
{
    try {
        body(pass);
        return pass.take();
    } catch (const GeometryError&) {
        AnalysisOutput out;
        out.error = texts::ZeroDivisor;
        return out;
    } catch (const SlotNotANumber&) {
        AnalysisOutput out;
        out.error = texts::TypeMismatch;
        return out;
    }
}

}  // namespace quendra::analyses
