#include "imaging/SlideShowCommand.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QThread>
#include <chrono>
#include <limits>

#include "imaging/core/ImagingDocument.h"
#include "imaging/core/PictureHeader.h"
#include "imaging/core/SlideShow.h"
#include "imaging/core/StopShow.h"
#include "imaging/frmSlideShow.h"
#include "intake/port/ImageWindowPort.h"
#include "platform/CommandWait.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace quendra::imaging {

namespace {

namespace ss = slideshow;

SlideShowWatch& slideWatch()
{
    static SlideShowWatch w;
    return w;
}

qint64 tickCountMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr QRgb kOpaqueBlack = 0xFF000000u;
constexpr long kFileDialogCancel = 32755;

// Where the show stands; everything lives only for the command.
struct ShowRun {
    bool fading = false;
    int delay = 0;
    QString folder;
    QStringList names;
    ImagingDocument display;
    ImagingDocument loader;
    qint64 nextDue = 0;
    QFont font;
};

// Draws the display picture centred on the show window, which is cleared first.
void showDisplay(frmSlideShow& w, const ImagingDocument& display)
{
    w.Cls();
    const QImage pic = display.picture();
    w.drawPicture(pic, ss::centredOffset(w.width(), pic.width()), ss::centredOffset(w.height(), pic.height()));
}

void tellFrame(const QString& caption, const frmSlideShow& w)
{
    if (slideWatch().frame)
        slideWatch().frame(caption, w.canvas());
}

// Reads a picture of the show into `doc`. The kit's reader is the system's picture loader here,
// so a file it refuses is skipped rather than decoded a second time; so is a picture larger than
// an edited picture may be, by its header before a byte is decoded.
bool loadShowable(ImagingDocument& doc, const QString& path)
{
    const QSize told = pictureSizeFromHeader(path);
    if (told.isValid() && !ops::sizeAllowed(told.width(), told.height()))
        return false;
    return doc.importFromFile(path, QStringLiteral("no undo")) && ops::sizeAllowed(doc.width(), doc.height());
}

// Loads file j into the loader; false when it is to be skipped, as when the canvas it would
// share with the picture on display is too large.
bool loadNext(ShowRun& run, int j)
{
    return loadShowable(run.loader, run.folder + run.names.at(j)) &&
           ops::sizeAllowed(std::max(run.display.width(), run.loader.width()),
                            std::max(run.display.height(), run.loader.height()));
}

// Enlarges the picture of `doc` to w x h on black, the old picture centred.
bool centreOnCanvas(ImagingDocument& doc, int w, int h)
{
    const int wd = doc.width(), hd = doc.height();
    if (wd == w && hd == h)
        return true;
    return doc.resizeCanvas(w, h, kOpaqueBlack, ss::centredOffset(w, wd), ss::centredOffset(h, hd),
                            QStringLiteral("no undo"));
}

// One walk over the list; false when the show is to end (a Stop, or its window went). Errors are
// left in `error`. `w` stays allocated while `wait` lives, but may be unloaded by then.
bool walkOnce(ShowRun& run, frmSlideShow& w, CommandWait& wait, ImagingError& error, bool& anyShown)
{
    const FormHandle<frmSlideShow> shown(w);
    auto over = [&] { return StopShow || wait.stopped() || !shown; };
    const int n = int(run.names.size());
    anyShown = false;
    for (int j = 0; j < n; ++j) {
        if (loadNext(run, j)) {
            anyShown = true;
            const int wmax = std::max(run.display.width(), run.loader.width());
            const int hmax = std::max(run.display.height(), run.loader.height());
            if (!centreOnCanvas(run.display, wmax, hmax)) {
                error = run.display.lastError();
                return false;
            }
            if (StopShow)
                return false;
            showDisplay(w, run.display);
            // the picture on display is the one listed before j
            const QString caption = run.names.at((j + n - 1) % n);
            w.drawCaption(caption, run.font, Qt::white, Qt::black);
            tellFrame(caption, w);

            while (tickCountMs() < run.nextDue && !over())
                wait.turnWaiting(int(std::min<qint64>(100, run.nextDue - tickCountMs())));
            if (over())
                return false;
            run.nextDue = tickCountMs();

            if (run.fading) {
                if (!centreOnCanvas(run.loader, wmax, hmax)) {
                    error = run.loader.lastError();
                    return false;
                }
                const QImage next = run.loader.picture();
                const int x = ss::centredOffset(run.display.width(), next.width());
                const int y = ss::centredOffset(run.display.height(), next.height());
                for (int step = 0; step < ss::kFadeSteps; ++step) {
                    wait.turn();
                    if (over())
                        return false;
                    // the new picture over the unchanged old one, at opacity a / 255
                    if (!run.display.drawPicture(next, x, y, ss::fadeAlpha(step) / 255.0, QString())) {
                        error = run.display.lastError();
                        return false;
                    }
                    showDisplay(w, run.display);
                    tellFrame(QString(), w);
                    run.display.undo();
                }
            }
            if (!run.display.importFromImaging(run.loader, QStringLiteral("no undo"))) {
                error = run.display.lastError();
                return false;
            }
            run.nextDue += qint64(run.delay) * 1000;
        }
        wait.turn();
        if (over())
            return false;
    }
    return true;
}

}  // namespace

void setSlideShowWatch(SlideShowWatch watch)
{
    slideWatch() = std::move(watch);
}

void runSlideShow(ImagingDocument&, bool fading, const ErrorSink&)
{
    const InputBoxResult answer = Dialogs::inputBox(ss::texts::DelayPrompt, ss::texts::DelayTitle, ss::texts::DelayDefault);
    const std::optional<int> delay = answer.cancelled ? std::nullopt : ss::delaySeconds(answer.text);
    if (!delay) {
        QApplication::beep();
        return;
    }

    StopShow = false;
    ShowRun run;
    run.fading = fading;
    run.delay = *delay;
    // the fades undo each drawing at once: the one step they keep stays in memory
    run.display.setUndoMemoryLimit(std::numeric_limits<qint64>::max());

    // the image window's file dialog, with the filter it last had
    const FileDialogResult chosen =
        Dialogs::openFile({.filter = ss::texts::OpenFilter, .filterIndex = imagewindow::openFilterIndex()});
    if (!chosen.accepted)
        return;
    imagewindow::keepOpenFilterIndex(chosen.filterIndex);
    run.folder = QFileInfo(chosen.fileName).absolutePath();
    if (!run.folder.endsWith(QLatin1Char('/')))
        run.folder += QLatin1Char('/');

    run.names = ss::pictureNames(run.folder);
    if (run.names.isEmpty()) {
        Dialogs::msgBox(ss::texts::NoPictures);
        return;
    }
    if (run.names.size() == 1) {
        Dialogs::msgBox(ss::texts::OnlyOnePicture);
        return;
    }

    // the show starts on the last picture of the list, without waiting
    if (!loadShowable(run.display, run.folder + run.names.last())
        && !run.display.importFromNew(1, 1, kOpaqueBlack, ImageType::Rgb24, QStringLiteral("no undo"))) {
        Dialogs::msgBox(run.display.lastError().description);
        return;
    }

    imagewindow::hide();
    auto& w = Forms::get<frmSlideShow>();
    // The show is a command's wait: only its window takes input (a click or a key ends it), a
    // close box anywhere ends it, and the window, closed meanwhile, is freed only after the wait.
    const FormHandle<frmSlideShow> shown(w);
    CommandWait wait(&w, [] { StopShow = true; });
    w.coverScreen();
    w.Cls();
    Forms::show(w);
    w.raise();
    w.activateWindow();
    w.setFocus();
    if (slideWatch().started)
        slideWatch().started();
    run.font = QFont(ss::texts::CaptionFont, 14, QFont::Bold);

    ImagingError error;
    while (!StopShow && shown) {
        bool anyShown = false;
        if (!walkOnce(run, w, wait, error, anyShown))
            break;
        // every file has become unreadable since it was listed: wait for the click without
        // spinning
        if (!anyShown)
            wait.turnWaiting(100);
    }

    // closed by its close box or unloaded at the program's end meanwhile: it is gone already
    if (frmSlideShow* still = shown.get())
        Forms::unload(*still);
    imagewindow::show();
    if (error.isSet() && error.number != kFileDialogCancel && error.number != imaging_errors::Cancelled)
        Dialogs::msgBox(error.description);
}

}  // namespace quendra::imaging
