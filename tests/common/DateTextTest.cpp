/*
 * Checks the date text helpers. parseUserDate reads typed text as ISO or in the locale's day and
 * month order, and expands two-digit years to the latest year not after a given current year.
 * formatDisplayDate shows zero-padded dates in that order, while toStoredDate and fromStoredDate
 * keep strict ISO. Each test walks a table and tags failures with the input.
 */
#include "common/DateText.h"

#include <gtest/gtest.h>

using namespace quendra;

namespace {

TEST(DateText, ReadsDayFirstAndIsoDates)
{
    const struct {
        const char* text;
        QDate expected;  // invalid: no value
    } cases[] = {
        {"15/03/2010", QDate(2010, 3, 15)},
        {"5/3/2010", QDate(2010, 3, 5)},
        {"15-03-2010", QDate(2010, 3, 15)},
        {"15.03.2010", QDate(2010, 3, 15)},
        {"2010-03-15", QDate(2010, 3, 15)},
        {"2010-3-5", QDate(2010, 3, 5)},
        {"  15/03/2010 ", QDate(2010, 3, 15)},
        {"29/02/2012", QDate(2012, 2, 29)},
        {"15/03/10", QDate(2010, 3, 15)},
        {"15.03.10", QDate(2010, 3, 15)},
        {"15/03/36", QDate(1936, 3, 15)},  // the latest such year not after 2025
        {"15/03/25", QDate(2025, 3, 15)},
        {"15/03/26", QDate(1926, 3, 15)},
        {"15/03/35", QDate(1935, 3, 15)},
        {"01/01/00", QDate(2000, 1, 1)},
        {"31/12/99", QDate(1999, 12, 31)},
        {"29/02/2011", QDate()},
        {"31/04/2010", QDate()},
        {"15/13/2010", QDate()},
        {"0/03/2010", QDate()},
        {"15/03-2010", QDate()},
        {"2010/03/15", QDate()},
        {"15/03/201", QDate()},
        {"03/15", QDate()},
        {"abc", QDate()},
        {"", QDate()},
    };
    // Passing 2025 as the current year pins two-digit years: 15/03/26 gives 1926, since 2026 would
    // lie after 2025, while 15/03/25 stays 2025.
    for (const auto& c : cases) {
        const auto got = parseUserDate(QString::fromLatin1(c.text), 2025);
        // Rejected input is compared with nullopt, so an optional holding an invalid QDate would
        // fail these cases.
        if (c.expected.isValid())
            EXPECT_EQ(got, c.expected) << c.text;
        else
            EXPECT_EQ(got, std::nullopt) << c.text;
    }
}

TEST(DateText, TwoDigitYearIsTheLatestYearNotInTheFuture)
{
    const struct {
        int yy, current, expected;
    } cases[] = {
        {36, 2026, 1936}, {26, 2026, 2026}, {27, 2026, 1927}, {25, 2026, 2025}, {0, 2026, 2000},
        {99, 2026, 1999}, {0, 2000, 2000},  {1, 2000, 1901},  {99, 2000, 1999}, {6, 1995, 1906},
        {95, 1995, 1995},
    };
    // Worked cases: yy 27 in 2026 would be 2027, in the future, so it gives 1927; yy 26 in 2026 is
    // allowed as 2026; yy 1 in 2000 falls back to 1901.
    for (const auto& c : cases)
        EXPECT_EQ(expandTwoDigitYear(c.yy, c.current), c.expected) << c.yy << " in " << c.current;
    EXPECT_EQ(parseUserDate(QStringLiteral("15/06/36"), 2026, QLocale::c()), QDate(1936, 6, 15));
    // Without an explicit year the current one counts.
    const int year = QDate::currentDate().year();
    // The current year's own yy reads as this year, and the next yy drops a century: in 2025, 26
    // gives 1926, which is 2025 minus 99. The modulo turns 99 plus one into 00.
    const int yy = year % 100;
    EXPECT_EQ(parseUserDate(QStringLiteral("01/01/%1").arg(yy, 2, 10, QLatin1Char('0')))->year(), year);
    EXPECT_EQ(parseUserDate(QStringLiteral("01/01/%1").arg((yy + 1) % 100, 2, 10, QLatin1Char('0')))->year(),
              year - 99);
}

// Day and month are typed and shown in the order of the locale's short date format; the stored
// form is ISO in every locale.
TEST(DateText, DayAndMonthFollowTheLocale)
{
    const struct {
        const char* locale;
        DateOrder order;
        const char* typed;  // 5 March 2010
        const char* shown;
    } cases[] = {
        {"en_US", DateOrder::MonthDayYear, "3/5/2010", "03/05/2010"},
        {"en_GB", DateOrder::DayMonthYear, "5/3/2010", "05/03/2010"},
        {"it_IT", DateOrder::DayMonthYear, "05/03/10", "05/03/2010"},
        {"de_DE", DateOrder::DayMonthYear, "5.3.2010", "05.03.2010"},
        {"nl_NL", DateOrder::DayMonthYear, "05-03-2010", "05-03-2010"},
        {"sv_SE", DateOrder::YearMonthDay, "2010-03-05", "2010-03-05"},
        {"ja_JP", DateOrder::YearMonthDay, "2010/3/5", "2010/03/05"},
        {"C", DateOrder::DayMonthYear, "05/03/2010", "05/03/2010"},
    };
    for (const auto& c : cases) {
        // Each locale must report its order, read the typed form, show the zero-padded form with
        // its own separator and read that shown form back.
        const QLocale loc(QString::fromLatin1(c.locale));
        EXPECT_EQ(dateOrder(loc), c.order) << c.locale;
        EXPECT_EQ(parseUserDate(QString::fromLatin1(c.typed), 2025, loc), QDate(2010, 3, 5)) << c.locale;
        EXPECT_EQ(formatDisplayDate(QDate(2010, 3, 5), loc), QString::fromLatin1(c.shown)) << c.locale;
        EXPECT_EQ(parseUserDate(QString::fromLatin1(c.shown), 2025, loc), QDate(2010, 3, 5)) << c.locale;
        // ISO is read everywhere.
        EXPECT_EQ(parseUserDate(QStringLiteral("2010-03-05"), 2025, loc), QDate(2010, 3, 5)) << c.locale;
    }
    // Month first: the thirteenth month does not exist, the thirteenth day does.
    const QLocale us(QStringLiteral("en_US"));
    // In month-first order the first field is the month, so 13 is rejected while the swapped text
    // is 13 May; two-digit years expand the same way.
    EXPECT_EQ(parseUserDate(QStringLiteral("13/05/2010"), 2025, us), std::nullopt);
    EXPECT_EQ(parseUserDate(QStringLiteral("05/13/2010"), 2025, us), QDate(2010, 5, 13));
    EXPECT_EQ(parseUserDate(QStringLiteral("06/15/36"), 2026, us), QDate(1936, 6, 15));
}

TEST(DateText, ShownAndStoredForms)
{
    EXPECT_EQ(formatDisplayDate(QDate(2010, 3, 5)), QStringLiteral("05/03/2010"));
    // The year is padded to four digits, as 0999 shows, and an invalid date gives an empty string
    // in both forms.
    EXPECT_EQ(formatDisplayDate(QDate(999, 12, 31)), QStringLiteral("31/12/0999"));
    EXPECT_EQ(formatDisplayDate(QDate()), QString());
    EXPECT_EQ(toStoredDate(QDate(2010, 3, 5)), QStringLiteral("2010-03-05"));
    EXPECT_EQ(toStoredDate(QDate()), QString());

    EXPECT_EQ(fromStoredDate(QStringLiteral("2010-03-05")), QDate(2010, 3, 5));
    EXPECT_EQ(fromStoredDate(QStringLiteral(" 2010-03-05 ")), QDate(2010, 3, 5));
    // fromStoredDate trims surrounding spaces but otherwise takes only a real date written as
    // yyyy-MM-dd. It rejects day-first text, unpadded fields, 30 February and a time suffix.
    for (const char* bad : {"", "05/03/2010", "2010-3-5", "2010-02-30", "2010-03-05T00:00"})
        EXPECT_EQ(fromStoredDate(QString::fromLatin1(bad)), std::nullopt) << bad;

    // Every form written is read back to the same date.
    for (const QDate d : {QDate(1936, 1, 1), QDate(2012, 2, 29), QDate(2035, 12, 31)}) {
        // Display forms carry four-digit years, so 2035 reads back even though it lies after 2025,
        // and the ISO stored form is also accepted as typed input.
        EXPECT_EQ(parseUserDate(formatDisplayDate(d), 2025), d);
        EXPECT_EQ(fromStoredDate(toStoredDate(d)), d);
        EXPECT_EQ(parseUserDate(toStoredDate(d), 2025), d);
    }
}

}  // namespace
