#pragma once
// Coded list items: an entry shows a name, a fixed run of blanks and a number, and the number is
// read back from the digits the entry ends with. Reading the whole run of digits (rather than a
// fixed number of last characters) keeps IDs of any length, up to 64 bits, intact.
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

#include "common/TextParts.h"

namespace quendra {

// Separators of a patient search entry: surname ",    " first name ";     " "ID:      " ID.
inline const QString kSearchAfterSurname = QStringLiteral(",    ");
inline const QString kSearchAfterFirstName = QStringLiteral(";     ");
inline const QString kSearchIdLabel = QStringLiteral("ID:      ");

// Blanks between a landmark's name and its code.
constexpr int kLandmarkEntryBlanks = 9;

// name, `blanks` blanks, code.
inline QString codedEntry(const QString& name, int blanks, qint64 code)
{
    return name + QString(blanks, QLatin1Char(' ')) + QString::number(code);
}

// A landmark entry: name, nine blanks, code.
inline QString landmarkEntry(const QString& name, qint64 code)
{
    return codedEntry(name, kLandmarkEntryBlanks, code);
}

// The parts of a patient search entry, in order; `number` is the ID as text. The names are typed
// fields: each stands isolated, so no letter or control in a name moves the other name, the
// separators or the ID's digits (the entry still ends in the ID's digits).
inline std::array<QStringView, 10> searchEntryParts(const IsolatedField& surname,
                                                    const IsolatedField& firstName, QStringView number)
{
    return {surname.opening(),   surname.text(),        surname.closing(), kSearchAfterSurname,
            firstName.opening(), firstName.text(),      firstName.closing(),
            kSearchAfterFirstName, kSearchIdLabel,      number};
}

// A patient search entry; an empty first name adds nothing but the separators stay.
inline QString searchEntry(const QString& surname, const QString& firstName, qint64 id)
{
    const QString number = QString::number(id);
    return joined(searchEntryParts(IsolatedField(surname), IsolatedField(firstName), number));
}

// The number an entry ends with (trailing blanks ignored). No value when the entry does not end
// in a digit (the word "EXCLUDED", an empty entry) or the number exceeds 64 bits.
inline std::optional<qint64> codeFromEntry(const QString& entry)
{
    qsizetype end = entry.size();
    while (end > 0 && entry.at(end - 1).isSpace())
        --end;
    qsizetype begin = end;
    while (begin > 0 && entry.at(begin - 1) >= QLatin1Char('0') &&
           entry.at(begin - 1) <= QLatin1Char('9'))
        --begin;
    if (begin == end)
        return std::nullopt;
    bool ok = false;
    const qint64 code = entry.mid(begin, end - begin).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

}  // namespace quendra
