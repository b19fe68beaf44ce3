// The results driver's arithmetic: constructed points, age, norms, plausibility.
#include <gtest/gtest.h>

#include "AnalysesFixture.h"
#include "analyses/core/AnalysesTexts.h"
#include "analyses/core/ResultsDriver.h"
#include "common/LocaleText.h"
#include "diagnosis/core/ComparativeRows.h"

using namespace quendra;
using namespace quendra::analyses;
using quendra::test::localized;
using P = quendra::RecordPunti;

namespace {

QString cellText(const std::vector<CellWrite>& cells, Report form, const char* label)
{
    QString found = QStringLiteral("<none>");
    for (const CellWrite& c : cells)
        if (c.report == form && diagnosis::comparativeLabel(c) == QLatin1String(label))
            found = c.text;
    return found;
}

// At 108 months, male, with design captions, the driver must write the same norm value into every
// report that shows it, and the returned norms must mirror those captions.
TEST(ResultsDriver, NormsOfANineYearOldBoyInEveryLabel)
{
    // The driver takes the landmark set, the age in whole months, the sex and the captions to
    // start from; it returns the output cells, the age text and the updated captions.
    const auto r = runDriver(LandmarkSet(test::recordOf(test::samplePoints())), 108, Sex::Male, NormCaptions());
    ASSERT_TRUE(r.output.ok()) << r.output.error.toStdString();
    // 108 / 12 = 9 exactly, so the age prints with no fraction; compare 150 months giving "12.5"
    // in the age test.
    EXPECT_EQ(r.eta, localized("9"));
    // A norm shared by several reports is listed once per report, for example Label52 under
    // Comparative, Ricketts, Downs and McNamara. This checks that each copy is written and not
    // only the first.
    const struct {
        Report form;
        const char* label;
        const char* expected;
    } cases[] = {
        {Report::McNamara, "Label11", "-6.0"},   {Report::Comparative, "Label160(0)", "6.0"},
        {Report::Comparative, "Label52", "87.0"},        {Report::Ricketts, "Label52", "87.0"},
        {Report::Downs, "Label52", "87.0"},      {Report::McNamara, "Label52", "87.0"},
        {Report::Comparative, "Label130", "26.0"},       {Report::Ricketts, "Label130", "26.0"},
        {Report::Comparative, "Label88", "26.0"},        {Report::Ricketts, "Label88", "26.0"},
        {Report::Comparative, "Label48", "2.0"},         {Report::Ricketts, "Label48", "2.0"},
        {Report::McNamara, "Label48", "2.0"},    {Report::Comparative, "Label17", "12.0"},
        {Report::Ricketts, "Label17", "12.0"},   {Report::Comparative, "Label62", "-2.0"},
        {Report::Ricketts, "Label62", "-2.0"},   {Report::Comparative, "Label147", "87.4"},
        {Report::McNamara, "Label147", "87.4"},  {Report::Comparative, "Label136", "107.4"},
        {Report::McNamara, "Label136", "107.4"}, {Report::Comparative, "Label154(2)", "81.4"},
        {Report::Comparative, "Label9(1)", "62.6"},      {Report::McNamara, "Label9(1)", "62.6"},
    };
    // The failure message names the report form and label, since one value can fail in one report
    // and pass in another.
    for (const auto& c : cases)
        EXPECT_EQ(cellText(r.output.cells, c.form, c.label), localized(c.expected))
            << quendra::reportFormName(c.form).toStdString() << "." << c.label;
    // The captions returned match the written cells: pgComparative equals Label160(0) ("6.0").
    EXPECT_EQ(r.norms.pgComparative, localized("6.0"));
    // Worked index: Label147 / Label136 = 87.4 / 107.4 = 0.8138, shown as 81.4.
    EXPECT_EQ(r.norms.index, localized("81.4"));
}

// Age is months / 12, capped only when strictly above the limit: 18 for male, 16 for female, none
// for no sex. For example 221 / 12 = 18.4166… becomes 18 for a boy, while 216 gives exactly 18 and
// is kept. The capped age also moves the facial angle and Pg norms.
TEST(ResultsDriver, AgeIsCappedStrictlyBySex)
{
    const struct {
        int months;
        Sex sex;
        const char* eta;
        const char* facialAngle;
        const char* pg;  // frmZav.Label160(0)
    } cases[] = {
        {221, Sex::Male, "18", "90.0", "0.0"},               // 18.42 capped
        {216, Sex::Male, "18", "90.0", "0.0"},               // exactly 18 stays
        {192, Sex::Female, "16", "89.3", "1.3"},             // exactly 16 stays
        {198, Sex::Female, "16", "89.3", "1.3"},             // 16.5 capped
        {221, Sex::None, "18.4166666666667", "90.1", "0.3"},  // no sex, no cap
        {150, Sex::Male, "12.5", "88.2", "3.7"},
        {1, Sex::Female, "0.0833333333333333", "84.0", "11.9"},
    };
    // Each case builds a fresh landmark set and fresh captions, so no case sees norms left by the
    // previous one.
    for (const auto& c : cases) {
        const auto r = runDriver(LandmarkSet(test::recordOf(test::samplePoints())), c.months, c.sex,
                                 NormCaptions());
        // Uncapped ages print every digit ("18.4166666666667"), not one decimal, so a rounding
        // change shows here.
        EXPECT_EQ(r.eta, localized(c.eta)) << c.months;
        EXPECT_EQ(r.norms.facialAngle, localized(c.facialAngle)) << c.months;
        EXPECT_EQ(r.norms.pgComparative, localized(c.pg)) << c.months;
    }
}

// Girls' norms at 120 months. Then a patient with no sex, given the girl's captions as input, to
// show which captions are carried through untouched.
TEST(ResultsDriver, GirlsNormsAndNoSexKeepsTheEarlierCaptions)
{
    const auto girl =
        runDriver(LandmarkSet(test::recordOf(test::samplePoints())), 120, Sex::Female, NormCaptions());
    // These three girl norms feed the index below; the existing comment gives the division.
    EXPECT_EQ(girl.norms.maxillaLength, localized("85.2"));
    EXPECT_EQ(girl.norms.mandibleLength, localized("105.8"));
    EXPECT_EQ(girl.norms.lowerFaceHeight, localized("60.2"));
    EXPECT_EQ(girl.norms.index, localized("80.5"));  // 85.2 / 105.8

    // A patient with no sex: the four sex-dependent captions are neither written nor changed.
    const auto none = runDriver(LandmarkSet(test::recordOf(test::samplePoints())), 60, Sex::None, girl.norms);
    // With no sex the driver hands back the captions it was given for maxilla length and index, so
    // they equal the girl's.
    EXPECT_EQ(none.norms.maxillaLength, girl.norms.maxillaLength);
    EXPECT_EQ(none.norms.index, girl.norms.index);
    // The facial angle is still written without a sex: 60 months gives "85.7".
    EXPECT_EQ(none.norms.facialAngle, localized("85.7"));
    for (const char* label : {"Label147", "Label136", "Label154(2)", "Label9(1)"})
        EXPECT_EQ(cellText(none.output.cells, Report::Comparative, label), QStringLiteral("<none>"));
    // Never written at all: the index keeps its design caption.
    EXPECT_EQ(runDriver(LandmarkSet(test::recordOf(test::samplePoints())), 60, Sex::None, NormCaptions())
                  .norms.index,
              QStringLiteral("81"));
}

// Constructed points are written back as text in single precision. CF is the foot of PT on the
// Frankfort line PO-OR, CC is where GN-PT crosses BA-N, and OCLA is checked against the IS and II
// values set here.
TEST(ResultsDriver, ConstructedPointsInSinglePrecisionText)
{
    std::map<int, QPointF> pts = test::samplePoints();
    pts[P::PO] = {40.0, 80.0};
    pts[P::OR] = {120.0, 80.0};  // Frankfort level: the foot of PT is straight above or below PT
    // With PO and OR both at y = 80, the foot of PT (72.4, 78.5) is (72.4, 80), hence CF "72.4"
    // and CFY "80".
    pts[P::PT] = {72.4, 78.5};
    pts[P::IS] = {132.1, 134.9};
    pts[P::II] = {129.8, 131.3};
    pts[P::GN] = {121.7, 177.1};
    pts[P::BA] = {52.2, 98.8};
    pts[P::N] = {128.2, 52.3};
    const auto r = runDriver(LandmarkSet(test::recordOf(pts)), 108, Sex::Male, NormCaptions());
    ASSERT_TRUE(r.output.ok());
    // The reference crossing is computed independently by the test helper from the same four
    // points.
    const QPointF cc = test::crossing(pts[P::GN], pts[P::PT], pts[P::BA], pts[P::N]);
    std::map<int, QString> written;
    for (const SlotWrite& s : r.output.slotWrites)
        written[s.slot] = s.text;
    EXPECT_EQ(written[P::CF], localized("72.4"));
    EXPECT_EQ(written[P::CFY], localized("80"));
    // The text is compared numerically within 1e-3, because its digits come from a float and not
    // from the double crossing.
    EXPECT_NEAR(*parseNumber(written[P::CC]), cc.x(), 1e-3);
    EXPECT_NEAR(*parseNumber(written[P::CCY]), cc.y(), 1e-3);
    // The CC text must round-trip: it equals formatSingle of its own parsed float, so the driver
    // prints every single-precision digit.
    EXPECT_EQ(written[P::CC], formatSingle(float(*parseNumber(written[P::CC]))));
    EXPECT_GT(written[P::CC].size(), 5);  // all the digits, not one decimal
    // The expected values are the midpoint of IS and II: (132.1 + 129.8) / 2 = 130.95 and (134.9 +
    // 131.3) / 2 = 133.1.
    EXPECT_EQ(written[P::OCLA], localized("130.95"));
    EXPECT_EQ(written[P::OCLAY], localized("133.1"));
    // Exactly six slot writes (CF, CFY, CC, CCY, OCLA, OCLAY) in that order. The X and Y of each
    // point are written together, CF first.
    ASSERT_EQ(r.output.slotWrites.size(), 6u);
    EXPECT_EQ(r.output.slotWrites[0].slot, P::CF);
    EXPECT_EQ(r.output.slotWrites[1].slot, P::CFY);
}

TEST(ResultsDriver, UndefinedOrUnreadableGeometryIsOneError)
{
    std::map<int, QPointF> pts = test::samplePoints();
    // PO equal to OR leaves the Frankfort line undefined. The whole run becomes one ZeroDivisor
    // error with no cells, no slot writes and no age text.
    pts[P::OR] = pts[P::PO];  // no Frankfort line
    auto r = runDriver(LandmarkSet(test::recordOf(pts)), 108, Sex::Male, NormCaptions());
    EXPECT_EQ(r.output.error, texts::ZeroDivisor);
    EXPECT_TRUE(r.output.cells.empty());
    EXPECT_TRUE(r.output.slotWrites.empty());
    EXPECT_TRUE(r.eta.isEmpty());

    pts = test::samplePoints();
    // GN-PT parallel to BA-N
    pts[P::BA] = {52, 98};
    pts[P::N] = {128, 52};
    pts[P::PT] = {72, 78};
    pts[P::GN] = {148, 32};
    r = runDriver(LandmarkSet(test::recordOf(pts)), 108, Sex::Male, NormCaptions());
    EXPECT_EQ(r.output.error, texts::ZeroDivisor);

    // An empty PT text cannot be read as a number; that is reported as TypeMismatch, again with no
    // cells.
    RecordPunti rec = test::recordOf(test::samplePoints());
    rec.setText(P::PT, QString());
    r = runDriver(LandmarkSet(rec), 108, Sex::Male, NormCaptions());
    EXPECT_EQ(r.output.error, texts::TypeMismatch);
    EXPECT_TRUE(r.output.cells.empty());
}

TEST(ResultsDriver, EveryDiagnosisCellIsResetFirst)
{
    const auto resets = diagnosisResets();
    // 45 + 11 + 15 + 10 + 10 = 91 reset writes in all.
    EXPECT_EQ(resets.size(), 45u + 11u + 15u + 10u + 10u);
    for (const CellWrite& c : resets) {
        EXPECT_TRUE(c.text.isEmpty());
        // Each reset leaves text empty and colour black, so a run that writes nothing into a cell
        // leaves it blank and black.
        EXPECT_EQ(c.color, QColor(0, 0, 0));
    }
    EXPECT_EQ(diagnosis::comparativeLabel(resets.front()), QStringLiteral("Label8(0)"));
    EXPECT_EQ(resets.back().report, Report::McNamara);
    const auto r = runDriver(LandmarkSet(test::recordOf(test::samplePoints())), 108, Sex::Male, NormCaptions());
    ASSERT_GE(r.output.cells.size(), resets.size());
    // The driver's output begins with exactly the reset list, in order. Every later write in the
    // same run therefore lands on a cleared cell.
    EXPECT_TRUE(std::equal(resets.begin(), resets.end(), r.output.cells.begin()));
}

// Plausibility limits are strict: 120.0 passes and 120.1 fails for Label13(0), and likewise 130
// for Label51, 50 for Label122 and Label129, and 100 for Label109. A value that is not a number
// also counts as incongruent.
TEST(ResultsDriver, PlausibilityOfTheComparativeResults)
{
    const struct {
        const char* label;
        const char* value;
        bool incongruent;
    } cases[] = {
        {"Label13(0)", "120.0", false}, {"Label13(0)", "120.1", true},
        {"Label179(0)", "120.1", true}, {"Label51", "130.0", false},
        {"Label51", "130.1", true},     {"Label122", "50.1", true},
        {"Label129", "50.0", false},    {"Label115", "70.1", true},
        {"Label71", "120.1", true},     {"Label87", "60.1", true},
        {"Label109", "100.0", false},   {"Label109", "100.1", true},
        {"Label109", "", true},  // not a number: cannot be vouched for
    };
    for (const auto& c : cases) {
        // Every checked label starts at 10.0, inside each limit. The case's cell is appended after
        // its baseline, so the verdict turns only on the case's value.
        std::vector<CellWrite> cells;
        for (const char* l : {"Label13(0)", "Label179(0)", "Label51", "Label122", "Label129",
                              "Label115", "Label71", "Label87", "Label109"})
            cells.push_back({Report::Comparative, QString::fromLatin1(l), localized("10.0"), {}});
        cells.push_back({Report::Comparative, QString::fromLatin1(c.label),
                         localized(c.value), {}});
        EXPECT_EQ(incongruent(cells), c.incongruent) << c.label << " " << c.value;
    }
}

}  // namespace
