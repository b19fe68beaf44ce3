#pragma once
// The computations of the image window, without widgets: file-type positions of the save
// dialog, the entries of the Images menu, and the reading of the numbers the user types.
#include <QString>
#include <optional>

#include "imaging/core/ImageTypes.h"

namespace quendra::intake {

struct FilterFormat {
    QString extension;  // empty for a position outside the table
    int formatCode = 0;
};

// The save dialog's file-type position (1-based) for an image's format code; nullopt for codes
// without a position (EMF's 8 among them), for which the dialog keeps the position it had.
std::optional<int> saveFilterPositionFor(int formatCode);

// frmMain.FilterIndexToFormat: the extension and format code of a save-dialog position; for any
// other position an empty extension and the code the caller had.
FilterFormat filterIndexToFormat(int position, int callerCode);

// One entry of the Images menu for image `index` (0-based).
QString imageListEntry(int index, int width, int height, qint64 colours, int bitsPerPixel, const QString& typeName,
                       bool changed);

// Val: the leading number of a text ('.' decimals, blanks skipped), 0 when there is none.
double leadingNumber(const QString& text);
// CLng: the whole number nearest to v, a half to the even neighbour; nullopt when out of range.
std::optional<qint64> wholeNumber(double v);
// CByte: as wholeNumber, but nullopt outside 0..255.
std::optional<int> byteValue(double v);

// The "Transparency" button's answer: the alpha value, or nullopt when the question must be
// asked again (out of 0..255, or not a number at all). The empty answer is handled by the caller.
std::optional<int> transparencyAnswer(const QString& answer);

// The "Add Image..." page number: 0 for the end, p >= 1 for page p; nullopt (no change) for an
// empty, negative, fractional or non-numeric answer.
std::optional<int> pageNumberAnswer(const QString& answer);

// The zoom as the combo shows it after a wheel turn: the "#.###" pattern, at most three decimals,
// no trailing zeros, no leading zero, the point always written (1 gives "1.", 0.25 ".25").
QString zoomFactorText(double zoom);
// The zoom after a wheel turn of `amount` (3 for one notch away from the user): one notch is
// 10 %, held within 0.01 and 1000.
double wheelZoom(double zoom, int amount);
// The combo's text after any zoom change: the percentage, then "%".
QString zoomPercentText(double zoom);

// The status strip's text for one pixel.
QString pixelStatusText(int x, int y, int paletteIndex, int red, int green, int blue, int alpha, int bitsPerPixel);

// The "Splines" button takes pictures up to 532 x 532 pixels.
constexpr int kSplinesMaxSide = 532;
bool fitsSplines(int width, int height);
// The largest picture the hand-over to tracing accepts: 530 x 530 pixels.
constexpr int kTracingMaxSide = 530;
bool fitsTracing(int width, int height);

}  // namespace quendra::intake
