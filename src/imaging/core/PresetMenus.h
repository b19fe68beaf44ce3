#pragma once
// The preset submenus of the Effects menu that run one operation with fixed values (palettes,
// dither, perspective, thumbnail), and the items of the Transforms menu. A "-" is a separator.
#include <QStringList>

namespace quendra::imaging::presets {

// 0 "Web Palette", 1 "System Palette", 2 "16 Color Palette", 3 "Black && White Palette",
// 4 "Palette File...", 5 separator, 6 "Dither Palette" (a check mark), 7 "Display Palette File...".
QStringList paletteItems();
enum PaletteItem : int { WebPalette = 0, SystemPalette, Basic16Palette, BlackWhitePalette, PaletteFile,
                         DitherPalette = 6, DisplayPaletteFile = 7 };
// The standard palette number of items 0..3: 2, 1, 3, 4.
int standardPaletteNumber(int item);

// 0..7 "2 Colors".."256 Colors" (2^(k+1) colours), 8 separator, 9 "X Colors...".
QStringList ditherItems();
int ditherColours(int item);

// 0 "Custom...", 1 separator, 2..6 "Example 1".."Example 5".
QStringList dropShadowItems();
// 0 "Custom...", 1 separator, 2..5 "Example 1".."Example 4" (Gauzy, Scribble, Stipple).
QStringList fourExampleItems();
QStringList perspectiveItems();  // "Example1".."Example6"
QStringList thumbnailItems();    // "With Decimation", "Without Decimation"
// The thumbnail's width; its height keeps the picture's proportion (rounded, at least 1).
constexpr int kThumbnailWidth = 100;
int thumbnailHeight(int width, int height);

// 0 "Spin" .. 14 "Custom".
QStringList transformItems();

}  // namespace quendra::imaging::presets
