#pragma once
// What other subsystems may ask of the imaging subsystem. Free functions with no widget types;
// the composition root connects them to the windows.
#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "imaging/core/ImagingDocument.h"

namespace quendra::imaging {

// One row of the parameter dialog: a caption and an input of a kind with its default value
// (a text or number, a QColor, a list with its items and the current index, a check box).
struct ParameterRow {
    enum Kind { Text = 0, Colour = 1, List = 2, Check = 3, Option = 4 };
    QString caption;
    QVariant value;
    Kind kind = Text;
    QStringList items;  // List: the entries
};

// Shows the parameter dialog modally with these rows under `title`. The answer holds one value
// per row (the text, the QColor, the list's index, the check state); nothing when cancelled.
std::optional<QList<QVariant>> askParameters(const QString& title, const QList<ParameterRow>& rows);

// Where a command's error goes: the image window's error box ("Error: " description, line break,
// "Source: " source).
using ErrorSink = std::function<void(const ImagingError&)>;

// Runs item `item` of the Effects menu that asks its values in the parameter dialog (Resize,
// Resize Canvas, Rotate, Skew, Replace a Color, Add Border, Bevel Edge, Crackle, the histogram
// items, Motion Blur, Emboss Shape and the two noises) on `doc`: the dialog, then one operation
// with one undo step. Cancel or the close box change nothing; a value that does not fit and any
// failure of the operation go to `raise`; a stopped operation ends silently. Other items do
// nothing.
void effectsCommand(ImagingDocument& doc, int item, const ErrorSink& raise);

// Item `item` of the Effects menu's Crop submenu (0 Selection, 1 AutoCrop, 3..7 the corner and
// centre presets) on `doc`; it shows its own messages.
void cropCommand(ImagingDocument& doc, int item);

// Item `item` of the Filters menu on `doc` (items with a dialog ask their values first); a value
// that does not fit and any failure go to `raise`. Items not in the program do nothing.
void filtersCommand(ImagingDocument& doc, int item, const ErrorSink& raise);
// Entry `preset` of the preset submenu headed by Filters item `item`, with its fixed values.
void filterPreset(ImagingDocument& doc, int item, int preset, const ErrorSink& raise);
// The image window's "Sharpen", "Draw profile" and "3 D Image" buttons; false with the document's
// last error set when the filter failed.
bool sharpenPicture(ImagingDocument& doc);
// Opens the brightness and contrast dialog with its preview on `doc`; a failure of its Apply goes
// to `raise`.
void brightContrast(ImagingDocument& doc, const ErrorSink& raise);
bool edgeProfile(ImagingDocument& doc, int strength);
bool oilPainting(ImagingDocument& doc);
// Item `item` of a preset submenu of the Effects menu (`submenu` is its number in the item array:
// Apply Palette, Dither, Drop Shadow, Gauzy, Perspective, Thumbnail; -1 for AutoDeskew) on `doc`; ditherPalette is the state of the
// "Dither Palette" check mark. Errors go to `raise` or to the command's own box.
void effectsPreset(ImagingDocument& doc, int submenu, int item, bool ditherPalette, const ErrorSink& raise);

// Item `item` of the Transforms menu (0 "Spin" .. 14 "Custom") on `doc`: "Custom" runs at once,
// the others open the modeless transforms dialog on `doc`.
void transformsCommand(ImagingDocument& doc, int item);

// ---- the image window's Draw menu ----------------------------------------------------------------
// "FloodFill": asks whether to fill a surface and the tolerance (0..100); nothing when the user
// cancelled the tolerance prompt.
struct FloodFillChoice {
    int tolerance = 0;
    bool surface = false;
};
std::optional<FloodFillChoice> askFloodFill();
// "Color...": the colour dialog with the colour it last held; the choice becomes the drawing
// colour, whose alpha stays. A cancel changes nothing.
void chooseDrawColour(ImagingDocument& doc);
// Texture "Select...": a picture file (a page of it, an icon over a chosen colour) becomes the
// drawing texture; failures are told in a message box.
void selectTextureFile(ImagingDocument& doc);
// Texture "Examples" item k (0..2): the example texture, tiled.
void exampleTexture(ImagingDocument& doc, int k);
// Texture "Gradient": direction 0 horizontal, 1 vertical, between two chosen colours.
void gradientTexture(ImagingDocument& doc, int direction);
// "Text...": the text dialog, modal, drawing its preview over the image window's picture while it
// is open. The host tells where the picture stands on screen and takes the preview.
struct TextDialogHost {
    ImagingDocument* doc = nullptr;
    std::function<QPointF()> pictureOrigin;  // the picture's top-left corner on the view
    std::function<double()> zoom;
    // Sets (or, with an empty function, removes) what the view paints over the picture.
    std::function<void(std::function<void(QPainter&)>)> setPreview;
    std::function<void()> repaint;
    ErrorSink raise;
};
void openTextDialog(const TextDialogHost& host);

// The Demos menu's slide show ("Normal..." with fading false, "Fading..." with true): asks the
// delay and a file of the folder, then shows the folder's pictures full screen, the image window
// hidden, until the show window is clicked. The image window's pictures are not touched; errors
// go to the command's own message box.
void slideShow(ImagingDocument& doc, bool fading, const ErrorSink& raise);

// The step-by-step demonstrations of the Demos menu, in menu order.
enum class StepDemo { Seascape = 0, AlphaGirl = 1, SunkenText = 2, GradientText = 3, AuraText = 4 };
// Runs demonstration `which` (0 Seascape .. 4 Aura Text) on `doc`, the image window's document:
// each step is explained in a message box before it is done; the finished picture replaces the
// current one, as one named undo step. On an error or a cancel the window is put back as it was
// before the demonstration (the picture list of "Gradient Text" included).
void stepByStepDemo(ImagingDocument& doc, int which, const ErrorSink& raise);

// Puts this picture (or none) into the curve tool's picture box.
void setCurveToolPicture(const QImage& picture);
// The image window's "Splines": shows the curve tool with this picture in its drawing square.
void openCurveTool(const QImage& picture);

// ---- the Demos menu ------------------------------------------------------------------------------

// What a demonstration needs of the window that started it.
struct DemoHost {
    // Enables or disables the window's menus ("&File", "&Edit" and the picture menus), which the
    // transparent balls lock while they run.
    std::function<void(bool)> setMenusEnabled;
    // The window's picture-changed handling.
    std::function<void()> refreshImageStatus;
    // Shows the picture as it is now (a demonstration drawing ball after ball).
    std::function<void()> refreshView;
    // The program's stop flag: a mouse press on the picture or a click on the show window sets it.
    bool* stop = nullptr;
    // Where that press lands (the window's picture): it keeps taking the user's input while a
    // demonstration waits, when nothing else does.
    QObject* stopArea = nullptr;
};

enum class DemoCommand {
    ColourGrid,
    PlaceGuid,
    Encrypt,
    Decrypt,
    FlipLinesHorizontal,
    FlipLinesVertical,
    IconsNormal,
    IconsLarge,
    IconsSuper,
    Rotator,
    PerspectiveSpin,
    TransparentBalls,
    RandomizePalette,
};

// Runs one command of the Demos menu on `doc`. Whatever happens, the window is left usable:
// menus and window enabled, progress box hidden, default pointer, changes announced again.
void runDemo(ImagingDocument& doc, DemoCommand command, const DemoHost& host, const ErrorSink& raise);
// Shows (and draws the histogram of `doc`'s picture into) or hides the histogram window.
void showHistogram(bool visible, const ImagingDocument& doc);
// Ends the running animation, if any, and closes the random icons (their windows close).
void stopAnimations();

// The pictures the demonstrations use: read from beside the program (or the data folder), drawn
// afresh when neither holds them.
enum class DemoPicture { Ball, Logo, Background, Balloon };
QImage demoPicture(DemoPicture which);

}  // namespace quendra::imaging
