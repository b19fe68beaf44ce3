#pragma once
// The rules of the slide show that need no window: reading the delay typed by the user, which
// files of a folder are shown, and where a picture is centred.
#include <QString>
#include <QStringList>
#include <optional>

namespace quendra::imaging::slideshow {

namespace texts {
inline const QString DelayPrompt = QStringLiteral("Select a the amount of time, in seconds, to delay between frames.");
inline const QString DelayTitle = QStringLiteral("Frame Delay");
inline const QString DelayDefault = QStringLiteral("5");
inline const QString NoPictures = QStringLiteral("There are no image files in this directory.");
inline const QString OnlyOnePicture = QStringLiteral("There is only one image files in this directory.");
inline const QString WindowCaption = QStringLiteral("Form1");
inline const QString CaptionFont = QStringLiteral("Verdana");
// The image window's all-images filter, which the folder choice offers.
inline const QString OpenFilter = QStringLiteral(
    "All Images|*.jpg;*.gif;*.bmp;*.png;*.psd;*.tif;*.pcx;*.tga;*.wbmp;*.wmf;*.emf;*.ico;*.tla|Joint Photographic "
    "Experts Group  <JPG>|*.jpg|Graphics Interchange Format  <GIF>|*.gif|Windows Bitmap  <BMP>|*.bmp|Portable "
    "Network Graphics  <PNG>|*.png|Photoshop  <PSD>|*.psd|Tagged Image File  <TIF>|*.tif|ZSoft PaintBrush  "
    "<PCX>|*.pcx|Truevision Targa  <TGA>|*.tga|Wireless Bitmap  <WBMP>|*.wbmp|Windows Meta File  "
    "<WMF>|*.wmf|Windows Enhanced Meta File <EMF>|*.emf|Windows Icon File <ICO>|*.ico|All Files|*.*");
}  // namespace texts

// The delay in whole seconds from the answer to the delay prompt: its leading number, rounded to
// the nearest whole number with halves going to the even neighbour ("2.5" is 2, "3.5" is 4).
// Nothing when the show must not start: no number, zero or less, or out of range.
std::optional<int> delaySeconds(const QString& answer);

// The pictures of the show: the ordinary files of `folder` (no sub-folders, hidden or system
// files) that are pictures by their header (nothing is decoded to decide) and whose names do not end in ".GIF" in any case, as names
// without the folder, in the order the file system lists them.
QStringList pictureNames(const QString& folder);

// Where a picture of size `inner` starts when centred in `outer`: half the difference, rounded
// to the nearest whole number with halves going to the even neighbour.
int centredOffset(int outer, int inner);

// The opacities of the fading steps, 16, 32, ..., 240 (15 steps).
constexpr int kFadeSteps = 15;
constexpr int fadeAlpha(int step) { return 16 * (step + 1); }

}  // namespace quendra::imaging::slideshow
