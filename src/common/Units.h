#pragma once
// Units of the drawing surfaces and colours written as numbers.
//
// Twips: 15 per pixel. Millimetres are logical 96-DPI millimetres of the picture
// (1 px = 25.4 / 96 mm, about 56.69 twips per mm), never the physical screen's, so stored
// coordinates never depend on the machine.
#include <QColor>

namespace quendra {

constexpr double TwipsPerPixel = 15.0;
constexpr double PixelsPerInch = 96.0;
constexpr double MmPerPixel = 25.4 / PixelsPerInch;
constexpr double TwipsPerMm = TwipsPerPixel / MmPerPixel;

constexpr double twipsToPixels(double twips) { return twips / TwipsPerPixel; }
// Whole pixels of a window's layout given in twips (truncated, as the layouts were measured).
constexpr int twipsToPx(int twips) { return twips / int(TwipsPerPixel); }
constexpr double pixelsToTwips(double px) { return px * TwipsPerPixel; }
constexpr double pixelsToMm(double px) { return px * MmPerPixel; }
constexpr double mmToPixels(double mm) { return mm / MmPerPixel; }
constexpr double twipsToMm(double twips) { return twips / TwipsPerMm; }
constexpr double mmToTwips(double mm) { return mm * TwipsPerMm; }

// A colour number as written &H00BBGGRR: the low byte is red, then green, then blue.
// A number with the high bit set (&H800000nn) names a system colour, number nn; it is given the
// classic desktop scheme's colour, so drawings look the same on every machine.
QColor fromVbColor(quint32 vb);

// The colour number of a colour (&H00BBGGRR); transparency is dropped.
constexpr quint32 toVbColor(int red, int green, int blue)
{
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}
inline quint32 toVbColor(const QColor& c)
{
    return toVbColor(c.red(), c.green(), c.blue());
}

}  // namespace quendra
