#pragma once
// The image window's Effects menu as data: its items in order, which of them this program runs,
// when the menu enables them, and the rectangles of the crop presets.
#include <QRect>
#include <QString>
#include <QStringList>

namespace quendra::imaging::effects {

enum class ItemKind { Command, Submenu, Separator };

struct MenuItem {
    QString caption;  // with the ampersand of its access key
    ItemKind kind = ItemKind::Command;
};

// "AutoDeskew" heads the menu; then the items 0..27 of the item array.
QString autoDeskewCaption();
const QList<MenuItem>& items();

// Item numbers of the item array.
enum Item : int {
    Crop = 0, Flip = 1, Resize = 2, ResizeCanvas = 3, Rotate = 4, Skew = 5, ApplyPalette = 7, Dither = 8,
    ReplaceColor = 9, AddBorder = 11, BevelEdge = 12, Crackle = 13, DropShadow = 14, Gauzy = 15,
    HistogramStretch = 16, HistogramEqualize = 17, MotionBlur = 18, Perspective = 19, Scribble = 20, Stipple = 21,
    Thumbnail = 22, WarpImage = 23, EmbossShape = 24, HugoNoise = 26, PerlinNoise = 27,
};

// "&Crop" is enabled exactly when the picture is wider and taller than 20 pixels.
bool cropEnabled(int width, int height);

// The Crop submenu: 0 "Selection", 1 "AutoCrop", 2 separator, 3 "Top Left", 4 "Top Right",
// 5 "Bottom Left", 6 "Bottom Right", 7 "Center".
QStringList cropItems();
QStringList flipItems();  // "&Horizontal", "&Vertical"
// The rectangle of a corner or centre preset (items 3..7) on a W x H picture: a quarter-size
// area, each side half the picture's (rounded, halves to even) but at least 20 pixels.
QRect cropPresetRect(int item, int width, int height);

// Lists of the dialogs.
QStringList resizeMethods();  // 22 entries, "Decimate" at 3
QStringList channelMasks();   // 8 entries, mask bits 1 red, 2 green, 4 blue

}  // namespace quendra::imaging::effects
