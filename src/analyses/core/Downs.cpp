/*
 * Defines the Downs report rows and computes them from the record's landmarks in one AnalysisPass.
 * downs reads each landmark through the pass, writes every result as soon as its angle is known
 * and draws the matching trace lines. It judges all rows only at the end, because judging reads
 * the captions that result stored. Constructions that are only drawn run inside drawOnly, so an
 * undefined construction there drops just that drawing. Any other GeometryError, or any slot
 * without a number, turns the whole output into one error.
 */
#include "analyses/core/Downs.h"

#include "analyses/core/AnalysisPass.h"
#include "common/Geometry.h"

namespace quendra::analyses {

namespace {

using P = RecordPunti;

// Fields: number, title, result label, norm label, fixed norm, tolerance, unit, diagnosis label,
// calibrated. No row is calibrated, since every result is an angle. Row 4 has no fixed norm and is
// judged against the facial-angle caption from the input.
const ReportRow Rows[] = {
    {1, "SNA", "Label13(0)", "Label9(0)", "82", 2, "°", "Label8(0)", false},
    {2, "SNB", "Label167(1)", "Label166(1)", "80", 2, "°", "Label165(1)", false},
    {3, "ANB", "Label179(0)", "Label178(0)", "2", 2, "°", "Label177(0)", false},
    {4, "Facial angle: NPg^PoOr ", "Label51", "Label52", "", 3, "°", "Label53", false},
    {5, "Angle of convexity: NAPg  ", "Label167(0)", "Label166(0)", "184", 5, "°", "Label165(0)",
     false},
    {6, "Cranium mandibolar angle: SN^GoGn", "Label115", "Label113", "32", 5, "°", "Label112",
     false},
    {7, "Axis Y: S Gn Frankfort", "Label167(4)", "Label166(4)", "57", 3, "°", "Label165(4)",
     false},
    {8, "Interincisive angle", "Label79", "Label80", "130", 5, "°", "Label81", false},
    {9, "Impa: lower incisor ^GoGn", "Label107", "Label106", "93", 6, "°", "Label105", false},
    {10, "Upper incisive cranial angle: Inc.sup.^SN", "Label84", "Label85", "103", 2, "°",
     "Label86", false},
};

}  // namespace

std::span<const ReportRow> downsRows()
{
    // The array converts to a span over all ten rows.
    return Rows;
}

AnalysisOutput downs(const AnalysisInput& in, bool chosen)
{
    // An unchosen run never builds a pass and returns a default output.
    if (!chosen)
        return {};
    namespace m = texts::mark;
    namespace t = texts::downs;
    AnalysisPass pass(in, Report::Downs, Rows);
    return runPass(pass, [](AnalysisPass& p) {
        const QPointF N = p.pt(P::N), S = p.pt(P::S), A = p.pt(P::A);
        p.method(texts::Downs);

        const double sna = AngoloVertice(N, S, A);
        p.result(1, sna);
        p.line(N, S);
        p.line(N, A);
        p.fillSolidRed();
        p.landmark(N, m::N);
        p.landmark(S, m::S);
        p.landmark(A, m::A);

        const QPointF B = p.pt(P::B);
        const double snb = AngoloVertice(N, S, B);
        p.result(2, snb);
        p.line(N, S);
        p.line(N, B);
        p.landmark(B, m::B);
        // ANB uses the unrounded angles: SNA 82.04 and SNB 79.96 show as 82.0 and 80.0, yet ANB is
        // 2.08 and shows 2.1.
        p.result(3, sna - snb);

        const QPointF PG = p.pt(P::PG);
        p.result(5, AngoloVertice(A, PG, N));
        p.line(A, N);
        p.line(A, PG);
        p.landmark(PG, m::Pg);

        const QPointF PO = p.pt(P::PO), OR = p.pt(P::OR);
        // This intersection is outside drawOnly, so a GeometryError here ends the whole pass,
        // unlike those in the wrapped blocks below.
        const QPointF facial = Intersezione(N, PG, PO, OR);
        p.result(4, AngoloVertice(facial, PO, PG));
        p.landmark(PO, m::Po);
        p.landmark(OR, m::Or);
        p.line(PO, OR);
        p.line(facial, OR);
        p.line(facial, PG);

        const QPointF OCLP = p.pt(P::OCLP), OCLA = p.pt(P::OCLA);
        // Each projection is wrapped separately, so a failure drops only its own green point. The
        // fill change and restore inside constructed go with it, because drawOnly cuts the trace
        // back to its mark.
        p.drawOnly([&] { p.constructed(Proiezione(OCLP, OCLA, A), Green); });
        p.drawOnly([&] { p.constructed(Proiezione(OCLP, OCLA, B), Green); });
        // The occlusal line itself is drawn even when both projections failed.
        p.line(OCLA, OCLP);

        const QPointF SNA = p.pt(P::SNA), SNP = p.pt(P::SNP), GO = p.pt(P::GO), GN = p.pt(P::GN);
        p.landmark(SNA, m::Sna);
        p.landmark(SNP, m::Snp);
        p.drawOnly([&] {
            const QPointF palatal = Intersezione(SNA, SNP, GO, GN);
            p.line(palatal, GN);
            p.line(palatal, SNA);
        });

        p.drawOnly([&] {
            const QPointF frankfort = Intersezione(PO, OR, GN, GO);
            p.line(frankfort, GN);
            p.line(frankfort, OR);
        });

        p.drawOnly([&] {
            const QPointF facialPlane = Intersezione(N, PG, GN, GO);
            p.line(facialPlane, N);
            p.line(facialPlane, GO);
        });

        p.line(S, GN);
        // Not wrapped in drawOnly because row 6 depends on this point.
        const QPointF snGoGn = Intersezione(N, S, GN, GO);
        p.result(6, AngoloVertice(snGoGn, GN, N));
        p.line(snGoGn, N);

        const QPointF AII = p.pt(P::AII), II = p.pt(P::II), IS = p.pt(P::IS), AIS = p.pt(P::AIS);
        p.line(AII, II);
        p.line(IS, AIS);
        // The interincisive angle is measured at the crossing of the two incisor axes.
        p.result(8, AngoloVertice(Intersezione(IS, AIS, II, AII), AIS, AII));

        p.result(10, AngoloVertice(Intersezione(N, S, AIS, IS), S, IS));
        // IMPA is taken as the supplement of the angle at the crossing of the mandibular plane
        // with the lower incisor axis.
        p.result(9, 180.0 - AngoloVertice(Intersezione(GO, GN, II, AII), GN, II));

        // PC is read only for this line, yet a PC slot without a number still ends the pass with a
        // type mismatch.
        p.line(p.pt(P::PC), GO);

        p.result(7, AngoloVertice(Intersezione(PO, OR, GN, S), GN, OR));

        // Judging follows all results in the order 1, 2, 3, 4, 5, 6, 8, 10, 9, 7, which is the
        // order the diagnosis cells are appended.
        p.judge(1, t::SNA);
        p.judge(2, t::SNB);
        p.judge(3, t::ANB);
        p.judge(4, t::FacialAngle, p.input().norms.facialAngle);
        p.judge(5, t::Convexity);
        p.judge(6, t::SNGoGn);
        p.judge(8, t::Interincisive);
        p.judge(10, t::UpperIncisorSN);
        p.judge(9, t::Impa);
        p.judge(7, t::AxisY);
    });
}

}  // namespace quendra::analyses
