/*
 * Describes the Effects menu: a 28-entry item list built once, the crop submenu with its preset
 * rectangles, and the captions of two dialog lists. items() builds its list in a function-local
 * static on the first call and returns it by reference, so every caller shares one list. Its
 * positions match the Item enum, with separators at 6, 10 and 25. On any picture that cropEnabled
 * accepts, each crop preset lies inside the picture.
 */
#include "imaging/core/EffectsMenu.h"

#include <cmath>

namespace quendra::imaging::effects {

// Kept out of items(), so the item numbers start at "&Crop".
QString autoDeskewCaption() { return QStringLiteral("AutoDeskew"); }

const QList<MenuItem>& items()
{
    static const QList<MenuItem> all = [] {
        // The captions are plain ASCII, so the Latin-1 conversion keeps them exact.
        auto cmd = [](const char* c) { return MenuItem{QString::fromLatin1(c), ItemKind::Command}; };
        auto sub = [](const char* c) { return MenuItem{QString::fromLatin1(c), ItemKind::Submenu}; };
        const MenuItem sep{QStringLiteral("-"), ItemKind::Separator};
        return QList<MenuItem>{
            sub("&Crop"), sub("&Flip"), cmd("&Resize"), cmd("Resize Can&vas"), cmd("R&otate"), cmd("Skew"),
            sep, sub("Apply Palette"), sub("Dither"), cmd("Replace a Color..."), sep, cmd("&Add Border"),
            cmd("Bevel Edge"), cmd("Crackle"), sub("Drop Shadow"), sub("Gauzy"), cmd("Histogram Stretch"),
            cmd("Histogram Equalize"), cmd("Motion Blur"), sub("Perspective"), sub("Scribble"),
            sub("Stipple"), sub("&Thumbnail"), cmd("Warp Image..."), cmd("Emboss Shape"), sep,
            cmd("HugoNoise"), cmd("PerlinNoise")};
    }();
    return all;
}

// The test is strict: a picture exactly 20 pixels wide or tall leaves Crop disabled.
bool cropEnabled(int width, int height) { return width > 20 && height > 20; }

QStringList cropItems()
{
    return {QStringLiteral("Selection"), QStringLiteral("AutoCrop"), QStringLiteral("-"), QStringLiteral("Top Left"),
            QStringLiteral("Top Right"), QStringLiteral("Bottom Left"), QStringLiteral("Bottom Right"),
            QStringLiteral("Center")};
}

QStringList flipItems() { return {QStringLiteral("&Horizontal"), QStringLiteral("&Vertical")}; }

namespace {
// Under the default rounding mode, std::nearbyint sends halves to the even neighbour: 50.5 becomes
// 50 and 51.5 becomes 52.
int nearestEven(double v) { return int(std::nearbyint(v)); }
}  // namespace

QRect cropPresetRect(int item, int w, int h)
{
    // For a 101 x 30 picture, a = 50 and b = max(20, 15) = 20. A width or height above 20 keeps a
    // within the width and b within the height.
    const int a = std::max(20, nearestEven(w / 2.0));
    const int b = std::max(20, nearestEven(h / 2.0));
    switch (item) {
    case 3: return QRect(0, 0, a, b);
    case 4: return QRect(w - a, 0, a, b);
    case 5: return QRect(0, h - b, a, b);
    case 6: return QRect(w - a, h - b, a, b);
    // On that 101 x 30 picture, x = nearestEven(51 / 2.0) = 26 and y = nearestEven(10 / 2.0) = 5.
    case 7: return QRect(nearestEven((w - a) / 2.0), nearestEven((h - b) / 2.0), a, b);
    // Items 0..2 and unknown numbers give an empty rectangle.
    default: return {};
    }
}

QStringList resizeMethods()
{
    // Some captions repeat, so a choice has to be told apart by its index.
    return {QStringLiteral("Bi-Linear"),       QStringLiteral("Bi-Cubic"),        QStringLiteral("Simple"),
            QStringLiteral("Decimate"),        QStringLiteral("Default"),         QStringLiteral("Box Filter"),
            QStringLiteral("Triangle Filter"), QStringLiteral("Hamming Filter"),  QStringLiteral("Triangle Filter"),
            QStringLiteral("Gaussian Filter"), QStringLiteral("Bell Filter"),     QStringLiteral("B-Spline Filter"),
            QStringLiteral("Cubic1 Filter"),   QStringLiteral("Cubic2 Filter"),   QStringLiteral("Triangle Filter"),
            QStringLiteral("Lanczos3 Filter"), QStringLiteral("Mitchell Filter"), QStringLiteral("Sinc Filter"),
            QStringLiteral("Hermite Filter"),  QStringLiteral("Triangle Filter"), QStringLiteral("Hanning Filter"),
            QStringLiteral("Catrom Filter")};
}

QStringList channelMasks()
{
    // An entry's index is its mask: Yellow at 3 is red 1 + green 2, Cyan at 6 is green 2 + blue 4,
    // White at 7 has all three, and Black at 0 has none.
    return {QStringLiteral("Black"), QStringLiteral("Red"),     QStringLiteral("Green"), QStringLiteral("Yellow"),
            QStringLiteral("Blue"),  QStringLiteral("Magenta"), QStringLiteral("Cyan"),  QStringLiteral("White (all colors)")};
}

}  // namespace quendra::imaging::effects
