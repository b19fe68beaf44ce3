/*
 * Turns the Draw menu into data: caption lists by position, with "-" for a separator, and
 * functions that map a submenu's checked index to the value the drawing settings take.
 * thicknessItems builds its captions from thicknessValue, and opacityItems uses the same 100 - 10
 * i percentage as opacityAlpha, so each caption matches its value. floodFillTolerance turns a
 * typed answer into a tolerance in 0..100.
 */
#include "imaging/core/DrawMenu.h"

#include <algorithm>
#include <cmath>

#include "imaging/core/CommandValues.h"

namespace quendra::imaging::draw {

QStringList items()
{
    return {QStringLiteral("Setup"),        QStringLiteral("-"),         QStringLiteral("Freehand"),
            QStringLiteral("Line(s)"),      QStringLiteral("Rectangle(s)"), QStringLiteral("Lines(s)"),
            QStringLiteral("Ellipse(s)"),   QStringLiteral("FloodFill"), QStringLiteral("-"),
            QStringLiteral("Image..."),     QStringLiteral("Text...")};
}

int mouseToolOf(int item)
{
    // Setup, FloodFill, Image, Text and any unlisted number arm no tool and give -1.
    switch (item) {
    case Freehand: return 11;
    case Line: return 7;
    case Rectangle: return 9;
    case Lines: return 8;
    case Ellipse: return 10;
    default: return -1;
    }
}

QStringList setupItems()
{
    return {QStringLiteral("Color..."),   QStringLiteral("Antialias"),  QStringLiteral("Thickness"),
            QStringLiteral("Line Style"), QStringLiteral("Fill Style"), QStringLiteral("Opacity"),
            QStringLiteral("Texture")};
}

QStringList antialiasItems()
{
    return {QStringLiteral("None (0)"), QStringLiteral("A Little (1)"), QStringLiteral("A Little More (10)"),
            QStringLiteral("A Lot (100)")};
}

QStringList thicknessItems()
{
    QStringList l;
    // Fourteen captions: "1" to "10", then "15", "20", "30" and "50".
    for (int i = 0; i < 14; ++i)
        l << QString::number(thicknessValue(i));
    return l;
}

QStringList lineStyleItems()
{
    return {QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"), QStringLiteral("Dash Dot"),
            QStringLiteral("Dash Dot Dot")};
}

QStringList fillStyleItems()
{
    return {QStringLiteral("None"),  QStringLiteral("Horizontal"),        QStringLiteral("Vertical"),
            QStringLiteral("Forward Diagonal"), QStringLiteral("Backward Diagonal"), QStringLiteral("Cross"),
            QStringLiteral("Diagonal Cross"),   QStringLiteral("Solid")};
}

QStringList opacityItems()
{
    QStringList l;
    for (int i = 0; i < 10; ++i)
        l << QStringLiteral("%1%").arg(100 - 10 * i);
    return l;
}

int antialiasValue(int index)
{
    // The value is 10^index / 10, rounded: index 0 gives 0.1, which rounds to 0, and indices 1, 2
    // and 3 give 1, 10 and 100.
    return int(std::lround(std::pow(10.0, index) / 10.0));
}

int thicknessValue(int index)
{
    static const int wide[] = {15, 20, 30, 50};
    // Indices 0..9 give 1..10 and indices 10..13 give 15, 20, 30 and 50; higher indices stay at
    // 50, and a negative index takes the first branch and gives index + 1.
    return index <= 9 ? index + 1 : wide[std::clamp(index - 10, 0, 3)];
}

int fillStyleValue(int index)
{
    // "None" at index 0 gives -1 and "Solid" at index 7 gives 6.
    return index - 1;
}

int opacityAlpha(int index)
{
    // Index 0 gives 255; index 5 gives 127.5, which rounding halves to even makes 128; an empty
    // result becomes 0.
    return command::nearestByte((100.0 - 10.0 * index) / 100.0 * 255.0).value_or(0);
}

QStringList textureItems()
{
    return {QStringLiteral("Select..."), QStringLiteral("Examples"), QStringLiteral("Gradient"),
            QStringLiteral("-"),          QStringLiteral("Clear"),    QStringLiteral("-"),
            QStringLiteral("Stretch to action"), QStringLiteral("Stretch to image"), QStringLiteral("Tile")};
}

QStringList textureExamples()
{
    return {QStringLiteral("Puzzle Pieces"), QStringLiteral("Candy Hearts"), QStringLiteral("Triangle Tiles")};
}

QStringList gradientItems()
{
    return {QStringLiteral("Horizontal"), QStringLiteral("Vertical")};
}

QString exampleTextureFile(int k)
{
    // k = 0 gives "1TEXTURE.png", because file numbers start at 1.
    return QStringLiteral("%1TEXTURE.png").arg(k + 1);
}

QString texturesFolder()
{
    return QStringLiteral("Textures");
}

int floodFillTolerance(const QString& answer)
{
    // An empty answer, which is also what Cancel yields, gives tolerance 0.
    if (answer.isEmpty())
        return 0;
    const double v = command::leadingNumber(answer);
    // A non-finite number, infinite or NaN, gives 0 rather than being clamped.
    if (!std::isfinite(v))
        return 0;
    // "250" is held to 101 and then clamped to 100, and "-3" is held to -1 and then clamped to 0;
    // holding first keeps huge values small before rounding.
    const double held = std::clamp(v, -1.0, 101.0);  // beyond the bounds either way is the bound
    return std::clamp(command::nearestWhole(held).value_or(0), 0, 100);
}

}  // namespace quendra::imaging::draw
