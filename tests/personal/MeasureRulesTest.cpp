// The rules a measure is kept by: defaults, unused points, colour names and decimal commas.
#include <gtest/gtest.h>

#include "personal/core/MeasureRules.h"

namespace quendra::personal {
namespace {

// The text an unused point slot holds after normalisation; every expected row below puts it in
// each slot its kind does not use.
const QString X = QStringLiteral("EXCLUDED");
// Four distinct chosen points, so each expected row shows plainly which slot kept its own point
// and which became X.
const QString P1 = QStringLiteral("N         3");
const QString P2 = QStringLiteral("S         2");
const QString P3 = QStringLiteral("A         1");
const QString P4 = QStringLiteral("B         5");

// Builds a measure of the given kind with all four points chosen. Construction and formulation
// default to empty, and the CONSTRUCTED LANDMARK and TESSARO FORMULATION rows fill them in because
// those fields decide how many slots stay in use.
MeasureFields measure(const QString& kind, const QString& construction = {}, const QString& formulation = {})
{
    MeasureFields m;
    m.kind = kind;
    m.construction = construction;
    m.formulation = formulation;
    m.points = {P1, P2, P3, P4};
    return m;
}

// One row per kind: the four points after the normalisation of a measure whose four points are
// all chosen.
TEST(MeasureRules, EachKindExcludesTheFieldsItDoesNotUse)
{
    // The input measure, paired with the four slots expected after normaliseMeasure.
    const struct {
        MeasureFields before;
        std::array<QString, 4> points;
    } rows[] = {
        {measure(QStringLiteral("ANGLE")), {P1, P2, P3, X}},
        {measure(QStringLiteral("INTERSECTION")), {P1, P2, P3, P4}},
        {measure(QStringLiteral("CONSTRUCTED LANDMARK"), QStringLiteral("Midpoint")), {P1, P2, X, X}},
        {measure(QStringLiteral("CONSTRUCTED LANDMARK"), QStringLiteral("Projection on line")), {P1, P2, P3, X}},
        {measure(QStringLiteral("CONSTRUCTED LANDMARK"), QStringLiteral("Four points, intersection point")),
         {P1, P2, P3, P4}},
        {measure(QStringLiteral("DISTANCE")), {P1, P2, X, X}},
        {measure(QStringLiteral("RATIO, TWO DISTANCES")), {P1, P2, P3, P4}},
        {measure(QStringLiteral("TITLE")), {X, X, X, X}},
        {measure(QStringLiteral("LINE")), {P1, P2, X, X}},
        {measure(QStringLiteral("DISTANCE TO VERTICAL")), {P1, P2, P3, X}},
        {measure(QStringLiteral("DIFFERENCE, TWO LINES")), {P1, P2, P3, P4}},
        {measure(QStringLiteral("SUM, TWO LINES")), {P1, P2, P3, P4}},
        {measure(QStringLiteral("TESSARO FORMULATION"), {}, QStringLiteral("ANB")), {X, X, X, X}},
        {measure(QStringLiteral("TESSARO FORMULATION"), {}, QStringLiteral("Xi")), {P1, P2, P3, P4}},
        {measure(QString()), {P1, P2, P3, P4}},
        // a kind typed in another case is that kind, in its own spelling
        {measure(QStringLiteral("angle")), {P1, P2, P3, X}},
        {measure(QStringLiteral(" Sum, two lines ")), {P1, P2, P3, P4}},
        {measure(QStringLiteral("ANGLES")), {P1, P2, P3, P4}},  // no kind: nothing excluded
    };
    // Each row checks three things: the resulting points, the resulting kind, and that normalising
    // a second time changes nothing.
    for (const auto& r : rows) {
        const MeasureFields after = normaliseMeasure(r.before);
        EXPECT_EQ(after.points, r.points) << r.before.kind.toStdString() << " / "
                                          << r.before.construction.toStdString();
        // The expected kind is the trimmed, upper-cased text when that names a listed kind, and
        // the input untouched otherwise. For example, " Sum, two lines " becomes "SUM, TWO LINES",
        // while "ANGLES" stays "ANGLES".
        const QString kind = r.before.kind.trimmed().toUpper();
        EXPECT_EQ(after.kind, measureKinds().contains(kind) ? kind : r.before.kind);
        // the same rules once more change nothing
        EXPECT_EQ(normaliseMeasure(after), after) << r.before.kind.toStdString();
    }
}

TEST(MeasureRules, AnUnusedPointIsNeverBroughtBack)
{
    // a DISTANCE turned into an ANGLE keeps its third point excluded until one is chosen
    MeasureFields m = normaliseMeasure(measure(QStringLiteral("DISTANCE")));
    // The kind is changed directly, without normalising, so slot 3 still holds X from the DISTANCE
    // pass.
    m.kind = QStringLiteral("ANGLE");
    // ANGLE uses three slots, yet slot 3 stays X: normalisation only excludes points and never
    // restores one.
    EXPECT_EQ(normaliseMeasure(m).points, (std::array<QString, 4>{P1, P2, X, X}));
    // an empty point of a used slot stays empty
    MeasureFields empty = measure(QStringLiteral("ANGLE"));
    // Empty strings sit in used slots here, and only slot 4, which ANGLE does not use, becomes X.
    empty.points = {P1, QString(), QString(), QString()};
    EXPECT_EQ(normaliseMeasure(empty).points, (std::array<QString, 4>{P1, QString(), QString(), X}));
}

TEST(MeasureRules, DefaultsOfNormDeviationColourAndJudgements)
{
    // Four inputs (norm, deviation, colour and normal text) against the expected values of those
    // four plus the over and under texts.
    const struct {
        const char* what;
        QString norm, deviation, colour, normal;
        QString expNorm, expDeviation, expColour, expNormal, expOver, expUnder;
    } rows[] = {
        // a new measure: zeros and red, and no judgement texts since its norm is then "0"
        {"new", "", "", "", "", "0", "0", "RED", "", "", ""},
        {"norm typed", "82", "", "", "", "82", "0", "RED", "Normal Value", "Over Normal Value",
         "Under Normal Value"},
        {"own texts kept", "82", "3", "BLUE", "Class I", "82", "3", "BLUE", "Class I", "", ""},
        {"decimal comma", "82,5", "1,5", "GREEN", "", "82.5", "1.5", "GREEN", "Normal Value",
         "Over Normal Value", "Under Normal Value"},
        {"comma in a word", "a,b", "0", "RED", "", "a,b", "0", "RED", "Normal Value", "Over Normal Value",
         "Under Normal Value"},
        {"colour in another case", "0", "0", "Red", "", "0", "0", "RED", "", "", ""},
        {"colour with blanks", "0", "0", " magenta ", "", "0", "0", "MAGENTA", "", "", ""},
        {"no colour name", "0", "0", "Orange", "", "0", "0", "Orange", "", "", ""},
        {"norm 0.0 is not \"0\"", "0.0", "", "", "", "0.0", "0", "RED", "Normal Value", "Over Normal Value",
         "Under Normal Value"},
    };
    // Every row starts from the same ANGLE measure, so only the value fields differ between cases.
    for (const auto& r : rows) {
        MeasureFields m = measure(QStringLiteral("ANGLE"));
        m.norm = r.norm;
        m.deviation = r.deviation;
        m.colour = r.colour;
        m.normalText = r.normal;
        // Empty norm and deviation become "0" and an empty colour becomes RED. A comma between
        // digits becomes a point. A colour is upper-cased only when it is a listed name. The three
        // default judgement texts appear only when the norm is not exactly the string "0" and no
        // normal text was typed, so "0.0" gets them.
        const MeasureFields after = normaliseMeasure(m);
        EXPECT_EQ(after.norm, r.expNorm) << r.what;
        EXPECT_EQ(after.deviation, r.expDeviation) << r.what;
        EXPECT_EQ(after.colour, r.expColour) << r.what;
        EXPECT_EQ(after.normalText, r.expNormal) << r.what;
        EXPECT_EQ(after.overText, r.expOver) << r.what;
        EXPECT_EQ(after.underText, r.expUnder) << r.what;
    }
}

TEST(MeasureRules, TheListsOfKindsAndColours)
{
    // Eleven kinds, with ANGLE first and TESSARO FORMULATION last.
    EXPECT_EQ(measureKinds().size(), 11);
    EXPECT_EQ(measureKinds().first(), QStringLiteral("ANGLE"));
    EXPECT_EQ(measureKinds().last(), QStringLiteral("TESSARO FORMULATION"));
    // Eight colours in alphabetical order; canonicalColour maps a lower-case name to its listed
    // spelling.
    EXPECT_EQ(colourNames(), (QStringList{"BLACK", "BLUE", "CYAN", "GREEN", "MAGENTA", "RED", "WHITE", "YELLOW"}));
    EXPECT_EQ(canonicalColour(QStringLiteral("yellow")), QStringLiteral("YELLOW"));
}

TEST(MeasureRules, ABlankMeasureIsOnlyDefaults)
{
    MeasureFields blank;
    // A default-constructed measure is blank, and it stays blank after normalisation fills in
    // defaults such as "0" and RED.
    EXPECT_TRUE(isBlankMeasure(blank));
    EXPECT_TRUE(isBlankMeasure(normaliseMeasure(blank)));
    MeasureFields typed = blank;
    typed.norm = QStringLiteral("82");
    // Any typed value, whether a norm or a kind, makes the measure no longer blank.
    EXPECT_FALSE(isBlankMeasure(typed));
    MeasureFields kind = blank;
    kind.kind = QStringLiteral("TITLE");
    EXPECT_FALSE(isBlankMeasure(kind));
}

}  // namespace
}  // namespace quendra::personal
