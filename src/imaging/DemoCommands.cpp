/*
 * Runs the Demos menu's commands on an image document. runDemoCommand checks that a picture is
 * loaded and hands each item to one helper. Some helpers apply an operation through the document's
 * applyOperation: the colour grid, the line flips, encryption and the random palette. Others draw
 * outside it: the full-screen random icons and the rows of balls. DemoWindowRestore puts back the
 * pointer, batching and menus however a helper returns. The random icons' stage is held in a
 * file-wide guarded pointer, so a second run closes the first stage and tests can reach or close
 * it.
 */
#include "imaging/DemoCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QUuid>
#include <cmath>

#include "imaging/AnimatedOverlays.h"
#include "imaging/DemoStage.h"
#include "imaging/core/DemoTexts.h"
#include "imaging/core/DemoFrames.h"
#include "imaging/core/DemoMenuPictures.h"
#include "imaging/core/ops/Colorize.h"
#include "imaging/core/ops/Demos.h"
#include "imaging/frmHistogram.h"
#include "platform/Clipboard.h"
#include "platform/CommandWait.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PlatformTexts.h"

namespace quendra::imaging {

namespace {

namespace DemoCmdT = texts::demos;

// Turns null by itself when the stage is deleted, which happens when it closes because the stage
// deletes itself on close.
QPointer<DemoStage> g_iconsStage;

// Puts the window back however a demonstration ends: changes announced again, menus enabled,
// default pointer.
class DemoWindowRestore {
public:
    // Holds references, so the document and host must outlive it; it is only made as a local of
    // the helper that uses them.
    DemoWindowRestore(ImagingDocument& doc, const DemoHost& host) : m_doc(doc), m_host(host) {}
    ~DemoWindowRestore()
    {
        // Counts down, so each override cursor pushed by busyPointer is popped once: two calls
        // give two pops.
        while (m_cursors-- > 0)
            QApplication::restoreOverrideCursor();
        // Ends batching whenever the document is still in it, whoever turned it on.
        if (m_doc.batching())
            m_doc.setBatch(false);
        // Menus are re-enabled only if this object locked them, so a helper that never called
        // lockMenus leaves them as they were.
        if (m_menusLocked && m_host.setMenusEnabled)
            m_host.setMenusEnabled(true);
    }
    void busyPointer()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_cursors;
    }
    void lockMenus()
    {
        if (m_host.setMenusEnabled)
            m_host.setMenusEnabled(false);
        // Set even without a setMenusEnabled link; the destructor checks the link again before
        // using it.
        m_menusLocked = true;
    }

private:
    ImagingDocument& m_doc;
    const DemoHost& m_host;
    int m_cursors = 0;
    bool m_menusLocked = false;
};

// The box of the colour grid and the flips: the description alone.
void descriptionBox(const ImagingError& e)
{
    // Nothing is shown when no error is set or the user cancelled.
    if (!e.isSet() || e.number == imaging_errors::Cancelled)
        return;
    Dialogs::msgBox(e.description, MsgButtons::OK, MsgIcon::None);
}

void colourGrid(ImagingDocument& doc, const DemoHost& host)
{
    DemoWindowRestore restore(doc, host);
    restore.busyPointer();
    // the progress box of the image window (opening it disables the window, closing enables it);
    // drawing is not stopped from it
    const ProgressFn box = doc.progressHandler();
    auto tell = [&box](int percent) {
        bool ignored = false;
        if (box)
            box(percent, DemoCmdT::gridProgress, ignored);
    };
    tell(0);
    const bool ok = doc.applyOperation(ops::OpId::ColourGrid, QString(), [&tell](const ops::Picture& in, const ops::Progress&) {
        return ops::colourGrid(in, [&tell](int percent) {
            // 0 and 100 come only from the calls around the operation, so a 100 from the grid
            // cannot close the box early; the callback returns true every time, never asking the
            // grid to stop.
            if (percent > 0 && percent < 100)
                tell(percent);
            return true;
        });
    });
    tell(100);  // closes the box whatever happened
    // The view is refreshed whether the grid succeeded or not.
    if (host.refreshView)
        host.refreshView();
    if (!ok)
        descriptionBox(doc.lastError());
}

void flipLines(ImagingDocument& doc, int direction)
{
    // Direction 0 flips alternate lines horizontally and 1 vertically, as runDemoCommand passes
    // them.
    const bool ok = doc.applyOperation(ops::OpId::FlipLines, QString(), [direction](const ops::Picture& in, const ops::Progress& pr) {
        return ops::flipAlternateLines(in, {direction}, pr);
    });
    if (!ok)
        descriptionBox(doc.lastError());
}

void encryption(ImagingDocument& doc, bool decrypt)
{
    // One text row asks for the key; a cancelled box gives no value and nothing runs.
    std::optional<QList<QVariant>> answer = askParameters(
        decrypt ? DemoCmdT::decryptCaption : DemoCmdT::encryptCaption,
        {{decrypt ? DemoCmdT::decryptRow : DemoCmdT::encryptRow, QString(), ParameterRow::Text, {}}});
    if (!answer)
        return;
    // the key lives only here: it is passed to the operation and dropped, never shown or kept
    QString key = answer->value(0).toString();
    // The answer list is dropped right after its text is taken.
    answer.reset();
    // An empty key runs nothing and shows nothing.
    if (key.isEmpty())
        return;
    const bool ok = doc.applyOperation(decrypt ? ops::OpId::Decrypt : ops::OpId::Encrypt, QString(),
                                       [&key, decrypt](const ops::Picture& in, const ops::Progress& pr) {
                                           return ops::scramble(in, {key, decrypt}, pr);
                                       });
    // Overwrites the key's characters and then empties the string, after the operation has read it
    // through the captured reference.
    key.fill(QLatin1Char(' '));
    key.clear();
    const ImagingError& e = doc.lastError();
    // An error numbered 0 or Cancelled shows nothing; any other shows its number, description and
    // source.
    if (!ok && e.isSet() && e.number != 0 && e.number != imaging_errors::Cancelled)
        Dialogs::msgBox(QStringLiteral("Error: ") + QString::number(e.number) + QStringLiteral("\r\n\r\n") + e.description,
                        MsgButtons::OK, MsgIcon::Exclamation, e.source);
}

void placeGuid()
{
    // In braces and upper case.
    const QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    Clipboard::clear();
    if (Clipboard::setText(guid) == ClipboardStatus::Busy) {
        // said so, rather than telling of a GUID the clipboard does not hold
        Dialogs::msgBox(platform::texts::ClipboardBusy, MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    Dialogs::msgBox(DemoCmdT::guidPlaced + guid, MsgButtons::OK, MsgIcon::None);
}

void randomIcons(ImagingDocument& doc, int side, int count)
{
    // Scaled to side by side pixels whatever the aspect ratio; a null result ends the command
    // before any stage opens.
    const QImage icon = doc.picture().scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (icon.isNull())
        return;
    // Only one icons stage at a time: the previous one is closed before a new one is made.
    if (g_iconsStage)
        g_iconsStage->close();
    // No stop flag, closes on a click or Esc, black fill.
    auto* stage = new DemoStage(nullptr, true, Qt::black);
    g_iconsStage = stage;
    // what the screen showed, or black where no screen can be captured
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
    if (!shot.isNull())
        stage->setBackdrop(shot.toImage());
    // Seeded from the clock, so each run scatters the icons differently.
    QRandomGenerator rng(quint32(QDateTime::currentMSecsSinceEpoch()));
    // Room is the stage less one icon, so every icon lies whole on the stage: on 1920×1080 with
    // side 32, x runs 0..1888 and y 0..1048.
    const QSize room = stage->stageSize() - QSize(side, side);
    // Drawn on a copy of the stage's drawing, which already holds the backdrop, and put back in
    // one call, so the stage asks for one repaint rather than one per icon.
    QImage sheet = stage->drawing();
    {
        QPainter p(&sheet);
        for (int i = 0; i < count; ++i) {
            const int x = int(ops::roundHalfEven(room.width() * rng.generateDouble()));
            const int y = int(ops::roundHalfEven(room.height() * rng.generateDouble()));
            p.drawImage(x, y, icon);
        }
    }
    stage->drawPicture(QPoint(0, 0), sheet);
    stage->showFullScreenStage();
}

void transparentBalls(ImagingDocument& doc, const DemoHost& host, const ErrorSink& raise)
{
    DemoWindowRestore restore(doc, host);
    // Reloaded on each run, so the colourings start again from the unchanged ball.
    QImage ball = loadDemoPicture(DemoPicture::Ball);
    const QSize picture(doc.width(), doc.height());
    // One undo step covers all the balls; each draw below passes "No Undo".
    doc.recordUndo(DemoCmdT::ballsUndo);
    // Cleared before the loop, so a stop left from an earlier run does not end this one at once.
    if (host.stop)
        *host.stop = false;
    restore.lockMenus();
    // only the picture (its press is the Stop) takes input while the balls are drawn; a close
    // box anywhere stops them
    CommandWait wait(host.stopArea, [&host] {
        if (host.stop)
            *host.stop = true;
    });
    // 16 rows of 20 balls, 320 draws in all.
    for (int i = 0; i <= 15; ++i) {
        // the colourings add up on the ball from row to row
        ops::ColorizeParams tint;
        // Hue steps 0, 16, …, 240 with saturation and luminance 127; only the hue is taken, and a
        // failed colouring keeps the previous ball.
        tint.colour = ops::hslToRgb(i * 16, 127, 127);
        tint.takeHue = true;
        tint.takeSaturation = false;
        tint.takeLuminance = false;
        ops::Result r = ops::colorize(ops::Picture{ball, typeOf(ball)}, tint);
        if (r.ok())
            ball = r.picture.image;
        for (int j = 0; j <= 19; ++j) {
            const QPoint at = demo::ballPosition(picture, ball.size(), i, j);
            // fading in along the row; the ball's black surround is its key colour
            const int alpha = int(ops::roundHalfEven((j + 1) / 20.0 * 255));
            if (!doc.drawImage(ball, at.x(), at.y(), qRgb(0, 0, 0), alpha, QStringLiteral("No Undo"))) {
                // a ball cancelled from its progress box (or by the window going) is a stop
                if (raise && doc.lastError().number != imaging_errors::Cancelled)
                    raise(doc.lastError());
                return;
            }
            if (host.refreshView)
                host.refreshView();
            // the picture as this ball left it: one removed or replaced meanwhile (another road
            // while the program turned) ends the balls, which never draw on another picture
            const qint64 drawn = doc.noImage() ? 0 : doc.picture().cacheKey();
            // A false turn, or the stop flag set by the close box or the picture's press, ends the
            // run; the restore object then unlocks the menus and ends batching.
            if (!wait.turn() || (host.stop && *host.stop))
                return;
            if (doc.noImage() || doc.picture().cacheKey() != drawn)
                return;
        }
    }
}

void randomizePalette(ImagingDocument& doc, const DemoHost& host, const ErrorSink& raise)
{
    // Only picture types with a palette qualify; others get a message and no change.
    if (!ops::hasPalette(doc.type())) {
        Dialogs::msgBox(DemoCmdT::needsPalette, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // Seeded from the clock, so each run gives other colours.
    const QVector<QRgb> colours = ops::randomPaletteColours(quint64(QDateTime::currentMSecsSinceEpoch()));
    const bool ok = doc.applyOperation(ops::OpId::RandomPalette, QString(), [&colours](const ops::Picture& in, const ops::Progress& pr) {
        return ops::replacePalette(in, {colours}, pr);
    });
    if (!ok && raise)
        raise(doc.lastError());
    // The status is refreshed even after a failure.
    if (host.refreshImageStatus)
        host.refreshImageStatus();
}

}  // namespace

QImage loadDemoPicture(DemoPicture which)
{
    // Looked for beside the program first, then in the data folder; each call also passes a
    // picture built in code as its third argument.
    const QString sub = demo::picturesFolderName();
    const QStringList folders = {QDir(QCoreApplication::applicationDirPath()).filePath(sub),
                                 QDir(dataFolder()).filePath(sub)};
    switch (which) {
    case DemoPicture::Ball:
        return demo::loadDemoPicture(folders, demo::ballFileName(), demo::makeBallPicture());
    case DemoPicture::Logo:
        return demo::loadDemoPicture(folders, demo::logoFileName(), demo::makeLogoPicture());
    case DemoPicture::Background:
        return demo::loadDemoPicture(folders, demo::backgroundFileName(), demo::makeDragBackground());
    case DemoPicture::Balloon:
        return demo::loadDemoPicture(folders, demo::balloonFileName(), demo::makeBalloonPicture());
    }
    // Reached only for a value outside the enumeration, giving a null image.
    return {};
}

// Null when no icons stage is open.
DemoStage* randomIconsStage() { return g_iconsStage.data(); }

void closeRandomIcons()
{
    if (g_iconsStage)
        g_iconsStage->close();
}

void runShowHistogram(bool visible, const ImagingDocument& doc)
{
    // Hiding never loads the window; only one already loaded is hidden.
    if (!visible) {
        if (auto* w = Forms::ifLoaded<frmHistogram>())
            Forms::hide(*w);
        return;
    }
    auto& w = Forms::show<frmHistogram>();
    // Redrawn from the current picture each time it is asked to be visible.
    w.DrawHistogram(doc.picture());
}

void runDemoCommand(ImagingDocument& doc, DemoCommand command, const DemoHost& host, const ErrorSink& raise)
{
    // No command runs without a picture, not even the GUID, which does not use it.
    if (doc.noImage())
        return;
    switch (command) {
    case DemoCommand::ColourGrid:
        colourGrid(doc, host);
        break;
    case DemoCommand::PlaceGuid:
        placeGuid();
        break;
    case DemoCommand::Encrypt:
        encryption(doc, false);
        break;
    case DemoCommand::Decrypt:
        encryption(doc, true);
        break;
    case DemoCommand::FlipLinesHorizontal:
        flipLines(doc, 0);
        break;
    case DemoCommand::FlipLinesVertical:
        flipLines(doc, 1);
        break;
    case DemoCommand::IconsNormal:
        // Larger icons are drawn fewer times: 2000 at 32 pixels, 1000 at 64 and at 96.
        randomIcons(doc, 32, 2000);
        break;
    case DemoCommand::IconsLarge:
        randomIcons(doc, 64, 1000);
        break;
    case DemoCommand::IconsSuper:
        randomIcons(doc, 96, 1000);
        break;
    case DemoCommand::Rotator:
        runRotator(doc, host, raise);
        break;
    case DemoCommand::PerspectiveSpin:
        runPerspectiveSpin(doc, host, raise);
        break;
    case DemoCommand::TransparentBalls:
        transparentBalls(doc, host, raise);
        break;
    case DemoCommand::RandomizePalette:
        randomizePalette(doc, host, raise);
        break;
    }
}

}  // namespace quendra::imaging
