/*
 * Builds the item lists of the preset submenus and of the Transforms menu, and maps a chosen
 * item's index to the value it stands for. An index naming a separator, a dialog item or nothing
 * maps to 0.
 */
#include "imaging/core/PresetMenus.h"

#include <algorithm>
#include <cmath>

namespace quendra::imaging::presets {

QStringList paletteItems()
{
    // In a Qt menu one & marks the shortcut letter, so "&&" is what shows a single ampersand.
    return {QStringLiteral("Web Palette"), QStringLiteral("System Palette"), QStringLiteral("16 Color Palette"),
            QStringLiteral("Black && White Palette"), QStringLiteral("Palette File..."), QStringLiteral("-"),
            QStringLiteral("Dither Palette"), QStringLiteral("Display Palette File...")};
}

int standardPaletteNumber(int item)
{
    static const int numbers[] = {2, 1, 3, 4};
    // Items 4 and up (the palette file, separator and dither items) and negative indexes give 0.
    return item >= 0 && item < 4 ? numbers[item] : 0;
}

QStringList ditherItems()
{
    QStringList l;
    // k = 0..7 gives 2, 4, 8 and so on up to 256 colours.
    for (int k = 0; k < 8; ++k)
        l << QStringLiteral("%1 Colors").arg(1 << (k + 1));
    l << QStringLiteral("-") << QStringLiteral("X Colors...");
    return l;
}

// Gives 0 for the separator (8) and "X Colors..." (9).
int ditherColours(int item) { return item >= 0 && item < 8 ? 1 << (item + 1) : 0; }

QStringList dropShadowItems()
{
    QStringList l{QStringLiteral("Custom..."), QStringLiteral("-")};
    for (int i = 1; i <= 5; ++i)
        l << QStringLiteral("Example %1").arg(i);
    return l;
}

QStringList fourExampleItems()
{
    QStringList l{QStringLiteral("Custom..."), QStringLiteral("-")};
    for (int i = 1; i <= 4; ++i)
        l << QStringLiteral("Example %1").arg(i);
    return l;
}

QStringList perspectiveItems()
{
    QStringList l;
    for (int i = 1; i <= 6; ++i)
        l << QStringLiteral("Example%1").arg(i);
    return l;
}

QStringList thumbnailItems() { return {QStringLiteral("With Decimation"), QStringLiteral("Without Decimation")}; }

int thumbnailHeight(int width, int height)
{
    // A zero or negative width would divide by zero, so it gets the smallest height instead.
    if (width <= 0)
        return 1;
    // For example, 640 by 480 gives 480 * 100 / 640 = 75, while 1000 by 4 gives 0.4, which rounds
    // to 0 and is raised to 1.
    return std::max(1, int(std::nearbyint(double(height) * kThumbnailWidth / width)));
}

QStringList transformItems()
{
    return {QStringLiteral("Spin"),   QStringLiteral("Spin Wave"), QStringLiteral("Lens"),   QStringLiteral("Pinch"),
            QStringLiteral("Random"), QStringLiteral("Line Slice"), QStringLiteral("Zig Zag"), QStringLiteral("Wave"),
            QStringLiteral("Ripple"), QStringLiteral("Offset"),    QStringLiteral("Wow"),    QStringLiteral("Marble"),
            QStringLiteral("Perlin"), QStringLiteral("Bump Map"),  QStringLiteral("Custom")};
}

}  // namespace quendra::imaging::presets
