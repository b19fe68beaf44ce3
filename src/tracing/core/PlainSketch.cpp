/*
 * Turns a landmark set into a list of draw commands for the plain background, either the working
 * or frozen copy or the only-trace sketch, and hands back the comparative row values measured on
 * the same landmarks. Each sketch first fills its rows, then wraps the landmarks and the command
 * vector in a Drawing and emits one element per line or marker. Points are passed as lambdas so
 * that every landmark read, intersection and projection runs inside its own element, where a
 * failure leaves out that element alone.
 */
#include "tracing/core/PlainSketch.h"

#include <map>

#include "analyses/core/AnalysisPass.h"
#include "common/Geometry.h"
#include "common/SketchDrawing.h"
#include "diagnosis/core/DiagnosticSketch.h"
#include "tracing/TracingTexts.h"

namespace quendra::tracing {

namespace {

// Radius of every circle in both sketches, in the surface's millimetres.
constexpr double kMarkerRadius = 0.5;

using Undrawable = SketchDrawing::Undrawable;

// The sketch's drawing with its lines and markers.
class Drawing : public SketchDrawing {
public:
    using SketchDrawing::SketchDrawing;

    // A line with no colour is drawn in the surface's current pen.
    void line(QPointF a, QPointF b, std::optional<QColor> colour)
    {
        push(draw::Line{a, b, colour});
    }
    void circle(QPointF at, const QColor& outline) { push(draw::Circle{at, kMarkerRadius, outline}); }
    // A marker filled in `fill` over a surface whose fill stays `restore`.
    void marker(QPointF at, const QColor& outline, const QColor& fill, const QColor& restore)
    {
        // When the marker's fill already is the surface's fill, the circle goes out alone; a
        // working landmark, red over red, costs one command instead of three.
        if (fill == restore) {
            circle(at, outline);
            return;
        }
        push(draw::FillColor{fill});
        circle(at, outline);
        // Setting the fill back to restore leaves the surface on the fill the next marker assumes.
        push(draw::FillColor{restore});
    }
};

}  // namespace

// The superimposition colour is returned whenever it is set, whatever the results hub holds; with
// neither set, the result is empty.
std::optional<QColor> workingPen(const std::optional<QColor>& resultsHub,
                                 const std::optional<QColor>& superimposition)
{
    if (superimposition)
        return superimposition;
    return resultsHub;
}

SketchResult plainSketch(const LandmarkSet& punti, SketchCopy copy, std::optional<QColor> pen,
                         std::optional<double> factor, const QLocale& loc)
{
    using P = RecordPunti;
    SketchResult r;
    // Only the rows listed by sketchRows are measured, and they are measured before drawing so
    // that CC is known when its marker is reached.
    r.rows = diagnosis::comparativeRowValues(punti, factor, diagnosis::sketchRows(), loc);
    auto& out = r.commands;
    out.reserve(96);
    Drawing d(punti, out);

    const bool working = copy == SketchCopy::Working;
    // Working lines carry no colour and so follow the pen pushed below; frozen lines are black
    // whatever pen is given.
    const std::optional<QColor> lineColour =
        working ? std::nullopt : std::optional<QColor>(sketchBlack());
    const QColor landmarkOutline = working ? sketchRed() : sketchDark();
    const QColor constructed = working ? sketchGreen() : sketchYellow();
    // The fill of the landmark markers: red throughout for the working copy; black up to the
    // first marker at PO, dark after, for the frozen one.
    QColor fill = working ? sketchRed() : sketchBlack();

    // Without a pen nothing is pushed, and the surface keeps its own.
    if (pen)
        d.push(draw::ForeColor{*pen});
    d.push(draw::FillStyle{0});
    d.push(draw::FillColor{fill});

    const auto line = [&](int a, int b) {
        d.element([&] { d.line(d.pt(a), d.pt(b), lineColour); });
    };
    const auto lineTo = [&](auto from, int b) {
        d.element([&] { d.line(from(), d.pt(b), lineColour); });
    };
    // The fill is captured by reference and read at each call, so the switch after PO's first
    // marker changes every later landmark: PO is filled black at its first marker and dark at its
    // second.
    const auto landmark = [&](int slot) {
        d.element([&] { d.marker(d.pt(slot), landmarkOutline, fill, fill); });
    };
    // The marker is filled in the constructed colour and the fill is then set back to the current
    // landmark fill: green then red for the working copy, yellow then dark for the frozen one.
    const auto constructedMarker = [&](auto at) {
        d.element([&] { d.marker(at(), constructed, constructed, fill); });
    };
    // The indices are copied into the returned lambda, so one crossing such as x1 can serve
    // several lines and is computed again inside each element that uses it.
    const auto x = [&](int a, int b, int c, int e) {
        return [&, a, b, c, e] { return Intersezione(d.pt(a), d.pt(b), d.pt(c), d.pt(e)); };
    };
    const auto foot = [&](int a, int b, int p) {
        return [&, a, b, p] { return Proiezione(d.pt(a), d.pt(b), d.pt(p)); };
    };

    // N, S, A and B.
    line(P::N, P::S);
    line(P::N, P::A);
    landmark(P::N);
    landmark(P::S);
    landmark(P::A);
    line(P::N, P::S);
    line(P::N, P::B);
    landmark(P::B);
    // A to N and to PG.
    line(P::A, P::N);
    line(P::A, P::PG);
    landmark(P::PG);
    // Frankfort and the facial line.
    landmark(P::OR);
    const auto x1 = x(P::N, P::PG, P::PO, P::OR);
    line(P::PO, P::OR);
    lineTo(x1, P::OR);
    lineTo(x1, P::PG);
    landmark(P::PO);
    // Only the frozen copy changes its fill here. The new colour is pushed at once, so the surface
    // agrees with the restore colour that later markers use.
    if (!working) {
        fill = sketchDark();
        d.push(draw::FillColor{fill});
    }
    // The feet of A and N on Frankfort.
    const auto footA = foot(P::PO, P::OR, P::A);
    constructedMarker(footA);
    constructedMarker(foot(P::PO, P::OR, P::N));
    lineTo(footA, P::OR);
    // The feet of A and B on the occlusal line.
    constructedMarker(foot(P::OCLP, P::OCLA, P::A));
    constructedMarker(foot(P::OCLP, P::OCLA, P::B));
    line(P::OCLA, P::OCLP);
    // Maxilla and mandible lengths.
    line(P::SNA, P::TMJ);
    landmark(P::TMJ);
    line(P::PG, P::TMJ);
    // Row 12: the palatal plane against GO-GN.
    const auto x2 = x(P::SNA, P::SNP, P::GO, P::GN);
    landmark(P::SNA);
    landmark(P::SNP);
    lineTo(x2, P::GN);
    lineTo(x2, P::SNA);
    // Row 13: Frankfort against GN-GO.
    landmark(P::PO);
    const auto x3 = x(P::PO, P::OR, P::GN, P::GO);
    lineTo(x3, P::GN);
    lineTo(x3, P::OR);
    // Row 18: N-PG against GN-GO.
    const auto x4 = x(P::N, P::PG, P::GN, P::GO);
    lineTo(x4, P::N);
    lineTo(x4, P::GO);
    // Row 14: N-S against GN-GO.
    const auto x5 = x(P::N, P::S, P::GN, P::GO);
    lineTo(x5, P::S);
    lineTo(x5, P::GO);
    // The incisors.
    line(P::IS, P::AIS);
    line(P::II, P::AII);
    // Row 31: the E-line.
    line(P::EN, P::PGC);
    // Rows 34 to 37: the growth angles.
    line(P::PC, P::S);
    landmark(P::PC);
    line(P::GO, P::PC);
    line(P::PC, P::GO);
    line(P::N, P::GO);
    // The facial axis and CC.
    line(P::BA, P::N);
    line(P::GN, P::PT);
    landmark(P::BA);
    // With no CC measured, the marker is skipped entirely rather than attempted.
    if (r.rows.cc) {
        const QPointF cc = *r.rows.cc;
        constructedMarker([cc] { return cc; });
    }
    return r;
}

SketchResult onlyTraceSketch(const LandmarkSet& punti, const QColor& ink,
                             std::optional<double> factor, const QLocale& loc)
{
    using P = RecordPunti;
    namespace t = texts;
    SketchResult r;
    // No row list is passed here, so every comparative row is measured.
    r.rows = diagnosis::comparativeRowValues(punti, factor, loc);
    auto& out = r.commands;
    out.reserve(96);
    Drawing d(punti, out);
    // Red is the fill every dot restores, the same fill pushed at the start.
    const QColor red = sketchRed();

    // The ink is always set, unlike plainSketch's optional pen.
    d.push(draw::ForeColor{ink});
    d.push(draw::FillStyle{0});
    d.push(draw::FillColor{red});

    const auto line = [&](auto from, auto to) {
        d.element([&] { d.line(from(), to(), std::nullopt); });
    };
    const auto p = [&](int slot) { return [&, slot] { return d.pt(slot); }; };
    // A dot and, when given, the name printed from its centre.
    const auto dot = [&](auto at, const QColor& outline, const QColor& fill, const QString& name) {
        d.element([&] {
            d.marker(at(), outline, fill, red);
            // The feet pass QString() to stay nameless; every landmark name is non-null.
            if (!name.isNull())
                d.push(draw::Text{name, std::nullopt});
        });
    };
    const auto redDot = [&](int slot, const QString& name) { dot(p(slot), red, red, name); };
    const auto x = [&](int a, int b, int c, int e) {
        return [&, a, b, c, e] { return Intersezione(d.pt(a), d.pt(b), d.pt(c), d.pt(e)); };
    };
    const auto foot = [&](int a, int b, int pnt) {
        return [&, a, b, pnt] { return Proiezione(d.pt(a), d.pt(b), d.pt(pnt)); };
    };
    // Throwing Undrawable inside the element leaves out the CC dot and its name when the rows gave
    // no CC, where plainSketch simply skips the marker.
    const auto cc = [&] {
        if (!r.rows.cc)
            throw Undrawable{};
        return *r.rows.cc;
    };

    line(p(P::N), p(P::S));
    line(p(P::N), p(P::A));
    redDot(P::N, t::nameN);
    redDot(P::S, t::nameS);
    redDot(P::A, t::nameA);
    line(p(P::BA), p(P::N));
    line(p(P::GN), p(P::PT));
    redDot(P::BA, t::nameBa);
    dot(cc, sketchGreen(), sketchGreen(), t::nameCC);
    line(p(P::N), p(P::S));
    line(p(P::N), p(P::B));
    redDot(P::B, t::nameB);
    line(p(P::A), p(P::N));
    line(p(P::A), p(P::PG));
    redDot(P::PG, t::namePg);
    redDot(P::PO, t::namePo);
    redDot(P::OR, t::nameOr);
    const auto x1 = x(P::N, P::PG, P::PO, P::OR);
    line(p(P::PO), p(P::OR));
    line(x1, p(P::OR));
    line(x1, p(P::PG));
    const auto fa = foot(P::PO, P::OR, P::A);
    // The two feet on Frankfort are filled cyan and the two on the occlusal line green; all four
    // are outlined green.
    dot(fa, sketchGreen(), sketchCyan(), QString());
    line(fa, p(P::OR));
    dot(foot(P::PO, P::OR, P::N), sketchGreen(), sketchCyan(), QString());
    dot(foot(P::OCLP, P::OCLA, P::A), sketchGreen(), sketchGreen(), QString());
    dot(foot(P::OCLP, P::OCLA, P::B), sketchGreen(), sketchGreen(), QString());
    line(p(P::OCLA), p(P::OCLP));
    line(p(P::TMJ), p(P::SNA));
    line(p(P::PG), p(P::TMJ));
    redDot(P::TMJ, t::nameTmj);
    redDot(P::SNA, t::nameSna);
    redDot(P::SNP, t::nameSnp);
    const auto x2 = x(P::SNA, P::SNP, P::GO, P::GN);
    line(x2, p(P::GN));
    line(x2, p(P::SNA));
    const auto x3 = x(P::PO, P::OR, P::GN, P::GO);
    line(x3, p(P::GN));
    line(x3, p(P::OR));
    const auto x4 = x(P::N, P::PG, P::GN, P::GO);
    line(x4, p(P::N));
    line(x4, p(P::GO));
    line(x(P::N, P::S, P::GN, P::GO), p(P::N));
    line(p(P::AII), p(P::II));
    line(p(P::IS), p(P::AIS));
    line(p(P::PGC), p(P::EN));
    line(p(P::S), p(P::PC));
    redDot(P::PC, t::namePc);
    line(p(P::PC), p(P::GO));
    line(p(P::GO), p(P::N));
    return r;
}

}  // namespace quendra::tracing
