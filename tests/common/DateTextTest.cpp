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
        {"15/03/36", QDate(1936, 3, 15)},  // window 1936..2035 in 2025
        {"15/03/35", QDate(2035, 3, 15)},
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
    for (const auto& c : cases) {
        const auto got = parseUserDate(QString::fromLatin1(c.text), 2025);
        if (c.expected.isValid())
            EXPECT_EQ(got, c.expected) << c.text;
        else
            EXPECT_EQ(got, std::nullopt) << c.text;
    }
}

TEST(DateText, TwoDigitYearWindowFollowsTheCurrentYear)
{
    EXPECT_EQ(expandTwoDigitYear(35, 2025), 2035);
    EXPECT_EQ(expandTwoDigitYear(36, 2025), 1936);
    EXPECT_EQ(expandTwoDigitYear(40, 2030), 2040);
    EXPECT_EQ(expandTwoDigitYear(41, 2030), 1941);
    EXPECT_EQ(expandTwoDigitYear(0, 1995), 2000);  // ten years ahead still counts
    EXPECT_EQ(expandTwoDigitYear(6, 1995), 1906);
    // Without an explicit year the window is placed around today.
    const int yy = QDate::currentDate().year() % 100;
    EXPECT_EQ(parseUserDate(QStringLiteral("01/01/%1").arg(yy, 2, 10, QLatin1Char('0')))->year(),
              QDate::currentDate().year());
}

TEST(DateText, ShownAndStoredForms)
{
    EXPECT_EQ(formatDisplayDate(QDate(2010, 3, 5)), QStringLiteral("05/03/2010"));
    EXPECT_EQ(formatDisplayDate(QDate(999, 12, 31)), QStringLiteral("31/12/0999"));
    EXPECT_EQ(formatDisplayDate(QDate()), QString());
    EXPECT_EQ(toStoredDate(QDate(2010, 3, 5)), QStringLiteral("2010-03-05"));
    EXPECT_EQ(toStoredDate(QDate()), QString());

    EXPECT_EQ(fromStoredDate(QStringLiteral("2010-03-05")), QDate(2010, 3, 5));
    EXPECT_EQ(fromStoredDate(QStringLiteral(" 2010-03-05 ")), QDate(2010, 3, 5));
    for (const char* bad : {"", "05/03/2010", "2010-3-5", "2010-02-30", "2010-03-05T00:00"})
        EXPECT_EQ(fromStoredDate(QString::fromLatin1(bad)), std::nullopt) << bad;

    // Every form written is read back to the same date.
    for (const QDate d : {QDate(1936, 1, 1), QDate(2012, 2, 29), QDate(2035, 12, 31)}) {
        EXPECT_EQ(parseUserDate(formatDisplayDate(d), 2025), d);
        EXPECT_EQ(fromStoredDate(toStoredDate(d)), d);
        EXPECT_EQ(parseUserDate(toStoredDate(d), 2025), d);
    }
}

}  // namespace
