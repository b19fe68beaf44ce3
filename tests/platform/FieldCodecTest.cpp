// Field values between stored and shown form, without a data control or a widget.
#include <QLocale>
#include <QVariant>
#include <gtest/gtest.h>
#include <limits>

#include "platform/FieldCodec.h"

namespace quendra::test {
namespace {

using K = FieldKind;
namespace fc = fieldcodec;

// nullptr stands for NULL (an empty field).
QVariant v(const char* text)
{
    // A non-null pointer always becomes a QString variant, so v("") is an empty but non-null text.
    // Only nullptr gives the null QVariant that the codec treats as an empty field.
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

std::string show(const QVariant& x)
{
    // Printing NULL as a word keeps it apart from an empty string in failure messages and in the
    // text comparison of the stored-form test. Any other value is compared by toString(), so an
    // int 12 from the codec matches the expected "12".
    return x.isNull() ? std::string("NULL") : x.toString().toStdString();
}

// A shown value is never NULL. Even a NULL stored value must come back non-null: as an empty
// string for most kinds and as "false" for YesNo.
TEST(FieldCodec, StoredValuesShowInTheLocale)
{
    const struct {
        const char* locale;
        K kind;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"en_GB", K::Number, "63.40", "63.40"},      // the digits as stored
        {"it_IT", K::Number, "63.40", "63,40"},
        {"it_IT", K::Number, "-2.5", "-2,5"},
        {"it_IT", K::Number, "abc", "abc"},          // a foreign text stays visible
        {"it_IT", K::Number, nullptr, ""},
        {"it_IT", K::Date, "2020-03-01", "01/03/2020"},
        {"en_US", K::Date, "2020-03-01", "03/01/2020"},
        {"en_GB", K::Date, "1999-12-31", "31/12/1999"},
        {"it_IT", K::Date, "yesterday", "yesterday"},
        {"it_IT", K::Date, nullptr, ""},
        {"it_IT", K::Text, "1.5", "1.5"},            // text is never converted
        {"it_IT", K::Text, nullptr, ""},
        {"it_IT", K::RichText, "<b>x</b>", "<b>x</b>"},
        {"it_IT", K::Counter, "12", "12"},
        {"it_IT", K::YesNo, "1", "true"},
        {"it_IT", K::YesNo, "0", "false"},
        {"it_IT", K::YesNo, nullptr, "false"},
    };
    for (const auto& c : cases) {
        // In it_IT "63.40" must become "63,40" with its trailing zero, so only the separator
        // changes. A value the kind cannot read, such as "abc" or "yesterday", is shown as stored.
        const QVariant out = fc::shown(c.kind, v(c.stored), QLocale(QString::fromLatin1(c.locale)));
        EXPECT_FALSE(out.isNull()) << c.locale << " " << show(v(c.stored));
        EXPECT_EQ(out.toString(), QString::fromUtf8(c.shown)) << c.locale << " " << show(v(c.stored));
    }
}

// stored() trims and converts a number, date or counter typed in the locale, and leaves text as
// typed. A date it cannot read, such as "31/02/2010", comes back unchanged, and storable() then
// refuses it.
TEST(FieldCodec, ShownValuesAreStoredInOneFixedForm)
{
    const struct {
        const char* locale;
        K kind;
        const char* shown;
        const char* stored;  // nullptr: NULL
        bool storable;
    } cases[] = {
        {"it_IT", K::Number, "100,0", "100.0", true},   // the written digits are kept
        {"it_IT", K::Number, "1,000", "1.000", true},
        {"it_IT", K::Number, "1.185", "1.185", true},   // '.' is read in every locale
        {"en_GB", K::Number, "1.000", "1.000", true},
        {"en_GB", K::Number, "1,264", "1,264", true},   // grouping is no number: kept as typed
        {"en_GB", K::Number, "-0.0", "0.0", true},      // a zero loses its minus sign only
        {"en_GB", K::Number, "abc", "abc", true},
        {"en_GB", K::Number, "  ", nullptr, true},
        {"it_IT", K::Date, "15/3/2010", "2010-03-15", true},
        {"en_US", K::Date, "3/15/2010", "2010-03-15", true},
        {"en_US", K::Date, "2010-03-15", "2010-03-15", true},  // ISO in every locale
        {"it_IT", K::Date, " 01.03.2020 ", "2020-03-01", true},
        {"it_IT", K::Date, "31/02/2010", "31/02/2010", false},  // no such day: refused
        {"it_IT", K::Date, "abc", "abc", false},
        {"it_IT", K::Date, " ", nullptr, true},
        {"it_IT", K::Counter, " 12 ", "12", true},
        {"it_IT", K::Counter, "12.0", "12", true},
        {"it_IT", K::Counter, "x7", "x7", true},
        {"it_IT", K::Counter, "", nullptr, true},
        {"it_IT", K::Text, "", nullptr, true},
        {"it_IT", K::Text, " a ", " a ", true},         // text keeps its blanks
        {"it_IT", K::RichText, "<p>x</p>", "<p>x</p>", true},
    };
    for (const auto& c : cases) {
        // For " 01.03.2020 " in it_IT the blanks are dropped and the dotted date reads as
        // "2020-03-01". storable() is asked about this output, not about the typed text.
        const QVariant out = fc::stored(c.kind, v(c.shown), QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(show(out), show(v(c.stored))) << c.locale << " '" << c.shown << "'";
        EXPECT_EQ(fc::storable(c.kind, out), c.storable) << c.locale << " '" << c.shown << "'";
    }
}

TEST(FieldCodec, YesNoAndPicturesKeepTheirValues)
{
    EXPECT_EQ(fc::stored(K::YesNo, true).toInt(), 1);
    EXPECT_EQ(fc::stored(K::YesNo, false).toInt(), 0);
    EXPECT_FALSE(fc::stored(K::YesNo, false).isNull());  // an unticked box is 0, not empty

    // The length argument keeps the embedded zero byte and the byte after it, which the C-string
    // constructor would drop. The bytes must pass through stored() and shown() whole.
    const QByteArray bytes("\x89PNG\r\n\x1a\n\0\1", 10);
    EXPECT_EQ(fc::stored(K::Picture, bytes).toByteArray(), bytes);
    EXPECT_TRUE(fc::stored(K::Picture, QByteArray()).isNull());  // no picture: NULL
    EXPECT_EQ(fc::shown(K::Picture, bytes).toByteArray(), bytes);
    EXPECT_TRUE(fc::shown(K::Picture, QVariant()).toByteArray().isEmpty());
    EXPECT_TRUE(fc::storable(K::Picture, bytes));
}

// key() takes a whole number given as int, qint64, double, byte array or text with blanks or a
// ".0" tail. It gives nullopt for a fraction, non-numeric or empty text, "inf" and both kinds of
// NULL.
TEST(FieldCodec, KeysAreWholeNumbersGivenAsTextOrNumber)
{
    // The lowest qint64, given as text, must come back exactly. 7000000012 checks a key beyond the
    // 32-bit range.
    const qint64 lowest = std::numeric_limits<qint64>::min();
    const struct {
        QVariant given;
        std::optional<qint64> key;
    } cases[] = {
        {QVariant(12), 12},
        {QVariant(QStringLiteral(" 12 ")), 12},
        {QVariant(QStringLiteral("12.0")), 12},
        {QVariant(12.0), 12},
        {QVariant(QByteArray("42")), 42},
        {QVariant(QStringLiteral("-9223372036854775808")), lowest},
        {QVariant(qint64(7000000012)), 7000000012},
        {QVariant(12.5), std::nullopt},
        {QVariant(QStringLiteral("12.5")), std::nullopt},
        {QVariant(QStringLiteral("abc")), std::nullopt},
        {QVariant(QStringLiteral("")), std::nullopt},
        {QVariant(QStringLiteral("inf")), std::nullopt},
        {QVariant(), std::nullopt},
        {QVariant(QMetaType::fromType<QString>()), std::nullopt},  // a NULL text
    };
    for (const auto& c : cases)
        EXPECT_EQ(fc::key(c.given), c.key) << show(c.given);
}

TEST(FieldCodec, LoneSurrogatesAreReplacedBeforeStoring)
{
    // 0xD83D and 0xDE00 are a UTF-16 high and low surrogate. Alone, each must become U+FFFD
    // whether it stands first, last or in the middle; in order they form a pair that stays.
    const QChar high(0xD83D), low(0xDE00);
    const struct {
        QString in, out;
    } cases[] = {
        {QString() + u'a' + high + u'b', QString() + u'a' + QChar(QChar::ReplacementCharacter) + u'b'},
        {QString() + low + u'x', QString(QChar(QChar::ReplacementCharacter)) + u'x'},
        {QString() + u'x' + high, QString() + u'x' + QChar(QChar::ReplacementCharacter)},
        {QString() + high + low, QString() + high + low},  // a pair stays
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fc::wellFormedText(c.in).toString(), c.out);
    EXPECT_EQ(fc::wellFormedText(QVariant(7)).toInt(), 7);
    EXPECT_TRUE(fc::wellFormedText(QVariant()).isNull());
}

// sameValue() treats NULLs of any type as equal, but a NULL is never equal to an empty string.
// Numeric text is compared with numbers by value, so "1.0" equals 1, and other text is compared
// without regard to case.
TEST(FieldCodec, SearchEqualityOfStoredValues)
{
    const struct {
        QVariant a, b;
        bool same;
    } cases[] = {
        {QVariant(), QVariant(), true},
        {QVariant(), QVariant(QMetaType::fromType<QString>()), true},  // both NULL
        {QVariant(), QVariant(QStringLiteral("")), false},
        {QVariant(QStringLiteral("1.0")), QVariant(1), true},
        {QVariant(QStringLiteral("Anna")), QVariant(QStringLiteral("anna")), true},
        {QVariant(QStringLiteral("Anna")), QVariant(QStringLiteral("Anne")), false},
        {QVariant(QStringLiteral("1,0")), QVariant(1), false},  // stored numbers have '.'
    };
    for (const auto& c : cases)
        EXPECT_EQ(fc::sameValue(c.a, c.b), c.same) << show(c.a) << " / " << show(c.b);
}

}  // namespace
}  // namespace quendra::test
