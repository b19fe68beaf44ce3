// The image window's view side: the Images list, the buttons whose links are empty, zoom,
// the status text, the undo and redo lists, the settings and the mouse events the editing
// commands rely on.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "imaging/frmDialog.h"
#include "intake/Globals.h"
#include "intake/core/ImageWindowRules.h"
#include "intake/frmMain.h"
#include "platform/Forms.h"
#include "ImageWindowFixture.h"
#include "support/DialogScript.h"

using namespace quendra;
using namespace quendra::intake;

namespace {

// Solid single-colour picture in 32-bit RGB. Its default colour is also the background that the
// overlay check expects to find beside the pasted patch.
QImage plain(int w, int h, QRgb c = qRgb(10, 20, 30))
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Fixture on the shared image-window setup. window() fetches frmMain through Forms, so every test
// works on that form's one instance.
class frmMainView : public test::ImageWindowTest {
protected:
    frmMain& window() { return Forms::get<frmMain>(); }
    // Walks the Images menu as index/action pairs and counts the ticked entries. The first test
    // needs this to be exactly 1 after every choice.
    static int ticked(frmMain& f)
    {
        int n = 0;
        for (const auto& [i, a] : f.mnuImagesImage)
            n += a->isChecked() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(frmMainView, EveryImagesEntryChoosesItsImageAndExactlyOneStaysTicked)
{
    frmMain& f = window();
    // One imported picture and two added straight to the document must give three Images entries,
    // so the menu follows the document's list and not only imports.
    f.importPicture(plain(10, 10));
    f.doc().add(plain(20, 10), 0, QString());
    f.doc().add(plain(30, 10), 0, QString());
    ASSERT_EQ(f.mnuImagesImage.count(), 3);
    // the first entry has its handler too, and choosing the current entry again keeps its tick
    for (int pick : {0, 2, 2, 1, 0, 0}) {
        // Each trigger must move the document's current index to the pick and leave the tick on
        // that entry alone.
        f.mnuImagesImage[pick]->trigger();
        EXPECT_EQ(f.doc().currentIndex(), pick);
        EXPECT_TRUE(f.mnuImagesImage[pick]->isChecked()) << pick;
        EXPECT_EQ(ticked(f), 1) << pick;
    }
}

TEST_F(frmMainView, ButtonsWithEmptyLinksStayDisabledAndNothingStrandsTheUser)
{
    frmMain& f = window();
    f.importPicture(plain(10, 10));
    // Patient mode is set before showing, because enabling is worked out at a showing, as the
    // second half of this test relies on.
    f.setPatientMode(QStringLiteral("Anna"), QStringLiteral("Rossi"), QStringLiteral("7"));
    Forms::show(f);
    const std::pair<QPushButton*, const char*> unlinked[] = {
        {f.Command8, "CAD"},       {f.Command11, "Splines"},    {f.Command7, "Contrast"},
        {f.Command15, "Resize"},   {f.Command6sharp, "Sharpen"}, {f.Command24, "Draw profile"},
        {f.Command20, "3 D Image"}, {f.Command14, "Enlarge Windows"}};
    for (const auto& [b, caption] : unlinked) {
        EXPECT_EQ(b->text(), QString::fromUtf8(caption));
        EXPECT_FALSE(b->isEnabled()) << caption;
        // even when called, the window stays on screen
        b->click();
        // click() does nothing on a disabled button, so the signal is also emitted directly to
        // reach any handler still connected. Either way the window must stay visible.
        QMetaObject::invokeMethod(b, "clicked", Qt::DirectConnection, Q_ARG(bool, false));
        EXPECT_TRUE(f.isVisible()) << caption;
    }
    // an opener that enables one directly does not bring it back
    f.Command14->setEnabled(true);
    f.Command8->setEnabled(true);
    EXPECT_FALSE(f.Command14->isEnabled());
    EXPECT_FALSE(f.Command8->isEnabled());
    // without a start menu or patient card to go to, "Menu", "Patient Form" and Exit keep the window
    QMetaObject::invokeMethod(f.Command18, "clicked", Qt::DirectConnection, Q_ARG(bool, false));
    QMetaObject::invokeMethod(f.Command26, "clicked", Qt::DirectConnection, Q_ARG(bool, false));
    f.FileExit();
    EXPECT_TRUE(f.isVisible());

    // once its link is filled, a button is enabled at the next showing (Enlarge Windows at
    // the next patient opening)
    frmMain::links().drawingEditor = [](const QImage&) { return true; };
    frmMain::links().enlargeWindows = [](const QImage&) { return true; };
    Forms::hide(f);
    f.setPatientMode(QStringLiteral("Anna"), QStringLiteral("Rossi"), QStringLiteral("7"));
    Forms::show(f);
    EXPECT_TRUE(f.Command8->isEnabled());
    EXPECT_TRUE(f.Command14->isEnabled());
    EXPECT_FALSE(f.Command11->isEnabled());
    // the card's picture-taking mode still disables "Enlarge Windows"
    f.setPictureMode();
    Forms::hide(f);
    Forms::show(f);
    EXPECT_FALSE(f.Command14->isEnabled());
}

TEST_F(frmMainView, CaptionsFitTheirButtonsAndTheRotationButtonsDiffer)
{
    frmMain& f = window();
    for (QPushButton* b : f.Picture1->findChildren<QPushButton*>()) {
        if (b->text().isEmpty())
            continue;
        // Each captioned button inside Picture1 must fit its text with at least 8 pixels to spare.
        // A 100-pixel button allows an advance of at most 92.
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), b->width() - 8) << b->text().toStdString();
    }
    EXPECT_EQ(f.Command2->text(), QStringLiteral("Download from Clipboard"));
    EXPECT_FALSE(f.Command13->toolTip().isEmpty());
    EXPECT_NE(f.Command13->toolTip(), f.Command10->toolTip());
    // Both rotation icons are rendered at 28×28 and compared as images, so two distinct icons are
    // required, not only two tooltips.
    const QImage a = f.Command13->icon().pixmap(28, 28).toImage();
    const QImage b = f.Command10->icon().pixmap(28, 28).toImage();
    EXPECT_FALSE(a.isNull());
    EXPECT_NE(a, b);
}

TEST_F(frmMainView, ZoomRules)
{
    // one notch (amount 3) is ten per cent; the limits hold
    EXPECT_DOUBLE_EQ(wheelZoom(1.0, 3), 1.1);
    // From 0.0101 a step down falls below 0.01, and from 999 a step up passes 1000, so both
    // results are the clamped limits.
    EXPECT_DOUBLE_EQ(wheelZoom(0.0101, -3), 0.01);
    EXPECT_DOUBLE_EQ(wheelZoom(999, 3), 1000);
    EXPECT_DOUBLE_EQ(wheelZoom(1.0, -3), 0.9);
    // Factor text drops the leading zero below 1, keeps a trailing point on whole values and
    // rounds to three decimals, so 1.23456 shows as 1.235.
    const std::pair<double, const char*> texts[] = {
        {1.1, "1.1"}, {1.0, "1."}, {0.25, ".25"}, {0.01, ".01"}, {1000, "1000."}, {1.23456, "1.235"}};
    for (const auto& [z, t] : texts)
        EXPECT_EQ(zoomFactorText(z), QString::fromLatin1(t)) << z;
    EXPECT_EQ(zoomPercentText(0.25), QStringLiteral("25%"));
    EXPECT_EQ(zoomPercentText(1.1), QStringLiteral("110%"));
}

TEST_F(frmMainView, WheelAndComboZoomReachAndStopAtTheLimits)
{
    frmMain& f = window();
    f.importPicture(plain(100, 80));
    Forms::show(f);
    // At the normal scale the combo starts on the percent text. After a wheel step it switches to
    // the factor text.
    EXPECT_EQ(f.cmbZoom->currentText(), QStringLiteral("100%"));
    // a wheel notch over the picture
    const QPoint at = f.Imaging->viewport()->rect().center();
    // An angle delta of 120 is one standard wheel notch. The expected 1.1 shows it is turned into
    // the same amount of 3 that wheelZoom uses.
    QWheelEvent up(at, f.Imaging->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.Imaging->viewport(), &up);
    EXPECT_DOUBLE_EQ(f.Imaging->zoom(), 1.1);
    EXPECT_EQ(f.cmbZoom->currentText(), QStringLiteral("1.1"));
    // down to the lower limit, and no further
    for (int i = 0; i < 80; ++i)
        f.WheelZoom(-3);
    // Eighty steps down from 1.1 reach the floor, and one more step must leave 0.01 unchanged.
    EXPECT_DOUBLE_EQ(f.Imaging->zoom(), 0.01);
    f.WheelZoom(-3);
    EXPECT_DOUBLE_EQ(f.Imaging->zoom(), 0.01);
    EXPECT_EQ(f.cmbZoom->currentText(), QStringLiteral(".01"));
    // up to the upper limit, and no further
    for (int i = 0; i < 200; ++i)
        f.WheelZoom(3);
    EXPECT_DOUBLE_EQ(f.Imaging->zoom(), 1000.0);
    // A single step of amount 30 at the ceiling still leaves 1000.
    f.WheelZoom(30);
    EXPECT_DOUBLE_EQ(f.Imaging->zoom(), 1000.0);
    // the combo: a chosen item, and a typed value with Enter, beyond the limits held
    f.cmbZoom->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand. Item 0 is 25%.
    emit f.cmbZoom->activated(0);
    EXPECT_DOUBLE_EQ(f.Imaging->zoom(), 0.25);
    EXPECT_EQ(f.cmbZoom->currentText(), QStringLiteral("25%"));
    // 400% gives 4, 500000 is held at the 1000 ceiling and 0.5 ends at the 0.01 floor. So a number
    // without a percent sign is not read as a plain factor.
    for (const auto& [typed, zoom] : {std::pair{"400%", 4.0}, {"500000", 1000.0}, {"0.5", 0.01}}) {
        f.cmbZoom->setEditText(QString::fromLatin1(typed));
        QTest::keyClick(f.cmbZoom->lineEdit(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(f.Imaging->zoom(), zoom) << typed;
    }
    // the zoom styles: fit to width fills the view's width; "None" leaves the zoom alone
    emit f.cmbZoomStyle->activated(2);
    EXPECT_EQ(f.Imaging->autoFit(), 2);
    emit f.cmbZoomStyle->activated(0);
    EXPECT_EQ(f.Imaging->autoFit(), 0);
    // the zoom window opens when ticked and closes when unticked
    auto zoomWindows = [&f] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += (w->isVisible() && w->parentWidget() == &f && w->windowTitle() == QStringLiteral("Zoom Window")) ? 1 : 0;
        return n;
    };
    f.chkZoomWindow->click();
    EXPECT_EQ(zoomWindows(), 1);
    f.chkZoomWindow->click();
    EXPECT_EQ(zoomWindows(), 0);
}

TEST_F(frmMainView, StatusTextForAKnownPixel)
{
    // Each number is right-aligned in a three-character field after its label, as 5 padded and 120
    // show. A 5-digit X takes its full width instead.
    EXPECT_EQ(pixelStatusText(5, 120, 0, 1, 22, 255, 255, 24),
              QStringLiteral("X:   5 Y: 120 Pal:  0 R:  1 G: 22 B:255 A:255 ColorDepth: 24bpp"));
    // wider values are not cut
    EXPECT_EQ(pixelStatusText(12345, 0, 0, 0, 0, 0, 0, 8).left(12), QStringLiteral("X:12345 Y:  "));

    frmMain& f = window();
    QImage img = plain(200, 200);
    img.setPixel(5, 120, qRgb(7, 80, 200));
    f.importPicture(img);
    Forms::show(f);
    // The signal is emitted directly instead of sending a mouse event. The status text, lastPixel
    // and swatch must all reflect the pixel set above.
    emit f.Imaging->imageMouseMove(5, 120);
    EXPECT_EQ(f.lblStatus->text(), QStringLiteral("X:   5 Y: 120 Pal:  0 R:  7 G: 80 B:200 A:255 ColorDepth: 24bpp"));
    EXPECT_EQ(f.lastPixel(), QPoint(5, 120));
    EXPECT_EQ(f.picPixelColor->palette().color(QPalette::Window), QColor(7, 80, 200));
    // a grey picture shows its grey value as the palette index
    f.importPicture(plain(10, 10, qRgb(9, 9, 9)).convertToFormat(QImage::Format_Grayscale8));
    f.doc().convertTo(ImageType::Grey8, QStringLiteral("no undo"));
    f.ShowPixelInfo(1, 1);
    EXPECT_TRUE(f.lblStatus->text().startsWith(QStringLiteral("X:   1 Y:   1 Pal:  9 R:  9"))) << f.lblStatus->text().toStdString();
    EXPECT_TRUE(f.lblStatus->text().endsWith(QStringLiteral("ColorDepth: 8bpp")));
}

TEST_F(frmMainView, UndoAndRedoListsAreRebuiltOnOpening)
{
    frmMain& f = window();
    // With no history, each rebuilt list holds one disabled placeholder.
    f.mnuEdit_Open();
    ASSERT_EQ(f.mnuUndo.count(), 1);
    EXPECT_EQ(f.mnuUndo[0]->text(), QStringLiteral("Nothing to Undo"));
    EXPECT_FALSE(f.mnuUndo[0]->isEnabled());
    EXPECT_EQ(f.mnuRedo[0]->text(), QStringLiteral("Nothing to Redo"));
    EXPECT_FALSE(f.mnuRedo[0]->isEnabled());

    f.importPicture(plain(40, 30));
    f.doc().rotate(90, QStringLiteral("Turn"));
    f.doc().flip(0, QStringLiteral("Mirror & more"));
    f.doc().negative(QStringLiteral("Negative"));
    f.mnuEdit_Open();
    // One entry per undo step, newest first. The ampersand is doubled because QAction text treats
    // a single & as a mnemonic marker.
    ASSERT_EQ(f.mnuUndo.count(), f.doc().undoCount());
    EXPECT_EQ(f.mnuUndo[0]->text(), QStringLiteral("Negative"));
    EXPECT_EQ(f.mnuUndo[1]->text(), QStringLiteral("Mirror && more"));
    EXPECT_EQ(f.mnuUndo[2]->text(), QStringLiteral("Turn"));
    EXPECT_TRUE(f.mnuUndo[0]->isEnabled());
    // entry 2 undoes three steps at once
    const int before = f.doc().undoCount();
    // Entry i undoes i+1 steps. Undoing all three turns the rotated 30×40 picture back to 40×30.
    f.mnuUndo[2]->trigger();
    EXPECT_EQ(f.doc().undoCount(), before - 3);
    EXPECT_EQ(f.picture().size(), QSize(40, 30));
    f.mnuEdit_Open();
    // The redo list, rebuilt on reopening, lists the next step to redo first. Entry 1 redoes Turn
    // and the mirror, bringing back 30×40 and leaving only Negative.
    ASSERT_EQ(f.mnuRedo.count(), 3);
    EXPECT_EQ(f.mnuRedo[0]->text(), QStringLiteral("Turn"));
    f.mnuRedo[1]->trigger();  // two steps again
    EXPECT_EQ(f.doc().redoCount(), 1);
    EXPECT_EQ(f.picture().size(), QSize(30, 40));
    f.mnuEdit_Open();
    EXPECT_EQ(f.mnuRedo.count(), 1);
    EXPECT_EQ(f.mnuRedo[0]->text(), QStringLiteral("Negative"));
}

// The checkbox, the fourth Settings item and the view's flag hold one setting. Changing it from
// either control must update the other two.
TEST_F(frmMainView, DoubleBufferBoxAndSettingsItemKeepInStep)
{
    frmMain& f = window();
    const bool start = f.Imaging->doubleBuffer();
    EXPECT_EQ(f.chkDoubleBuffer->isChecked(), start);
    EXPECT_EQ(f.mnuSettings[3]->isChecked(), start);
    f.mnuSettings[3]->trigger();  // the item toggles its own tick
    EXPECT_EQ(f.mnuSettings[3]->isChecked(), !start);
    EXPECT_EQ(f.chkDoubleBuffer->isChecked(), !start);
    EXPECT_EQ(f.Imaging->doubleBuffer(), !start);
    f.chkDoubleBuffer->click();
    EXPECT_EQ(f.mnuSettings[3]->isChecked(), start);
    EXPECT_EQ(f.Imaging->doubleBuffer(), start);
    // Antialias is expected off at start, since one click must turn it on.
    f.chkAntialias->click();
    EXPECT_TRUE(f.Imaging->antialias());
}

TEST_F(frmMainView, MouseToolCodes)
{
    frmMain& f = window();
    EXPECT_EQ(f.cmbMouseTool->currentText(), QStringLiteral("Pan"));
    EXPECT_EQ(f.Imaging->mouseTool(), 2);
    // Combo index to tool code is not the identity. Indexes 1 and 2 give codes 2 and 1 (Pan and
    // Select), 3 and 4 give 4 and 3, and the rest map to themselves.
    const int codes[] = {0, 2, 1, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 13; ++i) {
        f.cmbMouseTool->setCurrentIndex(i);
        EXPECT_EQ(f.Imaging->mouseTool(), codes[i]) << f.cmbMouseTool->currentText().toStdString();
    }
}

TEST_F(frmMainView, SettingsDialogsWriteBackOnlyWhenConfirmed)
{
    frmMain& f = window();
    f.importPicture(plain(10, 10));
    // Image Save Settings
    dlg->answerModal([](QWidget& w) {
        auto& d = static_cast<frmDialog&>(w);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Image Save Settings"));
        EXPECT_EQ(d.rowCount(), 6);
        EXPECT_EQ(d.cmbCombo[3]->count(), 7);
        // Each row keeps its widget at the row's index in the matching array. 42.6 is stored
        // rounded as 43, and combo item 6 is LZW.
        d.txtText[0]->setText(QStringLiteral("42.6"));
        d.txtText[1]->setText(QStringLiteral("10"));
        d.chkCheck[2]->setChecked(true);
        d.cmbCombo[3]->setCurrentIndex(6);
        d.chkCheck[5]->setChecked(false);
        d.cmdOK->click();
    });
    f.mnuSettings[0]->trigger();
    EXPECT_EQ(f.doc().saveOptions().jpegQuality, 43);
    EXPECT_EQ(f.doc().saveOptions().jpegSmoothing, 10);
    EXPECT_TRUE(f.doc().saveOptions().jpegProgressive);
    EXPECT_EQ(f.doc().saveOptions().tiffCompression, TiffCompression::Lzw);
    EXPECT_FALSE(f.doc().saveOptions().wmfPlaceable);
    // cancelled: nothing changes
    dlg->answerModal([](QWidget& w) {
        auto& d = static_cast<frmDialog&>(w);
        // Reopened, the dialog shows the stored 43, and the typed 5 is thrown away by Cancel.
        EXPECT_EQ(d.txtText[0]->text(), QStringLiteral("43"));
        d.txtText[0]->setText(QStringLiteral("5"));
        d.cmdCancel->click();
    });
    f.mnuSettings[0]->trigger();
    EXPECT_EQ(f.doc().saveOptions().jpegQuality, 43);
    // Alpha Display
    dlg->answerModal([](QWidget& w) {
        auto& d = static_cast<frmDialog&>(w);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Alpha Display Settings"));
        EXPECT_TRUE(d.chkCheck[3]->isChecked());
        d.optOption[0]->setChecked(true);
        // This one colour lands in both the view's alpha colour and the document background.
        d.cmdColor[2]->setBackColor(QColor(0, 128, 0));
        d.cmdOK->click();
    });
    f.mnuSettings[1]->trigger();
    EXPECT_TRUE(f.Imaging->alphaAsColour());
    EXPECT_EQ(f.Imaging->alphaColour(), QColor(0, 128, 0));
    EXPECT_EQ(f.doc().background(), QColor(0, 128, 0));
    EXPECT_TRUE(f.doc().saveOptions().flattenAlpha);
    // Dither Error: the label's range is not enforced; a text that is no number goes to the error box
    dlg->answerModal([](QWidget& w) {
        auto& d = static_cast<frmDialog&>(w);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Max Dither Error"));
        d.txtText[0]->setText(QStringLiteral("300"));
        d.cmdOK->click();
    });
    f.mnuSettings[2]->trigger();
    EXPECT_EQ(f.doc().ditherError(), 300);
    dlg->answerModal([](QWidget& w) {
        // 1e40 is far beyond an int's range. The stored 300 stays, and the queued box receives the
        // Error: text.
        static_cast<frmDialog&>(w).txtText[0]->setText(QStringLiteral("1e40"));
        static_cast<frmDialog&>(w).cmdOK->click();
    });
    dlg->answerMsgBox(MsgResult::OK);
    f.mnuSettings[2]->trigger();
    EXPECT_EQ(f.doc().ditherError(), 300);
    EXPECT_TRUE(dlg->messages().back().text.startsWith(QStringLiteral("Error: ")));
}

TEST_F(frmMainView, AboutNamesTheProgramAndItsLibraries)
{
    dlg->answerMsgBox(MsgResult::OK);
    window().mnuHelpAbout->trigger();
    // Exactly one box is shown. Its text uses CR-LF breaks and tabs to line up the library names.
    ASSERT_EQ(dlg->messages().size(), 1u);
    const DialogCall m = dlg->messages()[0];
    EXPECT_EQ(m.title, QStringLiteral("About..."));
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Imaging Controls Demo\r\n\r\nImaging:  \t\t")));
    EXPECT_TRUE(m.text.contains(QStringLiteral("\r\nImage library:\tQt ")));
    EXPECT_TRUE(m.text.contains(QStringLiteral("exiv2 ")));
}

TEST_F(frmMainView, FloodFillOverlayAndWarpRequests)
{
    frmMain& f = window();
    f.importPicture(plain(50, 50));
    Forms::show(f);
    // a flood fill waits for the click and fills at the last pixel under the mouse
    QPoint filledAt;
    int tolerance = -1;
    // The callback keeps the tolerance only when the surface flag arrives set. The requested 150
    // must reach it as 100.
    f.RequestFloodFill(150, true, [&](ImagingDocument&, int x, int y, int tol, bool surface) {
        filledAt = QPoint(x, y);
        tolerance = surface ? tol : -1;
        return true;
    });
    EXPECT_EQ(f.Imaging->mouseTool(), 0);
    emit f.Imaging->imageMouseMove(12, 34);
    // The click fills at the pixel last reported by imageMouseMove, then clears the pending
    // request.
    f.Imaging_Click();
    EXPECT_EQ(filledAt, QPoint(12, 34));
    EXPECT_EQ(tolerance, 100);
    EXPECT_FALSE(f.floodFillPending());

    // an overlay is dragged by a point inside it and drawn in by a double-click
    f.cmbMouseTool->setCurrentIndex(2);  // "Select"
    f.BeginOverlayPlacement(plain(10, 10, qRgb(255, 0, 0)));
    EXPECT_EQ(f.Imaging->mouseTool(), 0);
    // o is the image point under the view's top-left corner, so the press and move below are given
    // relative to that corner.
    const QPointF o = f.Imaging->viewToImage(QPointF(0, 0));
    f.Imaging_MouseDown(Qt::LeftButton, o.x() + 5, o.y() + 5);
    f.Imaging_MouseMove(o.x() + 25, o.y() + 15);
    f.Imaging_MouseUp();
    // Pressing at 5,5 inside the 10×10 overlay and moving to 25,15 drags it by 20,10 from the view
    // origin. The position is in view coordinates.
    EXPECT_EQ(f.overlayPosition(), QPoint(20, 10));
    // The double-click stamps the overlay and hands the tool back to the Select entry chosen
    // before.
    f.Imaging_DblClick();
    EXPECT_FALSE(f.overlayPlacementOn());
    EXPECT_EQ(f.cmbMouseTool->currentIndex(), 2);
    const QPoint corner = f.Imaging->viewToImage(QPointF(20, 10)).toPoint();
    EXPECT_EQ(f.doc().pixel(corner.x(), corner.y()), qRgb(255, 0, 0));
    // Ten pixels right lies just past the 10-wide patch, so the plain background colour must
    // remain there.
    EXPECT_EQ(f.doc().pixel(corner.x() + 10, corner.y()), qRgb(10, 20, 30));

    // the warp takes the next line once
    int warps = 0;
    // Arming sets tool 7. The flag passed by reference reports whether a line was taken.
    f.ArmWarp([&](ImagingDocument&, int, int, int, int) { ++warps; return true; });
    EXPECT_EQ(f.Imaging->mouseTool(), 7);
    bool handled = false;
    emit f.Imaging->lineSelected(1, 2, 3, 4, handled);
    EXPECT_TRUE(handled);
    handled = false;
    // The second line finds the warp disarmed, so the flag stays false and the callback ran once.
    emit f.Imaging->lineSelected(1, 2, 3, 4, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(warps, 1);
}

TEST_F(frmMainView, MouseDownStopsTheDemonstrationsAndOpensTheEffectsMenuAsTheToolSays)
{
    frmMain& f = window();
    f.importPicture(plain(20, 20));
    int opened = 0;
    f.SetEffectsMenuOpening([&] { ++opened; });
    // Cleared first, so the check below proves that a mouse-down sets it.
    Globals::StopAnimations = false;
    f.Imaging_MouseDown(Qt::LeftButton, 1, 1);  // "Pan", left: no menu
    EXPECT_TRUE(Globals::StopAnimations);
    EXPECT_EQ(opened, 0);
    f.Imaging_MouseDown(Qt::RightButton, 1, 1);  // "Pan", right: the menu
    EXPECT_EQ(opened, 1);
    f.cmbMouseTool->setCurrentIndex(0);  // "None": any button
    f.Imaging_MouseDown(Qt::LeftButton, 1, 1);
    EXPECT_EQ(opened, 2);
    // a pending flood fill or an overlay being placed keeps the menu away
    f.RequestFloodFill(10, false, [](ImagingDocument&, int, int, int, bool) { return true; });
    f.Imaging_MouseDown(Qt::LeftButton, 1, 1);
    f.Imaging_MouseDown(Qt::RightButton, 1, 1);
    f.Imaging_Click();
    f.BeginOverlayPlacement(plain(5, 5));
    f.Imaging_MouseDown(Qt::LeftButton, 1, 1);
    EXPECT_EQ(opened, 2);
}
