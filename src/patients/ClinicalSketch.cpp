/*
 * Builds the "Tracing" page's draw commands and row values from one landmark set. clinicalSketch
 * first takes the nine rows from the comparative analysis, then wraps the command vector in a
 * SketchDrawing and emits each construction through small local helpers, each running its pushes
 * inside d.element. Points are read with d.pt, and crossings and feet are passed as callables, so
 * every point is computed inside the element that uses it. sketchFactor only chooses which factor
 * the caller passes in.
 */
#include "patients/ClinicalSketch.h"

#include <cmath>
#include <map>

#include "analyses/core/AnalysisPass.h"
#include "common/Geometry.h"
#include "common/SketchDrawing.h"
#include "diagnosis/core/DiagnosisTexts.h"
#include "diagnosis/core/DiagnosticSketch.h"

namespace quendra::patients {

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
// Radius of every mark circle, red or green, in the drawing's own units.
constexpr double kMarkRadius = 0.5;

using Undrawable = SketchDrawing::Undrawable;
using Drawing = SketchDrawing;

}  // namespace

// A working factor wins only when it is finite, so NaN or infinity falls through to the texts.
// Example: no working factor, patientText " 1,1 " in an Italian locale reads as 1.1 after
// trimming, and usualText is never read. An empty or unreadable text fails `ok`, and the next one
// is tried.
std::optional<double> sketchFactor(std::optional<double> working, const QString& patientText,
                                   const QString& usualText, const QLocale& loc)
{
    if (working && std::isfinite(*working))
        return working;
    for (const QString& t : {patientText, usualText}) {
        bool ok = false;
        const double v = loc.toDouble(t.trimmed(), &ok);
        if (ok && std::isfinite(v))
            return v;
    }
    return std::nullopt;
}

ClinicalSketch clinicalSketch(const LandmarkSet& punti, std::optional<double> factor, const QLocale& loc)
{
    using P = RecordPunti;
    namespace t = diagnosis::texts;
    ClinicalSketch r;
    r.rows = diagnosis::comparativeRowValues(punti, factor, diagnosis::sketchRows(), loc);
    auto& out = r.commands;
    // Only a capacity hint: a sketch with more commands just grows the vector.
    out.reserve(112);
    Drawing d(punti, out);

    const auto line = [&](int a, int b) {
        d.element([&] { d.push(draw::Line{d.pt(a), d.pt(b), std::nullopt}); });
    };
    // Takes a callable rather than a point, so a computed point such as a crossing is evaluated
    // inside the element that draws it.
    const auto lineFrom = [&](auto from, int b) {
        d.element([&] { d.push(draw::Line{from(), d.pt(b), std::nullopt}); });
    };
    // A red mark, with its name printed from its centre when one is given.
    const auto red = [&](int slot, const QString& caption = {}) {
        d.element([&] {
            d.push(draw::Circle{d.pt(slot), kMarkRadius, kRed});
            // The test is isNull, not isEmpty: the default caption is null and pushes no text, but
            // an empty non-null caption would still push a Text command.
            if (!caption.isNull())
                d.push(draw::Text{caption, std::nullopt});
        });
    };
    // A green mark; the fill goes back to red right after it.
    const auto green = [&](auto at, const QString& caption = {}) {
        d.element([&] {
            // The point is taken before the fill changes, so the fill commands are pushed only
            // after the point has been read inside the element.
            const QPointF p = at();
            d.push(draw::FillColor{kGreen});
            d.push(draw::Circle{p, kMarkRadius, kGreen});
            d.push(draw::FillColor{kRed});
            if (!caption.isNull())
                d.push(draw::Text{caption, std::nullopt});
        });
    };
    // Captures the slot numbers by value and d by reference, so the returned callable is valid
    // only while d lives. Each call computes the crossing again.
    const auto cross = [&](int a, int b, int c, int e) {
        return [&, a, b, c, e] { return Intersezione(d.pt(a), d.pt(b), d.pt(c), d.pt(e)); };
    };
    const auto foot = [&](int a, int b, int p) {
        return [&, a, b, p] { return Proiezione(d.pt(a), d.pt(b), d.pt(p)); };
    };

    // Sets the fill style and red fill once, before any mark. Each green mark switches back to red
    // right after itself.
    d.push(draw::FillStyle{0});
    d.push(draw::FillColor{kRed});

    line(P::N, P::S);
    line(P::N, P::A);
    red(P::N, t::traceN);
    red(P::S, t::traceS);
    red(P::A, t::traceA);

    line(P::N, P::S);
    line(P::N, P::B);
    red(P::B, t::traceB);

    line(P::A, P::N);
    line(P::A, P::PG);
    red(P::PG, t::tracePg);

    red(P::OR, t::traceOr);
    const auto x1 = cross(P::N, P::PG, P::PO, P::OR);
    line(P::PO, P::OR);
    lineFrom(x1, P::OR);
    lineFrom(x1, P::PG);
    red(P::PO);

    const auto footA = foot(P::PO, P::OR, P::A);
    green(footA);
    green(foot(P::PO, P::OR, P::N));
    lineFrom(footA, P::OR);

    green(foot(P::OCLP, P::OCLA, P::A));
    green(foot(P::OCLP, P::OCLA, P::B));
    line(P::OCLA, P::OCLP);

    line(P::SNA, P::TMJ);
    red(P::TMJ, t::traceTmj);
    line(P::PG, P::TMJ);

    const auto x2 = cross(P::SNA, P::SNP, P::GO, P::GN);
    red(P::SNA, t::traceSna);
    red(P::SNP, t::traceSnp);
    red(P::GO, t::traceGo);
    red(P::GN, t::traceGn);
    lineFrom(x2, P::GN);
    lineFrom(x2, P::SNA);

    red(P::PO, t::tracePo);
    const auto x3 = cross(P::PO, P::OR, P::GN, P::GO);
    lineFrom(x3, P::GN);
    lineFrom(x3, P::OR);

    const auto x4 = cross(P::N, P::PG, P::GN, P::GO);
    lineFrom(x4, P::N);
    lineFrom(x4, P::GO);

    const auto x5 = cross(P::N, P::S, P::GN, P::GO);
    lineFrom(x5, P::S);
    lineFrom(x5, P::GO);

    line(P::IS, P::AIS);
    line(P::II, P::AII);

    line(P::EN, P::PGC);

    line(P::PC, P::S);
    red(P::PC);
    line(P::PC, P::GO);
    line(P::GO, P::PC);
    line(P::GO, P::N);

    line(P::BA, P::N);
    line(P::GN, P::PT);
    red(P::BA, t::traceBa);
    // CC is present only when the row computation produced it. It is copied into the lambda, so
    // the mark uses that fixed point.
    if (r.rows.cc) {
        const QPointF cc = *r.rows.cc;
        green([cc] { return cc; }, t::traceCC);
    }
    // The fill ends red whatever was drawn last.
    d.push(draw::FillColor{kRed});
    return r;
}

}  // namespace quendra::patients
