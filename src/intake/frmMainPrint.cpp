// The image window's printing and metadata: the three print commands with the spooling box,
// Page Setup, the EXIF and IPTC tags, the EXIF thumbnail and the JPEG markers kept when saving.
#include <QAction>

#include "intake/IntakeTexts.h"
#include "intake/frmEXIF.h"
#include "intake/frmJPEGMarkers.h"
#include "intake/frmMain.h"
#include "intake/frmSpooling.h"
#include "platform/CommandWait.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/ImagePrinter.h"
#include "imaging/core/ImageMetadata.h"

namespace T = quendra::intake::texts::imagewin;
using namespace quendra;

void frmMain::connectMetadataCommands()
{
    MyPrinter = new ImagePrinter(this);
    connect(MyPrinter, &ImagePrinter::startJob, this, [this] {
        repaint();
        frmSpooling& box = Forms::get<frmSpooling>();
        spoolingBox_ = box;
        box.Cancelled = false;
        if (printWait_)
            printWait_->setBox(&box);
        Forms::showOver(box, *this);
        box.repaint();
    });
    connect(MyPrinter, &ImagePrinter::spooling, this, [this](bool& cancel) {
        if (printWait_)
            printWait_->turn();
        // "Cancel", Escape, the box closed by its close box or a close box anywhere meanwhile
        const frmSpooling* box = spoolingBox_.get();
        if (!box || box->Cancelled)
            cancel = true;
    });
    connect(MyPrinter, &ImagePrinter::endJob, this, [this] {
        if (frmSpooling* box = spoolingBox_.get())
            Forms::unload(*box);
        spoolingBox_.reset();
    });
    for (const auto& [i, a] : mnuFilePrint)
        connect(a, &QAction::triggered, this, [this, i = i] { PrintImages(i); });
    connect(mnuFile[10], &QAction::triggered, this, &frmMain::PageSetup);

    connect(mnuMetadata[0], &QAction::triggered, this, &frmMain::ShowExifTags);
    connect(mnuMetadata[1], &QAction::triggered, this, &frmMain::AddExifThumbnail);
    connect(mnuMetadata[2], &QAction::triggered, this, &frmMain::ShowIptcTags);
    connect(mnuMetadata[3], &QAction::triggered, this, &frmMain::ChooseJpegMarkers);
    connect(mnuMetadata[4], &QAction::triggered, this, &frmMain::CopyMarkersToExistingImage);
}

// ---- printing ---------------------------------------------------------------------------------------

void frmMain::PrintImages(int item)
{
    if (noImage())
        return;
    const int n = doc().count();
    MyPrinter->setPages(1, n);
    if (!MyPrinter->printDialog())
        return;  // cancelled: no message
    bool centred = item != 0;
    bool fitted = item == 2;
    QList<QImage> pictures;
    switch (MyPrinter->printRange()) {
    case ImagePrinter::Selection:
        // the current image, centred and not fitted, whatever the item
        pictures << doc().item(doc().currentIndex()).image;
        centred = true;
        fitted = false;
        break;
    case ImagePrinter::AllPages:
    case ImagePrinter::PageRange:
        // page p is image p - 1; all of them go out in one job
        for (int p = MyPrinter->fromPage(); p <= MyPrinter->toPage(); ++p)
            pictures << doc().item(p - 1).image;
        break;
    }
    // the job turns the event loop at every page: the window outlives an unload meanwhile
    const Forms::Waiting printing(*this);
    bool printed = false;
    {
        // the job is a command's wait: nothing but the spooling box takes input meanwhile
        CommandWait wait(nullptr, [this] {
            if (frmSpooling* box = spoolingBox_.get())
                box->Cancelled = true;
        });
        printWait_ = &wait;
        printed = MyPrinter->print(pictures, T::printJobName, centred, fitted);
        printWait_ = nullptr;
    }
    if (printed || MyPrinter->cancelled())
        return;
    if (frmSpooling* box = spoolingBox_.get(); box && box->isVisible())
        Forms::unload(*box);
    const ImagingError& e = MyPrinter->lastError();
    Dialogs::msgBox(T::printErrorNumber + QString::number(e.number) + QStringLiteral("\r\n\r\n") + e.description,
                    MsgButtons::OK, MsgIcon::Critical, T::printErrorTitle);
}

void frmMain::PageSetup()
{
    MyPrinter->pageSetup();
}

// ---- metadata ---------------------------------------------------------------------------------------

void frmMain::readMetadata(const QString& fileName)
{
    // reading never writes to the file; a damaged header is told and the image stays open
    const metadata::ReadResult r = metadata::readFile(fileName);
    if (!noImage())
        doc().setMetadata(0, r.data);
    EnableMetadataItems();
    if (!r.ok())
        Dialogs::msgBox(T::metadataDamaged + QStringLiteral("\r\n\r\n") + r.error, MsgButtons::OK, MsgIcon::Exclamation,
                        T::metadataTitle);
}

void frmMain::EnableMetadataItems()
{
    const ImageMetadata& m = doc().metadata();
    mnuMetadata[0]->setEnabled(!m.exif.isEmpty());
    mnuMetadata[1]->setEnabled(m.hasThumbnail());
    mnuMetadata[2]->setEnabled(!m.iptc.isEmpty());
}

namespace {
void showTags(frmEXIF& w, const QList<QPair<QString, QString>>& tags, QWidget& owner)
{
    if (!w.isVisible())  // centred on its owner
        w.move(owner.geometry().center() - QPoint(w.width() / 2, w.height() / 2));
    QString text;
    for (const auto& [name, value] : tags)
        text += name + QStringLiteral(" = ") + value + QLatin1Char('\n');
    w.txtExif->setPlainText(text);
    w.show();
    w.raise();
}
}  // namespace

void frmMain::ShowExifTags()
{
    frmEXIF& w = Forms::get<frmEXIF>();
    w.txtExif->clear();
    showTags(w, doc().metadata().exif, *this);
}

void frmMain::ShowIptcTags()
{
    frmEXIF& w = Forms::get<frmEXIF>();
    w.txtExif->clear();
    showTags(w, doc().metadata().iptc, *this);
}

void frmMain::AddExifThumbnail()
{
    const QImage thumb = metadata::thumbnailImage(doc().metadata());
    if (thumb.isNull()) {
        mnuMetadata[1]->setEnabled(false);
        return;
    }
    if (!doc().add(thumb, 0, T::thumbnailUndo))
        RaiseError(doc().lastError());
}

void frmMain::ChooseJpegMarkers()
{
    frmJPEGMarkers& d = Forms::get<frmJPEGMarkers>();
    d.Markers = doc().markersMask();
    d.Cancelled = false;
    d.LoadList();
    Forms::showModal(d);
    if (!d.Cancelled)
        doc().setMarkersMask(d.Markers);
    Forms::unload(d);
}

void frmMain::CopyMarkersToExistingImage()
{
    Dialogs::msgBox(T::chooseSourceToCopy);
    const FileDialogResult from = Dialogs::openFile({.filter = T::openFilter, .filterIndex = openFilterIndex()});
    if (!from.accepted)
        return;
    Dialogs::msgBox(T::saveCopiedJpeg);
    const FileDialogResult to = Dialogs::saveFile({.filter = T::jpegOnlyFilter, .filterIndex = 1});
    if (!to.accepted)
        return;
    doc().setMarkersMask(kApp1Only);
    if (!doc().copyMarkersTo(from.fileName, to.fileName))
        RaiseError(doc().lastError());
}
