/*
 * Runs the Steiner analysis in one pass over the shared AnalysisPass. It computes fifteen rows
 * from landmark points while drawing the lines and marks of the trace, then judges every row. No
 * row here depends on age: each norm and tolerance comes from the fixed row table. Some steps only
 * draw and record no result: the projections on the occlusal line, the palatal plane and the PC-GO
 * line.
 */
#include "analyses/core/Steiner.h"

#include <cmath>

#include "analyses/core/AnalysisPass.h"
#include "common/Geometry.h"

namespace quendra::analyses {

namespace {

using P = RecordPunti;

// Fields as in the other reports: row, caption, result label, norm label, fixed norm, tolerance,
// unit, a third label and a flag. Row 15 is in mm yet keeps the flag false, unlike rows 7, 8, 12
// and 13.
const ReportRow SteinerRows[] = {
    {1, "SNA", "Label13(0)", "Label9(0)", "82", 2, "°", "Label8(0)", false},
    {2, "SNB", "Label167(0)", "Label166(0)", "80", 2, "°", "Label165(0)", false},
    {3, "ANB", "Label179(0)", "Label178(0)", "2", 2, "°", "Label177(0)", false},
    {4, "SND", "Label173(0)", "Label172(0)", "76", 3, "°", "Label171(0)", false},
    {5, "Lower incisor NB angle", "Label47", "Label48", "25", 2, "°", "Label49", false},
    {6, "Upper incisor NA angle", "Label51", "Label52", "22", 2, "°", "Label53", false},
    {7, "Distance of lower incisor from NB line", "Label90", "Label91", "4", 1, "mm", "Label92",
     true},
    {8, "Distance of upper incisor from NA line", "Label37", "Label41", "4", 1, "mm", "Label45",
     true},
    {9, "Interincisive angle", "Label79", "Label80", "130", 5, "°", "Label81", false},
    {10, "Cranium mandibolar angle: SN^GoGn", "Label115", "Label113", "32", 5, "°", "Label112",
     false},
    {11, "Cranium occlusal angle", "Label161(1)", "Label160(1)", "14", 3, "°", "Label159(1)",
     false},
    {12, "SE: distance between S and proj. Tmj on SN", "Label161(0)", "Label160(0)", "22", 3, "mm",
     "Label159(0)", true},
    {13, "SL: distance between S and proj. Pg on SN", "Label155(0)", "Label154(0)", "51", 5, "mm",
     "Label153(0)", true},
    {14, "Nm - Li - Pgc", "Label102", "Label101", "180", 5, "°", "Label100", false},
    // The Holdaway difference is shown in millimetres of the picture.
    {15, "Holdaway: Difference lower inc. NB PgNB", "Label179(1)", "Label178(1)", "1", 3, "mm",
     "Label177(1)", false},
};

}  // namespace

std::span<const ReportRow> steinerRows()
{
    return SteinerRows;
}

AnalysisOutput steiner(const AnalysisInput& in)
{
    namespace m = texts::mark;
    namespace t = texts::steiner;
    AnalysisPass pass(in, Report::Steiner, SteinerRows);
    return runPass(pass, [](AnalysisPass& p) {
        const QPointF N = p.pt(P::N), S = p.pt(P::S), A = p.pt(P::A);
        p.method(texts::Steiner);

        // SNA is kept as a double so that ANB is taken from unrounded angles. SNA 82.04 and SNB
        // 79.96 give 2.08, shown as 2.1, where the shown 82.0 and 80.0 would give 2.0.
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
        p.line(N, S);
        p.line(N, B);
        p.landmark(B, m::B);
        // ANB is recorded before SNB, both from the same unrounded sna and snb.
        p.result(3, sna - snb);
        p.result(2, snb);

        const QPointF D = p.pt(P::D);
        p.result(4, AngoloVertice(N, S, D));
        p.line(N, S);
        p.line(N, D);
        p.landmark(D, m::D);

        const QPointF PG = p.pt(P::PG);
        p.line(A, N);
        p.landmark(PG, m::Pg);

        const QPointF OCLP = p.pt(P::OCLP), OCLA = p.pt(P::OCLA);
        // The feet of A and B on the occlusal line OCLP-OCLA are drawn as green marks only; no row
        // uses them.
        p.drawOnly([&] { p.constructed(Proiezione(OCLP, OCLA, A), Green); });
        p.drawOnly([&] { p.constructed(Proiezione(OCLP, OCLA, B), Green); });
        p.line(OCLA, OCLP);

        const QPointF TMJ = p.pt(P::TMJ), SNA = p.pt(P::SNA), SNP = p.pt(P::SNP);
        p.landmark(TMJ, m::Tmj);
        p.landmark(SNA, m::Sna);
        p.landmark(SNP, m::Snp);

        const QPointF GO = p.pt(P::GO), GN = p.pt(P::GN);
        p.drawOnly([&] {
            const QPointF palatal = Intersezione(SNA, SNP, GO, GN);
            p.line(palatal, GN);
            p.line(palatal, SNA);
        });

        // SN^GoGn is measured at the point where the lines N-S and GN-GO cross, from the GN ray to
        // the N ray.
        const QPointF snGoGn = Intersezione(N, S, GN, GO);
        p.result(10, AngoloVertice(snGoGn, GN, N));
        p.line(snGoGn, N);
        p.line(snGoGn, GN);

        const QPointF AII = p.pt(P::AII), II = p.pt(P::II), IS = p.pt(P::IS), AIS = p.pt(P::AIS);
        p.line(AII, II);
        p.line(IS, AIS);
        p.result(9, AngoloVertice(Intersezione(IS, AIS, II, AII), AIS, AII));

        // Rows 8 and 7 are signed distances, so an incisor on the other side of its line gives a
        // negative result.
        p.result(8, DistanzaPuntoRetta(N, A, IS));
        p.result(7, DistanzaPuntoRetta(N, B, II));
        p.result(5, AngoloVertice(Intersezione(N, B, II, AII), AII, B));
        p.result(6, AngoloVertice(Intersezione(N, A, IS, AIS), N, AIS));

        // E and L are the feet of perpendiculars on N-S from TMJ and from PG. Rows 12 and 13
        // measure them from S, so these rows are never negative.
        const QPointF E = Proiezione(N, S, TMJ);
        p.constructed(E, std::nullopt, m::E);
        p.result(12, Distanza(E, S));
        const QPointF L = Proiezione(N, S, PG);
        p.constructed(L, std::nullopt, m::L);
        p.result(13, Distanza(L, S));

        const QPointF LI = p.pt(P::LI), NM = p.pt(P::NM), PGC = p.pt(P::PGC);
        p.result(14, AngoloVertice(LI, NM, PGC));
        p.line(PGC, NM);

        // Holdaway takes the two signed distances from N-B and drops the sign of their difference:
        // PG at 3 with II at 5 gives 2, and so does 5 with 3.
        p.result(15, std::fabs(DistanzaPuntoRetta(N, B, PG) - DistanzaPuntoRetta(N, B, II)));

        // The PC-GO line is part of the trace only.
        p.line(p.pt(P::PC), GO);

        // Row 11, the angle between the occlusal line and S-N at their intersection, is computed
        // last.
        p.result(11, AngoloVertice(Intersezione(OCLP, OCLA, N, S), OCLA, N));

        // Judging starts only once all fifteen results are in, and it runs in an order different
        // from the row order.
        p.judge(1, t::SNA);
        p.judge(2, t::SNB);
        p.judge(3, t::ANB);
        p.judge(4, t::SND);
        p.judge(11, t::Occlusal);
        p.judge(5, t::LowerIncisorAngle);
        p.judge(6, t::UpperIncisorAngle);
        p.judge(12, t::SE);
        p.judge(13, t::SL);
        p.judge(10, t::SNGoGn);
        p.judge(9, t::Interincisive);
        p.judge(7, t::LowerIncisorNB);
        p.judge(8, t::UpperIncisorNA);
        p.judge(14, t::NmLiPgc);
        p.judge(15, t::Holdaway);
    });
}

}  // namespace quendra::analyses
