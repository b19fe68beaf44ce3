#pragma once
// The patient card's rules that need no window: the required fields, the record position
// caption, when the record navigator may be used, the sex mark, the checks of names and dates and
// the age shown on the card.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace quendra::card {

// The ID of the first record of the patient table, which is never worked on.
inline constexpr qint64 ReservedId = 1;

// The five texts that must be filled before the card lets the user leave the record.
struct RequiredTexts {
    QString surname;
    QString firstName;
    QString sexMark;
    QString birthDate;
    QString xrayDate;
};

// True when none of the required texts is empty.
bool campiCompleti(const RequiredTexts& t);

// The position shown by the record navigator: the whole part of (count * percent / 100 + 0.1),
// plus 1, so the first record reads 1.
int recordPosition(int recordCount, double percentPosition);
QString recordCaption(int recordCount, double percentPosition);

// The navigator may be used while the card is complete or while the ID box is still empty (a
// record being added), so an incomplete patient cannot be left by stepping to another record.
bool navigatorEnabled(bool complete, const QString& idText);

// "X" while either sex box is ticked, empty otherwise.
QString sexMark(bool male, bool female);

// True when an ID text names the reserved record (read as a whole number, blanks ignored).
bool isReservedId(const QString& idText);

// What started a check of names and dates: a field losing the focus, or the mouse over the card's
// background (moving or clicking). Only the background checks look at the tracing date.
enum class CheckTrigger { FocusLost, BackgroundMove, BackgroundClick };

// The index of the card's text boxes the checks look at.
enum CardField { Surname = 1, FirstName = 2, BirthDate = 6, XrayDate = 7, TracingDate = 8 };

// One refused entry: the message to show, the box it concerns, and what the box holds afterwards.
struct CheckFault {
    int field = 0;
    QString message;
    QString replacement;  // the box's text after the message
    bool takesFocus = true;
};

struct CheckedTexts {
    QString surname;
    QString firstName;
    QString birthDate;
    QString xrayDate;
    QString tracingDate;
};

// The checks in their order: a surname or first name that reads as a number, a birth date or an
// X-ray date that is not empty and no date, and (from the background only) a tracing date that is
// not empty and no date. An invalid tracing date is replaced by today's date on a mouse move and
// emptied on a click; it is never given a text that is no date.
std::vector<CheckFault> controllaCampi(const CheckedTexts& t, CheckTrigger trigger, const QDate& today);

// The age on the card: whole years and the remaining months, or nothing while either date is
// empty. A date that cannot be read also gives nothing.
struct CardAge {
    bool shown = false;
    int years = 0;
    int months = 0;
    QString yearsText() const;
    QString monthsText() const;
};
CardAge calcolaEta(const QString& birthDate, const QString& xrayDate);

}  // namespace quendra::card
