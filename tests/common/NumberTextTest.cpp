/*
 * Checks the helpers that turn numbers into text and back: fixed, general and float formatting,
 * reading typed text in a locale, lenient plain reading, and the locale-free stored form. Expected
 * texts are written with '.' and '-' and passed through localized, so each table holds under the
 * default locale; a few tests build explicit locales instead. One test checks rounding against a
 * separate 15-digit decimal computation, and another compares parsing and fixed formatting with
 * what QLocale itself gives, so the short routes cannot drift from either.
 */
#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <cstdio>
#include <cstdlib>

#include "LocaleText.h"

using namespace quendra;
using quendra::test::localized;

namespace {

struct FormatCase {
    double value;
    const char* expected;  // '.' and '-' stand for the locale's signs
};

// The double nearest 2.15 lies just below it, yet "2.2" is expected, so rounding must follow the
// decimal value and not the binary one. Results that round to zero, such as -0.04 and -0.0, must
// print "0.0" with no sign.
TEST(NumberText, OneDecimalRoundsHalfAwayFromZeroAndNeverShowsMinusZero)
{
    const FormatCase cases[] = {
        {81.26, "81.3"},  {2.15, "2.2"},   {2.25, "2.3"},    {-2.25, "-2.3"},
        {0.05, "0.1"},    {-0.05, "-0.1"}, {-0.04, "0.0"},   {-0.0, "0.0"},
        {0.0, "0.0"},     {89.954, "90.0"}, {1234.56, "1234.6"}, {-1234.56, "-1234.6"},
        {0.449999, "0.4"}, {12.0, "12.0"}, {double(2.15f), "2.2"}, {double(-0.04f), "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatOneDecimal(c.value), localized(c.expected)) << c.value;
}

// Rounding takes a short way for values well clear of a half; it must agree with rounding the
// value's 15-digit decimal, also just beside the halves.
TEST(NumberText, RoundingAgreesWithThe15DigitDecimal)
{
    // Half away from zero on the 15 significant digits, in whole-number arithmetic.
    auto reference = [](double v, int decimals) -> qint64 {
        // The reference prints |v| with "%.14e", which gives 15 significant digits, and gathers
        // them into one integer. Example for 2.15 with one decimal: "2.15000000000000e+00" gives
        // mantissa 215000000000000, exponent 0 and shift 0 - 14 + 1 = -13.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
        qint64 mantissa = 0;
        const char* p = buf;
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9')
                mantissa = mantissa * 10 + (*p - '0');
        // atoi reads the exponent after 'e' together with its sign, so "e-02" gives -2.
        const int shift = std::atoi(p + 1) - 14 + decimals;
        qint64 scaled = mantissa;
        if (shift >= 0) {
            for (int i = 0; i < shift; ++i)
                scaled *= 10;
        } else {
            qint64 div = 1;
            for (int i = 0; i < -shift; ++i)
                div *= 10;
            // Continuing 2.15: div is 10^13 and the quotient is 21. The remainder 5*10^12,
            // doubled, equals div, so one is added, giving 22 and rounding a half away from zero.
            scaled = mantissa / div + ((mantissa % div) * 2 >= div ? 1 : 0);
        }
        // The sign is applied only after rounding the absolute value, so the halves of negative
        // numbers round away from zero as well.
        return v < 0 ? -scaled : scaled;
    };
    std::vector<double> values = {0.05, 0.15, 2.15, 2.25, 81.25, 84.35, 1234.55, 0.449999,
                                  -2.25, -0.05, 28.55, 99.95, 179.95, 12345.65};
    // k runs over every half from 0.05 to 199.95. One ulp either side of a half still prints the
    // same 15 digits, so it must round like the half itself. The ±1e-9 values fall clearly on one
    // side, the float-rounded value is a nearby value that is not exact, and k*0.0137+0.001 adds
    // values well away from the halves.
    for (int k = 0; k < 2000; ++k) {
        const double half = (k + 0.5) / 10.0;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e9));
        values.push_back(half + 1e-9);
        values.push_back(half - 1e-9);
        values.push_back(double(float(half)));
        values.push_back(k * 0.0137 + 0.001);
    }
    for (const double v : values)
        for (int d = 0; d <= 3; ++d) {
            EXPECT_EQ(roundedScaled(v, d), reference(v, d)) << v << " " << d;
            // The negated value must give exactly the negated result, so rounding is symmetric
            // about zero.
            EXPECT_EQ(roundedScaled(-v, d), -reference(v, d)) << -v << " " << d;
        }
}

// Rounding can carry into the units, as 0.9995 becomes "1.000", and a small negative value that
// rounds to zero shows no minus.
TEST(NumberText, CalibrationHasThreeDecimals)
{
    const FormatCase cases[] = {
        {1.0, "1.000"}, {1.2345, "1.235"}, {0.9995, "1.000"}, {1.0234, "1.023"}, {-0.0004, "0.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatCalibration(c.value), localized(c.expected)) << c.value;
}

// roundedScaled saturates at the qint64 maximum for 1e300, and gives 0 for NaN and for values far
// below the last decimal.
TEST(NumberText, FixedFormattingOfExtremeValuesStaysReadable)
{
    EXPECT_EQ(formatFixed(1.23456789, 4), localized("1.2346"));
    EXPECT_EQ(roundedScaled(1e300, 1), std::numeric_limits<qint64>::max());
    EXPECT_EQ(roundedScaled(std::nan(""), 1), 0);
    EXPECT_EQ(roundedScaled(1e-30, 1), 0);
    EXPECT_FALSE(formatOneDecimal(1e30).isEmpty());
}

// Up to 15 significant digits are shown, with trailing zeros dropped. 221/12 gives
// "18.4166666666667" (2 + 13 digits), and 0.1 + 0.2 shows as "0.3" because its error lies beyond
// the fifteenth digit.
TEST(NumberText, GeneralFormHasUpTo15SignificantDigits)
{
    const FormatCase cases[] = {
        {150.0 / 12.0, "12.5"}, {18.0, "18"}, {221.0 / 12.0, "18.4166666666667"},
        {-0.0, "0"},            {0.1 + 0.2, "0.3"}, {1234567.0, "1234567"}, {-3.5, "-3.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGeneral(c.value), localized(c.expected)) << c.value;
}

// Every case fits seven significant digits with trailing zeros dropped: 85.1f shows as "85.1" and
// not as the longer double it widens to, and 1/3 shows as "0.3333333".
TEST(NumberText, SingleShowsAllDigitsOfAFloat)
{
    const struct {
        float value;
        const char* expected;
    } cases[] = {
        {85.10001f, "85.10001"}, {85.1f, "85.1"}, {1234.5f, "1234.5"}, {0.001f, "0.001"},
        {-0.0f, "0"},            {-12.25f, "-12.25"}, {1.0f / 3.0f, "0.3333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatSingle(c.value), localized(c.expected)) << c.value;
}

// parseNumber accepts the locale's decimal sign and '.', and ignores surrounding spaces. It
// rejects blank text, trailing letters, "inf", "nan" and a space inside the digits.
TEST(NumberText, ParsesLocaleAndPointDecimalsButRefusesGrouping)
{
    const struct {
        QString text;
        std::optional<double> expected;
    } cases[] = {
        {localized("63.4"), 63.4},
        {QStringLiteral("63.4"), 63.4},
        {QStringLiteral("  12.5  "), 12.5},
        {localized("-3.5"), -3.5},
        {QStringLiteral("7"), 7.0},
        {QString(), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("12abc"), std::nullopt},
        {QStringLiteral("inf"), std::nullopt},
        {QStringLiteral("nan"), std::nullopt},
        {QStringLiteral("1 264"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.expected) << c.text.toStdString();
}

// A comma is rejected in the English locale because it is only a group sign there. In Italian it
// is the decimal sign, and '.' is also read as a decimal sign there. Text that mixes the two signs
// is rejected.
TEST(NumberText, GroupSeparatorIsNeverReadAsThousands)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale it(QLocale::Italian, QLocale::Italy);
    EXPECT_EQ(parseNumber(QStringLiteral("1,264"), en), std::nullopt);
    EXPECT_EQ(parseNumber(QStringLiteral("1,264,000"), en), std::nullopt);
    EXPECT_EQ(parseNumber(QStringLiteral("1,264"), it), 1.264);
    EXPECT_EQ(parseNumber(QStringLiteral("1.264"), it), 1.264);  // '.' is a decimal sign too
    EXPECT_EQ(parseNumber(QStringLiteral("1.234,5"), it), std::nullopt);
    EXPECT_EQ(parseNumber(QStringLiteral("63,4"), it), 63.4);
}

// Numbers are read and written by a short route for the usual locales; it must give what the
// locale itself gives, in every locale, including ones with other signs.
TEST(NumberText, ShortRouteAgreesWithTheLocale)
{
    // These locales cover a point decimal (English, C), a comma decimal (Italian, Swedish) and
    // Arabic.
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::Italian, QLocale::Italy),
                               QLocale(QLocale::Swedish, QLocale::Sweden),
                               QLocale(QLocale::Arabic, QLocale::Egypt), QLocale::c()};
    const char* texts[] = {"-12.5", "82",  "3,7", "0.05", "-0",   "007",  "1e3", ".5",
                           "5.",    "-.5", "1,264", "1.234,5", "+4", "0", "123456789012.25",
                           "-0.0",  "12.5.1", "--1", "1-"};
    for (QLocale loc : locales) {
        QLocale ref(loc);
        ref.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        for (const char* t : texts) {
            const QString text = QString::fromLatin1(t);
            bool ok = false;
            // Expected value: parse with the locale, rejecting group signs. If that fails, parse
            // with the C locale under the same options, which matches parseNumber also accepting
            // '.'. The result is nullopt only when both fail.
            double v = ref.toDouble(text, &ok);
            if (!ok)
                v = c.toDouble(text, &ok);
            const std::optional<double> expected = ok ? std::optional<double>(v) : std::nullopt;
            EXPECT_EQ(parseNumber(text, loc), expected) << loc.name().toStdString() << " " << t;
        }
        for (const double v : {0.0, 0.04, 0.05, -0.05, 81.26, -81.26, 123456.789, 7.0, -1234.55}) {
            for (int d = 0; d <= 3; ++d) {
                // The expected text is the locale's own fixed formatting of the value rebuilt from
                // roundedScaled. formatFixed must therefore round the decimal value half away from
                // zero, and a zero result must print with no sign.
                const double r = double(roundedScaled(v, d)) / std::pow(10.0, d);
                EXPECT_EQ(formatFixed(v, d, loc), ref.toString(r == 0 ? 0.0 : r, 'f', d))
                    << loc.name().toStdString() << " " << v << " " << d;
            }
        }
    }
}

// Any text gives a number: the longest leading number is read and 0 is the fallback. Spaces are
// skipped, even between digits and after a sign (" 1 2.5" gives 12.5, "- 2" gives -2). A comma
// ends the number ("1,5" gives 1). An incomplete exponent is left out ("3e" gives 3). Overflow
// ("1e400") gives 0.
TEST(NumberText, PlainReadingTakesTheLeadingNumberAndNeverFails)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12.5", 12.5},    {"1,5", 1.0},      {"", 0.0},         {"abc", 0.0},
        {"  7", 7.0},      {" 1 2.5", 12.5},  {"12abc", 12.0},   {"-3.25", -3.25},
        {"+4", 4.0},       {".5", 0.5},       {"5.", 5.0},       {"-", 0.0},
        {".", 0.0},        {"1e3", 1000.0},   {"2E-2", 0.02},    {"3e", 3.0},
        {"4ex", 4.0},      {"1.2.3", 1.2},    {"1e400", 0.0},    {"- 2", -2.0},
        {"\t8\n", 8.0},    {"-0", 0.0},       {"EXCLUDED", 0.0}, {"0.001", 0.001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readPlainNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
    // "-0" reads as a positive zero, not a negative one.
    EXPECT_FALSE(std::signbit(readPlainNumber(QStringLiteral("-0"))));
}

// The stored form always uses '.', never an exponent, and the shortest digits that read back
// exactly: 0.1 + 0.2 needs 17 of them. NaN and infinity store as an empty string.
TEST(NumberText, StoredFormIsFixedShortestAndExact)
{
    const struct {
        double value;
        const char* stored;
    } cases[] = {
        {63.4, "63.4"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-0.0, "0"},
        {0.0, "0"},
        {1e21, "1000000000000000000000"},
        {1e-7, "0.0000001"},
        {-2.5, "-2.5"},
        {1264.0, "1264"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toStoredNumber(c.value), QString::fromLatin1(c.stored)) << c.value;
        EXPECT_EQ(fromStoredNumber(QString::fromLatin1(c.stored)), c.value == 0 ? 0.0 : c.value);
    }
    EXPECT_EQ(toStoredNumber(std::nan("")), QString());
    EXPECT_EQ(toStoredNumber(std::numeric_limits<double>::infinity()), QString());

    // The round trip is exact even for a widened float, a thirds value and the smallest subnormal,
    // 5e-324.
    for (const double v : {double(85.10001f), 1.0 / 3.0, -123.456e-10, 6.02214076e23, 5e-324})
        EXPECT_EQ(fromStoredNumber(toStoredNumber(v)), v) << v;
}

// Only '.' is a decimal sign here whatever the locale. A leading '+' and an exponent are accepted;
// a comma, a doubled sign and trailing letters are not.
TEST(NumberText, StoredFormReadsOnlyPointDecimals)
{
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {" 63.4 ", 63.4}, {"+5", 5.0},          {"1e3", 1000.0},       {"63,4", std::nullopt},
        {"", std::nullopt}, {"--5", std::nullopt}, {"5x", std::nullopt}, {"1,264", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromStoredNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Blank input gives an empty stored string, which is distinct from nullopt, the result for
// unreadable text. The other direction passes unreadable stored text through unchanged and adds no
// group signs to "1264".
TEST(NumberText, ShownAndStoredFormsConvert)
{
    EXPECT_EQ(storedFromDisplay(QString()), QString());
    EXPECT_EQ(storedFromDisplay(QStringLiteral("  ")), QString());
    EXPECT_EQ(storedFromDisplay(localized("63.4")), QStringLiteral("63.4"));
    EXPECT_EQ(storedFromDisplay(localized("-0.0")), QStringLiteral("0.0"));
    EXPECT_EQ(storedFromDisplay(QStringLiteral("abc")), std::nullopt);

    EXPECT_EQ(displayFromStored(QString()), QString());
    EXPECT_EQ(displayFromStored(QStringLiteral("63.4")), localized("63.4"));
    EXPECT_EQ(displayFromStored(QStringLiteral("0.001")), localized("0.001"));
    EXPECT_EQ(displayFromStored(QStringLiteral("-2.5")), localized("-2.5"));
    EXPECT_EQ(displayFromStored(QStringLiteral("1264")), QStringLiteral("1264"));
    EXPECT_EQ(displayFromStored(QStringLiteral("85.10001")), localized("85.10001"));
    EXPECT_EQ(displayFromStored(QStringLiteral("garbage")), QStringLiteral("garbage"));

    // A shown value survives the trip through the database unchanged.
    for (const char* shown : {"63.4", "0.001", "-12.25", "85.10001", "1264"})
        EXPECT_EQ(displayFromStored(*storedFromDisplay(localized(shown))), localized(shown));
}

// Trailing zeros are part of what the user wrote: they are stored and shown again as written.
TEST(NumberText, WrittenDecimalsSurviveTheDatabase)
{
    // The digits as typed are kept, including trailing and leading zeros. Only a leading '+' and
    // the minus of a zero ("-0.00" becomes "0.00") are dropped, and the surrounding spaces are
    // trimmed.
    const struct {
        const char* shown;   // as typed, '.' standing for the locale's decimal sign
        const char* stored;
    } cases[] = {
        {"100.0", "100.0"}, {"1.000", "1.000"}, {"0.500", "0.500"}, {"-2.50", "-2.50"},
        {"63.4", "63.4"},   {"007", "007"},     {"+3.0", "3.0"},    {" 1.185 ", "1.185"},
        {"-0.00", "0.00"},
    };
    for (const auto& c : cases) {
        const auto stored = storedFromDisplay(localized(c.shown));
        ASSERT_TRUE(stored.has_value()) << c.shown;
        EXPECT_EQ(*stored, QString::fromLatin1(c.stored)) << c.shown;
        EXPECT_EQ(displayFromStored(*stored), localized(c.stored)) << c.shown;
    }
    // '.' is read in every locale; an exponent still gives the plain fixed form.
    EXPECT_EQ(storedFromDisplay(QStringLiteral("1.000")), QStringLiteral("1.000"));
    EXPECT_EQ(storedFromDisplay(QStringLiteral("1e3")), QStringLiteral("1000"));
    EXPECT_EQ(displayFromStored(QStringLiteral("1e3")), QStringLiteral("1000"));
}

}  // namespace
