#pragma once
// quendra::ImagePrinter: the printer object of the image window. It keeps one printer (the
// system printer chosen in the print dialog, or a PDF file) with its page setup, offers the
// pages 1..n in the print dialog, and prints pictures one to a page, all in one job.
//
//   ImagePrinter p;
//   p.setPages(1, n);
//   if (!p.printDialog()) return;                       // cancelled: nothing more
//   p.print(pictures, "Job", centred, fitted);          // startJob, spooling per page, endJob
//   if (!p.cancelled() && p.lastError().isSet()) ...    // a failure to report
//
// Placement: a picture prints at its own size (its resolution, 96 dots per inch when it has
// none) at the top left of the printable area, or centred on it; fitted, it is scaled up or
// down to fill the printable area keeping its proportions.
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <memory>

#include "imaging/core/ImagingError.h"

class QPrinter;

namespace quendra {

class ImagePrinter : public QObject {
    Q_OBJECT
public:
    enum Range { AllPages = 0, Selection = 1, PageRange = 2 };

    explicit ImagePrinter(QObject* parent = nullptr);
    ~ImagePrinter() override;

    QPrinter& printer() { return *printer_; }
    void setPages(int first, int last);
    int firstPage() const { return first_; }
    int lastPage() const { return last_; }

    // The print dialog (pages first..last, with a selection choice); false when cancelled.
    bool printDialog();
    bool pageSetup();
    // What the user chose in the last print dialog.
    Range printRange() const;
    int fromPage() const;  // the chosen range; first..last for all pages
    int toPage() const;

    // Prints the pictures in one job, one to a page. False when cancelled or failed.
    bool print(const QList<QImage>& pictures, const QString& jobName, bool centred, bool fitted);
    bool cancelled() const { return cancelled_; }
    const ImagingError& lastError() const { return error_; }

    // Where a picture goes on a page (device pixels) for a printable area and resolution.
    static QRectF placement(const QImage& picture, const QRectF& area, int deviceDpi, bool centred, bool fitted);

signals:
    void startJob();
    // After each page; set cancel to abandon the job.
    void spooling(bool& cancel);
    void endJob();

private:
    std::unique_ptr<QPrinter> printer_;
    int first_ = 1;
    int last_ = 1;
    bool cancelled_ = false;
    ImagingError error_;
};

}  // namespace quendra
