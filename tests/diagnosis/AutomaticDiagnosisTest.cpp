// The automatic diagnosis: one row of inputs -> the eleven flags and the twelve sentences.
#include <gtest/gtest.h>

#include <set>

#include "common/NumberText.h"
#include "diagnosis/core/AutomaticDiagnosis.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/ComparativeRowsModel.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/core/DiagnosisTexts.h"

using namespace quendra;
using namespace quendra::diagnosis;
namespace s = quendra::diagnosis::texts::sentence;

namespace {

// Every filled model is marked with this patient, and every run asks for it; a run for any other
// id is expected to be refused.
constexpr qint64 kPatient = 7;
// Row 30's diagnosis caption is copied verbatim into Label10, so the base sentences expect this
// exact text back.
const QString kRow30Text = QStringLiteral("Correct position of 6S");

// A regular First-class patient: every rule ends on its "normal" sentence.
std::map<int, double> baseResults()
{
    // Keys are comparative row numbers; values are the results before fill() shows them with one
    // decimal. Overriding one or two of them in a case moves only the rules that read those rows.
    return {{1, 82},    {2, 2},    {3, 76},   {4, 184},  {5, 2},     {6, 87},   {7, 0.5},
            {8, 1},     {9, 87.4}, {10, 107.4}, {11, 81.4}, {12, 20}, {13, 26}, {14, 32},
            {16, 62.6}, {21, 130}, {25, 4},   {27, 22},  {31, -1},   {32, 178}, {33, 1},
            {37, 50},   {38, 70},  {45, 90}};
}
// The norms the results driver writes (rows 8 and 21 keep their design captions "1" and "130").
std::map<int, double> baseNorms()
{
    // Rows 9 and 10 take their results as norms, so the case names' offsets are measured from
    // these entries. For example, a result of 84 over a row-9 norm of 80 is "norm + 4".
    return {{5, 2}, {6, 87}, {7, 6}, {9, 87.4}, {10, 107.4}, {13, 26}, {16, 62.6}, {31, -2}};
}

// These are the expected texts of all twelve sentences for the base rows, and a case lists only
// those it changes. Label18 is row 14's caption followed by the on-vertical-plane tail, so a case
// that changes row14 changes Label18 too.
Sentences baseSentences()
{
    Sentences t;
    t[Sentence::Label1] = s::normomax;
    t[Sentence::Label2] = s::normomand;
    t[Sentence::Label3] = s::firstClass;
    t[Sentence::Label4] = s::firstPlain;
    t[Sentence::Label5] = s::defined;
    t[Sentence::Label6] = s::svdNormal;
    t[Sentence::Label18] = s::row14Normal + s::onVerticalPlane;
    t[Sentence::Label7] = s::goodAesthetics;
    t[Sentence::Label8] = s::orthognathic;
    t[Sentence::Label9] = s::correctInclination;
    t[Sentence::Label10] = kRow30Text;
    t[Sentence::Label19] = s::incisorCorrect;
    return t;
}

// One run's input: the base maps plus the two diagnosis captions that the rules read as text
// rather than as numbers.
struct Rows {
    std::map<int, double> results = baseResults();
    std::map<int, double> norms = baseNorms();
    QString row14 = s::row14Normal;
    QString row30 = kRow30Text;
};

// The comparative rows as the report holds them after a computation for kPatient, every number
// shown with one decimal in the locale.
void fill(ComparativeRowsModel& m, const Rows& rows, const QLocale& loc = QLocale())
{
    // Each number passes through formatOneDecimal in the given locale, so the diagnosis reads the
    // same rounded caption the report shows, with a comma under an Italian locale.
    for (const auto& [row, v] : rows.results)
        m.setText(QString::fromUtf8(comparativeRow(row).resultLabel), formatOneDecimal(v, loc));
    for (const auto& [row, v] : rows.norms)
        m.setText(QString::fromUtf8(comparativeRow(row).normLabel), formatOneDecimal(v, loc));
    m.setText(QString::fromUtf8(comparativeRow(14).diagnosisLabel), rows.row14);
    m.setText(QString::fromUtf8(comparativeRow(30).diagnosisLabel), rows.row30);
    // The patient id is set after the captions. A model carrying no id, or a different one, is
    // refused by the run.
    m.setPatientId(kPatient);
}

// Turns the flags into a set so a failed comparison prints exactly which flags differ; every index
// below ClassFlagCount is checked.
std::set<ClassFlag> ticked(const ClassFlags& f)
{
    std::set<ClassFlag> on;
    for (int i = 0; i < ClassFlagCount; ++i) {
        if (f[static_cast<ClassFlag>(i)])
            on.insert(static_cast<ClassFlag>(i));
    }
    return on;
}

// flags is the complete set expected after the run, not a difference from the base, while results,
// norms and sentences only overlay the base. row14 replaces row 14's caption, and the base Label18
// is built from the same default.
struct Case {
    const char* name;
    std::map<int, double> results;  // over the base
    std::map<int, double> norms;    // over the base
    std::set<ClassFlag> flags;      // every flag ticked after the run
    std::map<Sentence, QString> sentences;  // the sentences that differ from the base
    QString row14 = s::row14Normal;
};

using F = ClassFlag;
using L = Sentence;

const std::vector<Case>& cases()
{
    // Boundaries are pinned here: with the maxilla at norm + 6, NAPg (row 4) at 190 leaves no flag
    // and 191 ticks Ipermax. With no class, QD (row 11) at exactly 85 or 77 leaves Label3 empty.
    // Incisors (row 21) at 135 keep the base sentence, while 135.5 turns it to endoinclination.
    static const std::vector<Case> all = {
        {"regular first class", {}, {}, {F::Prima, F::Normomand, F::Normomax}, {}},
        // Maxilla at norm + 4 and norm - 4 without a maxilla flag (A to Pg out of -1..2).
        {"maxilla at norm + 4, no flag", {{9, 84}, {7, 3}}, {{9, 80}},
         {F::Prima, F::Normomand},
         {{L::Label1, s::maxillaRegular}, {L::Label4, s::firstLimitSecond}}},
        {"maxilla at norm - 4, no flag", {{9, 76}, {7, 3}}, {{9, 80}},
         {F::Prima, F::Normomand},
         {{L::Label1, s::maxillaDecreased}, {L::Label4, s::firstLimitNormal}}},
        {"maxilla at norm + 6 with NAPg 190: no flag", {{9, 86}, {4, 190}}, {{9, 80}},
         {F::Prima, F::Normomand},
         {{L::Label1, s::maxillaIncreased}, {L::Label4, s::firstLimitSecond}}},
        {"maxilla at norm + 6 with NAPg 191: hyper-maxilla", {{9, 86}, {4, 191}}, {{9, 80}},
         {F::Prima, F::Normomand, F::Ipermax},
         {{L::Label1, s::ipermax}, {L::Label4, s::firstLimitSecond}}},
        {"mandible at norm + 5 with facial angle norm + 4: no flag", {{10, 112.4}, {6, 91}}, {},
         {F::Prima, F::Normomax},
         {{L::Label2, s::mandibleRegular}, {L::Label4, s::firstLimitThird}}},
        {"mandible at norm - 5 with facial angle norm - 4: hypo-mandible", {{10, 102.4}, {6, 83}},
         {}, {F::Prima, F::Normomax, F::Ipomand},
         {{L::Label2, s::ipomand}, {L::Label4, s::firstLimitNormal}}},
        {"biprotrusive first class", {{9, 91.4}, {10, 112.4}, {6, 87}}, {},
         {F::Prima, F::Normomax, F::Normomand},
         {{L::Label4, s::firstBiprotruse}}},
        {"first class near the normal range with QD 84.5", {{9, 83.4}, {11, 84.5}}, {},
         {F::Prima, F::Normomax, F::Normomand},
         {{L::Label4, s::firstLimitSecond}}},
        {"first class near the normal range with QD 77.5", {{9, 83.4}, {11, 77.5}}, {},
         {F::Prima, F::Normomax, F::Normomand},
         {{L::Label4, s::firstLimitThird}}},
        // Wits 3 and QD 85 are both First and Second class; the Second's sentence stands.
        {"Wits 3 and QD 85", {{8, 3}, {11, 85}}, {},
         {F::Prima, F::Seconda, F::Normomax, F::Normomand},
         {{L::Label3, s::secondClass}, {L::Label4, s::plainForm}}},
        {"no class, QD exactly 85: no ratio sentence", {{8, -2}, {11, 85}}, {},
         {F::Normomax, F::Normomand},
         {{L::Label3, QString()}, {L::Label4, s::conflicting}, {L::Label5, s::spuriousFirst}}},
        {"no class, QD exactly 77: no ratio sentence", {{8, 4}, {11, 77}}, {},
         {F::Normomax, F::Normomand},
         {{L::Label3, QString()}, {L::Label4, s::conflicting}, {L::Label5, s::spuriousFirst}}},
        {"no class, QD 90: prevalence of maxilla, spurious Second", {{8, 2}, {11, 90}, {7, 3}}, {},
         {F::Normomand},
         {{L::Label1, s::maxillaRegular}, {L::Label3, s::prevalenceMaxilla},
          {L::Label4, s::conflicting}, {L::Label5, s::spuriousSecond}}},
        {"third class with both jaws short", {{8, -2}, {11, 75}, {9, 81.4}, {10, 102.4}, {6, 83}},
         {}, {F::Terza, F::Ipomax, F::Ipomand},
         {{L::Label1, s::ipomax}, {L::Label2, s::ipomand}, {L::Label3, s::thirdClass},
          {L::Label4, s::thirdHypoMaxilla}}},
        {"third class with a long mandible", {{8, -2}, {11, 75}, {10, 112.4}, {6, 92}}, {},
         {F::Terza, F::Normomax, F::Ipermand},
         {{L::Label2, s::ipermand}, {L::Label3, s::thirdClass},
          {L::Label4, s::thirdHyperMandible}}},
        {"second class with both jaws short", {{8, 4}, {11, 86}, {9, 81.4}, {10, 102.4}, {6, 83}},
         {}, {F::Seconda, F::Ipomax, F::Ipomand},
         {{L::Label1, s::ipomax}, {L::Label2, s::ipomand}, {L::Label3, s::secondClass},
          {L::Label4, s::secondHypoMandible}}},
        {"second class with a long maxilla and a short mandible",
         {{8, 4}, {11, 86}, {9, 93.4}, {4, 192}, {10, 102.4}, {6, 83}}, {},
         {F::Seconda, F::Ipermax, F::Ipomand},
         {{L::Label1, s::ipermax}, {L::Label2, s::ipomand}, {L::Label3, s::secondClass},
          {L::Label4, s::secondBoth}}},
        {"borderline First-Second", {{8, 2}, {11, 86}, {7, 5}}, {},
         {F::Normomand, F::Bdl12},
         {{L::Label1, s::maxillaRegular}, {L::Label3, s::prevalenceMaxilla},
          {L::Label4, s::conflicting}, {L::Label5, s::borderline12}}},
        {"borderline First-Third", {{8, -2}, {11, 80}, {1, 81}, {7, 5}}, {},
         {F::Normomand, F::Bdl13},
         {{L::Label1, s::maxillaRegular}, {L::Label3, s::ratioCorrect},
          {L::Label4, s::conflicting}, {L::Label5, s::borderline13}}},
        // Sna-Me compared as a number: 100.5 is above 65.0.
        {"open bite", {{12, 24}, {13, 29}, {16, 100.5}}, {{16, 65}},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label6, s::openBite}}},
        {"deep bite", {{12, 14}, {13, 23}, {16, 60}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label6, s::deepBite}}},
        {"vertical data not converging, row 14 normal", {{12, 30}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label6, s::svdLimit}}},
        {"vertical data not converging, SN^GoGn 25", {{12, 30}, {14, 25}}, {},
         {F::Prima, F::Normomax, F::Normomand},
         {{L::Label6, s::svdDecreased}, {L::Label18, QStringLiteral("Low") + s::onVerticalPlane}},
         QStringLiteral("Low")},
        {"vertical data not converging, SN^GoGn 39", {{12, 30}, {14, 39}}, {},
         {F::Prima, F::Normomax, F::Normomand},
         {{L::Label6, s::svdIncreased}, {L::Label18, QStringLiteral("High") + s::onVerticalPlane}},
         QStringLiteral("High")},
        {"vertical data not converging, SN^GoGn 30 not judged", {{12, 30}, {14, 30}}, {},
         {F::Prima, F::Normomax, F::Normomand},
         {{L::Label6, s::svdNotConverging}, {L::Label18, s::onVerticalPlane}}, QString()},
        {"lip in front of the E-line", {{31, 0.5}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label7, s::poorAesthetics}}},
        {"Holdaway 4: poor aesthetics", {{33, 4}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label7, s::poorAesthetics}}},
        {"distinct vertical growth", {{37, 47}, {38, 74}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label8, s::distinctVertical}}},
        {"distinct horizontal growth", {{37, 53}, {38, 66}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label8, s::distinctHorizontal}}},
        {"vertical direction: inferior gonial angle high", {{38, 74}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label8, s::verticalGrowth}}},
        {"horizontal direction: superior gonial angle high", {{37, 53}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label8, s::horizontalGrowth}}},
        {"gonial angle on its limit: compensation", {{37, 48}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label8, s::growthCompensates}}},
        {"gonial angle on its limit, facial axis 95", {{38, 73}, {45, 95}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label8, s::horizontalGrowth}}},
        {"gonial angle on its limit, facial axis 85", {{37, 52}, {45, 85}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label8, s::verticalGrowth}}},
        {"incisors at 124.9", {{21, 124.9}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label9, s::esoinclination}}},
        {"incisors at 135", {{21, 135}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {}},
        {"incisors at 135.5", {{21, 135.5}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label9, s::endoinclination}}},
        {"lower incisor protruded", {{25, 6}, {27, 27}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label19, s::protrusion}}},
        {"lower incisor linguoverted", {{25, 2}, {27, 17}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label19, s::linguoversion}}},
        {"lower incisor between the bands", {{25, 5.5}}, {},
         {F::Prima, F::Normomax, F::Normomand}, {{L::Label19, s::incisorLimit}}},
    };
    // A function-local static is built on the first call, so the reference stays valid while the
    // suite reads its values.
    return all;
}

class DiagnosisRules : public ::testing::TestWithParam<Case> {};

// Each case overlays its results and norms on the base and runs from an empty state. It then
// compares every flag and every sentence, so a sentence the case does not list must still equal
// its base value.
TEST_P(DiagnosisRules, FlagsAndSentences)
{
    const Case& c = GetParam();
    Rows rows;
    for (const auto& [row, v] : c.results)
        rows.results[row] = v;
    for (const auto& [row, v] : c.norms)
        rows.norms[row] = v;
    rows.row14 = c.row14;
    ComparativeRowsModel model;
    fill(model, rows);

    // An empty DiagnosisState carries in no flags or sentences from an earlier run; nullopt would
    // mean the run refused the rows.
    const auto after = diagnosiAutomatica(model, kPatient, DiagnosisState{});
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(ticked(after->flags), c.flags);
    Sentences expected = baseSentences();
    for (const auto& [label, text] : c.sentences)
        expected[label] = text;
    // Each mismatch prints the sentence's label, since one changed rule can make several sentences
    // fail together.
    for (int i = 0; i < SentenceCount; ++i) {
        const auto x = static_cast<Sentence>(i);
        EXPECT_EQ(after->sentences[x], expected[x]) << sentenceLabel(x).toStdString();
    }

    // A second run over the same rows, from what the first left, changes nothing.
    EXPECT_EQ(diagnosiAutomatica(model, kPatient, *after), after);
}

// Test names may hold only letters, digits and underscores, so + and - are spelled out and every
// other character becomes _. For example, "maxilla at norm + 4, no flag" becomes
// maxilla_at_norm_plus_4__no_flag. Without the spelling, the norm + 4 and norm - 4 cases would
// both become maxilla_at_norm___4__no_flag and clash.
INSTANTIATE_TEST_SUITE_P(Table, DiagnosisRules, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                             std::string n;
                             // The name is walked byte by byte; the unsigned char cast below keeps
                             // isalnum defined for bytes above 127.
                             for (const char* p = info.param.name; *p; ++p) {
                                 if (*p == '+')
                                     n += "plus";
                                 else if (*p == '-')
                                     n += "minus";
                                 else
                                     n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return n;
                         });

// Flags accumulate over runs: a borderline First-Second left by an earlier run stays when a later
// run finds First-Third, and the later sentence stands.
TEST(AutomaticDiagnosis, BothBorderlinesOverTwoRuns)
{
    ComparativeRowsModel model;
    Rows first;
    first.results[8] = 2;
    first.results[11] = 86;
    first.results[7] = 5;
    fill(model, first);
    // These rows are the table's borderline First-Second inputs, which tick Bdl12 from an empty
    // state.
    const auto one = diagnosiAutomatica(model, kPatient, DiagnosisState{});
    ASSERT_TRUE(one);
    ASSERT_TRUE(one->flags[ClassFlag::Bdl12]);

    // Copying the first rows keeps every other row and changes only the class rows, to the
    // borderline First-Third inputs. Refilling the same model overwrites the earlier captions.
    Rows second = first;
    second.results[8] = -2;
    second.results[11] = 80;
    second.results[1] = 81;
    fill(model, second);
    // The first run's state is passed in, so its flags carry over: Bdl12 stays ticked though these
    // rows alone would not tick it.
    const auto two = diagnosiAutomatica(model, kPatient, *one);
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->flags[ClassFlag::Bdl12]);
    EXPECT_TRUE(two->flags[ClassFlag::Bdl13]);
    EXPECT_EQ(two->sentences[Sentence::Label5], s::borderline13);
}

// A sentence no condition of this run writes keeps what an earlier run left; a cleared one gets
// its fallback.
TEST(AutomaticDiagnosis, SentencesOverWhatIsThere)
{
    ComparativeRowsModel model;
    Rows rows;
    rows.results[31] = 0.5;  // poor aesthetics on these rows
    fill(model, rows);
    // Label7 is already filled, so the poor aesthetics found on row 31 does not replace it, while
    // Label18 is rewritten from row 14 whatever it held.
    DiagnosisState before;
    before.sentences[Sentence::Label7] = s::goodAesthetics;
    before.sentences[Sentence::Label18] = QStringLiteral("old");
    const auto after = diagnosiAutomatica(model, kPatient, before);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->sentences[Sentence::Label7], s::goodAesthetics);
    EXPECT_EQ(after->sentences[Sentence::Label18], s::row14Normal + s::onVerticalPlane);

    // clearForDiagnosis empties Label7 but leaves Label18 untouched. With Label7 empty, the same
    // rows now write poor aesthetics into it.
    DiagnosisState cleared = before;
    cleared.sentences.clearForDiagnosis();
    EXPECT_EQ(cleared.sentences[Sentence::Label18], QStringLiteral("old"));
    EXPECT_EQ(diagnosiAutomatica(model, kPatient, cleared)->sentences[Sentence::Label7],
              s::poorAesthetics);
}

// Rows computed for another patient, for none, or not filled: nothing changes.
TEST(AutomaticDiagnosis, OnlyOnTheCurrentPatientsFilledRows)
{
    ComparativeRowsModel model;
    fill(model, Rows{});
    // The run answers only for the id the rows were computed for; another id, or 0, gives nullopt.
    EXPECT_TRUE(diagnosiAutomatica(model, kPatient, {}));
    EXPECT_FALSE(diagnosiAutomatica(model, kPatient + 1, {}));
    EXPECT_FALSE(diagnosiAutomatica(model, 0, {}));

    // Marked for kPatient but never filled, every caption is empty, so nothing can be read and the
    // run is refused.
    ComparativeRowsModel fresh;  // never computed: empty results, driver norms empty
    fresh.setPatientId(kPatient);
    EXPECT_FALSE(diagnosiAutomatica(fresh, kPatient, {}));

    // An empty or non-numeric result in any one of these rows refuses the whole run, rather than
    // skipping only the rules that read it.
    for (const int row : {9, 21, 32, 33, 45}) {
        ComparativeRowsModel m;
        fill(m, Rows{});
        m.setText(QString::fromUtf8(comparativeRow(row).resultLabel), QString());
        EXPECT_FALSE(diagnosiAutomatica(m, kPatient, {})) << "row " << row;
        m.setText(QString::fromUtf8(comparativeRow(row).resultLabel), QStringLiteral("x"));
        EXPECT_FALSE(diagnosiAutomatica(m, kPatient, {})) << "row " << row;
    }
    // A driver norm never written (no sex known) cannot be compared either.
    ComparativeRowsModel m;
    fill(m, Rows{});
    // Label147 is the norm caption that the comparative tests tie to row 9 and to the
    // maxilla-length norm.
    m.setText(QStringLiteral("Label147"), QString());
    EXPECT_FALSE(diagnosiAutomatica(m, kPatient, {}));
}

// Each caption is read in the locale that wrote it: a comma-decimal 135,5 is 135.5, as 135.5 is,
// never 135 (rows 21, 32 and 33 included).
// The sentences and the flags are one patient's: another patient reads none of them, and the
// Diagnosis command for another patient keeps not even the sentence it keeps for the same one.
TEST(DiagnosisModels, SentencesAndFlagsBelongToTheirPatient)
{
    // The model holds one patient's sentences at a time; asking for any other id, 0 included,
    // gives empty sentences rather than the stored ones.
    DiagnosisSentencesModel sentences;
    Sentences s;
    s[Sentence::Label1] = QStringLiteral("maxilla");
    s[Sentence::Label18] = QStringLiteral("vertical plane");
    sentences.setSentences(7, s);
    EXPECT_EQ(sentences.sentencesOf(7), s);
    EXPECT_EQ(sentences.sentencesOf(8), Sentences{});
    EXPECT_EQ(sentences.sentencesOf(0), Sentences{});

    // For the same patient, clearForDiagnosis clears Label1 and keeps Label18. For another
    // patient, it switches the held id and drops every sentence, Label18 included.
    sentences.clearForDiagnosis(7);
    EXPECT_EQ(sentences.sentencesOf(7)[Sentence::Label1], QString());
    EXPECT_EQ(sentences.sentencesOf(7)[Sentence::Label18], QStringLiteral("vertical plane"));
    sentences.clearForDiagnosis(8);
    EXPECT_EQ(sentences.patientId(), 8);
    EXPECT_EQ(sentences.sentences(), Sentences{});

    // The flags model follows the same per-patient rule, and reset drops both the flags and the
    // id, leaving 0.
    DiagnosisFlagsModel flags;
    ClassFlags f;
    f.tick(ClassFlag::Seconda);
    flags.setFlags(7, f);
    EXPECT_TRUE(flags.flagsOf(7)[ClassFlag::Seconda]);
    EXPECT_FALSE(flags.flagsOf(8)[ClassFlag::Seconda]);
    flags.reset();
    EXPECT_EQ(flags.patientId(), 0);
    EXPECT_FALSE(flags.flagsOf(7).any());
}

TEST(AutomaticDiagnosis, CommaDecimalsCountTheirDecimals)
{
    // Captions are written and read in the same locale, once with a comma and once with a point.
    // Row 21's 135.5 gives endoinclination only if the decimals are read, since 135 keeps the base
    // sentence. Row 32's 184.9 stays good and 185.0 turns poor.
    for (const QLocale& loc : {QLocale(QLocale::Italian, QLocale::Italy), QLocale::c()}) {
        ComparativeRowsModel model;
        Rows rows;
        rows.results[21] = 135.5;
        rows.results[32] = 184.9;
        rows.results[33] = 3.9;
        fill(model, rows, loc);
        const auto after = diagnosiAutomatica(model, kPatient, {}, loc);
        ASSERT_TRUE(after) << loc.name().toStdString();
        EXPECT_EQ(after->sentences[Sentence::Label9], s::endoinclination);
        EXPECT_EQ(after->sentences[Sentence::Label7], s::goodAesthetics);

        rows.results[32] = 185;
        fill(model, rows, loc);
        EXPECT_EQ(diagnosiAutomatica(model, kPatient, {}, loc)->sentences[Sentence::Label7],
                  s::poorAesthetics);
    }
}

TEST(AutomaticDiagnosis, TextsKeepTheirBlanks)
{
    // The sentences keep their runs of blanks exactly: 48 or 53 before the borderline names, and
    // two between "examine" and "the". Any trimming or collapsing of spaces fails here.
    EXPECT_TRUE(s::borderline12.contains(QStringLiteral("features:") + QString(48, ' ') +
                                         QStringLiteral("borderline First-Second")));
    EXPECT_TRUE(s::borderline13.contains(QStringLiteral("features:") + QString(53, ' ') +
                                         QStringLiteral("borderline First-Third")));
    EXPECT_TRUE(s::defined.contains(QStringLiteral("examine  the patient again")));
    EXPECT_EQ(sentenceLabel(Sentence::Label18), QStringLiteral("Label18"));
    EXPECT_EQ(sentenceLabel(Sentence::Label19), QStringLiteral("Label19"));
}

}  // namespace
