// The image window's acquisition: open, new, save, the Images menu, the clipboard, web addresses,
// the scanner and screen capture, with scripted dialogs.
#include <QBuffer>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTcpServer>
#include <QTest>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "imaging/frmDialog.h"
#include "intake/ScannerSourceDialog.h"
#include "intake/frmMain.h"
#include "intake/frmProgress.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Clipboard.h"
#include "platform/Forms.h"
#include "platform/PlatformTexts.h"
#include "platform/acquire/Scanner.h"
#include "platform/acquire/ScreenCapture.h"
#include "imaging/ImagingTexts.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageTypes.h"
#include "support/ClipboardOffer.h"
#include "support/HostilePictures.h"
#include "support/PictureBytes.h"
#include "support/XServer.h"
#include "support/Deadline.h"
#include "imaging/core/DecoderProcess.h"
#include "ImageWindowFixture.h"
#include "support/DialogScript.h"
#include "support/RealFileDialog.h"
#include "support/TestEnv.h"

using namespace quendra;

namespace {

// Unloading every window ends the program; in this test program that must not call
// QCoreApplication::exit, after which every local event loop (the scanner's wait, downloads)
// would return at once for the rest of the run.
class HarmlessProgramEnd : public ::testing::Environment {
public:
    void SetUp() override { setProgramEndAction([] {}); }
};
const auto* const kHarmlessEnd = ::testing::AddGlobalTestEnvironment(new HarmlessProgramEnd);

QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return img;
}

void clickOk(QWidget& w)
{
    if (auto* d = qobject_cast<frmDialog*>(&w))
        d->cmdOK->click();
}

class frmMainAcquire : public test::ImageWindowTest {
protected:
    frmMain& window() { return Forms::get<frmMain>(); }
    QString threePageTiff()
    {
        const QString file = dir.filePath(QStringLiteral("three.tif"));
        EXPECT_TRUE(pattern(120, 80).save(file, "TIFF"));
        EXPECT_TRUE(codecs::appendTiffPage(pattern(60, 40), ImageType::Rgb24, file, SaveOptions{}, nullptr));
        EXPECT_TRUE(codecs::appendTiffPage(pattern(30, 20).convertToFormat(QImage::Format_Grayscale8),
                                           ImageType::Grey8, file, SaveOptions{}, nullptr));
        return file;
    }
    QStringList imageEntries(frmMain& f)
    {
        QStringList out;
        for (const auto& [i, a] : f.mnuImagesImage)
            out << a->text() + (a->isChecked() ? QStringLiteral(" [x]") : QString());
        return out;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(frmMainAcquire, OpeningAThreePageTiffListsEveryPage)
{
    frmMain& f = window();
    EXPECT_FALSE(f.mnuImagesMenu->menuAction()->isEnabled());
    EXPECT_FALSE(f.mnuFile[5]->isEnabled());
    EXPECT_EQ(imageEntries(f), QStringList{QStringLiteral("No Images")});
    EXPECT_FALSE(f.mnuImagesImage[0]->isEnabled());
    const QString file = threePageTiff();
    dlg->answerOpenFile(file);
    f.Command15scan->click();  // "Load Picture" opens as File, "&Open..."
    ASSERT_EQ(f.doc().count(), 3);
    EXPECT_EQ(f.doc().currentIndex(), 0);
    EXPECT_EQ(imageEntries(f), (QStringList{QStringLiteral("1: 120 x 80 x 16777216 Colors (24bpp)  24-bit RGB [x]"),
                                            QStringLiteral("2: 60 x 40 x 16777216 Colors (24bpp)  24-bit RGB"),
                                            QStringLiteral("3: 30 x 20 x 256 Colors (8bpp)  8-bit Grayscale")}));
    EXPECT_TRUE(f.mnuImagesMenu->menuAction()->isEnabled());
    EXPECT_TRUE(f.mnuFile[6]->isEnabled());
    EXPECT_EQ(f.doc().undoDescription(0), QStringLiteral("Load ") + file);

    // choosing an entry makes its image current; next and previous follow the list's ends
    f.mnuImagesImage[2]->trigger();
    EXPECT_EQ(f.doc().currentIndex(), 2);
    f.mnuImages_Open();
    EXPECT_FALSE(f.mnuImages[4]->isEnabled());
    EXPECT_TRUE(f.mnuImages[5]->isEnabled());
    EXPECT_TRUE(f.mnuImageType[3]->isChecked());
    EXPECT_FALSE(f.mnuImageType[5]->isChecked());
    f.mnuImages[5]->trigger();
    EXPECT_EQ(f.doc().currentIndex(), 1);
    EXPECT_TRUE(imageEntries(f)[1].endsWith(QStringLiteral("[x]")));

    // a changed image says so in its entry
    f.mnuImageType[3]->trigger();
    EXPECT_EQ(imageEntries(f)[1], QStringLiteral("2: 60 x 40 x 256 Colors (8bpp)  8-bit Grayscale  (Changed) [x]"));
}

// "Load Picture" tells a picture refused for what opening it would take by the reader's own
// reason and a title of that reason, not as a damaged file: under a cap of 1,000,000 bytes a PNG whose header claims 1000 x
// 1000 (4,000,000 bytes at 4 a pixel), a progressive JPEG with one scan 3000 times (also behind a
// stray byte, and as a TIFF's strip), and a TIFF whose strip is larger than the cap.
TEST_F(frmMainAcquire, APictureRefusedForWhatItWouldTakeIsToldWhy)
{
    struct CapGuard {
        qint64 before = imaging::maxPictureBytes();
        ~CapGuard() { imaging::setMaxPictureBytes(before); }
    } cap;
    imaging::setMaxPictureBytes(1'000'000);
    frmMain& f = window();
    struct Case {
        const char* name;
        QByteArray bytes;
        QString told;
        QString title;
    };
    const QString large = QStringLiteral("Picture Too Large");
    const QString complex = QStringLiteral("Picture Too Complex");
    const Case cases[] = {
        {"claims.png", test::hostile::pngClaiming(1000, 1000, 8), imaging::texts::tooLarge(), large},
        {"scans.jpg", test::hostile::jpegRepeatingAScan(3000), imaging::texts::tooComplex(), complex},
        // the same scans behind one stray byte after the start marker, which the decoder skips
        {"stray.jpg", test::hostile::jpegWithStrayBytes(test::hostile::jpegRepeatingAScan(3000), 0, QByteArray(1, '\0')),
         imaging::texts::tooComplex(), complex},
        // the same JPEG as the strip of a TIFF
        {"scans.tif", test::hostile::tiffOfJpeg(test::hostile::jpegRepeatingAScan(3000), test::hostile::JpegTiff::Strips),
         imaging::texts::tooComplex(), complex},
        // 200 x 200 (160,000 bytes at 4 a pixel) in one strip of 32 samples a pixel: 1,280,000
        {"strip.tif", test::hostile::tiffOfWideStrip(200, 200, 32), imaging::texts::tooLarge(), large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        QFile t(file);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(c.bytes);
        t.close();
        const size_t before = dlg->messages().size();
        dlg->answerOpenFile(file).answerMsgBox(MsgResult::OK);
        f.Command15scan->click();
        ASSERT_EQ(dlg->messages().size(), before + 1);
        EXPECT_EQ(dlg->messages().back().text, c.told);
        EXPECT_EQ(dlg->messages().back().title, c.title);
        EXPECT_EQ(f.doc().count(), 0);
    }
}

// "Load Picture" reads an icon as every other road does (asking its page count first must not
// make the reader refuse it), and refuses a kind of picture no dialog offers, an MNG, saying so.
TEST_F(frmMainAcquire, LoadPictureReadsAnIconAndRefusesAKindItDoesNotOfferSayingSo)
{
    frmMain& f = window();
    const QString icon = dir.filePath(QStringLiteral("icon.ico"));
    ASSERT_TRUE(pattern(24, 20).save(icon, "ICO"));
    dlg->answerOpenFile(icon);
    f.Command15scan->click();
    EXPECT_TRUE(dlg->messages().empty());
    ASSERT_EQ(f.doc().count(), 1);
    EXPECT_EQ(f.picture().size(), QSize(24, 20));
    EXPECT_EQ(f.doc().pixel(5, 3), qRgba(5, 3, 15, 255));

    const QString mng = dir.filePath(QStringLiteral("moving.mng"));
    QFile t(mng);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(test::hostile::mngOfOnePicture());
    t.close();
    dlg->answerOpenFile(mng).answerMsgBox(MsgResult::OK);
    f.Command15scan->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages().back().text, imaging::texts::notOfferedKind());
    EXPECT_EQ(dlg->messages().back().title, QStringLiteral("Picture Kind Not Read"));
    EXPECT_EQ(f.doc().count(), 1);
}

TEST_F(frmMainAcquire, AFileThatIsNoPictureChangesNothing)
{
    frmMain& f = window();
    f.importPicture(pattern(10, 10));
    const int steps = f.doc().undoCount();
    const QString file = dir.filePath(QStringLiteral("notes.jpg"));
    QFile t(file);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("These are notes, not a picture.\n");
    t.close();
    dlg->answerOpenFile(file).answerMsgBox(MsgResult::OK);
    f.mnuFile[0]->trigger();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("The image you selected is corrupt or not supported."));
    EXPECT_EQ(dlg->messages()[0].title, QStringLiteral("Invalid Image"));
    EXPECT_EQ(f.doc().count(), 1);
    EXPECT_EQ(f.picture().size(), QSize(10, 10));
    EXPECT_EQ(f.doc().undoCount(), steps);
    // a cancelled open dialog does nothing at all
    dlg->cancelOpenFile();
    f.OpenImageFile();
    EXPECT_EQ(f.doc().count(), 1);
}

TEST_F(frmMainAcquire, NewWithTheDefaultsMakesAWhite640By480Rgb)
{
    frmMain& f = window();
    dlg->answerModal(clickOk);
    f.mnuFile[3]->trigger();
    ASSERT_EQ(f.doc().count(), 1);
    EXPECT_EQ(f.picture().size(), QSize(640, 480));
    EXPECT_EQ(f.doc().typeName(), QStringLiteral("24-bit RGB"));
    EXPECT_EQ(f.doc().pixel(0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(f.doc().pixel(639, 479), qRgba(255, 255, 255, 255));

    // the rows as the dialog built them
    QStringList seen;
    dlg->answerModal([&](QWidget& w) {
        auto& d = static_cast<frmDialog&>(w);
        seen << d.windowTitle() << d.lblLabel[0]->text() << d.txtText[0]->text() << d.txtText[1]->text()
             << d.cmdColor[2]->BackColor().name() << d.txtText[3]->text() << d.cmbCombo[4]->currentText()
             << QString::number(d.cmbCombo[4]->count());
        d.txtText[0]->setText(QStringLiteral("33.5 px"));  // the leading number, made whole: 34
        d.txtText[1]->setText(QStringLiteral("20"));
        d.txtText[3]->setText(QStringLiteral("128"));
        d.cmbCombo[4]->setCurrentIndex(6);
        d.cmdOK->click();
    });
    f.NewImage();
    EXPECT_EQ(seen, (QStringList{"New Image", "Width:", "640", "480", "#ffffff", "255", "24-bit RGB", "7"}));
    EXPECT_EQ(f.picture().size(), QSize(34, 20));
    EXPECT_EQ(f.doc().pixel(3, 3), qRgba(255, 255, 255, 128));
    EXPECT_EQ(f.doc().count(), 1);  // New replaces the current image

    // an alpha that is no byte is an overflow shown by the File menu's box; nothing changes
    dlg->answerModal([](QWidget& w) {
        auto& d = static_cast<frmDialog&>(w);
        d.txtText[3]->setText(QStringLiteral("300"));
        d.cmdOK->click();
    });
    dlg->answerMsgBox(MsgResult::OK);
    f.NewImage();
    EXPECT_EQ(f.picture().size(), QSize(34, 20));
    // cancelled: no change
    dlg->answerModal([](QWidget& w) { static_cast<frmDialog&>(w).cmdCancel->click(); });
    f.NewImage();
    EXPECT_EQ(f.picture().size(), QSize(34, 20));
}

TEST_F(frmMainAcquire, NewAsksBeforeDiscardingAChangedImage)
{
    frmMain& f = window();
    const QString file = dir.filePath(QStringLiteral("pic.png"));
    pattern(20, 10).save(file);
    dlg->answerOpenFile(file);
    f.OpenImageFile();
    f.Command12->click();  // a flip: the image is changed
    ASSERT_TRUE(f.doc().changed());
    dlg->answerMsgBox(MsgResult::Cancel);
    f.NewImage();
    EXPECT_EQ(dlg->messages().back().text, QStringLiteral("pic.png has changed.\r\n\r\nWould you like to save it?"));
    EXPECT_EQ(dlg->messages().back().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(f.picture().size(), QSize(20, 10));
    // Yes saves first, then the new picture comes
    const QString saved = dir.filePath(QStringLiteral("saved"));
    dlg->answerMsgBox(MsgResult::Yes).answerSaveFile(saved, 2).answerModal(clickOk);
    f.NewImage();
    EXPECT_TRUE(QFile::exists(saved + QStringLiteral(".png")));
    EXPECT_EQ(f.picture().size(), QSize(640, 480));
}

// Opening a file of several pages shows the progress box from 0, before the first page, and its
// "&Annulla" stops the load: the list stays as it was and the window is usable again.
TEST_F(frmMainAcquire, MultiPageLoadShowsItsProgressFromZeroAndCanBeCancelled)
{
    frmMain& f = window();
    Forms::show(f);
    f.importPicture(pattern(7, 7));
    frmProgress& box = Forms::get<frmProgress>();
    struct Watch : QObject {
        frmProgress* box = nullptr;
        bool cancel = false;
        int shown = 0;
        int widthAtShow = -1;
        bool windowEnabledAtShow = true;
        QWidget* window = nullptr;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show) {
                ++shown;
                widthAtShow = box->picInner->width();
                windowEnabledAtShow = window->isEnabled();
                // the user presses "&Annulla" while the pages are read
                if (cancel)
                    QTimer::singleShot(0, box->btnCancel, [b = box->btnCancel] { b->click(); });
            }
            return false;
        }
    } watch;
    watch.box = &box;
    watch.window = &f;
    box.installEventFilter(&watch);

    // Read to the end: the box comes up at 0 and goes away at the end.
    dlg->answerOpenFile(threePageTiff());
    f.OpenImageFile();
    EXPECT_EQ(watch.shown, 1);
    EXPECT_EQ(watch.widthAtShow, 1);
    EXPECT_FALSE(watch.windowEnabledAtShow);
    ASSERT_EQ(f.doc().count(), 3);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(f.isEnabled());

    // Cancelled: nothing of the file is taken.
    f.Command9->click();  // "Undo": back to the one picture
    ASSERT_EQ(f.doc().count(), 1);
    watch.cancel = true;
    watch.shown = 0;
    dlg->answerOpenFile(threePageTiff());
    f.OpenImageFile();
    EXPECT_EQ(watch.shown, 1);
    EXPECT_TRUE(box.Cancelled);
    EXPECT_EQ(f.doc().count(), 1);
    EXPECT_EQ(f.picture().size(), QSize(7, 7));
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(f.isEnabled());
    EXPECT_TRUE(dlg->messages().empty());
    box.removeEventFilter(&watch);
}

TEST_F(frmMainAcquire, UndoReturnsToThePreviousListAndRedoRestoresIt)
{
    frmMain& f = window();
    f.importPicture(pattern(7, 7));
    dlg->answerOpenFile(threePageTiff());
    f.OpenImageFile();
    ASSERT_EQ(f.doc().count(), 3);
    f.Command9->click();  // "Undo"
    ASSERT_EQ(f.doc().count(), 1);
    EXPECT_EQ(f.picture().size(), QSize(7, 7));
    f.Command3->click();  // "Redo"
    ASSERT_EQ(f.doc().count(), 3);
    EXPECT_EQ(f.picture().size(), QSize(120, 80));
}

TEST_F(frmMainAcquire, EveryWritableFormatSavesAndReadsBack)
{
    frmMain& f = window();
    f.importPicture(pattern(45, 31));
    struct Case {
        int position;
        const char* ext;
        int code;
    };
    const Case cases[] = {{1, "jpg", 1}, {2, "png", 2}, {3, "psd", 9}, {4, "tif", 3}, {5, "pcx", 4},
                          {6, "tga", 5}, {7, "wbmp", 10}, {8, "bmp", 6}, {9, "wmf", 7}, {10, "emf", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString base = dir.filePath(QStringLiteral("saved_%1").arg(c.position));
        dlg->answerSaveFile(base, c.position);
        f.mnuFile[5]->trigger();
        const QString file = base + QLatin1Char('.') + QString::fromLatin1(c.ext);
        ASSERT_TRUE(QFile::exists(file));
        const DecodeResult back = codecs::readFile(file);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.formatCode, c.code);
        EXPECT_EQ(back.pages[0].image.size(), QSize(45, 31));
        EXPECT_EQ(f.doc().formatCode(), c.code);
        EXPECT_FALSE(f.doc().changed());
    }
    // the save dialog opens on the position of the image's format, except EMF, which keeps the last
    EXPECT_EQ(dlg->calls().back().filterIndex, 9);  // the EMF save opened on WMF's position
    dlg->answerSaveFile(dir.filePath(QStringLiteral("again.emf")), 10);
    f.SaveImageAs();
    EXPECT_EQ(dlg->calls().back().filterIndex, 10);
    EXPECT_EQ(dlg->calls().back().filter,
              QStringLiteral("Joint Photographic Experts Group  <JPG>|*.jpg|Portable Network Graphics  <PNG>|*.png|"
                             "Photoshop  <PSD>|*.psd|Tagged Image File  <TIF>|*.tif|ZSoft PaintBrush  <PCX>|*.pcx|"
                             "Truevision Targa  <TGA>|*.tga|Wireless Bitmap  <WBMP>|*.wbmp|Windows Bitmap  "
                             "<BMP>|*.bmp|Windows Metafile  <WMF>|*.wmf|Windows Enhanced Metafile  <EMF>|*.emf"));
    // without an image nothing happens
    f.removeCurrentImage();
    f.SaveImageAs();
}

TEST_F(frmMainAcquire, SaveAsThroughTheRealDialogWritesTheChosenTypeAndOpensOnThePicturesOwn)
{
    // The real file dialog shows its filters in its own normalised text; the type written is
    // still the one chosen, read back here by the file's first (or last) bytes.
    frmMain& f = window();
    const QString png = dir.filePath(QStringLiteral("loaded.png"));
    ASSERT_TRUE(pattern(21, 13).save(png, "PNG"));
    dlg->answerOpenFile(png);
    f.OpenImageFile();
    ASSERT_EQ(f.doc().formatCode(), 2);
    auto startsWith = [](const char* bytes, int n) {
        return [=](const QByteArray& d) { return d.startsWith(QByteArray(bytes, n)); };
    };
    struct Case {
        int position;
        const char* ext;
        std::function<bool(const QByteArray&)> signature;
    };
    const Case cases[] = {
        {1, "jpg", startsWith("\xFF\xD8\xFF", 3)},
        {2, "png", startsWith("\x89PNG\r\n\x1A\n", 8)},
        {3, "psd", startsWith("8BPS", 4)},
        {4, "tif", [](const QByteArray& d) { return d.startsWith("II*\0") || d.startsWith(QByteArray("MM\0*", 4)); }},
        {5, "pcx", startsWith("\x0A", 1)},
        {6, "tga", [](const QByteArray& d) { return d.endsWith(QByteArray("TRUEVISION-XFILE.\0", 18)); }},
        {7, "wbmp", [](const QByteArray& d) { return d.size() > 4 && d[0] == 0 && d[1] == 0 && d[2] == 21 && d[3] == 13; }},
        {8, "bmp", startsWith("BM", 2)},
        {9, "wmf", [](const QByteArray& d) { return d.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)) || d.startsWith(QByteArray("\x01\x00\x09\x00", 4)); }},
        {10, "emf", [](const QByteArray& d) { return d.size() > 44 && d.startsWith(QByteArray("\x01\x00\x00\x00", 4)) && d.mid(40, 4) == " EMF"; }},
    };
    auto scripted = Dialogs::install(std::make_unique<QtDialogs>());
    int firstOpenedOn = 0;
    int previous = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString base = dir.filePath(QStringLiteral("real_%1").arg(c.position));
        int openedOn = 0;
        test::answerRealFileDialog(c.position, base, &openedOn);
        f.SaveImageAs();
        if (!firstOpenedOn)
            firstOpenedOn = openedOn;
        // each save opens on the type of the picture as last saved (EMF keeps the last position)
        EXPECT_EQ(openedOn, previous);
        previous = c.position == 10 ? previous : c.position;
        QFile written(base + QLatin1Char('.') + QString::fromLatin1(c.ext));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(c.signature(written.readAll()));
    }
    Dialogs::install(std::move(scripted));
    EXPECT_EQ(firstOpenedOn, 2);  // the PNG-loaded picture opened on PNG
}

TEST_F(frmMainAcquire, TheOpenDialogUsesTheFilterAsWritten)
{
    frmMain& f = window();
    dlg->cancelOpenFile();
    f.OpenImageFile();
    EXPECT_EQ(dlg->calls().back().filter,
              QStringLiteral("All Images|*.jpg;*.gif;*.bmp;*.png;*.psd;*.tif;*.pcx;*.tga;*.wbmp;*.wmf;*.emf;*.ico;*.tla|"
                             "Joint Photographic Experts Group  <JPG>|*.jpg|Graphics Interchange Format  <GIF>|*.gif|"
                             "Windows Bitmap  <BMP>|*.bmp|Portable Network Graphics  <PNG>|*.png|Photoshop  <PSD>|*.psd|"
                             "Tagged Image File  <TIF>|*.tif|ZSoft PaintBrush  <PCX>|*.pcx|Truevision Targa  "
                             "<TGA>|*.tga|Wireless Bitmap  <WBMP>|*.wbmp|Windows Meta File  <WMF>|*.wmf|Windows "
                             "Enhanced Meta File <EMF>|*.emf|Windows Icon File <ICO>|*.ico|All Files|*.*"));
}

TEST_F(frmMainAcquire, AppendImageToTiffAddsAPage)
{
    frmMain& f = window();
    const QString file = threePageTiff();
    f.importPicture(pattern(11, 12));
    dlg->answerSaveFile(file);
    f.mnuImages[9]->trigger();
    EXPECT_EQ(dlg->calls().back().filter, QStringLiteral("TIFF Images|*.tif;*.tiff"));
    const DecodeResult back = codecs::readFile(file);
    ASSERT_EQ(back.pages.size(), 4);
    EXPECT_EQ(back.pages[3].image.size(), QSize(11, 12));
}

TEST_F(frmMainAcquire, AddImageAsksForThePageAndIgnoresAnswersThatAreNoPage)
{
    frmMain& f = window();
    f.importPicture(pattern(1, 1));
    f.doc().add(pattern(2, 2), 0, QString());
    const QString file = dir.filePath(QStringLiteral("add.png"));
    pattern(9, 9).save(file);
    struct Case {
        QString answer;
        QList<int> widths;  // of the list afterwards
    };
    const Case cases[] = {{QStringLiteral("abc"), {1, 2}},  {QStringLiteral(""), {1, 2}},
                          {QStringLiteral("-1"), {1, 2}},   {QStringLiteral("1.5"), {1, 2}},
                          {QStringLiteral("1"), {9, 1, 2}}, {QStringLiteral("0"), {9, 1, 2, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        dlg->answerOpenFile(file).answerInput(c.answer);
        f.mnuImages[6]->trigger();
        EXPECT_EQ(dlg->calls().back().text, QStringLiteral("Enter Page number to insert {0 = last page}"));
        EXPECT_EQ(dlg->calls().back().defaultText, QStringLiteral("0"));
        QList<int> widths;
        for (const auto& it : f.doc().items())
            widths << it.image.width();
        EXPECT_EQ(widths, c.widths);
    }
}

TEST_F(frmMainAcquire, TransparencyAsksAgainUntilTheAnswerIsAByte)
{
    frmMain& f = window();
    f.importPicture(pattern(4, 4));
    dlg->answerInput(QStringLiteral("300")).answerInput(QStringLiteral("12abc")).answerInput(QStringLiteral("abc"))
        .answerInput(QStringLiteral("100"));
    f.Command25->click();
    const auto& calls = dlg->calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].text, QStringLiteral("  How many Transparency? [0..255]"));
    EXPECT_EQ(calls[0].defaultText, QStringLiteral("127"));
    EXPECT_EQ(calls[1].defaultText, QStringLiteral("300"));
    EXPECT_EQ(calls[2].defaultText, QStringLiteral("12abc"));
    EXPECT_EQ(calls[3].defaultText, QStringLiteral("abc"));
    EXPECT_EQ(qAlpha(f.doc().pixel(1, 1)), 100);
    EXPECT_EQ(f.doc().typeName(), QStringLiteral("32-bit RGB w/ Alpha"));
    // the most transparent wins: 200 leaves 100
    dlg->answerInput(QStringLiteral("200"));
    f.Command25->click();
    EXPECT_EQ(qAlpha(f.doc().pixel(1, 1)), 100);
    // an empty answer ends it without change, also without an image
    dlg->answerInput(QString());
    f.Command25->click();
    EXPECT_EQ(qAlpha(f.doc().pixel(1, 1)), 100);
    f.removeCurrentImage();
    dlg->answerInput(QStringLiteral("50"));
    f.Command25->click();
    EXPECT_TRUE(f.noImage());
}

TEST_F(frmMainAcquire, SplinesTakesPicturesUpTo532)
{
    frmMain& f = window();
    QImage given;
    frmMain::links().splines = [&](const QImage& p) { given = p; };
    Forms::show(f);
    for (const QSize s : {QSize(533, 10), QSize(10, 533)}) {
        f.importPicture(pattern(s.width(), s.height()));
        dlg->answerMsgBox(MsgResult::OK);
        f.Command11->click();
        EXPECT_TRUE(dlg->messages().back().text.startsWith(QStringLiteral("The image is too big! Use the 'Mouse wheel'")));
        EXPECT_EQ(f.Imaging->geometry(), QRect(169, 33, 520, 520));
        EXPECT_TRUE(given.isNull());
        EXPECT_TRUE(f.isVisible());
    }
    f.importPicture(pattern(532, 532));
    f.Command11->click();
    EXPECT_EQ(given.size(), QSize(532, 532));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(frmMainAcquire, ButtonsThatWorkOnTheImage)
{
    frmMain& f = window();
    // without an image they do nothing and say nothing
    for (QPushButton* b : {f.Command1Gammap, f.Command2Gamma, f.ruota90, f.Command13, f.Command10, f.Command12,
                           f.Command22, f.Command11neg, f.Command4, f.Command9, f.Command3, f.Command5soften})
        b->click();
    EXPECT_TRUE(f.noImage());
    const QImage src = pattern(40, 30);
    f.importPicture(src);
    f.ruota90->click();
    EXPECT_EQ(f.picture().size(), QSize(30, 40));
    f.Command9->click();
    f.Command12->click();
    EXPECT_EQ(f.doc().pixel(0, 0), src.pixel(39, 0));
    f.Command22->click();
    EXPECT_EQ(f.doc().pixel(0, 0), src.pixel(39, 29));
    f.Command11neg->click();
    EXPECT_EQ(f.doc().pixel(0, 0), qRgb(255 - qRed(src.pixel(39, 29)), 255 - qGreen(src.pixel(39, 29)),
                                        255 - qBlue(src.pixel(39, 29))));
    f.Command10->click();
    EXPECT_GT(f.doc().width(), 40);
    f.Command6->click();  // "Resize Windows"
    EXPECT_EQ(f.Imaging->geometry(), QRect(288, 33, 520, 520));
    f.Command4->click();  // "Remove Image"
    EXPECT_TRUE(f.noImage());
}

TEST_F(frmMainAcquire, ClipboardItems)
{
    frmMain& f = window();
    f.importPicture(pattern(30, 30));
    f.Command5soften->click();  // "Load on Clipboard"
    EXPECT_EQ(Clipboard::image().size(), QSize(30, 30));
    // Copy with a selection copies the selected part
    f.doc().setSelection(QRect(5, 6, 7, 8));
    f.mnuEdit_Open();
    EXPECT_TRUE(f.mnuEdit[3]->isEnabled());
    EXPECT_TRUE(f.mnuEdit[4]->isEnabled());
    f.mnuEdit[3]->trigger();
    EXPECT_EQ(Clipboard::image().size(), QSize(7, 8));
    EXPECT_EQ(f.picture().size(), QSize(30, 30));
    // Paste draws at the selection's corner, without a selection at 0, 0; no image is added
    QImage red(3, 3, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    Clipboard::setImage(red);
    f.mnuEdit[4]->trigger();
    EXPECT_EQ(f.doc().pixel(5, 6), qRgb(255, 0, 0));
    EXPECT_NE(f.doc().pixel(4, 6), qRgb(255, 0, 0));
    f.doc().clearSelection();
    f.EditPaste();
    EXPECT_EQ(f.doc().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(f.doc().count(), 1);
    // Paste from clipboard replaces the current image
    ASSERT_TRUE(f.mnupfcb_Click());
    EXPECT_EQ(f.picture().size(), QSize(3, 3));
    Clipboard::clear();
    f.mnuEdit_Open();
    EXPECT_FALSE(f.mnuEdit[4]->isEnabled());
    EXPECT_FALSE(f.mnupfcb_Click());
    EXPECT_EQ(f.picture().size(), QSize(3, 3));
}

// Another program offers its picture in several forms, in its own order: both paste commands
// take the first form of a kind the program reads, whatever stands before or after it; with none
// of them they say so once and change nothing. (The two readable forms hold pictures of their
// own colours, so the one taken shows.)
TEST_F(frmMainAcquire, PasteTakesTheFirstReadableFormOrSaysOnceThatThereIsNone)
{
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    const QByteArray png = test::fileBytesOf(test::filled(4, 3, red), "PNG");
    const QByteArray bmp = test::fileBytesOf(test::filled(4, 3, green), "BMP");
    const QByteArray webp = test::hostile::written("webp", 4, 3);
    for (const QByteArray& b : {png, bmp, webp})
        ASSERT_FALSE(b.isEmpty());
    struct Case {
        const char* name;
        std::vector<test::OfferedForm> offered;
        std::optional<QRgb> pasted;  // none: nothing is pasted, the message is shown
    };
    const Case cases[] = {
        {"WebP alone", {{"image/webp", webp}}, std::nullopt},
        {"PNG alone", {{"image/png", png}}, red},
        {"WebP, then PNG", {{"image/webp", webp}, {"image/png", png}}, red},
        {"PNG, then WebP", {{"image/png", png}, {"image/webp", webp}}, red},
        {"PNG, then BMP", {{"image/png", png}, {"image/bmp", bmp}}, red},
        {"BMP, then PNG", {{"image/bmp", bmp}, {"image/png", png}}, green},
    };
    QImage held(6, 5, QImage::Format_RGB32);
    held.fill(blue);
    frmMain& f = window();
    struct Road {
        const char* name;
        QAction* item;
        QSize pastedSize;  // "&Paste" draws over the picture, "Paste from clipboard" replaces it
    };
    for (const Road& road : {Road{"Paste", f.mnuEdit[4], QSize(6, 5)}, Road{"Paste from clipboard", f.mnupfcb, QSize(4, 3)}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(road.name) + ", " + c.name);
            ASSERT_TRUE(f.importPicture(held));
            test::offerOnClipboard(c.offered);
            dlg->clear();
            if (!c.pasted)
                dlg->answerMsgBox(MsgResult::OK);
            road.item->trigger();
            if (c.pasted) {
                EXPECT_TRUE(dlg->messages().empty());
                EXPECT_EQ(f.picture().size(), road.pastedSize);
                EXPECT_EQ(f.doc().pixel(0, 0), *c.pasted);
                EXPECT_EQ(f.doc().pixel(3, 2), *c.pasted);
            } else {
                ASSERT_EQ(dlg->messages().size(), 1u);
                EXPECT_EQ(dlg->messages()[0].text, imaging::texts::clipboardEmpty());
                EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Exclamation);
                EXPECT_EQ(f.picture().size(), QSize(6, 5));
                EXPECT_EQ(f.doc().pixel(0, 0), blue);
            }
        }
    }
    // a readable picture refused is told by its reason, not as no picture, on every road
    const QByteArray huge = test::hostile::pngClaiming(100000, 100000, 8);
    for (QAction* item : {f.mnuEdit[4], f.mnupfcb}) {
        SCOPED_TRACE(item->text().toStdString());
        ASSERT_TRUE(f.importPicture(held));
        test::offerOnClipboard({{"image/png", huge}});
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        item->trigger();
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages()[0].text, imaging::texts::tooLarge());
        EXPECT_EQ(f.picture().size(), QSize(6, 5));
    }
    test::offerOnClipboard({{"image/png", huge}});
    EXPECT_FALSE(f.mnupfcb_Click());  // (the hand-ins from other windows)
    EXPECT_EQ(f.doc().lastError().description, imaging::texts::tooLarge());
    // a busy clipboard is told in its own words
    Clipboard::simulateBusy(true);
    const auto idle = qScopeGuard([] { Clipboard::simulateBusy(false); });
    for (QAction* item : {f.mnuEdit[4], f.mnupfcb}) {
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        item->trigger();
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages()[0].text, platform::texts::ClipboardBusy);
    }
    QGuiApplication::clipboard()->clear();
}

TEST_F(frmMainAcquire, TheCloseBoxDropsTheImagesAndShowsTheMenu)
{
    int menus = 0;
    frmMain::links().showStartMenu = [&] { ++menus; };
    frmMain& f = window();
    Forms::show(f);
    f.importPicture(pattern(10, 10));
    f.doc().add(pattern(11, 10), 0, QString());
    f.setFreeMode();
    f.close();
    Forms::flushDestroyed();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(Forms::ifLoaded<frmMain>(), nullptr);
    frmMain& again = window();
    EXPECT_TRUE(again.noImage());
    EXPECT_EQ(again.doc().undoCount(), 0);
    EXPECT_TRUE(again.Command17->isEnabled());  // a fresh load enables every button
    // "Menu" only hides, keeping the images
    again.importPicture(pattern(5, 5));
    Forms::show(again);
    again.Command18->click();
    EXPECT_EQ(menus, 2);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(Forms::ifLoaded<frmMain>(), &again);
    EXPECT_FALSE(again.noImage());
}

TEST_F(frmMainAcquire, CaptureWithoutAnXServerSaysSoAndAddsNothing)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "runs on a display without screen capture";
    frmMain& f = window();
    dlg->answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::OK);
    f.mnuFileImport[3]->trigger();
    f.mnuFileImport[4]->trigger();
    f.mnuFileImport[5]->trigger();
    ASSERT_EQ(dlg->messages().size(), 3u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Cannot capture the screen: screen capture needs an X11 display."));
    EXPECT_TRUE(f.noImage());
}

// ---- the scanner --------------------------------------------------------------------------------

TEST_F(frmMainAcquire, TheSaneTestDeviceYieldsAnImage)
{
    qputenv("SANE_CONFIG_DIR", (test::testDataDir() + QStringLiteral("/sane")).toLocal8Bit());
    if (!Scanner::isAvailable())
        GTEST_SKIP() << "SANE cannot be started here";
    frmMain& f = window();
    // the source choice lists the test devices
    QStringList listed;
    dlg->answerModal([&](QWidget& w) {
        auto& d = static_cast<ScannerSourceDialog&>(w);
        for (int i = 0; i < d.lstSources->count(); ++i)
            listed << d.lstSources->item(i)->text();
        d.lstSources->setCurrentRow(1);
        d.cmdOK->click();
    });
    f.mnuFileImport[0]->trigger();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(f.scanner().source().startsWith(QStringLiteral("test:")));
    f.Command1->click();  // "Scanner"
    ASSERT_EQ(f.doc().count(), 1);
    EXPECT_GT(f.doc().width(), 0);
    EXPECT_GT(f.doc().height(), 0);
    EXPECT_TRUE(f.isEnabled());  // the progress box gave the window back
    f.Command1->click();
    EXPECT_EQ(f.doc().count(), 2);
    EXPECT_EQ(f.doc().currentIndex(), 1);
}

// The progress box of a long read (the scanner's pages, a file of several pages) comes up centred
// on the image window it reports for, wherever that window stands; never at the screen's corner.
// (The scanner's road is taken where SANE's test device can be started.)
TEST_F(frmMainAcquire, TheProgressBoxIsCentredOnTheImageWindow)
{
    qputenv("SANE_CONFIG_DIR", (test::testDataDir() + QStringLiteral("/sane")).toLocal8Bit());
    frmMain& f = window();
    Forms::show(f);
    const QRect screen = f.screen()->availableGeometry();
    f.setWindowState(Qt::WindowNoState);
    f.resize(std::min(600, screen.width() / 2), std::min(400, screen.height() / 2));
    struct Road {
        const char* name;
        std::function<void()> run;
    };
    const Road roads[] = {
        {"Load Picture of three pages", [&] {
             dlg->answerOpenFile(threePageTiff());
             f.OpenImageFile();
         }},
        {"Scanner", [&] {
             if (Scanner::isAvailable())
                 f.Command1->click();
         }},
    };
    struct Shown : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Show;
            return false;
        }
    } shown;
    frmProgress& box = Forms::get<frmProgress>();
    box.installEventFilter(&shown);
    for (const QPoint& at : {screen.topLeft() + QPoint(20, 30), screen.bottomRight() - QPoint(f.width() + 40, f.height() + 50)}) {
        f.move(at);
        QCoreApplication::processEvents();
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            const int before = shown.count;
            road.run();
            if (shown.count == before)
                continue;  // (no scanner here)
            // where it came up (it keeps its place when it goes at the end)
            EXPECT_LE((box.frameGeometry().center() - f.frameGeometry().center()).manhattanLength(), 2);
        }
    }
}

// ---- web addresses ------------------------------------------------------------------------------

namespace {
class PictureServer : public QObject {
public:
    PictureServer()
    {
        QBuffer b(&png_);
        b.open(QIODevice::WriteOnly);
        pattern(50, 40).save(&b, "PNG");
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray req = s->readAll();
                    if (req.startsWith("GET /slow")) {  // a long download that tells its length
                        s->write("HTTP/1.1 200 OK\r\nContent-Length: 8388608\r\nConnection: close\r\n\r\n");
                        auto* t = new QTimer(s);
                        connect(t, &QTimer::timeout, s, [s] {
                            if (s->state() == QAbstractSocket::ConnectedState)
                                s->write(QByteArray(4096, 'x'));
                        });
                        t->start(5);
                    } else if (req.startsWith("GET /x.png")) {
                        s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(png_.size()) +
                                 "\r\nConnection: close\r\n\r\n" + png_);
                        s->disconnectFromHost();
                    } else {  // far more than any cap, without a length
                        s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                        auto* t = new QTimer(s);
                        connect(t, &QTimer::timeout, s, [s] {
                            if (s->state() == QAbstractSocket::ConnectedState)
                                s->write(QByteArray(256 * 1024, 'x'));
                        });
                        t->start(1);
                    }
                });
        });
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path));
    }

private:
    QTcpServer server_;
    QByteArray png_;
};
}  // namespace

TEST_F(frmMainAcquire, OpenFromUrlTakesAServedPictureAndRefusesTooMuch)
{
    PictureServer server;
    frmMain& f = window();
    dlg->answerInput(server.url("/x.png"));
    f.mnuFile[1]->trigger();
    EXPECT_EQ(dlg->calls().back().text, QStringLiteral("Enter URL to open:"));
    ASSERT_EQ(f.doc().count(), 1);
    EXPECT_EQ(f.picture().size(), QSize(50, 40));
    EXPECT_TRUE(f.isEnabled());

    f.doc().setDownloadLimits(1024 * 1024, 5000);
    dlg->answerInput(server.url("/endless")).answerMsgBox(MsgResult::OK);
    f.OpenFromUrl();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_TRUE(dlg->messages()[0].text.contains(QStringLiteral("larger than")));
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(f.doc().count(), 1);
    EXPECT_EQ(f.picture().size(), QSize(50, 40));
    EXPECT_TRUE(f.isEnabled());
    // an empty answer ends the command
    dlg->answerInput(QString());
    f.OpenFromUrl();
    EXPECT_EQ(dlg->messages().size(), 1u);
}

// ---- the progress box closed by its close box ---------------------------------------------------

namespace {

// Closes every "Progress" box by its close box as soon as it shows, at the first turn of the
// event loop inside the command that put it up.
struct CloseProgressWhenShown : QObject {
    int shown = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            if (auto* box = qobject_cast<frmProgress*>(o)) {
                ++shown;
                QTimer::singleShot(0, box, [box] { box->close(); });
            }
        }
        return false;
    }
};

}  // namespace

// "Progress" closed by its close box while a command waits with it is that command's cancel: the
// command ends as cancelled (nothing taken, nothing said), the window is given back, and nothing
// writes to the box that went. The scanner's wait ends at once, not at the driver's next report.
TEST_F(frmMainAcquire, ProgressClosedByItsCloseBoxCancelsTheCommand)
{
    qputenv("SANE_CONFIG_DIR", (test::testDataDir() + QStringLiteral("/sane")).toLocal8Bit());
    // SANE's dll backend finds the tests' driver that never answers (built beside this program)
    qputenv("LD_LIBRARY_PATH", (QCoreApplication::applicationDirPath() + QStringLiteral("/sane")).toLocal8Bit());
    PictureServer server;
    frmMain& f = window();
    Forms::show(f);
    f.importPicture(pattern(400, 300));
    f.doc().setProgressDelay(0);
    const QImage before = f.picture();
    struct Row {
        const char* name;
        std::function<bool()> run;  // false: the road cannot be taken here
    };
    const Row rows[] = {
        {"Scanner, the driver keeping it waiting", [&] {
             if (!Scanner::isAvailable())
                 return false;
             f.scanner().setSource(QStringLiteral("stall:read"));
             f.Command1->click();
             return true;
         }},
        {"Load Picture of three pages", [&] {
             dlg->answerOpenFile(threePageTiff());
             f.OpenImageFile();
             return true;
         }},
        {"Open from URL", [&] {
             dlg->answerInput(server.url("/slow"));
             f.mnuFile[1]->trigger();
             return true;
         }},
        {"Rotate +30", [&] {
             f.Command10->click();
             return true;
         }},
    };
    CloseProgressWhenShown closer;
    qApp->installEventFilter(&closer);
    const auto removeFilter = qScopeGuard([&] { qApp->removeEventFilter(&closer); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        closer.shown = 0;
        {
            const test::Deadline deadline(60000, row.name);
            if (!row.run()) {
                std::printf("(%s: not taken here)\n", row.name);
                continue;
            }
        }
        EXPECT_EQ(closer.shown, 1);
        Forms::flushDestroyed();
        EXPECT_EQ(Forms::ifLoaded<frmProgress>(), nullptr);  // gone by its close box, not built again
        EXPECT_EQ(f.doc().count(), 1);
        EXPECT_EQ(f.picture(), before);
        EXPECT_TRUE(f.isEnabled());
        EXPECT_TRUE(dlg->messages().empty()) << dlg->messages().front().text.toStdString();
    }
}

// The box of a decode the user waits for (the card's "Photo"), closed by its close box, is its Stop.
TEST_F(frmMainAcquire, TheDecodeBoxClosedByItsCloseBoxStopsTheDecode)
{
    const ProgressFn progress = imaging::decoder::defaultProgress();
    ASSERT_TRUE(progress);
    bool cancel = false;
    progress(0, QStringLiteral("Loading"), cancel);
    frmProgress* box = Forms::ifLoaded<frmProgress>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    box->close();
    Forms::flushDestroyed();
    progress(40, QStringLiteral("Loading"), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Forms::ifLoaded<frmProgress>(), nullptr);  // no box built again for the rest
    bool ignored = false;
    progress(100, QStringLiteral("Loading"), ignored);
    EXPECT_EQ(Forms::ifLoaded<frmProgress>(), nullptr);
}

// ---- screen capture on a real X server ------------------------------------------------------------

// Runs in a child copy of this test program on the X server of QUENDRA_X_DISPLAY.
TEST_F(frmMainAcquire, CaptureScreenChild)
{
    if (qEnvironmentVariableIsEmpty("QUENDRA_CAPTURE_CHILD"))
        GTEST_SKIP() << "only in the child program started by CaptureScreenAddsOneImageOfTheScreensSize";
    frmMain& f = window();
    f.mnuFileImport[3]->trigger();
    ASSERT_EQ(f.doc().count(), 1);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size() *
                         QGuiApplication::primaryScreen()->devicePixelRatio();
    EXPECT_EQ(f.picture().size(), screen);

    // "Capture Rectangle": a rectangle dragged over the still of the screen is added at the end
    f.Command23->click();
    RectangleSelector* sel = f.capture().selector();
    ASSERT_NE(sel, nullptr);
    QTest::mousePress(sel, Qt::LeftButton, {}, QPoint(100, 50));
    QMouseEvent drag(QEvent::MouseMove, QPointF(260, 170), sel->mapToGlobal(QPointF(260, 170)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(sel, &drag);
    QTest::mouseRelease(sel, Qt::LeftButton, {}, QPoint(260, 170));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.doc().count() == 2; }, 5000));
    EXPECT_EQ(f.doc().currentIndex(), 1);
    EXPECT_NEAR(f.picture().width(), 160, 1);
    EXPECT_NEAR(f.picture().height(), 120, 1);

    // "Capture Screen" chosen in its open menu over the window: the picture shows the window as
    // it was under the menu, not the menu
    Forms::show(f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QMenu& menu = *f.mnuFileImportMenu;
    const QPoint at = f.mapToGlobal(QPoint(f.width() / 3, f.height() / 3));
    const auto openMenu = [&] {
        menu.popup(at);
        const bool exposed = QTest::qWaitForWindowExposed(&menu);
        QTest::qWait(200);  // drawn on the screen
        return exposed;
    };
    ASSERT_TRUE(openMenu());
    const QRect covered = menu.frameGeometry();
    ASSERT_TRUE(f.frameGeometry().contains(covered));
    menu.hide();
    QTest::qWait(300);
    const CaptureResult under = ScreenCapture::captureRectangle(covered);
    ASSERT_TRUE(under.ok());
    ASSERT_TRUE(openMenu());
    ASSERT_EQ(menu.frameGeometry(), covered);
    menu.setActiveAction(f.mnuFileImport[3]);
    QTest::keyClick(&menu, Qt::Key_Return);
    ASSERT_EQ(f.doc().count(), 3);
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    const QImage shot = f.picture().copy(covered);
    ASSERT_EQ(shot.size(), under.image.size());
    qint64 differing = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            differing += (shot.pixel(x, y) & RGB_MASK) != (under.image.pixel(x, y) & RGB_MASK);
    EXPECT_LT(differing, qint64(shot.width()) * shot.height() / 50) << "of " << shot.width() * shot.height();
}

TEST(frmMainCapture, CaptureScreenAddsOneImageOfTheScreensSize)
{
    if (!qEnvironmentVariableIsEmpty("QUENDRA_CAPTURE_CHILD"))
        GTEST_SKIP() << "the child runs only the capture itself";
    // a screen of its own: another test's windows on a shared display would be captured too
    const test::XServerForTest server;
    const QString display = server.display();
    if (display.isEmpty())
        GTEST_SKIP() << "no X server: " << server.why().toStdString();
    const QString filter = QStringLiteral("frmMainAcquire.CaptureScreenChild");
    const test::ChildRun run = test::runTestOnDisplay(display, filter, "QUENDRA_CAPTURE_CHILD");
    ASSERT_TRUE(run.started);
    if (!run.finished)
        FAIL() << "the capture child did not end";
    if (run.unreachable)
        GTEST_SKIP() << "the X server cannot be reached: " << run.output.left(300).toStdString();
    EXPECT_TRUE(run.passed(filter)) << run.output.toStdString();
}
