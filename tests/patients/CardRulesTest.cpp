// The card's rules without a window: required fields, position caption, navigator, sex mark,
// reserved record, checks of names and dates, age.
#include "patients/core/CardRules.h"
#include "patients/PatientTexts.h"

#include <gtest/gtest.h>

using namespace quendra;
using namespace quendra::card;

// Starts from a set where all five required texts are filled, then empties one field at a time on
// a copy. campiCompleti must refuse the set whenever any single field is empty, so a field quietly
// left out of the check would fail its own round.
TEST(CardRules, EveryRequiredFieldCounts)
{
    const RequiredTexts full{"Rossi", "Anna", "X", "01/02/2000", "01/01/2010"};
    EXPECT_TRUE(campiCompleti(full));
    for (int i = 0; i < 5; ++i) {
        RequiredTexts t = full;
        // The pointer array lets one loop index clear field i of the copy. Its order matches the
        // RequiredTexts initializer above (surname, first name, sex mark, birth date, X-ray date),
        // so the "field i" in a failure message names that field.
        QString* fields[] = {&t.surname, &t.firstName, &t.sexMark, &t.birthDate, &t.xrayDate};
        fields[i]->clear();
        EXPECT_FALSE(campiCompleti(t)) << "field " << i;
    }
}

// recordPosition turns the navigator's percent position into a 1-based record number, and
// recordCaption prefixes it with "Record: ". For example, 30 percent of 10 records puts three
// records before this one, so it reads 4. The cases cover the first and last record, a one-record
// table, thirds whose percent is not exact in binary, and a large count where rounding could drop
// the last record to one below.
TEST(CardRules, RecordCaptionFollowsThePercentPosition)
{
    struct Case { int count; double percent; int position; };
    const Case cases[] = {
        {10, 30.0, 4},       // the fourth of ten records
        {10, 0.0, 1},        // the first record reads 1
        {10, 90.0, 10},
        {1, 0.0, 1},
        {3, 100.0 / 3, 2},   // 1.0999.. + 0.1 still gives 1
        {3, 200.0 / 3, 3},
        {7, 6 * 100.0 / 7, 7},
        {40000, 39999 * 100.0 / 40000, 40000},
    };
    // Both functions get the same count and percent, so the caption must always carry the number
    // recordPosition gives.
    for (const Case& c : cases) {
        EXPECT_EQ(recordPosition(c.count, c.percent), c.position) << c.count << " " << c.percent;
        EXPECT_EQ(recordCaption(c.count, c.percent), "Record: " + QString::number(c.position));
    }
}

// navigatorEnabled takes whether the required fields are complete and the ID text. An incomplete
// card disables the navigator unless its ID is still empty. sexMark gives "X" when either box is
// ticked and nothing when neither is.
TEST(CardRules, NavigatorAndSexMark)
{
    EXPECT_TRUE(navigatorEnabled(true, "4"));
    EXPECT_FALSE(navigatorEnabled(false, "4"));
    EXPECT_TRUE(navigatorEnabled(false, ""));  // a record being added
    EXPECT_EQ(sexMark(true, false), "X");
    EXPECT_EQ(sexMark(false, true), "X");
    EXPECT_EQ(sexMark(false, false), "");
}

// isReservedId accepts a leading blank and compares the whole number, so only ID 1 is reserved.
// 65537 and 131073 are 1 plus a multiple of 65536. Empty, non-numeric and zero texts are ordinary.
TEST(CardRules, OnlyIdOneIsReserved)
{
    EXPECT_TRUE(isReservedId("1"));
    EXPECT_TRUE(isReservedId(" 1"));
    // IDs that a 16-bit conversion would wrap onto 1 are ordinary patients.
    for (const char* id : {"65537", "131073", "10", "11", "", "abc", "0"})
        EXPECT_FALSE(isReservedId(id)) << id;
}

// controllaCampi returns one fault per refused field, in field order. Names made of digits or a
// number are refused, while an apostrophe passes. Empty dates are no fault. A date that is no text
// date, or an impossible day such as 31 February, is refused. The tracing date is looked at only
// on a background move or click, never on focus loss. The birth-date message has no trailing
// blank, while the X-ray and tracing ones do.
TEST(CardRules, ChecksOfNamesAndDates)
{
    // A fixed today keeps the replacement date checked further down the same on every run.
    const QDate today(2024, 5, 17);
    struct Case {
        const char* what;
        CheckedTexts texts;
        CheckTrigger trigger;
        std::vector<std::pair<int, QString>> faults;  // field, message
    };
    const Case cases[] = {
        {"all fine", {"Rossi", "Anna", "01/02/2000", "01/01/2010", "03/03/2024"}, CheckTrigger::FocusLost, {}},
        {"apostrophe", {"O'Neil", "Anna", "", "", ""}, CheckTrigger::FocusLost, {}},
        {"surname of digits", {"123", "Anna", "", "", ""}, CheckTrigger::FocusLost, {{Surname, "Error!"}}},
        {"first name a number", {"Rossi", "12.5", "", "", ""}, CheckTrigger::FocusLost, {{FirstName, "Error!"}}},
        {"birth date", {"Rossi", "Anna", "abc", "", ""}, CheckTrigger::FocusLost, {{BirthDate, "Incorrect date."}}},
        {"x-ray date", {"Rossi", "Anna", "", "abc", ""}, CheckTrigger::FocusLost, {{XrayDate, "Incorrect date. "}}},
        {"impossible day", {"Rossi", "Anna", "31/02/2000", "", ""}, CheckTrigger::FocusLost, {{BirthDate, "Incorrect date."}}},
        {"tracing date on focus loss", {"Rossi", "Anna", "", "", "abc"}, CheckTrigger::FocusLost, {}},
        {"tracing date on move", {"Rossi", "Anna", "", "", "abc"}, CheckTrigger::BackgroundMove, {{TracingDate, "Incorrect date. "}}},
        {"tracing date on click", {"Rossi", "Anna", "", "", "abc"}, CheckTrigger::BackgroundClick, {{TracingDate, "Incorrect date. "}}},
        {"all wrong, in order", {"1", "2", "x", "y", "z"}, CheckTrigger::BackgroundClick,
         {{Surname, "Error!"}, {FirstName, "Error!"}, {BirthDate, "Incorrect date."}, {XrayDate, "Incorrect date. "},
          {TracingDate, "Incorrect date. "}}},
    };
    // Both the count and the order of the faults are compared, so an extra or reordered message
    // fails. The ASSERT on the size stops the loop before it could index past c.faults.
    for (const Case& c : cases) {
        const auto got = controllaCampi(c.texts, c.trigger, today);
        ASSERT_EQ(got.size(), c.faults.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].field, c.faults[i].first) << c.what;
            EXPECT_EQ(got[i].message, c.faults[i].second) << c.what;
        }
    }
}

// On a background click every refused entry is replaced by an empty text and takes the focus. On a
// background move the tracing date is replaced by the fixed today in day/month/year form: 17 May
// 2024 gives "17/05/2024".
TEST(CardRules, RefusedEntriesAreReplacedByNothingOrToday)
{
    const QDate today(2024, 5, 17);
    const CheckedTexts t{"123", "Anna", "abc", "abc", "abc"};
    for (const auto& f : controllaCampi(t, CheckTrigger::BackgroundClick, today)) {
        EXPECT_EQ(f.replacement, "") << f.field;  // never "0"
        EXPECT_TRUE(f.takesFocus);
    }
    const auto moved = controllaCampi(CheckedTexts{"", "", "", "", "abc"}, CheckTrigger::BackgroundMove, today);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].replacement, "17/05/2024");
}

// calcolaEta counts calendar months from the birth month to the X-ray month, ignoring the days,
// then splits them into years and months. For example, 02/2000 to 01/2010 is 119 months, shown as
// 9 years 11 months. A birth after the X-ray gives both parts negative: -30 months gives -2 and
// -6. Either date empty leaves the age not shown.
TEST(CardRules, AgeInCalendarMonths)
{
    struct Case { const char* birth; const char* xray; bool shown; int years; int months; };
    const Case cases[] = {
        {"01/02/2000", "01/01/2010", true, 9, 11},
        {"15/03/2010", "01/03/2020", true, 10, 0},   // the day does not count
        {"31/01/2020", "01/02/2020", true, 0, 1},
        {"01/06/2010", "01/11/2010", true, 0, 5},
        {"01/06/2010", "30/06/2010", true, 0, 0},
        {"01/07/2000", "01/01/2013", true, 12, 6},
        {"01/07/2012", "01/01/2010", true, -2, -6},  // X-ray 30 months before the birth
        {"", "01/01/2010", false, 0, 0},
        {"01/02/2000", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        const CardAge a = calcolaEta(c.birth, c.xray);
        EXPECT_EQ(a.shown, c.shown) << c.birth << " " << c.xray;
        // Years and months are compared only when the age is shown.
        if (!c.shown)
            continue;
        EXPECT_EQ(a.years, c.years) << c.birth << " " << c.xray;
        EXPECT_EQ(a.months, c.months) << c.birth << " " << c.xray;
        EXPECT_EQ(a.yearsText(), QString::number(c.years));
    }
    // yearsText and monthsText give the numbers as plain decimal text, keeping the minus sign of a
    // negative age.
    EXPECT_EQ(calcolaEta("01/01/1990", "01/01/2015").yearsText(), "25");
    EXPECT_EQ(calcolaEta("01/07/2012", "01/01/2010").monthsText(), "-6");
}
