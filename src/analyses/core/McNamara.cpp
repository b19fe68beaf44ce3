/*
 * Defines the McNamara rows and computes them in one AnalysisPass, together with two comparative
 * angles. mcNamara projects A, N and Pg onto the Frankfort line PO-OR and measures signed
 * distances between the feet. It then takes lengths between landmarks, distances to lines and
 * angles, appending each result as it is found along with its trace. Eight rows are distances
 * scaled by the calibration factor, and all judging happens at the end against fixed norms or
 * input captions. Nothing here runs inside drawOnly, so any GeometryError or any slot without a
 * number ends the pass with one error.
 */
#include "analyses/core/McNamara.h"

#include "analyses/core/AnalysisPass.h"
#include "common/Geometry.h"

namespace quendra::analyses {

namespace {

using P = RecordPunti;

// Rows 2, 3, 4, 8, 9 and 10 have no fixed norm and are judged against captions taken from the
// input norms.
const ReportRow McNamaraRows[] = {
    {1, "Distance of A from McNamara", "Label161(0)", "Label160(0)", "1", 2, "mm", "Label159(0)",
     true},
    {2, "Distance of Pg from McNamara", "Label155", "Label11", "", 2, "mm", "Label10", true},
    {3, "Facial angle: NPg^PoOr ", "Label51", "Label52", "", 3, "°", "Label53", false},
    {4, "Convexity of A: A to NPg", "Label47", "Label48", "", 2, "mm", "Label49", true},
    {5, "Distance of upper incisor from NA line", "Label90", "Label91", "4", 1, "mm", "Label92",
     true},
    {6, "Distance of lower incisor from APg", "Label38", "Label36", "1", 2, "mm", "Label35", true},
    {7, "Lower incisor  APg angle", "Label127", "Label126", "22", 4, "°", "Label125", false},
    {8, "Maxilla length: Tmj-Sna", "Label149", "Label147", "", 4, "mm", "Label146", true},
    {9, "Mandible length: Tmj-Pg", "Label137", "Label136", "", 5, "mm", "Label135", true},
    {10, "Sna Me", "Label13(1)", "Label9(1)", "", 4, "mm", "Label8(1)", true},
};

// The distance from the foot of N to another foot on the Frankfort line, negative when N's foot
// lies at the greater x.
double alongFrankfort(QPointF footN, QPointF foot)
{
    const double d = Distanza(footN, foot);
    // The sign depends on x alone: feet at x 10 and 13 give +3, and swapped they give -3. Equal x
    // gives the positive distance.
    return footN.x() > foot.x() ? -d : d;
}

}  // namespace

std::span<const ReportRow> mcNamaraRows()
{
    return McNamaraRows;
}

AnalysisOutput mcNamara(const AnalysisInput& in)
{
    namespace m = texts::mark;
    namespace t = texts::mcnamara;
    AnalysisPass pass(in, Report::McNamara, McNamaraRows);
    return runPass(pass, [](AnalysisPass& p) {
        const QPointF N = p.pt(P::N), S = p.pt(P::S), A = p.pt(P::A);
        p.method(texts::McNamara);

        p.line(N, S);
        p.line(N, A);
        p.fillSolidRed();
        p.landmark(N, m::N);
        p.landmark(S, m::S);
        p.landmark(A, m::A);

        const QPointF AII = p.pt(P::AII), II = p.pt(P::II), IS = p.pt(P::IS), AIS = p.pt(P::AIS);
        p.line(AII, II);
        p.line(IS, AIS);

        const QPointF PO = p.pt(P::PO), OR = p.pt(P::OR);
        // This projection is not wrapped, so a failure here ends the pass instead of dropping a
        // drawing.
        const QPointF footA = Proiezione(PO, OR, A);
        p.constructed(footA, Cyan);
        p.line(footA, OR);
        const QPointF footN = Proiezione(PO, OR, N);
        p.constructed(footN, Cyan);
        // Row 1 is calibrated, so result scales this signed distance by the factor.
        p.result(1, alongFrankfort(footN, footA));

        const QPointF PG = p.pt(P::PG);
        const QPointF footPg = Proiezione(PO, OR, PG);
        p.constructed(footPg, Cyan);
        p.line(footPg, OR);
        // footN is drawn a second time, next to the Pg foot.
        p.constructed(footN, Cyan);
        p.result(2, alongFrankfort(footN, footPg));

        const QPointF TMJ = p.pt(P::TMJ), SNA = p.pt(P::SNA);
        p.result(8, Distanza(TMJ, SNA));
        p.line(TMJ, SNA);
        p.result(9, Distanza(TMJ, PG));
        p.line(PG, TMJ);
        p.landmark(TMJ, m::Tmj);
        // ME is read only for this distance.
        p.result(10, Distanza(p.pt(P::ME), SNA));

        p.result(5, DistanzaPuntoRetta(N, A, IS));
        p.result(6, DistanzaPuntoRetta(A, PG, II));
        // The lower incisor angle is the supplement of the angle at the crossing of A-PG with the
        // incisor axis.
        p.result(7, 180.0 - AngoloVertice(Intersezione(A, PG, II, AII), A, AII));

        const QPointF PC = p.pt(P::PC), GO = p.pt(P::GO);
        // Comparative rows take the unscaled angle and are not judged here.
        p.writeComparativeResult(35, AngoloVertice(PC, GO, S));
        p.line(PC, GO);
        p.writeComparativeResult(4, AngoloVertice(A, PG, N));
        p.landmark(PG, m::Pg);

        p.landmark(SNA, m::Sna);
        p.line(GO, p.pt(P::GN));

        // Row 4 is calibrated, so the distance of A from the N-PG line is scaled by the factor.
        p.result(4, DistanzaPuntoRetta(N, PG, A));

        const QPointF facial = Intersezione(N, PG, PO, OR);
        p.result(3, AngoloVertice(facial, PO, PG));
        p.landmark(PO, m::Po);
        p.landmark(OR, m::Or);
        p.line(PO, OR);
        p.line(facial, OR);
        p.line(facial, PG);

        // Captions taken from the input; a caption that does not parse leaves its row unjudged.
        const NormCaptions& n = p.input().norms;
        p.judge(1, t::A);
        p.judge(2, t::Pg, n.pgToMcNamara);
        p.judge(4, t::Convexity, n.convexity);
        p.judge(3, t::FacialAngle, n.facialAngle);
        p.judge(8, t::Maxilla, n.maxillaLength);
        p.judge(9, t::Mandible, n.mandibleLength);
        p.judge(10, t::SnaMe, n.lowerFaceHeight);
        p.judge(5, t::UpperIncisorNA);
        p.judge(6, t::LowerIncisor);
        // Rows 6 and 7 share the lower-incisor texts.
        p.judge(7, t::LowerIncisor);
    });
}

}  // namespace quendra::analyses
