#pragma once
// The patient's age. Two forms: whole years and remaining months shown on the patient card and
// the report headers, and the fractional years used by the age-dependent norms, capped by sex.
#include <QDate>

namespace quendra {

enum class Sex { None, Male, Female };

struct YearsMonths {
    int years = 0;
    int months = 0;
    bool operator==(const YearsMonths&) const = default;
};

// Calendar months from the birth date to the radiograph date: 12 x the difference of the years
// plus the difference of the months; the day of the month does not count (31 January to
// 1 February is one month). A radiograph before the birth gives a negative number.
inline int calendarMonths(const QDate& birth, const QDate& xray)
{
    return 12 * (xray.year() - birth.year()) + (xray.month() - birth.month());
}

// Whole years (truncated toward zero) and the remaining months: 150 -> 12 and 6, -30 -> -2 and
// -6.
inline YearsMonths yearsAndMonths(int months)
{
    const int years = months / 12;  // C++ division truncates toward zero
    return {years, months - 12 * years};
}

// The norms use no age beyond 18 for boys and 16 for girls.
constexpr double MaleAgeCap = 18.0;
constexpr double FemaleAgeCap = 16.0;

// The age in fractional years (months / 12, unrounded) for the norms, capped at 18 for males and
// 16 for females; an age equal to the cap stays as it is, and with no sex known nothing is capped.
inline double normAgeYears(int months, Sex sex)
{
    const double years = months / 12.0;
    if (sex == Sex::Male && years > MaleAgeCap)
        return MaleAgeCap;
    if (sex == Sex::Female && years > FemaleAgeCap)
        return FemaleAgeCap;
    return years;
}

}  // namespace quendra
