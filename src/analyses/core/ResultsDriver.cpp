/*
 * Prepares what the results driver writes before the analyses run, and checks the results
 * afterwards. runDriver derives three constructed points into their landmark slots and turns the
 * patient's age into a norm age text. It computes the age and sex norms from that text. It also
 * lists cell writes that blank every diagnosis and fill in the norm captions, and any failure
 * replaces the whole result with one error. applySlots copies the slot texts into the record,
 * while incongruent checks chosen result captions against fixed upper limits.
 */
#include "analyses/core/ResultsDriver.h"

#include <cmath>

#include "analyses/core/AnalysisPass.h"
#include "common/Geometry.h"
#include "common/NumberText.h"
#include "common/SinglePrecision.h"

namespace quendra::analyses {

namespace {

using P = RecordPunti;

constexpr Report Zav = Report::Comparative;
constexpr Report Ricketts = Report::Ricketts;
constexpr Report Steiner = Report::Steiner;
constexpr Report Downs = Report::Downs;
constexpr Report McNamara = Report::McNamara;

void add(std::vector<CellWrite>& out, Report form, const char* label, const QString& text)
{
    // Cells written through add carry no colour.
    out.push_back({form, QString::fromLatin1(label), text, {}});
}

// The norm of a comparative row.
void addNorm(std::vector<CellWrite>& out, int row, const QString& text)
{
    out.push_back(rowWrite(row, RowColumn::Norm, text));
}

}  // namespace

std::vector<CellWrite> diagnosisResets()
{
    // Built once on the first call; each caller receives a copy of the same list.
    static const std::vector<CellWrite> resets = [] {
        const struct {
            Report form;
            std::vector<const char*> labels;
        } lists[] = {
            {Ricketts,
             {"Label53", "Label141", "Label119", "Label131", "Label77", "Label93", "Label49",
              "Label35", "Label125", "Label1", "Label61"}},
            {Steiner,
             {"Label8(0)", "Label165(0)", "Label177(0)", "Label171(0)", "Label159(1)",
              "Label159(0)", "Label153(0)", "Label177(1)", "Label49", "Label53", "Label45",
              "Label92", "Label81", "Label112", "Label100"}},
            {Downs,
             {"Label8(0)", "Label165(1)", "Label177(0)", "Label165(0)", "Label165(4)", "Label53",
              "Label112", "Label81", "Label105", "Label86"}},
            {McNamara,
             {"Label159(0)", "Label10", "Label53", "Label49", "Label92", "Label35", "Label125",
              "Label146", "Label135", "Label8(1)"}},
        };
        std::vector<CellWrite> out;
        // The comparative rows' judgements, in the order the report's sections were first reset.
        const int comparativeRows[] = {1,  2,  3,  4,  7,  8,  11, 16, 5,  6,  9,  10, 12, 13, 14,
                                       15, 17, 18, 19, 20, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                                       41, 42, 43, 44, 45, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
        for (int row : comparativeRows)
            out.push_back(rowWrite(row, RowColumn::Diagnosis, QString(), Black));
        for (const auto& l : lists)
            for (const char* label : l.labels)
                out.push_back({l.form, QString::fromLatin1(label), QString(), Black});
        return out;
    }();
    return resets;
}

QString etaText(int ageMonths, Sex sex, const QLocale& loc)
{
    // Written in general format rather than with a fixed number of decimals.
    return formatGeneral(normAgeYears(ageMonths, sex), loc);
}

NormCaptions computeNorms(double a, Sex sex, const NormCaptions& previous, const QLocale& loc)
{
    // Starting from previous keeps the sex-dependent captions as they were when sex is None,
    // because those are only recomputed below.
    NormCaptions n = previous;
    // Every norm goes through single precision and is shown with one decimal.
    auto caption = [&](double v) { return singleOneDecimal(v, loc); };
    n.pgToMcNamara = caption(0.667 * a - 12);
    // Always one decimal, like every other norm, so the comparative row reads "6.0", not "6".
    n.pgComparative = formatOneDecimal(std::fabs(*parseNumber(n.pgToMcNamara, loc)), loc);
    // For a = 10, 84 + 3.33 = 87.33 gives the caption "87.3".
    n.facialAngle = caption(84 + 0.333 * a);
    n.fma = caption(23 + 0.333 * a);
    n.mandibleArc = caption(21.5 + 0.5 * a);
    n.convexity = caption(5 - 0.333 * a);
    n.molar = caption(3 + a);
    n.lowerLip = caption(7 - a);
    if (sex == Sex::None)
        return n;
    const bool male = sex == Sex::Male;
    n.maxillaLength = caption(male ? 71.2 + 1.8 * a : 72.2 + 1.3 * a);
    n.mandibleLength = caption(male ? 82.2 + 2.8 * a : 83.8 + 2.2 * a);
    // The index divides the two rounded captions, not the raw formulas: a male with a = 10 gives
    // 89.2 and 110.2, so 80.94 and the caption "80.9".
    n.index = caption(*parseNumber(n.maxillaLength, loc) / *parseNumber(n.mandibleLength, loc) *
                      100.0);
    n.lowerFaceHeight = caption(male ? 51.8 + 1.2 * a : 52.2 + 0.8 * a);
    return n;
}

std::vector<CellWrite> normWrites(const NormCaptions& n, Sex sex)
{
    std::vector<CellWrite> out;
    out.reserve(24);
    add(out, McNamara, "Label11", n.pgToMcNamara);
    // Comparative row 7 gets the unsigned Pg norm, while McNamara's Label11 keeps its sign.
    addNorm(out, 7, n.pgComparative);
    addNorm(out, 6, n.facialAngle);
    // One facial-angle caption goes into Label52 of three reports, as well as into comparative row
    // 6.
    for (Report f : {Ricketts, Downs, McNamara})
        add(out, f, "Label52", n.facialAngle);
    addNorm(out, 13, n.fma);
    add(out, Ricketts, "Label130", n.fma);
    addNorm(out, 17, n.mandibleArc);
    add(out, Ricketts, "Label88", n.mandibleArc);
    addNorm(out, 5, n.convexity);
    for (Report f : {Ricketts, McNamara})
        add(out, f, "Label48", n.convexity);
    addNorm(out, 30, n.molar);
    add(out, Ricketts, "Label17", n.molar);
    addNorm(out, 31, n.lowerLip);
    add(out, Ricketts, "Label62", n.lowerLip);
    // With no sex, the maxilla, mandible, index and lower-face norms get no write at all.
    if (sex == Sex::None)
        return out;
    addNorm(out, 9, n.maxillaLength);
    add(out, McNamara, "Label147", n.maxillaLength);
    addNorm(out, 10, n.mandibleLength);
    add(out, McNamara, "Label136", n.mandibleLength);
    addNorm(out, 11, n.index);
    addNorm(out, 16, n.lowerFaceHeight);
    add(out, McNamara, "Label9(1)", n.lowerFaceHeight);
    return out;
}

DriverResult runDriver(const LandmarkSet& landmarks, int ageMonths, Sex sex,
                       const NormCaptions& previous, const QLocale& loc)
{
    DriverResult r;
    try {
        auto pt = [&](int slot) { return readPoint(landmarks, slot); };
        // CF is the foot of PT on the PO-OR line, CC the crossing of GN-PT with BA-N, and OCLA the
        // midpoint of IS and II; a failure in any of them ends the driver.
        const QPointF cf = Proiezione(pt(P::PO), pt(P::OR), pt(P::PT));
        const QPointF cc = Intersezione(pt(P::GN), pt(P::PT), pt(P::BA), pt(P::N));
        const QPointF ocla = PuntoMedio(pt(P::IS), pt(P::II));
        // Coordinates are written as single-precision text.
        auto text = [&](double v) { return formatSingle(toSingle(v), loc); };
        r.output.slotWrites = {{P::CF, text(cf.x())},     {P::CFY, text(cf.y())},
                          {P::CC, text(cc.x())},     {P::CCY, text(cc.y())},
                          {P::OCLA, text(ocla.x())}, {P::OCLAY, text(ocla.y())}};

        r.eta = etaText(ageMonths, sex, loc);
        // The age text is parsed back, so the norms use the age as it is displayed.
        r.norms = computeNorms(*parseNumber(r.eta, loc), sex, previous, loc);

        // The diagnosis resets come first, with the norm writes appended after them.
        r.output.cells = diagnosisResets();
        const auto norms = normWrites(r.norms, sex);
        r.output.cells.insert(r.output.cells.end(), norms.begin(), norms.end());
    } catch (const GeometryError&) {
        // Discards slot writes, age and norms already set, so a failure returns only the error.
        r = DriverResult{};
        r.output.error = texts::ZeroDivisor;
    } catch (const SlotNotANumber&) {
        r = DriverResult{};
        r.output.error = texts::TypeMismatch;
    }
    return r;
}

void applySlots(RecordPunti& punti, const std::vector<SlotWrite>& writes)
{
    // Applied in order, so a later write to the same slot wins.
    for (const SlotWrite& s : writes)
        punti.setText(s.slot, s.text);
}

bool incongruent(const std::function<QString(const QString& label)>& caption, const QLocale& loc)
{
    static const struct {
        const char* label;
        double limit;
    } checks[] = {
        {"Label13(0)", 120}, {"Label179(0)", 120}, {"Label51", 130},
        {"Label122", 50},    {"Label129", 50},     {"Label115", 70},
        {"Label71", 120},    {"Label87", 60},      {"Label109", 100},
    };
    bool bad = false;
    // There is no early exit: every check runs, although one failure already decides the answer.
    for (const auto& c : checks) {
        const auto v = parseNumber(caption(QString::fromLatin1(c.label)), loc);
        // A caption that does not parse counts as incongruent, while a value equal to its limit
        // passes: SNA 120.0 passes and 120.1 fails.
        if (!v || *v > c.limit)
            bad = true;
    }
    return bad;
}

bool incongruent(const std::vector<CellWrite>& comparativeCells, const QLocale& loc)
{
    return incongruent(
        [&](const QString& label) {
            // Scanning from the end picks the latest write for a label, so a result written twice
            // is checked at its final value; a label never written gives an empty caption.
            for (auto it = comparativeCells.rbegin(); it != comparativeCells.rend(); ++it)
                if (it->report == Zav && it->label == label)
                    return it->text;
            return QString();
        },
        loc);
}

}  // namespace quendra::analyses
