// The image window's Demos menu. Its commands live in the imaging subsystem; what is the
// window's own state (the drag mode, the floating logo, the pointer) is kept here.
#include <QApplication>
#include <QCursor>
#include <QPainter>

#include "imaging/core/DemoTexts.h"
#include "imaging/core/DemoFrames.h"
#include "imaging/port/ImagingPort.h"
#include "intake/Globals.h"
#include "intake/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

using namespace quendra;
namespace DemoT = quendra::imaging::texts::demos;

void frmMain::buildDemosMenu()
{
    QMenu* m = mnuDemosMenu;
    using C = imaging::DemoCommand;
    auto command = [this](QMenu* menu, const QString& caption, C c) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, c] { runDemoCommand(int(c)); });
        return a;
    };

    mnuDemosHistogram = m->addAction(DemoT::menuHistogram);
    mnuDemosHistogram->setCheckable(true);
    connect(mnuDemosHistogram, &QAction::triggered, this, &frmMain::mnuDemosHistogram_Click);
    m->addSeparator();

    mnuDragImageMenu = m->addMenu(DemoT::menuDragImage);
    for (int i = 0; i < DemoT::dragItems.size(); ++i) {
        QAction* a = mnuDragImageMenu->addAction(DemoT::dragItems[i]);
        mnuDragImage.add(i, a);
        connect(a, &QAction::triggered, this, [this, i] { mnuDragImage_Click(i); });
    }
    mnuDragImage[0]->setCheckable(true);

    mnuDemosGrid = command(m, DemoT::menuGrid, C::ColourGrid);

    mnuDemosEncryptionMenu = m->addMenu(DemoT::menuEncryption);
    mnuDemosEncryptionGUID = command(mnuDemosEncryptionMenu, DemoT::menuGuid, C::PlaceGuid);
    mnuDemosEncryptionMenu->addSeparator();
    mnuDemosEncrypt = command(mnuDemosEncryptionMenu, DemoT::menuEncrypt, C::Encrypt);
    mnuDemosDecrypt = command(mnuDemosEncryptionMenu, DemoT::menuDecrypt, C::Decrypt);

    mnuDemosFlipLinesMenu = m->addMenu(DemoT::menuFlipLines);
    mnuDemosFlipLinesH = command(mnuDemosFlipLinesMenu, DemoT::menuFlipH, C::FlipLinesHorizontal);
    mnuDemosFlipLinesV = command(mnuDemosFlipLinesMenu, DemoT::menuFlipV, C::FlipLinesVertical);

    mnuDemosImaging = m->addAction(DemoT::menuFloating);
    mnuDemosImaging->setCheckable(true);
    connect(mnuDemosImaging, &QAction::triggered, this, &frmMain::mnuDemosImaging_Click);

    mnuDemosIconsMenu = m->addMenu(DemoT::menuIcons);
    mnuDemosIconsNormal = command(mnuDemosIconsMenu, DemoT::iconItems[0], C::IconsNormal);
    mnuDemosIconsLarge = command(mnuDemosIconsMenu, DemoT::iconItems[1], C::IconsLarge);
    mnuDemosIconsSuper = command(mnuDemosIconsMenu, DemoT::iconItems[2], C::IconsSuper);

    mnuDemosRotator = command(m, DemoT::menuRotator, C::Rotator);
    mnuDemosRotator2 = command(m, DemoT::menuSpin, C::PerspectiveSpin);

    mnuDemosSlideShowMenu = m->addMenu(DemoT::menuSlideshow);
    mnuDemosSlideShowNormal = mnuDemosSlideShowMenu->addAction(DemoT::slideshowItems[0]);
    mnuDemosSlideShowFading = mnuDemosSlideShowMenu->addAction(DemoT::slideshowItems[1]);
    connect(mnuDemosSlideShowNormal, &QAction::triggered, this, [this] { runSlideShow(false); });
    connect(mnuDemosSlideShowFading, &QAction::triggered, this, [this] { runSlideShow(true); });

    mnuDemosOverlayBalls = command(m, DemoT::menuBalls, C::TransparentBalls);
    mnuDemosCursor = m->addAction(DemoT::menuCursor);
    mnuDemosCursor->setCheckable(true);
    connect(mnuDemosCursor, &QAction::triggered, this, &frmMain::mnuDemosCursor_Click);
    mnuDemosRandomizePalette = command(m, DemoT::menuPalette, C::RandomizePalette);

    mnuDemosStepsMenu = m->addMenu(DemoT::menuSteps);
    QAction** steps[] = {&mnuDemosSeascape, &mnuDemosAlphaGirl, &mnuDemosTextSunken, &mnuDemosTextGradient,
                         &mnuDemosTextAura};
    for (int i = 0; i < DemoT::stepItems.size(); ++i) {
        *steps[i] = mnuDemosStepsMenu->addAction(DemoT::stepItems[i]);
        connect(*steps[i], &QAction::triggered, this, [this, i] { runStepDemo(i); });
    }
}

void frmMain::runSlideShow(bool fading)
{
    if (noImage())
        return;
    imaging::stopAnimations();  // the show takes the screen
    imaging::slideShow(doc(), fading, [this](const ImagingError& e) { RaiseError(e); });
}

void frmMain::runStepDemo(int which)
{
    if (noImage())
        return;
    imaging::stepByStepDemo(doc(), which, [this](const ImagingError& e) { RaiseError(e); });
}

void frmMain::runDemoCommand(int command)
{
    if (noImage())
        return;
    // a demonstration turns the event loop while it draws into this window's picture (the balls,
    // the rotator's frames, the colour grid's progress box): an unload meanwhile (the close box,
    // the program's end) stops it (endDemos), and the window is destroyed only once it has returned
    const Forms::Waiting running(*this);
    imaging::DemoHost host;
    host.setMenusEnabled = [this](bool on) { setDemoMenusEnabled(on); };
    host.refreshImageStatus = [this] { RefreshImageStatus(); };
    host.refreshView = [this] { Imaging->refresh(); };
    host.stop = &Globals::StopAnimations;
    host.stopArea = Imaging;
    imaging::runDemo(doc(), imaging::DemoCommand(command), host, [this](const ImagingError& e) { RaiseError(e); });
}

void frmMain::setDemoMenusEnabled(bool on)
{
    demoMenusLocked_ = !on;
    if (!on) {
        for (QMenu* menu : {mnuFileMenu, mnuEditMenu, mnuChannelsMenu, mnuImagesMenu, mnuDrawMenu, mnuEffectsMenu,
                            mnuFiltersMenu, mnuDemosMenu, mnuTransformsMenu})
            menu->menuAction()->setEnabled(false);
        return;
    }
    mnuFileMenu->menuAction()->setEnabled(true);
    mnuEditMenu->menuAction()->setEnabled(true);
    EnableImageMenus(!noImage());
}

// ---- histogram ----------------------------------------------------------------------------------

void frmMain::mnuDemosHistogram_Click()
{
    // the tick turns over with the click; a window closed with its close box leaves it ticked
    imaging::showHistogram(mnuDemosHistogram->isChecked(), doc());
}

// ---- drag mode ----------------------------------------------------------------------------------

void frmMain::mnuDragImage_Click(int index)
{
    if (index == 1) {  // the picture to drag
        const std::optional<QString> file = askPictureFile();
        if (!file)
            return;
        ImagingDocument reader;
        if (!reader.importFromFile(*file, QString())) {
            RaiseError(reader.lastError());
            return;
        }
        dragPicture_ = reader.picture();
        if (DragDemo && overlay_.on) {
            overlay_.picture = dragPicture_;
            Imaging->refresh();
        }
        return;
    }
    if (index == 2) {  // the background
        SetBackgroundImage();
        return;
    }
    const bool on = !DragDemo;
    DragDemo = on;
    mnuDragImage[0]->setChecked(on);
    if (!DemoState.InfoShown) {
        DemoState.InfoShown = true;
        Dialogs::msgBox(DemoT::dragInfo, MsgButtons::OK, MsgIcon::Information, DemoT::dragInfoTitle);
    }
    if (on) {
        // the floating logo stops painting; its pictures stay
        mnuDemosImaging->setChecked(false);
        SetFloatingOverlay(nullptr);
        floating_.frame = QImage();
        mnuSettings[3]->setChecked(true);
        DoubleBufferChanged(true);
        dragSavedBackground_ = Imaging->backgroundImage();
        // the previous picture comes back with an undo when the mode ends
        if (!noImage())
            doc().clear(QString());
        const QImage back = imaging::demoPicture(imaging::DemoPicture::Background);
        background_->clear(QStringLiteral("no undo"));
        background_->importImage(back, QStringLiteral("no undo"));
        Imaging->setBackgroundImage(background_->picture());
        if (dragPicture_.isNull())
            dragPicture_ = imaging::demoPicture(imaging::DemoPicture::Balloon);
        BeginOverlayPlacement(dragPicture_);  // the mouse tool becomes "None" until it ends
        mnuDemosMenu->menuAction()->setEnabled(true);
        return;
    }
    // off: the picture from before comes back, the dragged picture goes
    if (overlay_.on) {
        overlay_.on = false;
        overlay_.dragging = false;
        overlay_.picture = QImage();
        cmbMouseTool->setCurrentIndex(overlay_.savedTool);
    }
    if (doc().undoCount() > 0)
        doc().undo();
    background_->clear(QStringLiteral("no undo"));
    if (!dragSavedBackground_.isNull())
        background_->importImage(dragSavedBackground_, QStringLiteral("no undo"));
    Imaging->setBackgroundImage(dragSavedBackground_);
    dragSavedBackground_ = QImage();
    Imaging->refresh();
    RefreshImageStatus();
}

// ---- floating logo ------------------------------------------------------------------------------

void frmMain::mnuDemosImaging_Click()
{
    if (mnuDemosImaging->isChecked()) {
        // the logo is read anew: the colourings of an earlier run are gone
        floating_.logo = imaging::demoPicture(imaging::DemoPicture::Logo);
        SetFloatingOverlay([this](int x, int y) { DrawFloatingOverlay(x, y); });
    } else {
        SetFloatingOverlay(nullptr);
        floating_.logo = QImage();
        floating_.frame = QImage();
        Imaging->refresh();
    }
}

void frmMain::DrawFloatingOverlay(int x, int y)
{
    if (!mnuDemosImaging->isChecked() || floating_.logo.isNull())
        return;
    imaging::demo::OverlayPulse pulse{DemoState.OverlayOpacity, DemoState.OverlayStep, DemoState.OverlayColour};
    const QRgb lay = imaging::demo::advancePulse(pulse);
    DemoState.OverlayOpacity = pulse.opacity;
    DemoState.OverlayStep = pulse.step;
    DemoState.OverlayColour = pulse.colour;
    if (lay != 0)
        floating_.logo = imaging::demo::colorizeLogo(floating_.logo, lay);
    // centred on the mouse, over what the picture shows there; the picture itself is not changed
    const QPoint centre = Imaging->imageToView(QPointF(x, y)).toPoint();
    floating_.at = imaging::demo::overlayCorner(centre.x(), centre.y(), floating_.logo.size());
    floating_.frame = floating_.logo;
    floating_.opacity = DemoState.OverlayOpacity / 255.0;
    Imaging->refresh();
}

void frmMain::paintFloatingOverlay(QPainter& painter)
{
    if (floating_.frame.isNull() || !mnuDemosImaging || !mnuDemosImaging->isChecked())
        return;
    painter.save();
    painter.setOpacity(floating_.opacity);
    painter.drawImage(floating_.at, floating_.frame);
    painter.restore();
}

// ---- the picture as mouse pointer ---------------------------------------------------------------

void frmMain::mnuDemosCursor_Click()
{
    if (cursorOverridden_) {
        QApplication::restoreOverrideCursor();
        cursorOverridden_ = false;
    }
    if (!mnuDemosCursor->isChecked() || noImage())
        return;
    // the picture as it is now, at the pointer's size, over every window of the program
    const QImage icon = picture().scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QApplication::setOverrideCursor(QCursor(QPixmap::fromImage(icon), 0, 0));
    cursorOverridden_ = true;
}

void frmMain::endDemos()
{
    if (cursorOverridden_) {
        QApplication::restoreOverrideCursor();
        cursorOverridden_ = false;
    }
    SetFloatingOverlay(nullptr);
    // a demonstration drawing into the window stops at its next turn of the event loop
    Globals::StopAnimations = true;
    imaging::stopAnimations();
    imaging::showHistogram(false, doc());
}
