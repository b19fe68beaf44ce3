/*
 * Runs the Ricketts analysis in one pass over the shared AnalysisPass. It first writes the
 * comparative SNA and stores CC and CF back into the record. It then computes the eleven rows from
 * landmark points, drawing lines and marks as it goes, and judges the rows last. The row table
 * supplies each row's labels, fixed norm text, tolerance and unit. Rows with empty norm text are
 * judged against an age norm taken from the input's NormCaptions.
 */
#include "analyses/core/Ricketts.h"

#include <cmath>

#include "analyses/core/AnalysisPass.h"
#include "common/Geometry.h"
#include "common/NumberText.h"
#include "common/SinglePrecision.h"

namespace quendra::analyses {

namespace {

using P = RecordPunti;

// Fields in order: row, caption, result label, norm label, fixed norm, tolerance, unit, a third
// label, and a flag set here on exactly the four mm rows. Rows 1, 4, 6, 7, 10 and 11 leave the
// fixed norm empty, and these are exactly the rows judged with a NormCaptions value below.
const ReportRow RickettsRows[] = {
    {1, "Facial angle: NPg^PoOr ", "Label51", "Label52", "", 3, "°", "Label53", false},
    {2, "Angle of facial axis: BaN^PtGn", "Label139", "Label140", "90", 3, "°", "Label141", false},
    {3, "Facial conicity: NPg^GoGn", "Label109", "Label114", "68", 4, "°", "Label119", false},
    {4, "FMA: PoOr^GoGn", "Label129", "Label130", "", 3, "°", "Label131", false},
    {5, "Inferior facial height: Sna Xi Pm", "Label71", "Label76", "47", 4, "°", "Label77", false},
    {6, "Mandible arc: Dc Xi Pm (complementary)", "Label87", "Label88", "", 4, "°", "Label93",
     false},
    {7, "Convexity of A: A to NPg", "Label47", "Label48", "", 2, "mm", "Label49", true},
    {8, "Distance of lower incisor from APg", "Label38", "Label36", "1", 2, "mm", "Label35", true},
    {9, "Lower incisor  APg angle", "Label127", "Label126", "22", 4, "°", "Label125", false},
    {10, "Position of 6S: distance 6S Ptv", "Label25", "Label17", "", 2, "mm", "Label1", true},
    {11, "Lower lip to En Pgc", "Label63", "Label62", "", 2, "mm", "Label61", true},
};

}  // namespace

std::span<const ReportRow> rickettsRows()
{
    return RickettsRows;
}

AnalysisOutput ricketts(const AnalysisInput& in)
{
    namespace m = texts::mark;
    namespace t = texts::ricketts;
    AnalysisPass pass(in, Report::Ricketts, RickettsRows);
    return runPass(pass, [](AnalysisPass& p) {
        const QLocale& loc = p.input().locale;
        const QPointF N = p.pt(P::N), S = p.pt(P::S), A = p.pt(P::A);
        p.method(texts::Ricketts);

        // SNA goes to row 1 of the comparative report, not to a Ricketts row, and it is never
        // judged here.
        p.writeComparativeResult(1, AngoloVertice(N, S, A));
        p.line(N, A);
        p.fillSolidRed();
        p.landmark(N, m::N);
        p.landmark(S, m::S);
        p.landmark(A, m::A);

        // CC and CF stored again, and marked where the stored texts put them.
        const QPointF GN = p.pt(P::GN), PT = p.pt(P::PT), BA = p.pt(P::BA);
        const QPointF PO = p.pt(P::PO), OR = p.pt(P::OR);
        const QPointF cc = Intersezione(GN, PT, BA, N);
        const QPointF cf = Proiezione(PO, OR, PT);
        // Writes the point's x and y as text into the slot pair, then returns the point parsed
        // back from that text. This puts the green marks exactly where the stored slots say, not
        // at the unrounded double.
        auto store = [&](int xSlot, QPointF v) {
            const QString x = formatSingle(toSingle(v.x()), loc), y = formatSingle(toSingle(v.y()), loc);
            p.slot(xSlot, x);
            p.slot(RecordPunti::yOf(xSlot), y);
            return QPointF(*parseNumber(x, loc), *parseNumber(y, loc));
        };
        const QPointF storedCC = store(P::CC, cc);
        const QPointF storedCF = store(P::CF, cf);
        p.line(BA, N);
        p.line(GN, PT);
        p.landmark(BA, m::Ba);
        p.constructed(storedCC, Green, m::CC);
        p.constructed(storedCF, Green, m::CF);
        p.line(N, S);

        const QPointF PG = p.pt(P::PG);
        p.result(7, DistanzaPuntoRetta(N, PG, A));
        p.line(A, N);
        p.line(A, PG);
        p.landmark(PG, m::Pg);

        // The facial angle's vertex is where N-PG meets the Frankfort line PO-OR, so both rays
        // start at one shared point.
        const QPointF facial = Intersezione(N, PG, PO, OR);
        p.result(1, AngoloVertice(facial, PO, PG));
        p.landmark(PO, m::Po);
        p.landmark(OR, m::Or);
        p.line(PO, OR);
        p.line(facial, OR);
        p.line(facial, PG);

        p.line(p.pt(P::OCLA), p.pt(P::OCLP));

        const QPointF SNA = p.pt(P::SNA), SNP = p.pt(P::SNP), GO = p.pt(P::GO);
        p.landmark(SNA, m::Sna);
        p.landmark(SNP, m::Snp);
        // The palatal plane is only drawn; no row reads its intersection with GO-GN.
        p.drawOnly([&] {
            const QPointF palatal = Intersezione(SNA, SNP, GO, GN);
            p.line(palatal, GN);
            p.line(palatal, SNA);
        });

        const QPointF fma = Intersezione(PO, OR, GN, GO);
        p.result(4, AngoloVertice(fma, GN, OR));
        p.line(fma, GN);
        p.line(fma, OR);

        const QPointF conicity = Intersezione(N, PG, GN, GO);
        p.result(3, AngoloVertice(conicity, N, GO));
        p.line(conicity, N);
        p.line(conicity, GO);

        const QPointF XI = p.pt(P::XI), PM = p.pt(P::PM);
        p.result(5, AngoloVertice(XI, PM, SNA));
        p.line(XI, PM);
        p.line(XI, SNA);
        p.landmark(XI, m::Xi);
        p.landmark(PM, m::Pm);

        const QPointF DC = p.pt(P::DC);
        // Row 6 is the supplement of the angle at XI: an angle of 148 from PM to DC gives 32.
        p.result(6, 180.0 - AngoloVertice(XI, PM, DC));
        p.line(XI, DC);
        p.landmark(DC, m::Dc);

        const QPointF II = p.pt(P::II), AII = p.pt(P::AII);
        p.result(8, DistanzaPuntoRetta(A, PG, II));
        // Row 9 is likewise a supplement, taken at the point where the incisor axis II-AII crosses
        // A-PG.
        p.result(9, 180.0 - AngoloVertice(Intersezione(A, PG, II, AII), A, AII));
        p.line(AII, II);
        p.line(p.pt(P::IS), p.pt(P::AIS));

        // Only the x of 6S is measured: its horizontal distance from the vertical through PT.
        const float x6S = readSlot(p.input().landmarks, P::M6S);
        // Pairing x6S with PT's own y makes the distance purely horizontal. PT.x 100 with x6S
        // 112.5 gives 12.5, and x6S 87.5 gives 12.5 too.
        p.result(10, Distanza(PT, QPointF(x6S, PT.y())));

        const QPointF EN = p.pt(P::EN), PGC = p.pt(P::PGC);
        p.result(11, DistanzaPuntoRetta(EN, PGC, p.pt(P::LI)));
        p.line(PGC, EN);

        // Row 2's vertex lies where N-BA meets PT-GN. It is computed last, yet still before any
        // judgement.
        p.result(2, AngoloVertice(Intersezione(N, BA, PT, GN), BA, GN));

        const NormCaptions& n = p.input().norms;
        // Every judge call follows all eleven results. The calls given a norm caption compare
        // against that age norm; the others compare against the fixed norm in the row table.
        p.judge(7, t::Convexity, n.convexity);
        p.judge(1, t::FacialAngle, n.facialAngle);
        p.judge(4, t::Vertical, n.fma);
        p.judge(5, t::Vertical);
        p.judge(6, t::Vertical, n.mandibleArc);
        p.judge(3, t::Conicity);
        p.judge(8, t::LowerIncisor);
        p.judge(9, t::LowerIncisor);
        p.judge(10, t::Molar, n.molar);
        p.judge(11, t::LowerLip, n.lowerLip);
        p.judge(2, t::FacialAxis);
    });
}

}  // namespace quendra::analyses
