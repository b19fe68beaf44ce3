// The calibration factor from two points and a marker, and the quick table by scan resolution.
#include <gtest/gtest.h>

#include "patients/core/Calibration.h"

using namespace quendra::calibration;

// Each expected factor is the marker length divided by the distance between the two points, in
// three decimals: 100 over 50 gives 2.000, and 100 over 84.4 gives 1.18483, shown as 1.185.
TEST(CalibrationCore, TwoPointFactorHasThreeDecimalsOrRefusesWithAReason)
{
    const QLocale en(QLocale::English), it(QLocale::Italian);
    struct Case {
        double x1, y1, x2, y2;
        const char* marker;
        FactorError error;
        const char* en;
        const char* it;
    } cases[] = {
        {10, 20, 10, 70, "100", FactorError::None, "2.000", "2,000"},
        {0, 0, 30, 40, "50", FactorError::None, "1.000", "1,000"},
        {10, 20, 10, 104.4, "100", FactorError::None, "1.185", "1,185"},
        {5, 5, 5, 5, "100", FactorError::SamePlace, "", ""},
        {0, 0, 10, 0, "", FactorError::BadMarker, "", ""},
        {0, 0, 10, 0, "abc", FactorError::BadMarker, "", ""},
        {0, 0, 10, 0, "0", FactorError::BadMarker, "", ""},
        {0, 0, 10, 0, "-5", FactorError::BadMarker, "", ""},
        {0, 0, 100000, 0, "0.01", FactorError::NotPositive, "", ""},  // would show 0.000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        const FactorResult r = twoPointFactor(c.x1, c.y1, c.x2, c.y2, QString::fromLatin1(c.marker), en);
        // The last case divides 0.01 by 100000, which would round to 0.000, so it is refused as
        // not positive instead of shown.
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.text, QString::fromLatin1(c.en));
        // Refused cases carry an empty text, so only accepted ones are checked again in Italian,
        // where the decimal sign is a comma.
        if (c.error == FactorError::None) {
            EXPECT_EQ(twoPointFactor(c.x1, c.y1, c.x2, c.y2, QString::fromLatin1(c.marker), it).text,
                      QString::fromLatin1(c.it));
        }
    }
    // the point lists as the form keeps them, in either decimal sign
    EXPECT_EQ(twoPointFactor(QStringList{"10", "10"}, QStringList{"20", "104,4"}, "100", it).text, "1,185");
    // A single point in each list is too few for a distance, whatever the marker says.
    EXPECT_EQ(twoPointFactor(QStringList{"10"}, QStringList{"20"}, "100", en).error, FactorError::TooFewPoints);
    // Distanza takes both x values before both y values, so this is the distance from (0, 0) to
    // (30, 40).
    EXPECT_DOUBLE_EQ(Distanza(0, 30, 0, 40), 50.0);  // x1, x2, y1, y2
}

TEST(CalibrationCore, QuickTableMatchesOnlyTheExactText)
{
    const std::pair<const char*, double> table[] = {{"50 DPI", 1.899}, {"60 DPI", 1.575}, {"70 DPI", 1.355},
                                                    {"75 DPI", 1.264}, {"80 DPI", 1.185}, {"90 DPI", 1.065},
                                                    {"100 DPI", 0.954}};
    // The factors are compared exactly, and the seven combo items match the seven rows here.
    for (const auto& [text, factor] : table)
        EXPECT_EQ(quickFactor(QString::fromLatin1(text)), factor) << text;
    EXPECT_EQ(quickComboItems().size(), 7);
    // Near misses, among them the two-space text that quickTakenText gives back, yield no factor.
    for (const char* other : {"75  DPI", "Quick Calibration", "Taratura rapida", "75dpi", ""})
        EXPECT_FALSE(quickFactor(QString::fromLatin1(other))) << other;
    EXPECT_EQ(quickTakenText("75 DPI"), "75  DPI");
    EXPECT_EQ(quickTakenText("100 DPI"), "100  DPI");
    EXPECT_TRUE(isUsableFactor("1.264", QLocale(QLocale::English)));
    EXPECT_FALSE(isUsableFactor("0", QLocale(QLocale::English)));
    EXPECT_FALSE(isUsableFactor("", QLocale(QLocale::English)));
}
