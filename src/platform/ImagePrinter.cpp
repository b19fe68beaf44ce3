/*
 * Prints a list of pictures in one QPrinter job, one picture to a page, and keeps the page bounds
 * offered in the print dialog. setPages fixes first..last, printDialog passes them to
 * Dialogs::print, and fromPage/toPage clamp what the user chose to those bounds. print clears the
 * last cancel and error, checks its inputs, opens a QPainter on the printer and draws each picture
 * at the rectangle placement() gives. startJob and endJob wrap the pages only once the painter has
 * opened, and spooling after every page lets a listener cancel.
 */
#include "platform/ImagePrinter.h"

#include "platform/LinePrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include "platform/Dialogs.h"

namespace quendra {

namespace {
constexpr double kDefaultDpi = 96.0;
constexpr long kPrintFailed = 482;  // the printer could not be opened or written

// Dots per metre times 0.0254 gives dots per inch (3780 gives about 96.01); a picture with no
// stored resolution counts as 96.
double pictureDpiX(const QImage& img)
{
    return img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() * 0.0254 : kDefaultDpi;
}
double pictureDpiY(const QImage& img)
{
    return img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() * 0.0254 : kDefaultDpi;
}
}  // namespace

ImagePrinter::ImagePrinter(QObject* parent) : QObject(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

ImagePrinter::~ImagePrinter() = default;

void ImagePrinter::setPages(int first, int last)
{
    // Keeps first at least 1 and last never below first: setPages(0, -5) gives 1..1, setPages(3,
    // 2) gives 3..3. Clearing the printer's range drops the previous dialog's choice.
    first_ = std::max(1, first);
    last_ = std::max(first_, last);
    printer_->setFromTo(0, 0);
    printer_->setPrintRange(QPrinter::AllPages);
}

bool ImagePrinter::printDialog()
{
    return Dialogs::print(*printer_, PrintDialogOptions{first_, last_, true});
}

bool ImagePrinter::pageSetup()
{
    return Dialogs::pageSetup(*printer_);
}

ImagePrinter::Range ImagePrinter::printRange() const
{
    switch (printer_->printRange()) {
    case QPrinter::Selection: return Selection;
    case QPrinter::PageRange: return PageRange;
    default: return AllPages;
    }
}

int ImagePrinter::fromPage() const
{
    // A from page of 0 means the dialog set none. With bounds 1..5 and a chosen range 4..9,
    // fromPage gives 4 and toPage 5.
    return printRange() == PageRange && printer_->fromPage() > 0 ? std::clamp(printer_->fromPage(), first_, last_) : first_;
}

int ImagePrinter::toPage() const
{
    return printRange() == PageRange && printer_->toPage() > 0 ? std::clamp(printer_->toPage(), first_, last_) : last_;
}

QRectF ImagePrinter::placement(const QImage& picture, const QRectF& area, int deviceDpi, bool centred, bool fitted)
{
    if (picture.isNull() || area.isEmpty())
        return {};
    // At its own size a picture keeps its physical size: 960 pixels at 96 dpi on a 600 dpi device
    // are 6000 device pixels wide.
    QSizeF size(picture.width() * deviceDpi / pictureDpiX(picture), picture.height() * deviceDpi / pictureDpiY(picture));
    if (fitted) {
        // Fitted scales up or down to the largest size inside the area with the same proportions.
        size.scale(area.size(), Qt::KeepAspectRatio);
    }
    QPointF at = area.topLeft();
    // Centred on an area smaller than the picture, the top left lies at a negative offset.
    if (centred)
        at = area.center() - QPointF(size.width() / 2.0, size.height() / 2.0);
    return QRectF(at, size);
}

bool ImagePrinter::print(const QList<QImage>& pictures, const QString& jobName, bool centred, bool fitted)
{
    cancelled_ = false;
    error_.clear();
    const QString source = QStringLiteral("Printer.PrintImage");
    if (pictures.isEmpty()) {
        error_ = {imaging_errors::NoImage, QStringLiteral("There is no image to print."), source};
        return false;
    }
    printer_->setDocName(jobName);
    // pages are chosen here; the printer must not filter them again
    printer_->setPrintRange(QPrinter::AllPages);
    printer_->setFromTo(0, 0);
    if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty()) {
        const QFileInfo target(printer_->outputFileName());
        if (!target.absoluteDir().exists()) {
            error_ = {kPrintFailed, QStringLiteral("The folder of the file to print to does not exist: ") +
                                        target.absolutePath(), source};
            return false;
        }
    }
    keepMinimumMargins(*printer_);
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        error_ = {kPrintFailed, QStringLiteral("The printer could not be opened."), source};
        return false;
    }
    emit startJob();
    const int dpi = printer_->resolution();
    // Device pixels at the printer's resolution, with the origin at the printable area's top left.
    const QRectF area(QPointF(0, 0), QSizeF(printer_->width(), printer_->height()));
    bool ok = true;
    for (int i = 0; i < pictures.size(); ++i) {
        // A new page is started only between pictures, so n pictures give n pages; a null picture
        // leaves its page blank.
        if (i > 0 && !printer_->newPage()) {
            error_ = {kPrintFailed, QStringLiteral("The printer could not start a new page."), source};
            ok = false;
            break;
        }
        const QImage& pic = pictures[i];
        if (!pic.isNull()) {
            // A picture larger than the printable area at its own size stops at the margins.
            painter.setClipRect(area);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(placement(pic, area, dpi, centred, fitted), pic);
        }
        bool cancel = false;
        emit spooling(cancel);
        if (cancel) {
            cancelled_ = true;
            ok = false;
            break;
        }
    }
    // Only a cancellation aborts the job; after a failed newPage the painter is ended normally,
    // and both return false.
    if (cancelled_)
        printer_->abort();
    painter.end();
    emit endJob();
    return ok;
}

}  // namespace quendra
