/*
 * Converts field values both ways, chosen by field kind: shown() turns a stored value into what a
 * bound control shows and stored() does the reverse, each falling back to plain text for kinds
 * with no case of their own. stored() uses key() for counters. storable() then checks whether a
 * date text that stored() kept as typed may be written. wellFormedText() and sameValue() work on
 * stored values alone.
 */
#include "platform/FieldCodec.h"

#include <QByteArray>
#include <QString>
#include <cmath>

#include "common/DateText.h"
#include "common/NumberText.h"

namespace quendra::fieldcodec {

// A NULL stored value becomes the kind's empty form: false, empty bytes or an empty string.
QVariant shown(FieldKind kind, const QVariant& stored, const QLocale& loc)
{
    switch (kind) {
    case FieldKind::YesNo:
        return stored.isNull() ? false : stored.toBool();
    case FieldKind::Picture:
        return stored.isNull() ? QByteArray() : stored.toByteArray();
    case FieldKind::Number:
        return stored.isNull() ? QString() : quendra::displayFromStored(stored.toString(), loc);
    case FieldKind::Date: {
        if (stored.isNull())
            return QString();
        const auto d = fromStoredDate(stored.toString());
        return d ? formatDisplayDate(*d, loc) : stored.toString();  // a foreign text stays visible
    }
    case FieldKind::RichText:
        // Only bytes take this path; rich text held as a string falls through to the plain text
        // conversion at the end.
        if (stored.typeId() == QMetaType::QByteArray)
            return stored.isNull() ? QVariant(QString()) : stored;  // (UTF-8 as read, for a rich-text box)
        break;
    case FieldKind::Counter:
    case FieldKind::Text:
        break;
    }
    // Counter, Text and string rich text end here: NULL shows as an empty string, anything else as
    // its text.
    return stored.isNull() ? QString() : stored.toString();
}

QVariant stored(FieldKind kind, const QVariant& shown, const QLocale& loc)
{
    switch (kind) {
    case FieldKind::YesNo:
        // Every shown value becomes 1 or 0, so an empty control stores 0, never NULL.
        return shown.toBool() ? 1 : 0;
    case FieldKind::Picture: {
        const QByteArray bytes = shown.toByteArray();
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    case FieldKind::Counter: {
        const QString t = shown.toString().trimmed();
        if (t.isEmpty())
            return QVariant();
        // A counter that reads as a whole number is stored as that number, e.g. " 42 " gives 42
        // and "7.0" gives 7; anything else stays as its trimmed text.
        if (const auto k = key(t))
            return *k;
        return t;
    }
    case FieldKind::Number: {
        const QString t = shown.toString();
        // A text of blanks only stores NULL; any other text goes to storedFromDisplay untrimmed.
        if (t.trimmed().isEmpty())
            return QVariant();
        if (const auto s = quendra::storedFromDisplay(t, loc))
            return *s;
        return t;  // not a number: kept as typed, never lost
    }
    case FieldKind::Date: {
        const QString t = shown.toString();
        if (t.trimmed().isEmpty())
            return QVariant();
        if (const auto d = parseUserDate(t, loc))
            return toStoredDate(*d);
        return t;  // not a date: storable() says so
    }
    case FieldKind::RichText:
        if (shown.typeId() == QMetaType::QByteArray) {
            // UTF-8 from a rich-text box: stored as text, never turned into a string here
            const QByteArray bytes = shown.toByteArray();
            return bytes.isEmpty() ? QVariant() : QVariant(bytes);
        }
        break;
    case FieldKind::Text:
        break;
    }
    const QString t = shown.toString();
    // Only a text of length zero becomes NULL, so " " is stored as a space.
    return t.isEmpty() ? QVariant() : QVariant(t);
}

bool storable(FieldKind kind, const QVariant& stored)
{
    // Only date fields are checked: a non-NULL value must read back through fromStoredDate.
    return kind != FieldKind::Date || stored.isNull() || fromStoredDate(stored.toString());
}

std::optional<qint64> key(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    // Texts are tried first as an integer, which keeps full 64-bit precision, then as a double
    // that must be whole and below 9.0e18 in size, so the cast cannot overflow qint64.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString t = value.toString().trimmed();
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return v;
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18)
            return qint64(d);
        return std::nullopt;
    }
    // Other types must convert to a whole finite double in that range; the value returned comes
    // from toLongLong.
    const double d = value.toDouble(&ok);
    if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18)
        return value.toLongLong();
    return std::nullopt;
}

QVariant wellFormedText(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    QString t = value.toString();
    bool changed = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A valid pair is skipped as a whole; a high unit with no low after it, or a low on its
        // own, is replaced.
        if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            t[i] = QChar(QChar::ReplacementCharacter);
            changed = true;
        }
    }
    return changed ? QVariant(t) : value;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // A NULL and an empty string are therefore not equal.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    // When both convert as numbers, "1.50" equals 1.5; otherwise both compare as text, so "abc"
    // equals "ABC".
    if (okA && okB)
        return da == db;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

}  // namespace quendra::fieldcodec
