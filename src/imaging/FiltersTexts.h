/*
 * Each function returns a fixed English text made with QStringLiteral, so the QString needs no
 * conversion at run time; none takes arguments or reads any state.
 */
#pragma once
// Texts of the Filters menu's commands: the undo steps their filters record and their messages.
#include <QString>

namespace quendra::imaging::texts::filters {

// Editing a text here changes it at every place that calls the function; the texts are never
// looked up for translation.
inline QString blur() { return QStringLiteral("Blur"); }
inline QString gaussian() { return QStringLiteral("Gaussian Blur"); }
inline QString soften() { return QStringLiteral("Soften"); }
inline QString sharpen() { return QStringLiteral("Sharpen"); }
inline QString edgeDetection() { return QStringLiteral("Edge Detection"); }
inline QString vibration() { return QStringLiteral("Vibration"); }
inline QString intensity() { return QStringLiteral("Intensity"); }
inline QString negative() { return QStringLiteral("Negative"); }
inline QString unsharpMask() { return QStringLiteral("Unsharp Mask"); }
inline QString oilPainting() { return QStringLiteral("Oil Painting Filter"); }
inline QString colorRelief() { return QStringLiteral("Color Relief Filter"); }
inline QString nightLine() { return QStringLiteral("Night Line Matrix"); }
inline QString purpleHaze() { return QStringLiteral("Purple Haze Matrix"); }
inline QString patchwork() { return QStringLiteral("Patchwork Mosaic"); }
inline QString normalizedDifference() { return QStringLiteral("Normalized Difference (Red Channel - Green Channel)"); }
// Unlike the names above it, this is a full sentence asking the user to select a region before the
// red eye filter runs, so it serves as a message and not as an undo step name.
inline QString selectRedEye() { return QStringLiteral("Please select a region to apply the red eye filter to"); }

}  // namespace quendra::imaging::texts::filters
