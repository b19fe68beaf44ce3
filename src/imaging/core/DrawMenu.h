#pragma once
// The image window's Draw menu as data: its items and submenus in order, the value each setup
// item gives the drawing settings, where the check marks stand at start, the mouse tools its
// items arm, and the texts of its prompts and messages.
#include <QString>
#include <QStringList>

namespace quendra::imaging::draw {

// The item array of the menu: 0 "Setup" (submenu), 1 separator, 2 "Freehand", 3 "Line(s)",
// 4 "Rectangle(s)", 5 "Lines(s)", 6 "Ellipse(s)", 7 "FloodFill", 8 separator, 9 "Image...",
// 10 "Text..."; "-" stands for a separator.
QStringList items();
enum Item : int { Setup = 0, Freehand = 2, Line = 3, Rectangle = 4, Lines = 5, Ellipse = 6, FloodFill = 7,
                  Image = 9, Text = 10 };
// The mouse-tool list position that items 2..6 arm (Freehand 11, Line 7, Rectangle 9, Lines 8,
// Ellipse 10); -1 for other items.
int mouseToolOf(int item);

// "Setup": 0 "Color...", 1 "Antialias", 2 "Thickness", 3 "Line Style", 4 "Fill Style",
// 5 "Opacity", 6 "Texture".
QStringList setupItems();
enum SetupItem : int { Colour = 0, Antialias = 1, Thickness = 2, LineStyle = 3, FillStyle = 4, Opacity = 5,
                       Texture = 6 };
// The entries of the five submenus with check marks.
QStringList antialiasItems();
QStringList thicknessItems();
QStringList lineStyleItems();
QStringList fillStyleItems();
QStringList opacityItems();
// The value each entry gives: antialias 0, 1, 10, 100; the thickness its caption's number; the
// line style its index; the fill style index - 1 (-1 none .. 6 solid); the opacity the colour's
// alpha (100 - 10 index) % of 255, rounded with halves to even.
int antialiasValue(int index);
int thicknessValue(int index);
int fillStyleValue(int index);
int opacityAlpha(int index);
// The entries checked at start: "A Little (1)", "7", "Solid", "None", "50%".
constexpr int kStartAntialias = 1;
constexpr int kStartThickness = 6;
constexpr int kStartLineStyle = 0;
constexpr int kStartFillStyle = 0;
constexpr int kStartOpacity = 5;
// What the image window sets when it loads.
constexpr int kLoadAntialias = 1;
constexpr int kLoadThickness = 7;
constexpr int kLoadLineStyle = 0;

// "Texture": 0 "Select...", 1 "Examples" (submenu), 2 "Gradient" (submenu), 3 separator,
// 4 "Clear", 5 separator, 6 "Stretch to action", 7 "Stretch to image", 8 "Tile".
QStringList textureItems();
enum TextureItem : int { TextureSelect = 0, TextureExamples = 1, TextureGradient = 2, TextureClear = 4,
                         StretchToAction = 6, StretchToImage = 7, Tile = 8 };
QStringList textureExamples();  // "Puzzle Pieces", "Candy Hearts", "Triangle Tiles"
QStringList gradientItems();    // "Horizontal", "Vertical"
// The file name of example texture k (0..2) in the textures folder beside the program.
QString exampleTextureFile(int k);
QString texturesFolder();  // "Textures"

// The flood fill's tolerance from the prompt's answer: empty (also Cancel) 0, else the leading
// number made whole (halves to even) and held within 0..100.
int floodFillTolerance(const QString& answer);

namespace texts {
inline const QString surfaceFill = QStringLiteral("Do you want this to be a Surface Fill?");
inline const QString floodFillTitle = QStringLiteral("Flood Fill");
inline const QString tolerancePrompt =
    QStringLiteral("Enter Flood Fill Tolerance (0-100) then select a point to fill:");
inline const QString toleranceTitle = QStringLiteral("FloodFill Tolerance");
inline const QString overlayMessage =
    QStringLiteral("Select image to overlay, position image with mouse, then double click to finalize position");
inline const QString examplesMessage = QStringLiteral(
    "These textures are being read from a resource file.  Look at the source of this demo to see an example of "
    "importing resource bitmaps into Imaging.");
inline const QString textureFilter = QStringLiteral(
    "All Images|*.jpg;*.gif;*.bmp;*.png;*.psd;*.tif;*.pcx;*.tga;*.wbmp;*.wmf;*.emf;*.ico|"
    "Joint Photographic Experts Group  <JPG>|*.jpg|Graphics Interchange Format  <GIF>|*.gif|"
    "Windows Bitmap  <BMP>|*.bmp|Portable Network Graphics  <PNG>|*.png|Photoshop  <PSD>|*.psd|"
    "Tagged Image File  <TIF>|*.tif|ZSoft PaintBrush  <PCX>|*.pcx|Truevision Targa  <TGA>|*.tga|"
    "Wireless Bitmap  <WBMP>|*.wbmp|Windows Meta File  <WMF>|*.wmf|Windows Enhanced Meta File <EMF>|*.emf|"
    "Windows Icon File <ICO>|*.ico|All Files|*.*");
inline const QString iconColour = QStringLiteral("Please select a color to use for the icon's transparent areas.");
inline QString imageNumberPrompt(int n)
{
    return QStringLiteral("This file contains %1 images.  Please select the image number. [1..%1]").arg(n);
}
inline const QString invalidImageNumber = QStringLiteral("You entered an invalid image number.");
// What the menu says when an example texture's file is missing.
inline QString textureMissing(const QString& file)
{
    return QStringLiteral("The texture file %1 cannot be read.").arg(file);
}
}  // namespace texts

}  // namespace quendra::imaging::draw
