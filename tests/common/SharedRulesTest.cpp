// Age, coded list items, the judgement rule and units.
#include <gtest/gtest.h>

#include "common/Age.h"
#include "common/CodedItems.h"
#include "common/Judgement.h"
#include "common/NumberText.h"
#include "common/Units.h"
#include "LocaleText.h"

using namespace quendra;

namespace {

// calendarMonths uses only the year and month of each date and never the day. 2010-03-15 to
// 2020-03-01 is (2020 - 2010) * 12 + (3 - 3) = 120, though the x-ray's day falls before the birth
// day, and 31 January to 1 February already counts 1. An x-ray dated before the birth gives a
// negative count, not an error.
TEST(Age, CalendarMonthsIgnoreTheDay)
{
    const struct {
        QDate birth, xray;
        int months;
        YearsMonths ym;
    } cases[] = {
        {QDate(2010, 3, 15), QDate(2020, 3, 1), 120, {10, 0}},
        {QDate(2010, 1, 31), QDate(2010, 2, 1), 1, {0, 1}},
        {QDate(2000, 6, 1), QDate(2012, 12, 31), 150, {12, 6}},
        {QDate(2000, 6, 1), QDate(2010, 5, 1), 119, {9, 11}},
        {QDate(2000, 6, 1), QDate(2000, 11, 30), 5, {0, 5}},
        {QDate(2000, 6, 30), QDate(2000, 6, 1), 0, {0, 0}},
        {QDate(2010, 6, 1), QDate(2007, 12, 1), -30, {-2, -6}},
        {QDate(2010, 6, 1), QDate(2010, 1, 1), -5, {0, -5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendarMonths(c.birth, c.xray), c.months);
        // Both parts carry the sign: 150 splits into {12, 6} and 119 into {9, 11}, while -30 gives
        // {-2, -6} rather than {-3, 6}.
        EXPECT_EQ(yearsAndMonths(c.months), c.ym) << c.months;
    }
}

// The age is months / 12, capped at 18 for Male and 16 for Female from the very month the cap is
// reached (216 and 192), with no cap for Sex::None. A boy of 198 months keeps 16.5 because only
// his own sex's cap applies. Negative ages pass through uncapped: -30 / 12 = -2.5.
TEST(Age, NormAgeIsCappedStrictlyBySex)
{
    const struct {
        int months;
        Sex sex;
        double years;
    } cases[] = {
        {221, Sex::Male, 18.0},   {216, Sex::Male, 18.0},     {215, Sex::Male, 215 / 12.0},
        {192, Sex::Female, 16.0}, {198, Sex::Female, 16.0},   {221, Sex::Female, 16.0},
        {198, Sex::Male, 16.5},   {221, Sex::None, 221 / 12.0}, {108, Sex::Female, 9.0},
        {-30, Sex::Male, -2.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normAgeYears(c.months, c.sex), c.years) << c.months;
    // Written in the general form: 150 months are 12.5 years in the locale's decimal sign.
    EXPECT_EQ(formatGeneral(normAgeYears(150, Sex::Male)), quendra::test::localized("12.5"));
    // A whole value prints without a decimal part, so the capped 18.0 shows as 18 and has no
    // decimal sign to localize.
    EXPECT_EQ(formatGeneral(normAgeYears(221, Sex::Male)), QStringLiteral("18"));
}

// The blanks after the comma, the semicolon and ID: are the same for Anna as for an empty first
// name. The ID is not right-aligned: 12 and 7 follow the same six blanks, so an entry's width
// follows its contents.
TEST(CodedItems, EntriesAndTheirCodes)
{
    EXPECT_EQ(searchEntry(QStringLiteral("Rossi"), QStringLiteral("Anna"), 12),
              QStringLiteral("Rossi,    Anna;     ID:      12"));
    EXPECT_EQ(searchEntry(QStringLiteral("Rossi"), QString(), 7),
              QStringLiteral("Rossi,    ;     ID:      7"));
    EXPECT_EQ(landmarkEntry(QStringLiteral("Pogonion"), 9), QStringLiteral("Pogonion         9"));

    // codeFromEntry reads the digits at the end of the entry, after any trailing blanks, so digits
    // inside O'Neil 2 or 6S do not count. 9007199254740993 is 2^53 + 1, beyond what a double holds
    // exactly, and must come back unchanged. No digits, an empty entry, or digits too large for a
    // qint64 give nullopt.
    const struct {
        QString entry;
        std::optional<qint64> code;
    } cases[] = {
        {searchEntry(QStringLiteral("Rossi"), QStringLiteral("Anna"), 12), 12},
        {searchEntry(QStringLiteral("Rossi"), QStringLiteral("Anna"), 7), 7},
        {searchEntry(QStringLiteral("Rossi"), QStringLiteral("Anna"), 123456), 123456},
        {searchEntry(QStringLiteral("Rossi"), QStringLiteral("Anna"), 9007199254740993LL),
         9007199254740993LL},
        {searchEntry(QStringLiteral("O'Neil 2"), QStringLiteral("3"), 45), 45},
        {landmarkEntry(QStringLiteral("6S"), 28), 28},
        {codedEntry(QStringLiteral("Point"), 17, 1234567890), 1234567890},
        {QStringLiteral("Point         42   "), 42},
        {QStringLiteral("EXCLUDED"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("ID:      "), std::nullopt},
        {QStringLiteral("x 99999999999999999999"), std::nullopt},  // beyond 64 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(codeFromEntry(c.entry), c.code) << c.entry.toStdString();
}

// The result is taken at the one decimal the report shows, then compared with norm - tolerance and
// norm + tolerance, both limits included. For example, 81.25 shows as 81.3, which equals 84.3 - 3,
// so it is Normal; -2.05 shows as -2.1, below -2, so it is Low.
TEST(Judgement, LimitsThemselvesAreNormal)
{
    const struct {
        double result, norm, tolerance;
        Judgement expected;
    } cases[] = {
        {81.3, 84.3, 3, Judgement::Normal},   // exactly norm - tolerance
        {87.3, 84.3, 3, Judgement::Normal},   // exactly norm + tolerance
        {81.2, 84.3, 3, Judgement::Low},
        {87.4, 84.3, 3, Judgement::High},
        {81.25, 84.3, 3, Judgement::Normal},  // shown as 81.3
        {81.249, 84.3, 3, Judgement::Low},    // shown as 81.2
        {float(81.3f) * 1.1f / 1.1f, 84.3, 3, Judgement::Normal},
        {-2.0, 0, 2, Judgement::Normal},
        {-2.05, 0, 2, Judgement::Low},        // shown as -2.1
        {0.0, 0, 0, Judgement::Normal},
        {4.0, 4, 1.5, Judgement::Normal},
        {5.6, 4, 1.5, Judgement::High},
        // limits whose sums are not exact in binary: 82.3 + 0.1 and 1.1 - 0.2
        {82.4, 82.3, 0.1, Judgement::Normal},
        {82.5, 82.3, 0.1, Judgement::High},
        {0.9, 1.1, 0.2, Judgement::Normal},
        {0.8, 1.1, 0.2, Judgement::Low},
        // the norm and tolerance as written, not at one decimal
        {82.4, 82.35, 0, Judgement::High},
        {82.3, 82.35, 0.05, Judgement::Normal},
        {82.3, 82.36, 0.05, Judgement::Low},
        // a negative tolerance: low wins
        {82.0, 82, -1, Judgement::Low},
    };
    for (const auto& c : cases)
        EXPECT_EQ(judge(c.result, c.norm, c.tolerance), c.expected) << c.result;

    // The limits are given directly here, and the result is rounded the same way: 99.96 shows as
    // 100.0 and sits on the low limit, while 99.94 shows as 99.9 and is Low.
    EXPECT_EQ(judgeLimits(120.0, 100, 120), Judgement::Normal);
    EXPECT_EQ(judgeLimits(120.1, 100, 120), Judgement::High);
    EXPECT_EQ(judgeLimits(99.96, 100, 120), Judgement::Normal);
    EXPECT_EQ(judgeLimits(99.94, 100, 120), Judgement::Low);
}

// The captions are parsed in the locale before judging. An empty or non-numeric caption on either
// side gives nullopt instead of a judgement. 87.349 arrives as 87.3, exactly 84.3 + 3, so it is
// Normal.
TEST(Judgement, ReadsTheShownTexts)
{
    using quendra::test::localized;
    EXPECT_EQ(judgeTexts(localized("81.3"), localized("84.3"), 3), Judgement::Normal);
    EXPECT_EQ(judgeTexts(localized("81.2"), localized("84.3"), 3), Judgement::Low);
    EXPECT_EQ(judgeTexts(formatOneDecimal(87.349), formatOneDecimal(84.3), 3), Judgement::Normal);
    EXPECT_EQ(judgeTexts(QString(), localized("84.3"), 3), std::nullopt);
    EXPECT_EQ(judgeTexts(localized("81.3"), QStringLiteral("x"), 3), std::nullopt);

    // Low and High come out red, High even when blue is passed; Normal takes the passed colour, or
    // black when none is given.
    EXPECT_EQ(judgementColor(Judgement::Low), QColor(255, 0, 0));
    EXPECT_EQ(judgementColor(Judgement::High, Qt::blue), QColor(255, 0, 0));
    EXPECT_EQ(judgementColor(Judgement::Normal), QColor(0, 0, 0));
    EXPECT_EQ(judgementColor(Judgement::Normal, Qt::blue), QColor(Qt::blue));
}

TEST(Units, ScalesAndColourNumbers)
{
    // The scales in these cases are 15 twips per pixel (530 * 15 = 7950), and 96 pixels or 1440
    // twips per 25.4 millimetres.
    EXPECT_EQ(pixelsToTwips(530), 7950.0);
    EXPECT_EQ(twipsToPixels(7800), 520.0);
    EXPECT_DOUBLE_EQ(pixelsToMm(96), 25.4);
    EXPECT_DOUBLE_EQ(mmToPixels(25.4), 96.0);
    EXPECT_NEAR(mmToTwips(1), 1440 / 25.4, 1e-12);
    EXPECT_NEAR(twipsToMm(1440), 25.4, 1e-12);

    // Red sits in the lowest byte, then green, then blue: 0x00BBBE3F is red 0x3F, green 0xBE, blue
    // 0xBB. Each case must also convert back to the same number.
    const struct {
        quint32 vb;
        QColor colour;
    } cases[] = {
        {0x000000FF, QColor(255, 0, 0)},     {0x00FF0000, QColor(0, 0, 255)},
        {0x0000FF00, QColor(0, 255, 0)},     {0x00800080, QColor(128, 0, 128)},
        {0x00BBBE3F, QColor(0x3F, 0xBE, 0xBB)}, {0x00FFFFFF, QColor(255, 255, 255)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromVbColor(c.vb), c.colour) << std::hex << c.vb;
        EXPECT_EQ(toVbColor(c.colour), c.vb);
    }
    // With the top bit set, the number is looked up by its low bits instead of being split into
    // bytes; an index with no entry gives black.
    EXPECT_EQ(fromVbColor(0x80000004), QColor(0xD4, 0xD0, 0xC8));  // menu background
    EXPECT_EQ(fromVbColor(0x80000005), QColor(255, 255, 255));     // window background
    EXPECT_EQ(fromVbColor(0x800000FF), QColor(0, 0, 0));           // unknown system colour
    // Alpha has no place in the number and is dropped: red 10, green 20, blue 30 become 0x1E140A.
    EXPECT_EQ(toVbColor(QColor(10, 20, 30, 40)), 0x001E140Au);
}

}  // namespace
