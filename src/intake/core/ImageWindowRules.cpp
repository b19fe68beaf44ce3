/*
 * Pure helpers for the image window. They map between image format codes and the save dialog's
 * 1-based filter positions through one ordered table, and they format the Images menu entry, the
 * status strip and the zoom texts. They also turn typed answers into checked numbers:
 * transparencyAnswer checks the text's shape, reads it with leadingNumber and narrows it with
 * byteValue, which rounds through wholeNumber. Nothing keeps state besides the constant table and
 * two compiled patterns.
 */
#include "intake/core/ImageWindowRules.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "common/NumberText.h"

namespace quendra::intake {

namespace {
// positions of the save dialog's filter, in order, with their format codes
const FilterFormat kSaveTable[] = {{QStringLiteral("jpg"), 1}, {QStringLiteral("png"), 2}, {QStringLiteral("psd"), 9},
                                   {QStringLiteral("tif"), 3}, {QStringLiteral("pcx"), 4}, {QStringLiteral("tga"), 5},
                                   {QStringLiteral("wbmp"), 10}, {QStringLiteral("bmp"), 6}, {QStringLiteral("wmf"), 7},
                                   {QStringLiteral("emf"), 8}};
}  // namespace

std::optional<int> saveFilterPositionFor(int formatCode)
{
    // Code 8 is caught before the search because the table does hold it, at position 10, so the
    // loop alone would answer 10.
    if (formatCode == 8)
        return std::nullopt;  // EMF: the dialog keeps its position
    // The position is the table index plus one: png (code 2) gives 2 and wbmp (code 10) gives 7.
    for (int i = 0; i < 10; ++i)
        if (kSaveTable[i].formatCode == formatCode)
            return i + 1;
    return std::nullopt;
}

FilterFormat filterIndexToFormat(int position, int callerCode)
{
    if (position >= 1 && position <= 10)
        return kSaveTable[position - 1];
    return FilterFormat{QString(), callerCode};
}

QString imageListEntry(int index, int width, int height, qint64 colours, int bitsPerPixel, const QString& typeName,
                       bool changed)
{
    QString s = QStringLiteral("%1: %2 x %3 x %4 Colors (%5bpp)  %6")
                    .arg(index + 1)
                    .arg(width)
                    .arg(height)
                    .arg(colours)
                    .arg(bitsPerPixel)
                    .arg(typeName);
    if (changed)
        s += QStringLiteral("  (Changed)");
    return s;
}

double leadingNumber(const QString& text) { return readPlainNumber(text); }

std::optional<qint64> wholeNumber(double v)
{
    // The first test uses .5 margins so that a value just past the int range still reaches the
    // rounding. For example, 2147483647.5 passes here, rounds to the even 2147483648 and is then
    // rejected by the second test.
    if (!std::isfinite(v) || v < -2147483648.5 || v > 2147483647.5)
        return std::nullopt;
    const double r = std::nearbyint(v);  // the default rounding mode takes halves to even
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return qint64(r);
}

std::optional<int> byteValue(double v)
{
    const auto w = wholeNumber(v);
    if (!w || *w < 0 || *w > 255)
        return std::nullopt;
    return int(*w);
}

std::optional<int> transparencyAnswer(const QString& answer)
{
    // Only a plain number counts; text that merely begins with digits ("12abc") or has none
    // ("abc") cannot be made a byte and is asked again.
    static const QRegularExpression plain(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    if (!plain.match(answer).hasMatch())
        return std::nullopt;
    const double v = leadingNumber(answer);
    // Testing the unrounded value rejects 255.6 and -0.4, while 255.4 passes and rounds to 255.
    if (v < 0 || v > 255)
        return std::nullopt;
    return byteValue(v);
}

std::optional<int> pageNumberAnswer(const QString& answer)
{
    // Only an optional '+' and digits pass, so "-3", "2.5" and the empty answer never reach the
    // conversion. A run of digits too long for an int makes toInt fail instead.
    static const QRegularExpression whole(QStringLiteral("^\\s*\\+?\\d+\\s*$"));
    if (!whole.match(answer).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int p = answer.trimmed().toInt(&ok);
    if (!ok || p < 0)
        return std::nullopt;
    return p;
}

bool fitsSplines(int width, int height) { return width <= kSplinesMaxSide && height <= kSplinesMaxSide; }

bool fitsTracing(int width, int height) { return width <= kTracingMaxSide && height <= kTracingMaxSide; }

QString zoomFactorText(double zoom)
{
    if (!std::isfinite(zoom))
        return {};
    const bool negative = zoom < 0;
    // The value is rounded to whole thousandths. For 1.25 that gives 1250, whole 1 and fraction
    // "250", trimmed to "25", so the text is "1.25". For 0.0004 it gives 0 and the text ".", with
    // no minus.
    const qint64 thousandths = qint64(std::llround(std::fabs(zoom) * 1000.0));
    const qint64 whole = thousandths / 1000;
    QString frac = QStringLiteral("%1").arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString out = whole == 0 ? QString() : QString::number(whole);
    out += QLatin1Char('.') + frac;
    return negative && thousandths != 0 ? QLatin1Char('-') + out : out;
}

double wheelZoom(double zoom, int amount)
{
    // A notch of 3 multiplies by 1.1 and -3 by 0.9, so zoom 2 becomes 2.2 or 1.8.
    const double z = zoom * (1.0 + amount / 3.0 * 0.1);
    return std::clamp(z, 0.01, 1000.0);
}

QString zoomPercentText(double zoom)
{
    // QString::number keeps six significant digits, so zoom 1.1 shows "110%".
    return QString::number(zoom * 100.0) + QLatin1Char('%');
}

QString pixelStatusText(int x, int y, int paletteIndex, int red, int green, int blue, int alpha, int bitsPerPixel)
{
    // blanks in front up to the width; a longer value is not cut
    auto n = [](long v, int w) { return QString::number(v).rightJustified(w, QLatin1Char(' ')); };
    return QStringLiteral("X:") + n(x, 4) + QStringLiteral(" Y:") + n(y, 4) + QStringLiteral(" Pal:") +
           n(paletteIndex, 3) + QStringLiteral(" R:") + n(red, 3) + QStringLiteral(" G:") + n(green, 3) +
           QStringLiteral(" B:") + n(blue, 3) + QStringLiteral(" A:") + n(alpha, 3) + QStringLiteral(" ColorDepth: ") +
           QString::number(bitsPerPixel) + QStringLiteral("bpp");
}

}  // namespace quendra::intake
