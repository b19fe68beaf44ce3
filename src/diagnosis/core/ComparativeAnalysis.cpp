#include "diagnosis/core/ComparativeAnalysis.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include "analyses/core/AnalysesTexts.h"
#include "analyses/core/AnalysisPass.h"
#include "common/Geometry.h"
#include "common/Judgement.h"
#include "common/NumberText.h"
#include "common/SinglePrecision.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosisTexts.h"

namespace quendra::diagnosis {

namespace {

constexpr Report kZav = Report::Comparative;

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

// The landmarks of one record read as points, each slot parsed once. A point that is missing or
// not a number throws analyses::SlotNotANumber every time it is asked for.
class PointReader {
public:
    PointReader(const LandmarkSet& punti, const QLocale& loc) : m_punti(punti), m_loc(loc) {}

    QPointF operator()(int xSlot) const
    {
        Entry& e = m_points.at(size_t(xSlot));
        if (!e.read) {
            e.read = true;
            try {
                e.point = analyses::readPoint(m_punti, xSlot);
            } catch (const analyses::SlotNotANumber&) {
                e.point.reset();
            }
        }
        if (!e.point)
            throw analyses::SlotNotANumber("landmark");
        return *e.point;
    }
    // Only the x of a point (the molar's distance to the PT vertical reads no y).
    double x(int xSlot) const { return analyses::readSlot(m_punti, xSlot); }

private:
    struct Entry {
        bool read = false;
        std::optional<QPointF> point;
    };
    const LandmarkSet& m_punti;
    const QLocale& m_loc;
    mutable std::array<Entry, 64> m_points{};
};

// An angle, kept in single precision.
double angle(QPointF v, QPointF p2, QPointF p3)
{
    return single(AngoloVertice(v, p2, p3));
}

// The value of one row from the landmarks it needs: the one computation behind every writer of
// the comparative rows. Throws analyses::SlotNotANumber for a landmark that cannot be read and,
// in a true-millimetre row, for a factor that cannot be read; GeometryError for undefined
// geometry.
double computeRow(int row, const PointReader& pt, std::optional<double> factor)
{
    using P = RecordPunti;
    // A picture distance kept in single precision, times the working factor.
    const auto calibrated = [&](double pictureDistance) {
        if (!factor)
            throw analyses::SlotNotANumber("calibration factor");
        const double v = single(pictureDistance) * *factor;
        if (!std::isfinite(v))
            throw GeometryError("comparative: result out of range");
        return v;
    };
    // The distance between the feet of two points on a line, negative when the second foot lies
    // at the greater x.
    const auto feet = [&](QPointF l1, QPointF l2, QPointF first, QPointF second) {
        const QPointF f1 = Proiezione(l1, l2, first);
        const QPointF f2 = Proiezione(l1, l2, second);
        const double d = Distanza(f1, f2);
        return calibrated(f2.x() > f1.x() ? -d : d);
    };
    switch (row) {
    case 1: return angle(pt(P::N), pt(P::S), pt(P::A));
    case 2:
        // Row 1's unrounded single-precision angle minus the angle to B, in double.
        return double(toSingle(AngoloVertice(pt(P::N), pt(P::S), pt(P::A)))) -
               AngoloVertice(pt(P::N), pt(P::S), pt(P::B));
    case 3: return angle(pt(P::N), pt(P::S), pt(P::D));
    case 4: return angle(pt(P::A), pt(P::PG), pt(P::N));
    case 5: return calibrated(DistanzaPuntoRetta(pt(P::N), pt(P::PG), pt(P::A)));
    case 6:
        return angle(Intersezione(pt(P::N), pt(P::PG), pt(P::PO), pt(P::OR)), pt(P::PO),
                     pt(P::PG));
    case 7: return feet(pt(P::PO), pt(P::OR), pt(P::A), pt(P::PG));
    case 8: return feet(pt(P::OCLP), pt(P::OCLA), pt(P::A), pt(P::B));
    case 9: return calibrated(Distanza(pt(P::TMJ), pt(P::SNA)));
    case 10: return calibrated(Distanza(pt(P::TMJ), pt(P::PG)));
    case 11:
        return percent(Distanza(pt(P::TMJ), pt(P::SNA)), Distanza(pt(P::TMJ), pt(P::PG)));
    case 12:
        return angle(Intersezione(pt(P::SNA), pt(P::SNP), pt(P::GO), pt(P::GN)), pt(P::GN),
                     pt(P::SNA));
    case 13:
        return angle(Intersezione(pt(P::PO), pt(P::OR), pt(P::GN), pt(P::GO)), pt(P::GN),
                     pt(P::OR));
    case 14:
        return angle(Intersezione(pt(P::N), pt(P::S), pt(P::GN), pt(P::GO)), pt(P::GN), pt(P::N));
    case 15: return angle(pt(P::XI), pt(P::PM), pt(P::SNA));
    case 16: return calibrated(Distanza(pt(P::ME), pt(P::SNA)));
    case 17: return single(180.0 - AngoloVertice(pt(P::XI), pt(P::PM), pt(P::DC)));
    case 18:
        return angle(Intersezione(pt(P::N), pt(P::PG), pt(P::GN), pt(P::GO)), pt(P::N), pt(P::GO));
    case 19:
        return percent(Distanza(Proiezione(pt(P::N), pt(P::ME), pt(P::SNA)), pt(P::ME)),
                       Distanza(pt(P::N), pt(P::ME)));
    case 20: return percent(Distanza(pt(P::S), pt(P::GO)), Distanza(pt(P::N), pt(P::ME)));
    case 21:
        return angle(Intersezione(pt(P::IS), pt(P::AIS), pt(P::II), pt(P::AII)), pt(P::AIS),
                     pt(P::AII));
    case 22:
        return angle(Intersezione(pt(P::N), pt(P::S), pt(P::AIS), pt(P::IS)), pt(P::S), pt(P::IS));
    case 23:
        return angle(Intersezione(pt(P::OCLP), pt(P::OCLA), pt(P::AIS), pt(P::IS)), pt(P::AIS),
                     pt(P::OCLP));
    case 24: return calibrated(DistanzaPuntoRetta(pt(P::N), pt(P::A), pt(P::IS)));
    case 25: return calibrated(DistanzaPuntoRetta(pt(P::N), pt(P::B), pt(P::II)));
    case 26: return calibrated(DistanzaPuntoRetta(pt(P::A), pt(P::PG), pt(P::II)));
    case 27:
        return single(180.0 - AngoloVertice(Intersezione(pt(P::A), pt(P::PG), pt(P::II),
                                                         pt(P::AII)),
                                            pt(P::A), pt(P::AII)));
    case 28:
        return single(180.0 - AngoloVertice(Intersezione(pt(P::GO), pt(P::GN), pt(P::II),
                                                         pt(P::AII)),
                                            pt(P::GN), pt(P::II)));
    case 29:
        return angle(Intersezione(pt(P::OCLP), pt(P::OCLA), pt(P::II), pt(P::AII)), pt(P::OCLP),
                     pt(P::AII));
    case 30: {
        // Only the x of the molar counts: its horizontal distance from the vertical through PT.
        const QPointF PT = pt(P::PT);
        return calibrated(Distanza(PT, QPointF(pt.x(P::M6S), PT.y())));
    }
    case 31:
        // A true-millimetre distance: multiplied by the working factor like the others.
        return calibrated(DistanzaPuntoRetta(pt(P::EN), pt(P::PGC), pt(P::LI)));
    case 32: return angle(pt(P::LI), pt(P::NM), pt(P::PGC));
    case 33:
        // Picture millimetres, never multiplied.
        return single(std::abs(DistanzaPuntoRetta(pt(P::N), pt(P::B), pt(P::PG)) -
                               DistanzaPuntoRetta(pt(P::N), pt(P::B), pt(P::II))));
    case 34: return angle(pt(P::S), pt(P::PC), pt(P::N));
    case 35: return angle(pt(P::PC), pt(P::GO), pt(P::S));
    case 36: return angle(pt(P::GO), pt(P::GN), pt(P::PC));
    case 37: return angle(pt(P::GO), pt(P::N), pt(P::PC));
    case 38: return angle(pt(P::GO), pt(P::GN), pt(P::N));
    case 39: return angle(pt(P::S), pt(P::BA), pt(P::N));
    case 40:
        return angle(Intersezione(pt(P::OCLP), pt(P::OCLA), pt(P::N), pt(P::S)), pt(P::OCLA),
                     pt(P::N));
    case 41:
        return angle(Intersezione(pt(P::SNA), pt(P::SNP), pt(P::N), pt(P::S)), pt(P::SNA),
                     pt(P::N));
    case 42:
        return angle(Intersezione(pt(P::OCLP), pt(P::OCLA), pt(P::N), pt(P::S)), pt(P::OCLA),
                     pt(P::SNA));
    case 43:
        return angle(Intersezione(pt(P::GN), pt(P::GO), pt(P::N), pt(P::S)), pt(P::GN),
                     pt(P::OCLA));
    case 44:
        return angle(Intersezione(pt(P::PO), pt(P::OR), pt(P::GN), pt(P::S)), pt(P::GN),
                     pt(P::OR));
    case 45:
        return angle(Intersezione(pt(P::N), pt(P::BA), pt(P::PT), pt(P::GN)), pt(P::BA),
                     pt(P::GN));
    default: break;
    }
    throw std::out_of_range("comparative row");
}

// CC, the crossing of GN-PT and BA-N.
QPointF computeCC(const PointReader& pt)
{
    using P = RecordPunti;
    return Intersezione(pt(P::GN), pt(P::PT), pt(P::BA), pt(P::N));
}

// The whole analysis in one pass: every row and the trace, the first failure ending it.
class Run {
public:
    Run(const LandmarkSet& punti, double factor, const QLocale& loc, ComparativeMeasures& out)
        : m_reader(punti, loc), m_factor(factor), m_out(out), m_trace(out.trace)
    {
    }

    void operator()();

private:
    QPointF point(int xSlot) const { return m_reader(xSlot); }
    // Row `row` computed and kept.
    void row(int row) { m_out.values[size_t(row - 1)] = computeRow(row, m_reader, m_factor); }

    PointReader m_reader;
    double m_factor;
    ComparativeMeasures& m_out;
    Trace m_trace;
};

void Run::operator()()
{
    using P = RecordPunti;
    Trace& t = m_trace;
    const QPointF N = point(P::N), S = point(P::S), A = point(P::A);

    // Row 1, SNA.
    row(1);
    t.line(N, S);
    t.line(N, A);
    t.fillSolid();
    t.fill(kRed);
    t.landmark(N, texts::traceN);
    t.landmark(S, texts::traceS);
    t.landmark(A, texts::traceA);

    // CC, the crossing of GN-PT and BA-N, written back into the landmark record.
    const QPointF GN = point(P::GN), PT = point(P::PT), BA = point(P::BA);
    m_out.cc = computeCC(m_reader);
    t.line(BA, N);
    t.line(GN, PT);
    t.landmark(BA, texts::traceBa);
    t.fill(kGreen);
    t.mark(m_out.cc, kGreen);
    t.name(texts::traceCC);
    t.fill(kRed);

    // Row 2, ANB.
    const QPointF B = point(P::B);
    row(2);
    t.line(N, S);
    t.line(N, B);
    t.landmark(B, texts::traceB);

    // Row 3, SND.
    point(P::D);
    row(3);

    // Row 4, NAPg.
    const QPointF PG = point(P::PG);
    row(4);
    t.line(A, N);
    t.line(A, PG);
    t.landmark(PG, texts::tracePg);

    // Row 5, A to N-Pg.
    row(5);

    // Row 6, facial angle.
    const QPointF PO = point(P::PO), OR = point(P::OR);
    const QPointF x6 = Intersezione(N, PG, PO, OR);
    row(6);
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
    row(7);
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
    row(8);
    t.filledMark(fa8, kGreen, kGreen);
    t.filledMark(fb8, kGreen, kGreen);
    t.line(OCLA, OCLP);

    // Rows 9 to 11, maxilla and mandible lengths and their index.
    const QPointF TMJ = point(P::TMJ), SNA = point(P::SNA);
    row(9);
    t.line(TMJ, SNA);
    row(10);
    t.line(PG, TMJ);
    t.landmark(TMJ, texts::traceTmj);
    row(11);

    // Row 12, intermaxillary angle.
    const QPointF SNP = point(P::SNP), GO = point(P::GO);
    const QPointF x12 = Intersezione(SNA, SNP, GO, GN);
    row(12);
    t.landmark(SNA, texts::traceSna);
    t.landmark(SNP, texts::traceSnp);
    t.line(x12, GN);
    t.line(x12, SNA);

    // Row 13, FMA.
    const QPointF x13 = Intersezione(PO, OR, GN, GO);
    row(13);
    t.line(x13, GN);
    t.line(x13, OR);

    // Row 18, facial conicity.
    const QPointF x18 = Intersezione(N, PG, GN, GO);
    row(18);
    t.line(x18, N);
    t.line(x18, GO);

    // Row 15, inferior facial height.
    point(P::XI);
    point(P::PM);
    row(15);

    // Row 17, mandible arc (the complement of the angle at XI).
    point(P::DC);
    row(17);

    // Row 14, SN to GoGn.
    const QPointF x14 = Intersezione(N, S, GN, GO);
    row(14);
    t.line(x14, N);

    // Row 16, Sna-Me.
    point(P::ME);
    row(16);

    // Rows 19 and 20, facial height ratios over N-Me.
    row(19);
    row(20);

    // Row 21, interincisal angle.
    const QPointF IS = point(P::IS), AIS = point(P::AIS), II = point(P::II), AII = point(P::AII);
    row(21);
    t.line(AII, II);
    t.line(IS, AIS);

    // Rows 22 and 23, upper incisor to SN and to the occlusal line.
    row(22);
    row(23);

    // Rows 24 to 26, incisor distances.
    row(24);
    row(25);
    row(26);

    // Row 27, lower incisor to A-Pg.
    row(27);

    // Row 30, upper first molar to the vertical through PT (the whole point must be readable
    // for the analysis).
    point(P::M6S);
    row(30);

    // Row 28, IMPA.
    row(28);

    // Row 29, lower incisor to the occlusal line.
    row(29);

    // Row 31, lower lip to the E-line.
    const QPointF EN = point(P::EN), PGC = point(P::PGC);
    point(P::LI);
    row(31);
    t.line(PGC, EN);

    // Row 32, Steiner's soft-tissue angle.
    point(P::NM);
    row(32);

    // Row 33, Holdaway: picture millimetres, never multiplied.
    row(33);

    // Rows 34 to 39, the growth angles.
    const QPointF PC = point(P::PC);
    row(34);
    t.line(S, PC);
    t.landmark(PC, texts::tracePc);
    row(35);
    t.line(PC, GO);
    row(36);
    row(37);
    t.line(GO, N);
    row(38);
    row(39);

    // Rows 40 to 45, the planes against the cranial base.
    for (int r = 40; r <= 45; ++r)
        row(r);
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

AnalysisOutput run(const LandmarkSet& punti, std::optional<double> factor,
                   const NormLookup& norms, const QLocale& loc)
{
    AnalysisOutput out;
    try {
        if (!factor)
            throw analyses::SlotNotANumber("calibration factor");
        ComparativeMeasures m = measureComparative(punti, *factor, loc);

        out.cells.reserve(1 + 2 * 45);
        out.method = texts::methodName;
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
        out.slotWrites.push_back({RecordPunti::CC, formatSingle(toSingle(m.cc.x()), loc)});
        out.slotWrites.push_back({RecordPunti::CCY, formatSingle(toSingle(m.cc.y()), loc)});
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

ComparativeMeasures measureComparative(const LandmarkSet& punti, double factor, const QLocale& loc)
{
    ComparativeMeasures m;
    m.trace.reserve(96);
    Run(punti, factor, loc, m)();
    return m;
}

ComparativeRowValues comparativeRowValues(const LandmarkSet& punti, std::optional<double> factor,
                                          std::span<const int> rows, const QLocale& loc)
{
    ComparativeRowValues out;
    const PointReader reader(punti, loc);
    if (factor && !std::isfinite(*factor))
        factor.reset();
    for (const int row : rows) {
        std::optional<double>& value = out.values.at(size_t(row - 1));
        try {
            const double v = computeRow(row, reader, factor);
            if (std::isfinite(v))
                value = v;
        } catch (const GeometryError&) {
        } catch (const analyses::SlotNotANumber&) {
        }
    }
    try {
        out.cc = computeCC(reader);
    } catch (const GeometryError&) {
    } catch (const analyses::SlotNotANumber&) {
    }
    return out;
}

const std::array<int, 45>& comparativeRowNumbers()
{
    static const std::array<int, 45> all = [] {
        std::array<int, 45> a{};
        for (int i = 0; i < 45; ++i)
            a[size_t(i)] = i + 1;
        return a;
    }();
    return all;
}

ComparativeRowValues comparativeRowValues(const LandmarkSet& punti, std::optional<double> factor,
                                          const QLocale& loc)
{
    return comparativeRowValues(punti, factor, comparativeRowNumbers(), loc);
}

std::vector<CellWrite> comparativeResultWrites(const ComparativeRowValues& values,
                                               std::span<const int> rows, const QLocale& loc)
{
    std::vector<CellWrite> out;
    out.reserve(rows.size() * 2);
    const auto& strings = rowStrings();
    for (const int row : rows) {
        const RowStrings& rs = strings.at(size_t(row - 1));
        if (const auto& v = values.value(row)) {
            out.push_back({kZav, rs.resultLabel, formatOneDecimal(*v, loc), {}});
        } else {
            out.push_back({kZav, rs.resultLabel, QString(), {}});
            out.push_back({kZav, rs.diagnosisLabel, QString(), kBlack});
        }
    }
    return out;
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

AnalysisOutput analisiComparativa(const LandmarkSet& punti, std::optional<double> factor,
                                  const ReportCells& norms, const QLocale& loc)
{
    return run(punti, factor, [&](const QString& label) { return norms.text(label); },
               loc);
}

AnalysisOutput analisiComparativa(const LandmarkSet& punti, std::optional<double> factor,
                                  const NormsByLabel& norms, const QLocale& loc)
{
    return run(
        punti, factor,
        [&](const QString& label) {
            const auto it = norms.find(label);
            return it == norms.end() ? QString() : it->second;
        },
        loc);
}

AnalysisOutput analisiComparativa(const LandmarkSet& punti, std::optional<double> factor,
                                  const analyses::NormCaptions& norms, const QLocale& loc)
{
    return analisiComparativa(punti, factor, zavNorms(norms), loc);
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
