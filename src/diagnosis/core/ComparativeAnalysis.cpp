#include "diagnosis/core/ComparativeAnalysis.h"

#include <cmath>
#include <functional>

#include "analyses/core/AnalysesTexts.h"
#include "analyses/core/AnalysisPass.h"
#include "common/Geometry.h"
#include "common/Judgement.h"
#include "common/NumberText.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosisTexts.h"

namespace quendra::diagnosis {

namespace {

const QString kZav = QStringLiteral("frmZav");
const QString kTrace = QStringLiteral("frmTrace");

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kCyan(0, 255, 255);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

constexpr double kMarkRadius = 0.5;

// A measurement as it is kept: in single precision, taken as the decimal of its seven
// significant digits, the rule every analysis shows its results by (so a row written by another
// analysis with the same points reads the same). Out of range it is undefined.
double single(double v)
{
    return analyses::asSingle(v);
}

// a / b x 100 of two picture distances; a zero divisor is undefined geometry (coincident points).
double percent(double a, double b)
{
    if (b == 0.0)
        throw GeometryError("comparative: ratio over a zero distance");
    return single(a / b * 100.0);
}

// The drawing commands of the trace, written as the analysis goes.
class Trace {
public:
    explicit Trace(std::vector<DrawCommand>& out) : m_out(out) {}

    void line(QPointF from, QPointF to) { m_out.push_back(draw::Line{from, to, std::nullopt}); }
    void fill(const QColor& c) { m_out.push_back(draw::FillColor{c}); }
    void fillSolid() { m_out.push_back(draw::FillStyle{0}); }
    // A circle of radius 0.5 outlined in `outline`, filled with the current fill colour.
    void mark(QPointF at, const QColor& outline)
    {
        m_out.push_back(draw::Circle{at, kMarkRadius, outline});
    }
    // A name printed from the centre of the mark just drawn.
    void name(const QString& text) { m_out.push_back(draw::Text{text, std::nullopt}); }
    // A red landmark mark and its name.
    void landmark(QPointF at, const QString& text)
    {
        mark(at, kRed);
        name(text);
    }
    // A mark filled in `fillColour`, the fill going back to red right after it.
    void filledMark(QPointF at, const QColor& fillColour, const QColor& outline)
    {
        fill(fillColour);
        mark(at, outline);
        fill(kRed);
    }

private:
    std::vector<DrawCommand>& m_out;
};

class Run {
public:
    Run(const RecordPunti& punti, double factor, const QLocale& loc, ComparativeMeasures& out)
        : m_punti(punti), m_factor(factor), m_loc(loc), m_out(out), m_trace(out.trace)
    {
    }

    void operator()();

private:
    // Throws analyses::SlotNotANumber for a slot that holds no number.
    QPointF point(int xSlot) const { return analyses::readPoint(m_punti, xSlot, m_loc); }
    void set(int row, double v) { m_out.values[static_cast<size_t>(row - 1)] = v; }
    // An angle, kept in single precision.
    static double angle(QPointF v, QPointF p2, QPointF p3) { return single(AngoloVertice(v, p2, p3)); }
    // A picture distance kept in single precision, times the working factor.
    double calibrated(double pictureDistance) const
    {
        const double v = single(pictureDistance) * m_factor;
        if (!std::isfinite(v))
            throw GeometryError("comparative: result out of range");
        return v;
    }

    const RecordPunti& m_punti;
    double m_factor;
    const QLocale& m_loc;
    ComparativeMeasures& m_out;
    Trace m_trace;
};

void Run::operator()()
{
    using P = RecordPunti;
    Trace& t = m_trace;
    const QPointF N = point(P::N), S = point(P::S), A = point(P::A);

    // Row 1, SNA.
    set(1, angle(N, S, A));
    t.line(N, S);
    t.line(N, A);
    t.fillSolid();
    t.fill(kRed);
    t.landmark(N, texts::traceN);
    t.landmark(S, texts::traceS);
    t.landmark(A, texts::traceA);

    // CC, the crossing of GN-PT and BA-N, written back into the landmark record.
    const QPointF GN = point(P::GN), PT = point(P::PT), BA = point(P::BA);
    m_out.cc = Intersezione(GN, PT, BA, N);
    t.line(BA, N);
    t.line(GN, PT);
    t.landmark(BA, texts::traceBa);
    t.fill(kGreen);
    t.mark(m_out.cc, kGreen);
    t.name(texts::traceCC);
    t.fill(kRed);

    // Row 2, ANB: row 1's unrounded single-precision angle minus the angle to B, in double.
    const QPointF B = point(P::B);
    set(2, double(float(AngoloVertice(N, S, A))) - AngoloVertice(N, S, B));
    t.line(N, S);
    t.line(N, B);
    t.landmark(B, texts::traceB);

    // Row 3, SND.
    set(3, angle(N, S, point(P::D)));

    // Row 4, NAPg.
    const QPointF PG = point(P::PG);
    set(4, angle(A, PG, N));
    t.line(A, N);
    t.line(A, PG);
    t.landmark(PG, texts::tracePg);

    // Row 5, A to N-Pg.
    set(5, calibrated(DistanzaPuntoRetta(N, PG, A)));

    // Row 6, facial angle.
    const QPointF PO = point(P::PO), OR = point(P::OR);
    const QPointF x6 = Intersezione(N, PG, PO, OR);
    set(6, angle(x6, PO, PG));
    t.landmark(PO, texts::tracePo);
    t.landmark(OR, texts::traceOr);
    t.fill(kCyan);
    t.fill(kRed);
    t.line(PO, OR);
    t.line(x6, OR);
    t.line(x6, PG);

    // Row 7, A and Pg projected on Frankfort.
    const QPointF fa = Proiezione(PO, OR, A);
    const QPointF fpg = Proiezione(PO, OR, PG);
    const QPointF fn = Proiezione(PO, OR, N);
    {
        const double d = Distanza(fa, fpg);
        set(7, calibrated(fpg.x() > fa.x() ? -d : d));
    }
    t.filledMark(fa, kCyan, kGreen);
    t.line(fa, OR);
    t.filledMark(fn, kCyan, kGreen);
    t.filledMark(fpg, kWhite, kWhite);
    t.line(fa, OR);
    t.filledMark(fn, kCyan, kGreen);

    // Row 8, Wits.
    const QPointF OCLP = point(P::OCLP), OCLA = point(P::OCLA);
    const QPointF fa8 = Proiezione(OCLP, OCLA, A);
    const QPointF fb8 = Proiezione(OCLP, OCLA, B);
    {
        const double d = Distanza(fa8, fb8);
        set(8, calibrated(fb8.x() > fa8.x() ? -d : d));
    }
    t.filledMark(fa8, kGreen, kGreen);
    t.filledMark(fb8, kGreen, kGreen);
    t.line(OCLA, OCLP);

    // Rows 9 to 11, maxilla and mandible lengths and their index.
    const QPointF TMJ = point(P::TMJ), SNA = point(P::SNA);
    const double maxilla = Distanza(TMJ, SNA);
    const double mandible = Distanza(TMJ, PG);
    set(9, calibrated(maxilla));
    t.line(TMJ, SNA);
    set(10, calibrated(mandible));
    t.line(PG, TMJ);
    t.landmark(TMJ, texts::traceTmj);
    set(11, percent(maxilla, mandible));

    // Row 12, intermaxillary angle.
    const QPointF SNP = point(P::SNP), GO = point(P::GO);
    const QPointF x12 = Intersezione(SNA, SNP, GO, GN);
    set(12, angle(x12, GN, SNA));
    t.landmark(SNA, texts::traceSna);
    t.landmark(SNP, texts::traceSnp);
    t.line(x12, GN);
    t.line(x12, SNA);

    // Row 13, FMA.
    const QPointF x13 = Intersezione(PO, OR, GN, GO);
    set(13, angle(x13, GN, OR));
    t.line(x13, GN);
    t.line(x13, OR);

    // Row 18, facial conicity.
    const QPointF x18 = Intersezione(N, PG, GN, GO);
    set(18, angle(x18, N, GO));
    t.line(x18, N);
    t.line(x18, GO);

    // Row 15, inferior facial height.
    const QPointF XI = point(P::XI), PM = point(P::PM);
    set(15, angle(XI, PM, SNA));

    // Row 17, mandible arc (the complement of the angle at XI).
    set(17, single(180.0 - AngoloVertice(XI, PM, point(P::DC))));

    // Row 14, SN to GoGn.
    const QPointF x14 = Intersezione(N, S, GN, GO);
    set(14, angle(x14, GN, N));
    t.line(x14, N);

    // Row 16, Sna-Me.
    const QPointF ME = point(P::ME);
    set(16, calibrated(Distanza(ME, SNA)));

    // Rows 19 and 20, facial height ratios over N-Me.
    const double nMe = Distanza(N, ME);
    const QPointF f19 = Proiezione(N, ME, SNA);
    set(19, percent(Distanza(f19, ME), nMe));
    set(20, percent(Distanza(S, GO), nMe));

    // Row 21, interincisal angle.
    const QPointF IS = point(P::IS), AIS = point(P::AIS), II = point(P::II), AII = point(P::AII);
    const QPointF x21 = Intersezione(IS, AIS, II, AII);
    set(21, angle(x21, AIS, AII));
    t.line(AII, II);
    t.line(IS, AIS);

    // Rows 22 and 23, upper incisor to SN and to the occlusal line.
    set(22, angle(Intersezione(N, S, AIS, IS), S, IS));
    set(23, angle(Intersezione(OCLP, OCLA, AIS, IS), AIS, OCLP));

    // Rows 24 to 26, incisor distances.
    set(24, calibrated(DistanzaPuntoRetta(N, A, IS)));
    set(25, calibrated(DistanzaPuntoRetta(N, B, II)));
    set(26, calibrated(DistanzaPuntoRetta(A, PG, II)));

    // Row 27, lower incisor to A-Pg.
    set(27, single(180.0 - AngoloVertice(Intersezione(A, PG, II, AII), A, AII)));

    // Row 30, upper first molar to the vertical through PT.
    const QPointF M6S = point(P::M6S);
    set(30, calibrated(Distanza(PT, QPointF(M6S.x(), PT.y()))));

    // Row 28, IMPA.
    set(28, single(180.0 - AngoloVertice(Intersezione(GO, GN, II, AII), GN, II)));

    // Row 29, lower incisor to the occlusal line.
    set(29, angle(Intersezione(OCLP, OCLA, II, AII), OCLP, AII));

    // Row 31, lower lip to the E-line: a true-millimetre distance, so multiplied by the working
    // factor like the others.
    const QPointF EN = point(P::EN), PGC = point(P::PGC), LI = point(P::LI);
    set(31, calibrated(DistanzaPuntoRetta(EN, PGC, LI)));
    t.line(PGC, EN);

    // Row 32, Steiner's soft-tissue angle.
    set(32, angle(LI, point(P::NM), PGC));

    // Row 33, Holdaway: picture millimetres, never multiplied.
    set(33, single(std::abs(DistanzaPuntoRetta(N, B, PG) - DistanzaPuntoRetta(N, B, II))));

    // Rows 34 to 39, the growth angles.
    const QPointF PC = point(P::PC);
    set(34, angle(S, PC, N));
    t.line(S, PC);
    t.landmark(PC, texts::tracePc);
    set(35, angle(PC, GO, S));
    t.line(PC, GO);
    set(36, angle(GO, GN, PC));
    set(37, angle(GO, N, PC));
    t.line(GO, N);
    set(38, angle(GO, GN, N));
    set(39, angle(S, BA, N));

    // Rows 40 to 45, the planes against the cranial base.
    set(40, angle(Intersezione(OCLP, OCLA, N, S), OCLA, N));
    set(41, angle(Intersezione(SNA, SNP, N, S), SNA, N));
    set(42, angle(Intersezione(OCLP, OCLA, N, S), OCLA, SNA));
    set(43, angle(Intersezione(GN, GO, N, S), GN, OCLA));
    set(44, angle(Intersezione(PO, OR, GN, S), GN, OR));
    set(45, angle(Intersezione(N, BA, PT, GN), BA, GN));
}

// A limit of the table (whole or half numbers) in tenths.
qint64 limitTenths(double v)
{
    return std::llround(v * 10.0);
}

// The judgement of a row on its shown result and shown norm, both in whole tenths (the norm is
// not used by rows with fixed limits). The cell starts empty (the driver's reset); a low or high
// finding writes its text in red, each later test overriding an earlier one, and the normal text
// goes only into a cell still empty.
Judgement judgeInTenths(const ComparativeRow& r, qint64 v, qint64 n)
{
    std::optional<Judgement> cell;
    switch (r.limits) {
    case RowLimits::Fixed:
        if (v < limitTenths(r.low))
            cell = Judgement::Low;
        if (v > limitTenths(r.high))
            cell = Judgement::High;
        break;
    case RowLimits::ClassRule:
        // Against the norm's absolute value; a negative distance is always the third class.
        n = n < 0 ? -n : n;
        if (v - n <= -30)
            cell = Judgement::Low;
        if (v - n >= 30)
            cell = Judgement::High;
        if (v < 0)
            cell = Judgement::Low;
        break;
    case RowLimits::NormTolerance:
        if (v < n - limitTenths(r.low))
            cell = Judgement::Low;
        if (v > n + limitTenths(r.high))
            cell = Judgement::High;
        break;
    }
    return cell.value_or(Judgement::Normal);
}

// The row table's names and texts as strings, made once.
struct RowStrings {
    QString resultLabel;
    QString normLabel;
    QString normCaption;
    QString diagnosisLabel;
    QString low;
    QString high;
    QString normal;

    const QString& text(Judgement j) const
    {
        return j == Judgement::Low ? low : j == Judgement::High ? high : normal;
    }
};

const std::array<RowStrings, ComparativeRowCount>& rowStrings()
{
    static const auto strings = [] {
        std::array<RowStrings, ComparativeRowCount> a;
        for (const ComparativeRow& r : comparativeRows()) {
            a[size_t(r.row - 1)] = {QString::fromUtf8(r.resultLabel), QString::fromUtf8(r.normLabel),
                                    QString::fromUtf8(r.normCaption),
                                    QString::fromUtf8(r.diagnosisLabel), r.lowString(),
                                    r.highString(), r.normalString()};
        }
        return a;
    }();
    return strings;
}

// The norm caption of a row: as the caller gives it, or the report's design caption for a label
// the caller does not give.
using NormLookup = std::function<QString(const QString& label)>;

QString normText(const RowStrings& r, const NormLookup& norms)
{
    const QString text = norms(r.normLabel);
    return text.isEmpty() ? r.normCaption : text;
}

AnalysisOutput run(const RecordPunti& punti, const QString& calibrationText,
                   const NormLookup& norms, const QLocale& loc)
{
    AnalysisOutput out;
    try {
        const auto factor = parseNumber(calibrationText, loc);
        if (!factor)
            throw analyses::SlotNotANumber("calibration factor");
        ComparativeMeasures m = measureComparative(punti, *factor, loc);

        out.cells.reserve(2 + 2 * 45);
        out.cells.push_back({kTrace, QStringLiteral("lblLabels(5)"), texts::methodName, {}});
        out.cells.push_back({kZav, QStringLiteral("lblLabels(2)"), texts::methodName, {}});
        const auto& strings = rowStrings();
        for (const int row : comparativeComputingOrder()) {
            out.cells.push_back({kZav, strings[size_t(row - 1)].resultLabel,
                                 formatOneDecimal(m.values[size_t(row - 1)], loc), {}});
        }
        // The judgement sees what the report shows: the one-decimal result (in whole tenths, as
        // its text reads back) and the norm's caption. A norm caption that is not a number (a
        // sex-dependent norm never written) leaves its row unjudged, as in every analysis.
        for (const ComparativeRow& r : comparativeRows()) {
            const qint64 shownTenths = roundedScaled(m.values[size_t(r.row - 1)], 1);
            qint64 normTenths = 0;
            if (r.limits != RowLimits::Fixed) {
                const auto n = parseNumber(normText(strings[size_t(r.row - 1)], norms), loc);
                if (!n)
                    continue;
                normTenths = tenths(*n);
            }
            const RowStrings& rs = strings[size_t(r.row - 1)];
            const Judgement j = judgeInTenths(r, shownTenths, normTenths);
            out.cells.push_back({kZav, rs.diagnosisLabel, rs.text(j), judgementColor(j, kBlack)});
        }
        out.slotWrites.push_back({RecordPunti::CC, formatSingle(float(m.cc.x()), loc)});
        out.slotWrites.push_back({RecordPunti::CCY, formatSingle(float(m.cc.y()), loc)});
        out.trace = std::move(m.trace);
    } catch (const GeometryError&) {
        out = AnalysisOutput{};
        out.error = analyses::texts::ZeroDivisor;
    } catch (const analyses::SlotNotANumber&) {
        out = AnalysisOutput{};
        out.error = analyses::texts::TypeMismatch;
    }
    return out;
}

}  // namespace

const std::array<int, 45>& comparativeComputingOrder()
{
    static const std::array<int, 45> order = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                              13, 18, 15, 17, 14, 16, 19, 20, 21, 22, 23, 24,
                                              25, 26, 27, 30, 28, 29, 31, 32, 33, 34, 35, 36,
                                              37, 38, 39, 40, 41, 42, 43, 44, 45};
    return order;
}

ComparativeMeasures measureComparative(const RecordPunti& punti, double factor, const QLocale& loc)
{
    ComparativeMeasures m;
    m.trace.reserve(96);
    Run(punti, factor, loc, m)();
    return m;
}

std::optional<RowJudgement> judgeComparativeRow(int row, const QString& resultText,
                                                const QString& normText, const QLocale& loc)
{
    const ComparativeRow& r = comparativeRow(row);
    const auto result = parseNumber(resultText, loc);
    if (!result)
        return std::nullopt;
    qint64 n = 0;
    if (r.limits != RowLimits::Fixed) {
        const auto norm = parseNumber(normText, loc);
        if (!norm)
            return std::nullopt;
        n = tenths(*norm);
    }
    const Judgement j = judgeInTenths(r, tenths(*result), n);
    return RowJudgement{rowStrings()[size_t(row - 1)].text(j), j != Judgement::Normal};
}

AnalysisOutput analisiComparativa(const RecordPunti& punti, const QString& calibrationText,
                                  const ReportCells& norms, const QLocale& loc)
{
    return run(punti, calibrationText, [&](const QString& label) { return norms.text(label); },
               loc);
}

AnalysisOutput analisiComparativa(const RecordPunti& punti, const QString& calibrationText,
                                  const NormsByLabel& norms, const QLocale& loc)
{
    return run(
        punti, calibrationText,
        [&](const QString& label) {
            const auto it = norms.find(label);
            return it == norms.end() ? QString() : it->second;
        },
        loc);
}

AnalysisOutput analisiComparativa(const RecordPunti& punti, const QString& calibrationText,
                                  const analyses::NormCaptions& norms, const QLocale& loc)
{
    return analisiComparativa(punti, calibrationText, zavNorms(norms), loc);
}

NormsByLabel zavNorms(const analyses::NormCaptions& n)
{
    return {
        {QStringLiteral("Label48"), n.convexity},       {QStringLiteral("Label52"), n.facialAngle},
        {QStringLiteral("Label160(0)"), n.pgComparative}, {QStringLiteral("Label147"), n.maxillaLength},
        {QStringLiteral("Label136"), n.mandibleLength}, {QStringLiteral("Label154(2)"), n.index},
        {QStringLiteral("Label130"), n.fma},            {QStringLiteral("Label9(1)"), n.lowerFaceHeight},
        {QStringLiteral("Label88"), n.mandibleArc},     {QStringLiteral("Label17"), n.molar},
        {QStringLiteral("Label62"), n.lowerLip},
    };
}

}  // namespace quendra::diagnosis
