/*
 * Turns the comparative report's captions into class flags and diagnostic sentences.
 * readDiagnosisInputs fetches the compared results and norms by their caption labels,
 * diagnosiAutomatica first checks the rows belong to the current patient, and applyDiagnosisRules
 * runs Rules over a copy of the state in place. Rules converts every value to thousandths once;
 * its steps run in a fixed order, since causeOfClass and borderline read flags the first three
 * steps tick, and most steps write a fallback sentence only into a sentence still empty.
 */
#include "diagnosis/core/AutomaticDiagnosis.h"

#include "common/NumberText.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosisTexts.h"

namespace quendra::diagnosis {

namespace {

namespace s = texts::sentence;

// Values compared in whole thousandths of their shown text: captions carry one decimal, so every
// comparison is exact and a value on a limit is on it.
using Milli = qint64;
// Example: a caption of 135.5 gives 135500.
Milli milli(double v)
{
    return roundedScaled(v, 3);
}
// The half goes away from zero so the truncating cast rounds both signs to nearest: k(-1) is
// -1000.5 cast to -1000, k(6) is 6000.5 cast to 6000.
constexpr Milli k(double whole)
{
    return static_cast<Milli>(whole * 1000.0 + (whole < 0 ? -0.5 : 0.5));
}

// The rows whose results the rules compare, and those whose norms they compare.
constexpr int kResultRows[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                               13, 14, 16, 21, 25, 27, 31, 32, 33, 37, 38, 45};
constexpr int kNormRows[] = {5, 6, 7, 8, 9, 10, 13, 16, 21, 31};

// Caption label names indexed by row number (element 0 unused), plus the labels of the judgement
// cells of rows 14 and 30.
struct LabelNames {
    std::array<QString, 46> result;
    std::array<QString, 46> norm;
    QString row14Judgement;
    QString row30Judgement;
};

const LabelNames& labelNames()
{
    static const LabelNames names = [] {
        LabelNames n;
        for (const ComparativeRow& r : comparativeRows()) {
            n.result[size_t(r.row)] = QString::fromUtf8(r.resultLabel);
            n.norm[size_t(r.row)] = QString::fromUtf8(r.normLabel);
        }
        n.row14Judgement = QString::fromUtf8(comparativeRow(14).diagnosisLabel);
        n.row30Judgement = QString::fromUtf8(comparativeRow(30).diagnosisLabel);
        return n;
    }();
    return names;
}

// The rules over values in thousandths.
class Rules {
public:
    Rules(const DiagnosisInputs& in, DiagnosisState& st) : m_st(st)
    {
        for (size_t i = 0; i < in.r.size(); ++i) {
            R[i] = milli(in.r[i]);
            N[i] = milli(in.n[i]);
        }
        m_row14 = in.row14Judgement;
        m_row30 = in.row30Judgement;
    }

    // Where two steps write the same sentence or a step writes one twice, the later write is the
    // one kept, so this order decides the result.
    void run()
    {
        maxilla();
        mandible();
        skeletalClass();
        causeOfClass();
        borderline();
        verticalDimension();
        aesthetics();
        growth();
        incisorInclination();
        // Label10 has no rule of its own: it takes row 30's judgement text as it stands, empty
        // included.
        m_st.sentences[Sentence::Label10] = m_row30;
        lowerIncisor();
    }

private:
    bool on(ClassFlag f) const { return m_st.flags[f]; }
    void tick(ClassFlag f) { m_st.flags.tick(f); }
    QString& text(Sentence x) { return m_st.sentences[x]; }
    bool noClass() const
    {
        return !on(ClassFlag::Prima) && !on(ClassFlag::Seconda) && !on(ClassFlag::Terza);
    }

    void maxilla()
    {
        const Milli mx = R[9], mxN = N[9];
        // Example: norm 85.0 and result 91.0 give 91000 >= 91000, so Ipermax is ticked when row 4
        // reaches 191.
        if (mx >= mxN + k(6) && R[4] >= k(191))
            tick(ClassFlag::Ipermax);
        if (mxN - k(4) <= mx && mx <= mxN + k(4) && k(-1) <= R[7] && R[7] <= k(2))
            tick(ClassFlag::Normomax);
        if (mx <= mxN - k(6))
            tick(ClassFlag::Ipomax);
        QString& t = text(Sentence::Label1);
        // Graded only when no maxilla flag is on, from this run or an earlier one; the ranges
        // share their limits, so a value exactly at norm plus 4 is first increased, then
        // overwritten as regular.
        if (!on(ClassFlag::Ipermax) && !on(ClassFlag::Normomax) && !on(ClassFlag::Ipomax)) {
            if (mx >= mxN + k(4))
                t = s::maxillaIncreased;
            if (mxN - k(4) <= mx && mx <= mxN + k(4))
                t = s::maxillaRegular;
            if (mx <= mxN - k(4))
                t = s::maxillaDecreased;
        }
        if (on(ClassFlag::Ipermax))
            t = s::ipermax;
        if (on(ClassFlag::Normomax))
            t = s::normomax;
        if (on(ClassFlag::Ipomax))
            t = s::ipomax;
    }

    void mandible()
    {
        const Milli md = R[10], mdN = N[10], f = R[6], fN = N[6];
        // Mandible length (row 10) and facial angle (row 6) must agree; a long mandible with a
        // regular angle ticks nothing and falls to the graded text.
        if (md >= mdN + k(5) && f >= fN + k(5))
            tick(ClassFlag::Ipermand);
        if (mdN - k(5) <= md && md <= mdN + k(5) && fN - k(3) <= f && f <= fN + k(3))
            tick(ClassFlag::Normomand);
        if (md <= mdN - k(5) && f <= fN - k(4))
            tick(ClassFlag::Ipomand);
        QString& t = text(Sentence::Label2);
        if (!on(ClassFlag::Ipermand) && !on(ClassFlag::Normomand) && !on(ClassFlag::Ipomand)) {
            if (md >= mdN + k(5))
                t = s::mandibleIncreased;
            if (mdN - k(5) <= md && md <= mdN + k(5))
                t = s::mandibleRegular;
            if (md <= mdN - k(5))
                t = s::mandibleDecreased;
        }
        if (on(ClassFlag::Ipermand))
            t = s::ipermand;
        if (on(ClassFlag::Normomand))
            t = s::normomand;
        if (on(ClassFlag::Ipomand))
            t = s::ipomand;
    }

    void skeletalClass()
    {
        const Milli w = R[8], q = R[11];
        // Wits (row 8) and the row 11 index share limits between classes: w = 3.0 with q = 85.0
        // ticks both Prima and Seconda, and the second-class sentence, written later, is kept.
        if (k(-1) <= w && w <= k(3) && k(77) <= q && q <= k(85))
            tick(ClassFlag::Prima);
        if (w >= k(3) && q >= k(85))
            tick(ClassFlag::Seconda);
        if (w <= k(-1) && q <= k(77))
            tick(ClassFlag::Terza);
        QString& t = text(Sentence::Label3);
        if (on(ClassFlag::Prima))
            t = s::firstClass;
        if (on(ClassFlag::Seconda))
            t = s::secondClass;
        if (on(ClassFlag::Terza))
            t = s::thirdClass;
        // With no class, q exactly 77 or 85 matches none of these tests, so Label3 keeps what it
        // held.
        if (noClass()) {
            if (q > k(85))
                t = s::prevalenceMaxilla;
            if (q < k(77))
                t = s::prevalenceMandible;
            if (k(77) < q && q < k(85))
                t = s::ratioCorrect;
        }
    }

    void causeOfClass()
    {
        const Milli mx = R[9], mxN = N[9], md = R[10], mdN = N[10], q = R[11];
        QString& t = text(Sentence::Label4);
        if (on(ClassFlag::Seconda)) {
            const bool hypoMand = on(ClassFlag::Ipomand), hyperMax = on(ClassFlag::Ipermax);
            if (hypoMand && !hyperMax)
                t = s::secondHypoMandible;
            if (hyperMax && !hypoMand)
                t = s::secondHyperMaxilla;
            if (hyperMax && hypoMand)
                t = s::secondBoth;
        }
        if (on(ClassFlag::Terza)) {
            const bool hypoMax = on(ClassFlag::Ipomax), hyperMand = on(ClassFlag::Ipermand);
            if (hypoMax && !hyperMand)
                t = s::thirdHypoMaxilla;
            if (hyperMand && !hypoMax)
                t = s::thirdHyperMandible;
            if (hypoMax && hyperMand)
                t = s::thirdBoth;
        }
        // These empty tests see Label4 as the run found it, so a sentence left by an earlier run
        // keeps every later branch from writing.
        if (t.isEmpty()) {
            if (noClass())
                t = s::conflicting;
            if (on(ClassFlag::Seconda) || on(ClassFlag::Terza))
                t = s::plainForm;
        }
        if (t.isEmpty() && on(ClassFlag::Prima)) {
            // The plain first class needs both jaws strictly inside their tolerance; a jaw exactly
            // on its limit passes on to the biprotrusive, biretrusive or limit tests.
            if (mxN - k(4) < mx && mx < mxN + k(4) && mdN - k(5) < md && md < mdN + k(5))
                t = s::firstPlain;
            if (mx >= mxN + k(4) && md >= mdN + k(5))
                t = s::firstBiprotruse;
            if (mx <= mxN - k(4) && md <= mdN - k(5))
                t = s::firstBiretruse;
            if (t.isEmpty() && mx >= mxN + k(4))
                t = s::firstLimitSecond;
            if (t.isEmpty() && md >= mdN + k(5))
                t = s::firstLimitThird;
        }
        if (t.isEmpty() && on(ClassFlag::Prima))
            t = s::firstLimitNormal;
        // Example: mx at norm + 1 and md at norm - 6 match no branch above, so firstLimitNormal is
        // written; q = 84.5 then turns it into firstLimitSecond.
        if (t == s::firstLimitNormal) {
            if (q > k(84))
                t = s::firstLimitSecond;
            if (q < k(78))
                t = s::firstLimitThird;
        }
    }

    void borderline()
    {
        const Milli q = R[11];
        QString& t = text(Sentence::Label5);
        if (noClass()) {
            // Towards the second class if any of the eight measures leans that way, within
            // first-second only if all stay inside looser limits; both must hold to tick the flag.
            const bool towardsSecond = R[1] > k(84) || R[2] > k(4) || R[3] < k(73) ||
                                       R[5] > N[5] + k(2) || R[6] < N[6] - k(3) ||
                                       R[7] > N[7] + k(2) || R[8] > N[8] + k(2) || q > k(81);
            const bool withinFirstSecond = R[1] > k(80) && R[2] > k(0) && R[3] < k(79) &&
                                           R[5] > N[5] - k(2) && R[6] < N[6] + k(3) &&
                                           R[7] > N[7] - k(2) && R[8] > N[8] - k(2) && q > k(77);
            if (towardsSecond && withinFirstSecond) {
                tick(ClassFlag::Bdl12);
                t = s::borderline12;
            }
            const bool towardsThird = R[1] < k(80) || R[2] < k(0) || R[3] > k(79) ||
                                      R[5] < N[5] - k(2) || R[6] > N[6] + k(3) ||
                                      R[7] < N[7] - k(2) || R[8] < N[8] - k(2) || q < k(77);
            const bool withinFirstThird = R[1] < k(84) && R[2] < k(4) && R[3] > k(73) &&
                                          R[5] < N[5] + k(2) && R[6] > N[6] - k(3) &&
                                          R[7] < N[7] + k(2) && R[8] < N[8] + k(2) && q < k(85);
            // Both borderline flags can be ticked in one run; the First-Third sentence, written
            // later, is then the one shown.
            if (towardsThird && withinFirstThird) {
                tick(ClassFlag::Bdl13);
                t = s::borderline13;
            }
        }
        // A defined class overwrites any borderline text; for the third class only an empty
        // sentence is filled.
        if (on(ClassFlag::Prima) || on(ClassFlag::Seconda) || (on(ClassFlag::Terza) && t.isEmpty()))
            t = s::defined;
        if (noClass() && !on(ClassFlag::Bdl12) && !on(ClassFlag::Bdl13) && t.isEmpty()) {
            // Example: q = 86.0 is neither above 86 nor below 76, so the spurious class is the
            // first.
            if (q > k(86))
                t = s::spuriousSecond;
            else if (q < k(76))
                t = s::spuriousThird;
            else
                t = s::spuriousFirst;
        }
    }

    void verticalDimension()
    {
        QString& t = text(Sentence::Label6);
        if (R[12] > k(23) && R[13] > N[13] + k(2) && R[16] > N[16])
            t = s::openBite;
        if (R[12] < k(17) && R[13] < N[13] - k(2) && R[16] < N[16])
            t = s::deepBite;
        // The normal test runs last on open limits and can overrule a bite: R12 = 24, row 13 three
        // over its norm and row 16 one over pass both, and svdNormal stays.
        if (k(15) < R[12] && R[12] < k(25) && N[13] - k(4) < R[13] && R[13] < N[13] + k(4) &&
            N[16] - k(4) < R[16] && R[16] < N[16] + k(4))
            t = s::svdNormal;
        if (t.isEmpty())
            t = s::svdNotConverging;
        if (t == s::svdNotConverging) {
            // A judgement text equal to the normal one gives the limit sentence; otherwise row
            // 14's result below 26 or above 38 grades it, and between them not-converging stays.
            if (m_row14 == s::row14Normal)
                t = s::svdLimit;
            else if (R[14] < k(26))
                t = s::svdDecreased;
            else if (R[14] > k(38))
                t = s::svdIncreased;
        }
        // Written on every run, whatever the sentences above, from row 14's judgement text.
        text(Sentence::Label18) = m_row14 + s::onVerticalPlane;
    }

    void aesthetics()
    {
        QString& t = text(Sentence::Label7);
        if (R[31] > N[31] - k(2) && R[31] < k(0) && R[32] > k(170) && R[32] < k(185) &&
            R[33] > k(-1) && R[33] < k(4))
            t = s::goodAesthetics;
        // The poor verdict only fills an empty sentence, so a good verdict from an earlier run is
        // not replaced.
        if (t.isEmpty())
            t = s::poorAesthetics;
    }

    void growth()
    {
        const Milli v = R[37], h = R[38];
        QString& t = text(Sentence::Label8);
        const bool vIn = k(48) < v && v < k(52);
        const bool hIn = k(67) < h && h < k(73);
        // Later tests override earlier ones; example: v = 50 and h = 75 gives vertical growth,
        // since v is inside its band and h above 73.
        if (v < k(48) && h > k(73))
            t = s::distinctVertical;
        if (v > k(52) && h < k(67))
            t = s::distinctHorizontal;
        if (vIn && hIn)
            t = s::orthognathic;
        if (vIn) {
            if (h > k(73))
                t = s::verticalGrowth;
            if (h < k(67))
                t = s::horizontalGrowth;
        }
        if (hIn) {
            if (v > k(52))
                t = s::horizontalGrowth;
            if (v < k(48))
                t = s::verticalGrowth;
        }
        if (t.isEmpty())
            t = s::growthCompensates;
        // When both angles leave their bands the same way nothing above matches; row 45 then
        // decides, above 94 horizontal, below 86 vertical, between them compensating.
        if (t == s::growthCompensates) {
            if (R[45] > k(94))
                t = s::horizontalGrowth;
            if (R[45] < k(86))
                t = s::verticalGrowth;
        }
    }

    void incisorInclination()
    {
        const Milli v = R[21];
        QString& t = text(Sentence::Label9);
        // Exactly five from the norm is still correct; every run writes one of the three texts.
        if (v < N[21] - k(5))
            t = s::esoinclination;
        else if (v > N[21] + k(5))
            t = s::endoinclination;
        else
            t = s::correctInclination;
    }

    void lowerIncisor()
    {
        const Milli d = R[25], a = R[27];
        QString& t = text(Sentence::Label19);
        // Closed bands with gaps between them: d = 5.5 with a = 20 meets none and, on an empty
        // sentence, gives the limit text.
        if (d >= k(6) && a >= k(27))
            t = s::protrusion;
        if (d <= k(2) && a <= k(17))
            t = s::linguoversion;
        if (k(3) <= d && d <= k(5) && k(18) <= a && a <= k(26))
            t = s::incisorCorrect;
        if (t.isEmpty())
            t = s::incisorLimit;
    }

    DiagnosisState& m_st;
    std::array<Milli, 46> R{};
    std::array<Milli, 46> N{};
    QString m_row14;
    QString m_row30;
};

}  // namespace

QString sentenceLabel(Sentence x)
{
    // Ordered like the Sentence enum, with Label18 seventh, so the enum value indexes it directly.
    static const std::array<QString, SentenceCount> names = {
        QStringLiteral("Label1"), QStringLiteral("Label2"),  QStringLiteral("Label3"),
        QStringLiteral("Label4"), QStringLiteral("Label5"),  QStringLiteral("Label6"),
        QStringLiteral("Label18"), QStringLiteral("Label7"), QStringLiteral("Label8"),
        QStringLiteral("Label9"), QStringLiteral("Label10"), QStringLiteral("Label19"),
    };
    return names[static_cast<size_t>(x)];
}

void Sentences::clearForDiagnosis()
{
    for (size_t i = 0; i < m_text.size(); ++i) {
        if (static_cast<Sentence>(i) != Sentence::Label18)
            m_text[i].clear();
    }
}

std::optional<DiagnosisInputs> readDiagnosisInputs(const ReportCells& rows, const QLocale& loc)
{
    const LabelNames& names = labelNames();
    DiagnosisInputs in;
    // The first result or norm that does not parse ends the read with no value, so the rules never
    // see a half-filled set.
    for (const int row : kResultRows) {
        const auto v = parseNumber(rows.text(names.result[size_t(row)]), loc);
        if (!v)
            return std::nullopt;
        in.r[size_t(row)] = *v;
    }
    for (const int row : kNormRows) {
        const auto v = parseNumber(rows.text(names.norm[size_t(row)]), loc);
        if (!v)
            return std::nullopt;
        in.n[size_t(row)] = *v;
    }
    // The two judgement texts are taken as they stand, without parsing; an empty one does not stop
    // the read.
    in.row14Judgement = rows.text(names.row14Judgement);
    in.row30Judgement = rows.text(names.row30Judgement);
    return in;
}

DiagnosisState applyDiagnosisRules(const DiagnosisInputs& inputs, const DiagnosisState& before)
{
    DiagnosisState st = before;
    Rules(inputs, st).run();
    return st;
}

std::optional<DiagnosisState> diagnosiAutomatica(const ReportCells& rows, qint64 currentPatientId,
                                                 const DiagnosisState& before, const QLocale& loc)
{
    // Patient 0 means none, so rows not tied to a patient are never judged.
    if (currentPatientId == 0 || rows.patientId() != currentPatientId)
        return std::nullopt;
    const auto inputs = readDiagnosisInputs(rows, loc);
    if (!inputs)
        return std::nullopt;
    return applyDiagnosisRules(*inputs, before);
}

}  // namespace quendra::diagnosis
