// The image window's printing (to PDF files, probed as page pictures) and metadata (a JPEG made
// here with known EXIF and IPTC fields written with exiv2).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <exiv2/exiv2.hpp>
#include <QScreen>
#include <gtest/gtest.h>

#include "intake/frmEXIF.h"
#include "intake/frmJPEGMarkers.h"
#include "intake/frmMain.h"
#include "intake/frmSpooling.h"
#include "platform/Forms.h"
#include "platform/ImagePrinter.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageMetadata.h"
#include "ImageWindowFixture.h"
#include "support/DialogScript.h"

#include <QPrinter>

using namespace quendra;

namespace {

QImage filled(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    img.setDotsPerMeterX(3780);  // 96 dots per inch: 96 pixels print one inch wide
    img.setDotsPerMeterY(3780);
    return img;
}

// The pages of a PDF file as grey pictures at `dpi`.
QList<QImage> pdfPages(const QString& pdf, int dpi = 24)
{
    QTemporaryDir out;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), pdf,
                                          out.filePath(QStringLiteral("page"))});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QList<QImage> pages;
    QStringList names = QDir(out.path()).entryList({QStringLiteral("page*.pgm")}, QDir::Files, QDir::Name);
    for (const QString& n : names)
        pages << QImage(out.filePath(n)).convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

// The box around the dark pixels of a page (empty when there are none).
QRect darkBox(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x)
            if (row[x] < 100)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

class frmMainPrint : public test::ImageWindowTest {
protected:
    frmMain& threeImages()
    {
        frmMain& f = Forms::get<frmMain>();
        // one inch high; one, one and a half and two inches wide
        f.importPicture(filled(96, 96, qRgb(0, 0, 0)));
        f.doc().add(filled(144, 96, qRgb(0, 0, 0)), 0, QString());
        f.doc().add(filled(192, 96, qRgb(0, 0, 0)), 0, QString());
        f.doc().setCurrentIndex(1);
        return f;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(frmMainPrint, ThreeImagesPrintAsThreePagesOfOneJobPlacedAsEachCommandAsks)
{
    frmMain& f = threeImages();
    const int dpi = 24;
    struct Case {
        int item;
        const char* name;
    };
    for (const Case c : {Case{0, "topleft"}, Case{1, "centred"}, Case{2, "fitted"}}) {
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        int jobs = 0;
        const auto counter = QObject::connect(&f.printer(), &ImagePrinter::startJob, [&] { ++jobs; });
        dlg->answerPrint(pdf);
        f.mnuFilePrint[c.item]->trigger();
        QObject::disconnect(counter);
        EXPECT_EQ(jobs, 1) << c.name;
        EXPECT_TRUE(dlg->messages().empty()) << c.name;
        EXPECT_EQ(Forms::ifLoaded<frmSpooling>(), nullptr);
        const QList<QImage> pages = pdfPages(pdf, dpi);
        ASSERT_EQ(pages.size(), 3) << c.name;
        const QPrinter& pr = f.printer().printer();
        const QRectF paper = const_cast<QPrinter&>(pr).paperRect(QPrinter::Inch);
        const QRectF area = const_cast<QPrinter&>(pr).pageRect(QPrinter::Inch);
        for (int i = 0; i < 3; ++i) {
            const QImage& page = pages[i];
            const QRect box = darkBox(page);
            ASSERT_FALSE(box.isEmpty()) << c.name << i;
            const double widthInches = 1.0 + 0.5 * i;
            const QPointF areaCentre = (area.center() - paper.topLeft()) * dpi;
            switch (c.item) {
            case 0:  // at its own size at the printable area's top left corner
                EXPECT_NEAR(box.left(), (area.left() - paper.left()) * dpi, 2) << i;
                EXPECT_NEAR(box.top(), (area.top() - paper.top()) * dpi, 2) << i;
                EXPECT_NEAR(box.width(), widthInches * dpi, 2) << i;
                EXPECT_NEAR(box.height(), dpi, 2) << i;
                break;
            case 1:  // at its own size on the centre
                EXPECT_NEAR(box.center().x(), areaCentre.x(), 2) << i;
                EXPECT_NEAR(box.center().y(), areaCentre.y(), 2) << i;
                EXPECT_NEAR(box.width(), widthInches * dpi, 2) << i;
                break;
            case 2:  // as wide as the printable area, centred, proportions kept
                EXPECT_NEAR(box.width(), area.width() * dpi, 3) << i;
                EXPECT_NEAR(box.height(), area.width() * dpi / widthInches, 3) << i;
                EXPECT_NEAR(box.center().y(), areaCentre.y(), 2) << i;
                break;
            }
        }
    }
}

TEST_F(frmMainPrint, APageRangePrintsThosePagesOnlyAndTheSelectionTheCurrentImage)
{
    frmMain& f = threeImages();
    const QString pdf = dir.filePath(QStringLiteral("range.pdf"));
    dlg->answerPrintWith(pdf, [](QPrinter& p) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 3);
    });
    f.mnuFilePrint[0]->trigger();
    QList<QImage> pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_NEAR(darkBox(pages[0]).width(), 1.5 * 24, 2);
    EXPECT_NEAR(darkBox(pages[1]).width(), 2.0 * 24, 2);

    // the selection: the current image (1.5 inches), centred and not fitted even with "Fit to Page"
    const QString sel = dir.filePath(QStringLiteral("selection.pdf"));
    dlg->answerPrintWith(sel, [](QPrinter& p) { p.setPrintRange(QPrinter::Selection); });
    f.mnuFilePrint[2]->trigger();
    pages = pdfPages(sel);
    ASSERT_EQ(pages.size(), 1);
    const QRect box = darkBox(pages[0]);
    EXPECT_NEAR(box.width(), 1.5 * 24, 2);
    EXPECT_NEAR(box.center().x(), pages[0].width() / 2.0, 3);

    // one image with all pages prints it alone
    f.doc().remove(2, QString());
    f.doc().remove(1, QString());
    const QString one = dir.filePath(QStringLiteral("one.pdf"));
    dlg->answerPrint(one);
    f.mnuFilePrint[0]->trigger();
    EXPECT_EQ(pdfPages(one).size(), 1);
    EXPECT_TRUE(dlg->messages().empty());
}

TEST_F(frmMainPrint, CancelEndsSilentlyAndAFailureShowsThePrintErrorBox)
{
    frmMain& f = threeImages();
    // a cancelled print dialog
    dlg->cancelPrint();
    f.mnuFilePrint[1]->trigger();
    // "Cancel" in the spooling box (centred on the window, wherever it stands) cancels the job at
    // its next page, without a word
    Forms::show(f);
    f.setWindowState(Qt::WindowNoState);
    f.setGeometry(QRect(f.screen()->availableGeometry().topLeft() + QPoint(30, 40), QSize(500, 400)));
    int pagesSpooled = 0;
    const auto c1 = QObject::connect(&f.printer(), &ImagePrinter::spooling, [&](bool&) {
        if (++pagesSpooled == 1) {
            frmSpooling* box = Forms::ifLoaded<frmSpooling>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isVisible());
            EXPECT_LE((box->frameGeometry().center() - f.frameGeometry().center()).manhattanLength(), 2);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Spooling..."));
            box->cmdCancel->click();
        }
    });
    // (the window's own handler runs first, so the click is seen at the second page)
    dlg->answerPrint(dir.filePath(QStringLiteral("cancelled.pdf")));
    f.mnuFilePrint[1]->trigger();
    QObject::disconnect(c1);
    EXPECT_EQ(pagesSpooled, 2);
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(Forms::ifLoaded<frmSpooling>(), nullptr);

    // a printer that cannot be written: the "Print Error" box, and the job is closed
    dlg->answerPrint(dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
    dlg->answerMsgBox(MsgResult::OK);
    f.mnuFilePrint[0]->trigger();
    ASSERT_EQ(dlg->messages().size(), 1u);
    const DialogCall m = dlg->messages()[0];
    EXPECT_EQ(m.title, QStringLiteral("Print Error"));
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Error Number 482\r\n\r\n"))) << m.text.toStdString();
    EXPECT_EQ(Forms::ifLoaded<frmSpooling>(), nullptr);
    // Page Setup goes to the printer's dialog
    dlg->answerPageSetup(true);
    f.mnuFile[10]->trigger();
}

// The spooling box closed by its close box while the job runs is a cancel, as its "Cancel" is: the
// job stops at its next page without a word, and nothing reads the box that went.
TEST_F(frmMainPrint, TheSpoolingBoxClosedByItsCloseBoxCancelsTheJob)
{
    frmMain& f = threeImages();
    Forms::show(f);
    int pagesSpooled = 0;
    const auto c1 = QObject::connect(&f.printer(), &ImagePrinter::spooling, [&](bool&) {
        if (++pagesSpooled == 1) {
            frmSpooling* box = Forms::ifLoaded<frmSpooling>();
            ASSERT_NE(box, nullptr);
            box->close();
            Forms::flushDestroyed();  // gone, as the next turn of the event loop would have it
        }
    });
    const QString file = dir.filePath(QStringLiteral("closed.pdf"));
    dlg->answerPrint(file);
    f.mnuFilePrint[1]->trigger();
    QObject::disconnect(c1);
    // (the window's own handler runs first, so the close is seen at the second page)
    EXPECT_EQ(pagesSpooled, 2);
    EXPECT_TRUE(f.printer().cancelled());
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(Forms::ifLoaded<frmSpooling>(), nullptr);
    EXPECT_TRUE(f.isVisible());
}

// ---- metadata ---------------------------------------------------------------------------------------

namespace {

QByteArray jpegBytes(const QImage& img)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG", 90);
    return out;
}

// A JPEG with a camera make and model, a caption and keywords, and a 16 x 12 thumbnail.
QString taggedJpeg(const QString& path)
{
    EXPECT_TRUE(filled(64, 48, qRgb(200, 40, 40)).save(path, "JPG"));
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Quendra Test Camera";
    exif["Exif.Image.Model"] = "Model 7";
    const QByteArray thumb = jpegBytes(filled(16, 12, qRgb(0, 0, 255)));
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.constData()), long(thumb.size()));
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.ObjectName"] = "Cephalogram";
    iptc["Iptc.Application2.Keywords"] = "orthodontics";
    image->setExifData(exif);
    image->setIptcData(iptc);
    image->writeMetadata();
    return path;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace

TEST_F(frmMainPrint, TagsThumbnailAndMarkersOfAJpeg)
{
    const QString src = taggedJpeg(dir.filePath(QStringLiteral("tagged.jpg")));
    const QByteArray before = fileBytes(src);
    frmMain& f = Forms::get<frmMain>();
    dlg->answerOpenFile(src);
    f.mnuFile[0]->trigger();
    ASSERT_FALSE(f.noImage());
    for (int i : {0, 1, 2})
        EXPECT_TRUE(f.mnuMetadata[i]->isEnabled()) << i;

    f.mnuMetadata[0]->trigger();
    frmEXIF* w = Forms::ifLoaded<frmEXIF>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("EXIF Data"));
    QStringList lines = w->txtExif->toPlainText().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Make = Quendra Test Camera"))) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Model = Model 7")));
    f.mnuMetadata[2]->trigger();
    lines = w->txtExif->toPlainText().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("ObjectName = Cephalogram"))) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Keywords = orthodontics")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Make = Quendra Test Camera")));

    // the thumbnail joins the list with its undo text
    f.mnuMetadata[1]->trigger();
    ASSERT_EQ(f.doc().count(), 2);
    EXPECT_EQ(f.doc().item(1).image.size(), QSize(16, 12));
    EXPECT_EQ(f.doc().undoDescription(0), QStringLiteral("Import EXIF Thumbnail."));
    // the source file is never written
    EXPECT_EQ(fileBytes(src), before);

    // saving with the APP1 bit cleared drops the EXIF data; with it set keeps it
    f.ChooseImage(0);
    dlg->answerModal([](QWidget& d) {
        auto& m = static_cast<frmJPEGMarkers&>(d);
        EXPECT_EQ(m.lstJPEGMarkers->count(), 14);
        EXPECT_EQ(m.lstJPEGMarkers->item(0)->text(), QStringLiteral("JPEG_APP1"));
        m.lstJPEGMarkers->item(0)->setCheckState(Qt::Unchecked);
        m.cmdOK->click();
    });
    f.mnuMetadata[3]->trigger();
    EXPECT_EQ(f.doc().markersMask() & 1u, 0u);
    const QString without = dir.filePath(QStringLiteral("without.jpg"));
    dlg->answerSaveFile(without, 1);
    f.mnuFile[5]->trigger();
    metadata::ReadResult r = metadata::readFile(without);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.data->exif.isEmpty());
    EXPECT_FALSE(QImage(without).isNull());

    dlg->answerModal([](QWidget& d) {
        auto& m = static_cast<frmJPEGMarkers&>(d);
        m.lstJPEGMarkers->item(0)->setCheckState(Qt::Checked);
        m.cmdOK->click();
    });
    f.mnuMetadata[3]->trigger();
    const QString with = dir.filePath(QStringLiteral("with.jpg"));
    dlg->answerSaveFile(with, 1);
    f.mnuFile[5]->trigger();
    r = metadata::readFile(with);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.data->exif.contains({QStringLiteral("Make"), QStringLiteral("Quendra Test Camera")}));
    EXPECT_EQ(QImage(with).size(), QSize(64, 48));
    EXPECT_EQ(fileBytes(src), before);
}

TEST_F(frmMainPrint, TheMarkersDialogReadsAndWritesTheMask)
{
    frmJPEGMarkers& d = Forms::get<frmJPEGMarkers>();
    d.Markers = 5;
    d.LoadList();
    EXPECT_EQ(d.Markers, 5u);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(d.lstJPEGMarkers->item(i)->checkState() == Qt::Checked, i == 0 || i == 2) << i;
    d.lstJPEGMarkers->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(d.Markers, 4u);
    d.lstJPEGMarkers->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(d.Markers, 0u);
    d.lstJPEGMarkers->item(13)->setCheckState(Qt::Checked);
    EXPECT_EQ(d.Markers, 1u << 13);
    // "Cancel" and the control menu's close both cancel; the dialog stays loaded
    d.cmdCancel->click();
    EXPECT_TRUE(d.Cancelled);
    d.Cancelled = false;
    d.show();
    d.close();
    EXPECT_TRUE(d.Cancelled);
    EXPECT_EQ(Forms::ifLoaded<frmJPEGMarkers>(), &d);
}

TEST_F(frmMainPrint, DamagedMetadataIsToldAndTheImageStaysOpen)
{
    // a picture whose EXIF block is no TIFF structure
    QByteArray jpeg = jpegBytes(filled(30, 20, qRgb(9, 99, 199)));
    const QByteArray payload = QByteArray("Exif\0\0", 6) + QByteArray("this is not a TIFF header");
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF)).append(payload);
    jpeg.insert(2, app1);
    const QString path = dir.filePath(QStringLiteral("damaged.jpg"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(jpeg);
    out.close();
    frmMain& f = Forms::get<frmMain>();
    dlg->answerOpenFile(path);
    dlg->answerMsgBox(MsgResult::OK);
    f.OpenImageFile();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_TRUE(dlg->messages()[0].text.startsWith(QStringLiteral("The metadata of this image could not be read")));
    EXPECT_EQ(f.picture().size(), QSize(30, 20));
    EXPECT_FALSE(f.mnuMetadata[0]->isEnabled());
    EXPECT_EQ(fileBytes(path), jpeg);
}

TEST_F(frmMainPrint, CopyMarkersWritesANewFileAndLeavesTheChosenOneAlone)
{
    const QString src = taggedJpeg(dir.filePath(QStringLiteral("tagged.jpg")));
    const QString plainJpeg = dir.filePath(QStringLiteral("plain.jpg"));
    ASSERT_TRUE(filled(40, 40, qRgb(1, 2, 3)).save(plainJpeg, "JPG"));
    const QByteArray plainBefore = fileBytes(plainJpeg);
    frmMain& f = Forms::get<frmMain>();
    dlg->answerOpenFile(src);
    f.OpenImageFile();
    const QString target = dir.filePath(QStringLiteral("copied.jpg"));
    dlg->answerMsgBox(MsgResult::OK).answerOpenFile(plainJpeg).answerMsgBox(MsgResult::OK).answerSaveFile(target, 1);
    f.mnuMetadata[4]->trigger();
    ASSERT_EQ(dlg->messages().size(), 2u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Choose source image to copy Metadata to."));
    EXPECT_EQ(dlg->messages()[1].text, QStringLiteral("Save the copied JPEG with metadata to the following new location:"));
    EXPECT_EQ(f.doc().markersMask(), 1u);
    EXPECT_EQ(fileBytes(plainJpeg), plainBefore);
    const metadata::ReadResult r = metadata::readFile(target);
    EXPECT_TRUE(r.data->exif.contains({QStringLiteral("Make"), QStringLiteral("Quendra Test Camera")}));
    EXPECT_TRUE(r.data->iptc.isEmpty());  // IPTC lives in APP13, which the mask leaves out
    EXPECT_EQ(QImage(target).size(), QSize(40, 40));
}

TEST_F(frmMainPrint, PicturesOfEveryFormatOpenWithoutAMetadataMessage)
{
    frmMain& f = Forms::get<frmMain>();
    f.importPicture(filled(21, 13, qRgb(50, 60, 70)));
    QStringList files;
    for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        const QString file = dir.filePath(QStringLiteral("plain_%1.%2").arg(code).arg(codecs::extensionFor(code)));
        ASSERT_TRUE(f.doc().save(file, code)) << code;
        files << file;
    }
    const QString gif = dir.filePath(QStringLiteral("plain.gif"));
    if (filled(21, 13, qRgb(50, 60, 70)).save(gif, "GIF"))
        files << gif;
    for (const QString& file : files) {
        dlg->answerOpenFile(file);
        f.OpenImageFile();
        EXPECT_EQ(f.picture().size(), QSize(21, 13)) << file.toStdString();
        EXPECT_FALSE(f.mnuMetadata[1]->isEnabled()) << file.toStdString();
    }
    EXPECT_TRUE(dlg->messages().empty()) << (dlg->messages().empty() ? "" : dlg->messages()[0].text.toStdString());
}
