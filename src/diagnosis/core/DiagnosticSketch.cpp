/*
 * Draws the diagnostic sketch from a landmark record and measures nine comparative rows again on
 * the way. disegnaTracciato builds a Sketch over one AnalysisOutput and runs it. The Sketch reads
 * every landmark first and computes all row values once. It then appends draw commands to
 * out.trace, one result cell per row to out.cells, and the CC coordinates to out.slotWrites.
 * Geometry and reading failures are thrown and turned into an error with an emptied output.
 * sketchFit is used afterwards to choose the plane area a box must show so the replayed trace fits
 * whole.
 */
#include "diagnosis/core/DiagnosticSketch.h"

#include "analyses/core/AnalysesTexts.h"
#include "analyses/core/AnalysisPass.h"
#include "common/Geometry.h"
#include "common/NumberText.h"
#include "common/SinglePrecision.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosisTexts.h"

namespace quendra::diagnosis {

namespace {

// Fill and circle colour of landmark dots.
const QColor kSketchRed(255, 0, 0);
// Colour of constructed feet and CC, set only for the duration of one dot.
const QColor kSketchGreen(0, 255, 0);
// In the drawing's units, millimetres of the radiograph.
constexpr double kDotRadius = 0.5;

// One run of the sketch. It only holds references to its arguments and to the output, so it is
// built and called as a temporary inside disegnaTracciato and must not outlive them.
class Sketch {
public:
    Sketch(const LandmarkSet& punti, double factor, const SketchOptions& options,
           const QLocale& loc, AnalysisOutput& out)
        : m_punti(punti), m_factor(factor), m_options(options), m_loc(loc), m_out(out)
    {
    }

    void operator()();

private:
    // A slot that is not a number ends the run through the analyses::SlotNotANumber caught in
    // disegnaTracciato.
    QPointF point(int xSlot) const { return analyses::readPoint(m_punti, xSlot); }

    // No per-line colour, so each line takes the ForeColor pushed at the start of the run, the
    // pen.
    void line(QPointF a, QPointF b) { m_out.trace.push_back(draw::Line{a, b, std::nullopt}); }
    // A red dot, with its caption printed from its centre when one is given.
    void red(QPointF at, const QString& caption = {})
    {
        // The fill was set to red at the start and is restored to red after every green dot, so
        // the circle is filled red.
        m_out.trace.push_back(draw::Circle{at, kDotRadius, kSketchRed});
        // The test is isNull, not isEmpty: the default {} is null and adds no text, but an empty
        // non-null caption would still push a Text command.
        if (!caption.isNull())
            m_out.trace.push_back(draw::Text{caption, std::nullopt});
    }
    // A green dot; the fill goes back to red right after it.
    void green(QPointF at, const QString& caption = {})
    {
        // Fill switched before the circle so its inside is green, then put back so the next red
        // dot is not filled green.
        m_out.trace.push_back(draw::FillColor{kSketchGreen});
        m_out.trace.push_back(draw::Circle{at, kDotRadius, kSketchGreen});
        m_out.trace.push_back(draw::FillColor{kSketchRed});
        if (!caption.isNull())
            m_out.trace.push_back(draw::Text{caption, std::nullopt});
    }
    // A row's result as the comparative analysis computes and shows it. Every landmark has been
    // read by now, so a row without a value has undefined geometry.
    void result(int row)
    {
        // Looked up in the values computed once at the start of the run.
        const auto& value = m_rows.value(row);
        if (!value)
            throw GeometryError("sketch: row cannot be computed");
        // Cells are appended in call order, so the calls in operator() must follow sketchRows().
        m_out.cells.push_back({Report::Comparative,
                               QString::fromUtf8(comparativeRow(row).resultLabel),
                               formatOneDecimal(*value, m_loc),
                               {}});
    }

    const LandmarkSet& m_punti;
    // Working factor; only row 31 is scaled by it, inside comparativeRowValues.
    double m_factor;
    const SketchOptions& m_options;
    const QLocale& m_loc;
    AnalysisOutput& m_out;
    // Filled once at the start of operator() before any result() call.
    ComparativeRowValues m_rows;
};

void Sketch::operator()()
{
    using P = RecordPunti;
    namespace t = texts;
    // Every landmark is read before anything is drawn, so a non-numeric slot fails the run before
    // any command is produced.
    const QPointF N = point(P::N), S = point(P::S), A = point(P::A), B = point(P::B),
                  PG = point(P::PG), OR = point(P::OR), PO = point(P::PO), OCLP = point(P::OCLP),
                  OCLA = point(P::OCLA), SNA = point(P::SNA), TMJ = point(P::TMJ),
                  SNP = point(P::SNP), GO = point(P::GO), GN = point(P::GN), IS = point(P::IS),
                  AIS = point(P::AIS), II = point(P::II), AII = point(P::AII), EN = point(P::EN),
                  PGC = point(P::PGC), PC = point(P::PC), BA = point(P::BA),
                  PT = point(P::PT);
    // The lower lip is measured, not drawn; it must be readable all the same.
    point(P::LI);
    // Same landmarks, factor and locale as the drawing, so each cell matches the geometry drawn
    // beside it.
    m_rows = comparativeRowValues(m_punti, m_factor, sketchRows(), m_loc);

    // Drawing state set once: pen for lines and captions, fill style 0, red fill for the dots.
    m_out.trace.push_back(draw::ForeColor{m_options.pen});
    m_out.trace.push_back(draw::FillStyle{0});
    m_out.trace.push_back(draw::FillColor{kSketchRed});

    line(N, S);
    line(N, A);
    red(N, t::traceN);
    red(S, t::traceS);
    red(A, t::traceA);

    line(N, S);
    line(N, B);
    red(B, t::traceB);

    line(A, N);
    line(A, PG);
    red(PG, t::tracePg);

    red(OR, t::traceOr);
    // Crossing of N-PG with PO-OR; the line pieces from it run to OR and PG.
    const QPointF x1 = Intersezione(N, PG, PO, OR);
    line(PO, OR);
    line(x1, OR);
    line(x1, PG);
    // PO gets its dot here without a caption; the captioned dot comes later with row 13.
    red(PO);

    // Foot of A on PO-OR, kept for the segment drawn to OR.
    const QPointF footA = Proiezione(PO, OR, A);
    green(footA);
    green(Proiezione(PO, OR, N));
    line(footA, OR);

    // Feet of A and B on the occlusal line OCLP-OCLA.
    green(Proiezione(OCLP, OCLA, A));
    green(Proiezione(OCLP, OCLA, B));
    line(OCLA, OCLP);

    line(SNA, TMJ);
    red(TMJ, t::traceTmj);
    line(PG, TMJ);

    // Vertex of row 12, computed before the dots and the result cell so both sides of the angle
    // can be drawn from it.
    const QPointF x2 = Intersezione(SNA, SNP, GO, GN);
    red(SNA, t::traceSna);
    red(SNP, t::traceSnp);
    red(GO, t::traceGo);
    red(GN, t::traceGn);
    result(12);
    line(x2, GN);
    line(x2, SNA);

    red(PO, t::tracePo);
    const QPointF x3 = Intersezione(PO, OR, GN, GO);
    result(13);
    line(x3, GN);
    line(x3, OR);

    const QPointF x4 = Intersezione(N, PG, GN, GO);
    result(18);
    line(x4, N);
    line(x4, GO);

    const QPointF x5 = Intersezione(N, S, GN, GO);
    line(x5, S);
    result(14);
    line(x5, GO);

    line(IS, AIS);
    line(II, AII);

    // A true-millimetre distance, times the working factor.
    result(31);
    if (m_options.eLine)
        line(EN, PGC);

    result(34);
    line(PC, S);
    red(PC);

    result(35);
    line(PC, GO);

    result(36);
    line(GO, PC);

    result(37);
    line(GO, N);

    line(BA, N);
    line(GN, PT);
    red(BA, t::traceBa);
    // A missing CC counts as undefined geometry, reported as ZeroDivisor like a row without a
    // value.
    if (!m_rows.cc)
        throw GeometryError("sketch: CC cannot be computed");
    const QPointF cc = *m_rows.cc;
    // Both coordinates go through single precision before formatting, so the record gets the
    // digits of the float value.
    m_out.slotWrites.push_back({P::CC, formatSingle(toSingle(cc.x()), m_loc)});
    m_out.slotWrites.push_back({P::CCY, formatSingle(toSingle(cc.y()), m_loc)});
    green(cc, t::traceCC);

    // Leaves the fill red for whatever is replayed after this trace.
    m_out.trace.push_back(draw::FillColor{kSketchRed});
}

}  // namespace

// The comparison uses rgb(), which ignores alpha. For example, a black with any alpha value gives
// blue (0,0,255), and an invalid colour gives blue too.
QColor sketchPen(const QColor& tracingColour)
{
    if (!tracingColour.isValid() || tracingColour.rgb() == QColor(0, 0, 0).rgb())
        return QColor(0, 0, 255);
    return tracingColour;
}

const std::array<int, 9>& sketchRows()
{
    // Must match the order of the result() calls in Sketch::operator().
    static const std::array<int, 9> rows = {12, 13, 18, 14, 31, 34, 35, 36, 37};
    return rows;
}

AnalysisOutput disegnaTracciato(const LandmarkSet& punti, std::optional<double> factor,
                                const SketchOptions& options, const QLocale& loc)
{
    AnalysisOutput out;
    try {
        // A missing factor is reported as a type mismatch, like an unreadable landmark.
        if (!factor)
            throw analyses::SlotNotANumber("calibration factor");
        // Capacity hints only; the real sizes come from the drawing.
        out.trace.reserve(112);
        out.cells.reserve(9);
        // A temporary Sketch is enough because everything it produces goes into out.
        Sketch(punti, *factor, options, loc, out)();
    } catch (const GeometryError&) {
        // The whole output is replaced, so a partial trace, cells or CC writes from before the
        // failure are discarded. Only these two exception types are caught.
        out = AnalysisOutput{};
        out.error = analyses::texts::ZeroDivisor;
    } catch (const analyses::SlotNotANumber&) {
        out = AnalysisOutput{};
        out.error = analyses::texts::TypeMismatch;
    }
    return out;
}

QRectF sketchFit(const std::vector<DrawCommand>& trace, const QSizeF& boxSize)
{
    QRectF drawn;
    bool any = false;
    // The first shape starts the bounding box; each later one widens it.
    const auto take = [&](const QRectF& r) {
        drawn = any ? drawn.united(r) : r;
        any = true;
    };
    // Only shapes with a position count; colour and fill commands and captions without an anchor
    // add nothing.
    for (const DrawCommand& c : trace) {
        if (const auto* l = std::get_if<draw::Line>(&c))
            take(QRectF(l->from, l->to).normalized());
        else if (const auto* m = std::get_if<draw::Circle>(&c))
            take(QRectF(m->centre - QPointF(m->radius, m->radius),
                        m->centre + QPointF(m->radius, m->radius)));
        else if (const auto* p = std::get_if<draw::PSet>(&c))
            take(QRectF(p->at, p->at));
        else if (const auto* t = std::get_if<draw::Text>(&c); t && t->at)
            take(QRectF(*t->at, *t->at));
    }
    // 96 pixels to the inch at 25.4 mm, about 0.2646 mm per pixel.
    const double mmPerPixel = 25.4 / 96;
    // With nothing drawn, or a zero-sized box (which would divide by zero below), the box shows
    // its own size in millimetres. For example, 361×321 pixels gives about 95.5×84.9.
    if (!any || boxSize.isEmpty())
        return QRectF(0, 0, boxSize.width() * mmPerPixel, boxSize.height() * mmPerPixel);
    // A tenth of the larger side plus 1 on each side. For example, a drawing of 80×60 gets a
    // margin of 9 and becomes 98×78.
    const double margin = std::max(drawn.width(), drawn.height()) / 10 + 1;
    drawn.adjust(-margin, -margin, margin, margin);
    // One scale for both directions: the box's shape around the drawing, centred on it.
    const double boxAspect = boxSize.width() / boxSize.height();
    QSizeF shown = drawn.size();
    // The narrower dimension grows to the box's shape. For example, 98×78 (ratio 1.256) in a
    // 361×321 box (ratio 1.125) keeps width 98, and the height becomes about 87.1.
    if (shown.width() / shown.height() < boxAspect)
        shown.setWidth(shown.height() * boxAspect);
    else
        shown.setHeight(shown.width() / boxAspect);
    // Centred on the margined drawing, so the added space is split evenly on both sides.
    return QRectF(drawn.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
}

}  // namespace quendra::diagnosis
