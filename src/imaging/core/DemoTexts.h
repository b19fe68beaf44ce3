/*
 * Holds the demonstrations' fixed captions, prompts and messages as C++17 inline constants, so
 * every file that includes this header shares one object for each. Each list gives a submenu's
 * entries in menu order, so an entry's index is its position. No function is defined here; every
 * text is used as it stands.
 */
#pragma once
// Every text of the Demos menu's commands and of the animated demonstrations.
#include <QString>
#include <QStringList>

namespace quendra::imaging::texts::demos {

// menu, in menu order
inline const QString menuHistogram = QStringLiteral("Histogram Window");
// Its submenu entries follow as dragItems: entry 0 enables the demo, and entries 1 and 2 choose
// its pictures.
inline const QString menuDragImage = QStringLiteral("Drag Image");
inline const QStringList dragItems = {QStringLiteral("Enable Demo"), QStringLiteral("Set Drag Image..."),
                                      QStringLiteral("Set Background Image...")};
// An ampersand marks the next letter as the item's access key and stays in the caption.
inline const QString menuGrid = QStringLiteral("Draw Color &Grid");
inline const QString menuEncryption = QStringLiteral("Encryption");
inline const QString menuGuid = QStringLiteral("&Place a GUID on the Clipboard");
inline const QString menuEncrypt = QStringLiteral("&Encrypt Image");
inline const QString menuDecrypt = QStringLiteral("&Decrypt Image");
inline const QString menuFlipLines = QStringLiteral("Flip Alternating Lines");
inline const QString menuFlipH = QStringLiteral("&Horizontal");
inline const QString menuFlipV = QStringLiteral("&Vertical");
inline const QString menuFloating = QStringLiteral("&Floating Imaging Overlay");
inline const QString menuIcons = QStringLiteral("&Random Icons");
// Three entries, each giving its icon size in the caption.
inline const QStringList iconItems = {QStringLiteral("Normal Size (32 x 32)"), QStringLiteral("Large Size (64 x 64)"),
                                      QStringLiteral("Super Large (96 x 96)")};
inline const QString menuRotator = QStringLiteral("Rotator");
inline const QString menuSpin = QStringLiteral("Perspective Spin");
inline const QString menuSlideshow = QStringLiteral("&Slideshow");
inline const QStringList slideshowItems = {QStringLiteral("Normal..."), QStringLiteral("Fading...")};
inline const QString menuBalls = QStringLiteral("&Tranparent Balls");
inline const QString menuCursor = QStringLiteral("&Use Image as MousePointer");
inline const QString menuPalette = QStringLiteral("Randomize the Palette");
inline const QString menuSteps = QStringLiteral("Step by Step Demos");
// Five step-by-step demonstrations, at positions 0 to 4.
inline const QStringList stepItems = {QStringLiteral("Seascape"), QStringLiteral("Add Alpha to Girl.jpg"),
                                      QStringLiteral("Sunken Text"), QStringLiteral("Gradient Text"),
                                      QStringLiteral("Aura Text")};

// the histogram window
inline const QString histogramCaption = QStringLiteral("Histogram");

// drag mode
inline const QString dragInfoTitle = QStringLiteral("Drag Image Demo");
// The lines are broken with \r\n inside a single message, and the last line ends without one.
inline const QString dragInfo = QStringLiteral(
    "This demo shows how you can use the DoubleBuffer feature\r\n"
    "to create an image dragging effect.  When you're finished\r\n"
    "playing with the balloon, click the Drag Image -> Enable Demo\r\n"
    "menu item to return to your previous image.");

// colour grid
inline const QString gridUndo = QStringLiteral("Draw Color Grid");
// gridUndo names the undo step and gridProgress is the progress caption; the two are worded
// differently.
inline const QString gridProgress = QStringLiteral("Drawing Color Grid");

// encryption
inline const QString encryptCaption = QStringLiteral("Encryption");
// Row labels for the key entry, one for encrypting and one for decrypting.
inline const QString encryptRow = QStringLiteral("Encryption Key:");
inline const QString decryptCaption = QStringLiteral("Decryption");
inline const QString decryptRow = QStringLiteral("Decryption Key:");

// GUID
inline const QString guidPlaced = QStringLiteral("The clipboard now contains ");

// palette
inline const QString paletteUndo = QStringLiteral("Randomized Palette");
// Said for the types without a palette; bilevel, 8-bit palette and 8-bit grey pictures have one.
inline const QString needsPalette =
    QStringLiteral("A 16-bit grayscale, 24-bit or 32-bit image has no palette to randomize.");

// transparent balls
inline const QString ballsUndo = QStringLiteral("Fading Balls Demo");

// animations
inline const QString rotatorTitle = QStringLiteral("Rotator Demo");
// A yes-or-no question with a double space between its sentences, as in dragInfo.
inline const QString rotatorTooLarge = QStringLiteral("The image is rather large.  Do you wish to resize it first?");
inline const QString spinCount = QStringLiteral("Enter number of images to draw");
// Kept as text, the same form a typed prompt answer takes.
inline const QString spinDefault = QStringLiteral("40");
// A font family, looked up by this name.
inline const QString stageFont = QStringLiteral("Verdana");

}  // namespace quendra::imaging::texts::demos
