/*
 * Implements the card's rules as free functions over plain texts and dates, with no shared state.
 * The window passes in its current box texts and acts on the results. For example, the result of
 * campiCompleti feeds navigatorEnabled. Dates are read through parseUserDate, so a text it refuses
 * counts as no date in both the checks and the age.
 */
#include "patients/core/CardRules.h"

#include "common/Age.h"
#include "common/DateText.h"
#include "common/NumberText.h"
#include "patients/PatientTexts.h"

#include <cmath>

namespace quendra::card {

bool campiCompleti(const RequiredTexts& t)
{
    return !t.surname.isEmpty() && !t.firstName.isEmpty() && !t.sexMark.isEmpty()
           && !t.birthDate.isEmpty() && !t.xrayDate.isEmpty();
}

int recordPosition(int recordCount, double percentPosition)
{
    // Worked example: 200 records at 49.75 percent give 99.5, plus 0.1 is 99.6, floored to 99,
    // plus 1 reads 100. With 3 records at 33.3333 percent the product is 0.999999, and the added
    // 0.1 lifts it to 1, so the caption reads 2 rather than 1.
    return static_cast<int>(std::floor(recordCount * percentPosition / 100.0 + 0.1)) + 1;
}

QString recordCaption(int recordCount, double percentPosition)
{
    return patients::texts::RecordPrefix + QString::number(recordPosition(recordCount, percentPosition));
}

bool navigatorEnabled(bool complete, const QString& idText)
{
    return complete || idText.isEmpty();
}

QString sexMark(bool male, bool female)
{
    return (male || female) ? patients::texts::SexMark : QString();
}

bool isReservedId(const QString& idText)
{
    bool ok = false;
    // Trimming lets " 1 " match. Empty or non-numeric text leaves ok false, so such text is never
    // reserved.
    const qint64 id = idText.trimmed().toLongLong(&ok);
    return ok && id == ReservedId;
}

std::vector<CheckFault> controllaCampi(const CheckedTexts& t, CheckTrigger trigger, const QDate& today)
{
    // A name is refused only when parseNumber reads it. isWrongDate passes empty texts, so only
    // filled date boxes are checked.
    const auto readsAsNumber = [](const QString& s) { return parseNumber(s).has_value(); };
    const auto isWrongDate = [](const QString& s) { return !s.isEmpty() && !parseUserDate(s).has_value(); };

    std::vector<CheckFault> faults;
    if (readsAsNumber(t.surname))
        faults.push_back({Surname, patients::texts::NameIsNumber, QString(), true});
    if (readsAsNumber(t.firstName))
        faults.push_back({FirstName, patients::texts::NameIsNumber, QString(), true});
    if (isWrongDate(t.birthDate))
        faults.push_back({BirthDate, patients::texts::BirthDateWrong, QString(), true});
    if (isWrongDate(t.xrayDate))
        faults.push_back({XrayDate, patients::texts::OtherDateWrong, QString(), true});
    // Faults are pushed in box order. A lost focus never checks the tracing date. A background
    // move keeps the focus where it is and puts today's date in the box, while a click empties it
    // and takes the focus.
    if (trigger != CheckTrigger::FocusLost && isWrongDate(t.tracingDate)) {
        if (trigger == CheckTrigger::BackgroundMove)
            faults.push_back({TracingDate, patients::texts::OtherDateWrong, formatDisplayDate(today), false});
        else
            faults.push_back({TracingDate, patients::texts::OtherDateWrong, QString(), true});
    }
    return faults;
}

QString CardAge::yearsText() const
{
    return QString::number(years);
}

QString CardAge::monthsText() const
{
    return QString::number(months);
}

CardAge calcolaEta(const QString& birthDate, const QString& xrayDate)
{
    CardAge age;
    // Either date missing or unreadable returns shown false with zero years and months.
    if (birthDate.isEmpty() || xrayDate.isEmpty())
        return age;
    const auto birth = parseUserDate(birthDate);
    const auto xray = parseUserDate(xrayDate);
    if (!birth || !xray)
        return age;
    // The month count from birth to X-ray is split into whole years and the remaining months.
    const YearsMonths ym = yearsAndMonths(calendarMonths(*birth, *xray));
    age.shown = true;
    age.years = ym.years;
    age.months = ym.months;
    return age;
}

}  // namespace quendra::card
