// The image window's view side: zoom, the mouse tool, display and save settings, the undo and
// redo lists, the About box, and the mouse and paint events the editing commands rely on.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>

#include "imaging/port/ImagingPort.h"
#include "intake/Globals.h"
#include "intake/IntakeTexts.h"
#include "intake/core/ImageWindowRules.h"
#include "intake/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "imaging/core/ImagingVersion.h"

namespace T = quendra::intake::texts::imagewin;
using namespace quendra;
using namespace quendra::intake;

// The zoom window: the picture around the pixel under the mouse, magnified.
class ZoomWindow : public QWidget {
public:
    static constexpr int kMagnification = 8;

    ZoomWindow(ImagingDocument& doc, QWidget* owner) : QWidget(owner, Qt::Tool), doc_(doc)
    {
        setWindowTitle(T::zoomWindow);
        resize(200, 200);  // the default place and size
    }
    void track(int x, int y)
    {
        centre_ = QPoint(x, y);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (doc_.noImage())
            return;
        const int w = std::max(1, width() / kMagnification), h = std::max(1, height() / kMagnification);
        const QRect src(centre_.x() - w / 2, centre_.y() - h / 2, w, h);
        p.drawImage(QRect(0, 0, w * kMagnification, h * kMagnification), doc_.picture(), src);
    }

private:
    ImagingDocument& doc_;
    QPoint centre_;
};

void frmMain::buildViewMenus()
{
    for (int i = 0; i < T::settingsItems.size(); ++i)
        mnuSettings.add(i, mnuSettingsMenu->addAction(T::settingsItems[i]));
    mnuSettings[3]->setCheckable(true);
    for (int i = 0; i < T::printItems.size(); ++i)
        mnuFilePrint.add(i, mnuFilePrintMenu->addAction(T::printItems[i]));
    mnuUndo.add(0, mnuUndoMenu->addAction(T::nothingToUndo));
    mnuRedo.add(0, mnuRedoMenu->addAction(T::nothingToRedo));
    mnuUndo[0]->setEnabled(false);
    mnuRedo[0]->setEnabled(false);
    connect(mnuUndo[0], &QAction::triggered, this, [this] { UndoStep(1); });
    connect(mnuRedo[0], &QAction::triggered, this, [this] { RedoStep(1); });
}

void frmMain::connectViewCommands()
{
    connect(mnuSettings[0], &QAction::triggered, this, &frmMain::ImageSaveSettings);
    connect(mnuSettings[1], &QAction::triggered, this, &frmMain::AlphaDisplaySettings);
    connect(mnuSettings[2], &QAction::triggered, this, &frmMain::DitherErrorSettings);
    connect(mnuSettings[3], &QAction::triggered, this, [this] { DoubleBufferChanged(true); });
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::About);

    // tool strip
    connect(cmbZoom, qOverload<int>(&QComboBox::activated), this, [this] { ZoomFromCombo(); });
    connect(cmbZoom->lineEdit(), &QLineEdit::returnPressed, this, [this] { ZoomFromCombo(); });
    // The view reports zoom as a factor, and the combo shows it as percentage text built by
    // zoomPercentText.
    connect(Imaging, &ImagingView::zoomChanged, this, [this](double z) { cmbZoom->setEditText(zoomPercentText(z)); });
    connect(Imaging, &ImagingView::mouseWheel, this, &frmMain::WheelZoom);
    connect(cmbZoomStyle, qOverload<int>(&QComboBox::activated), this, &frmMain::ZoomStyle);
    // This listens to currentIndexChanged rather than activated, so the setCurrentIndex calls in
    // RequestFloodFill, BeginOverlayPlacement, ArmWarp and Imaging_DblClick also reach
    // MouseToolChosen and change the view's tool.
    connect(cmbMouseTool, qOverload<int>(&QComboBox::currentIndexChanged), this, &frmMain::MouseToolChosen);
    connect(chkAntialias, &QCheckBox::toggled, Imaging, &ImagingView::setAntialias);
    connect(chkDoubleBuffer, &QCheckBox::toggled, this, [this] { DoubleBufferChanged(false); });
    connect(chkZoomWindow, &QCheckBox::toggled, this, &frmMain::ShowZoomWindow);

    // mouse and paint events of the imaging control
    connect(Imaging, &ImagingView::imageMouseMove, this, [this](int x, int y) {
        // The last pixel under the mouse is kept. Imaging_Click fills from it, and a newly opened
        // zoom window starts centred on it.
        lastPixel_ = QPoint(x, y);
        ShowPixelInfo(x, y);
        applyZoomWindowTracking(x, y);
    });
    connect(Imaging, &ImagingView::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) { Imaging_MouseDown(b, x, y); });
    connect(Imaging, &ImagingView::mouseMove, this, [this](Qt::MouseButtons, double x, double y) { Imaging_MouseMove(x, y); });
    connect(Imaging, &ImagingView::mouseUp, this, [this] { Imaging_MouseUp(); });
    connect(Imaging, &ImagingView::clicked, this, &frmMain::Imaging_Click);
    connect(Imaging, &ImagingView::doubleClicked, this, &frmMain::Imaging_DblClick);
    connect(Imaging, &ImagingView::lineSelected, this, &frmMain::Imaging_LineSelected);
    connect(Imaging, &ImagingView::drawingFailed, this, [this](const ImagingError& e) { RaiseError(e); });
    // After each of its paints, the view calls Imaging_PaintDC, which draws the overlay, the
    // floating overlay and the text preview on top.
    Imaging->setPaintHook([this](QPainter& p) { Imaging_PaintDC(p); });
    // Setting the box fires toggled, which reaches DoubleBufferChanged(false) and syncs the menu
    // tick and the view too. The next line ticks the menu item as well.
    chkDoubleBuffer->setChecked(Imaging->doubleBuffer());
    mnuSettings[3]->setChecked(Imaging->doubleBuffer());
}

// ---- zoom -------------------------------------------------------------------------------------------

void frmMain::ZoomFromCombo()
{
    // The number at the start of the text is read as a percentage, so 150 gives a zoom of 1.5.
    Imaging->setZoom(leadingNumber(cmbZoom->currentText()) / 100.0);
}

void frmMain::WheelZoom(int amount)
{
    const double z = wheelZoom(Imaging->zoom(), amount);
    Imaging->setZoom(z);
    // The combo is updated here because the text written by zoomChanged would otherwise be the
    // only update, and here the text comes from zoomFactorText.
    cmbZoom->setEditText(zoomFactorText(z));
}

void frmMain::ZoomStyle(int index)
{
    // "None" switches autofit off; the others are the autofit styles 1 to 3
    Imaging->setAutoFit(index <= 0 ? 0 : index);
}

// The window is created only when first shown, and it starts on lastPixel_. Turning it off closes
// it, schedules its deletion and clears the pointer, so the next time it is turned on a fresh
// window is built.
void frmMain::ShowZoomWindow(bool on)
{
    if (on) {
        if (!zoomWindow_)
            zoomWindow_ = new ZoomWindow(doc(), this);
        zoomWindow_->track(lastPixel_.x(), lastPixel_.y());
        zoomWindow_->show();
    } else if (zoomWindow_) {
        zoomWindow_->close();
        zoomWindow_->deleteLater();
        zoomWindow_ = nullptr;
    }
}

// This runs on every image mouse move and does nothing while the zoom window is off.
void frmMain::applyZoomWindowTracking(int x, int y)
{
    if (zoomWindow_)
        zoomWindow_->track(x, y);
}

void frmMain::MouseToolChosen(int index)
{
    // The table maps a combo index to the view's tool code. Indices 1 and 2 swap, as do 3 and 4,
    // while the rest map to themselves. Any index outside the table is ignored, including -1.
    static const int codes[] = {0, 2, 1, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12};
    if (index >= 0 && index < int(std::size(codes)))
        Imaging->setMouseTool(codes[index]);
}

void frmMain::DoubleBufferChanged(bool fromMenu)
{
    // Ticking one control sets the other, and for the check box that fires toggled back into this
    // method. For example, a menu tick sets chkDoubleBuffer, which calls
    // DoubleBufferChanged(false), and that call stops here.
    if (doubleBufferGuard_)
        return;
    doubleBufferGuard_ = true;
    const bool on = fromMenu ? mnuSettings[3]->isChecked() : chkDoubleBuffer->isChecked();
    if (fromMenu)
        chkDoubleBuffer->setChecked(on);
    else
        mnuSettings[3]->setChecked(on);
    Imaging->setDoubleBuffer(on);
    doubleBufferGuard_ = false;
}

// ---- settings ---------------------------------------------------------------------------------------

namespace {
// A setting typed as text: the number made whole; nullopt (nothing written) when it is no number.
std::optional<int> settingNumber(const QString& text)
{
    // A value outside the int range gives nullopt, the same as text that holds no number.
    const auto v = wholeNumber(leadingNumber(text));
    if (!v || *v < INT_MIN || *v > INT_MAX)
        return std::nullopt;
    return int(*v);
}
}  // namespace

void frmMain::ImageSaveSettings()
{
    SaveOptions& o = doc().saveOptions();
    using Row = imaging::ParameterRow;
    // The rows are read back by position, so v[0] to v[5] must follow this row order. A cancelled
    // dialog gives no answer and changes nothing.
    const auto answer = imaging::askParameters(T::saveSettingsCaption, {
        {T::jpgQuality, o.jpegQuality, Row::Text, {}},
        {T::jpgSmoothing, o.jpegSmoothing, Row::Text, {}},
        {T::jpgProgressive, o.jpegProgressive, Row::Check, {}},
        {T::tiffCompression, int(o.tiffCompression), Row::List, T::tiffCompressions},
        {T::bmpRle, o.bmpRle, Row::Check, {}},
        {T::wmfPlaceable, o.wmfPlaceable, Row::Check, {}},
    });
    if (!answer)
        return;
    const QList<QVariant>& v = *answer;
    const auto quality = settingNumber(v[0].toString());
    const auto smoothing = settingNumber(v[1].toString());
    // Both numbers are checked before any option is written, so a bad entry leaves every save
    // option as it was.
    if (!quality || !smoothing) {
        RaiseError(QStringLiteral("Overflow"), QStringLiteral("Imaging.SaveOptions"));
        return;
    }
    // Quality is clamped to 1 to 100, so 0 becomes 1 and 250 becomes 100. Smoothing is clamped to
    // 0 to 100, so -5 becomes 0.
    o.jpegQuality = std::clamp(*quality, 1, 100);
    o.jpegSmoothing = std::clamp(*smoothing, 0, 100);
    o.jpegProgressive = v[2].toBool();
    // The list index is clamped to 0 to 6 before it becomes a TiffCompression value.
    o.tiffCompression = TiffCompression(std::clamp(v[3].toInt(), 0, 6));
    o.bmpRle = v[4].toBool();
    o.wmfPlaceable = v[5].toBool();
}

void frmMain::AlphaDisplaySettings()
{
    SaveOptions& o = doc().saveOptions();
    using Row = imaging::ParameterRow;
    // The two Option rows are complementary, so only v[0] is read to choose colour or checks.
    const auto answer = imaging::askParameters(T::alphaCaption, {
        {T::alphaAsColour, Imaging->alphaAsColour(), Row::Option, {}},
        {T::alphaAsChecks, !Imaging->alphaAsColour(), Row::Option, {}},
        {T::alphaColour, Imaging->alphaColour(), Row::Colour, {}},
        {T::flattenAlpha, true, Row::Check, {}},
    });
    if (!answer)
        return;
    const QList<QVariant>& v = *answer;
    const QColor colour = v[2].value<QColor>();
    Imaging->setAlphaDisplay(v[0].toBool(), colour);
    // The document's background is set only when an image is loaded. The save options take the
    // colour either way.
    if (!noImage())
        doc().setBackground(colour);
    o.alphaBackground = colour;
    o.flattenAlpha = v[3].toBool();
}

void frmMain::DitherErrorSettings()
{
    const auto answer = imaging::askParameters(
        T::ditherCaption, {{T::ditherLabel, doc().ditherError(), imaging::ParameterRow::Text, {}}});
    if (!answer)
        return;
    // the range in the label is not enforced
    const auto e = settingNumber((*answer)[0].toString());
    if (!e) {
        RaiseError(QStringLiteral("Overflow"), QStringLiteral("Imaging.MaxDitherError"));
        return;
    }
    doc().setDitherError(*e);
}

// ---- undo and redo lists ----------------------------------------------------------------------------

void frmMain::rebuildUndoLists()
{
    // Every entry except index 0 is removed. Index 0 is reused as the first description, because
    // its triggered connection, which steps once, was made in buildViewMenus.
    auto rebuild = [this](QMenu* menu, quendra::ControlArray<QAction>& list, int count, const QString& nothing,
                          bool undo) {
        for (int i : list.indices()) {
            if (i == 0)
                continue;
            QAction* a = list[i];
            menu->removeAction(a);
            list.remove(i);
            a->deleteLater();
        }
        QAction* first = list[0];
        if (count == 0) {
            first->setText(nothing);
            first->setEnabled(false);
            return;
        }
        for (int k = 0; k < count; ++k) {
            QAction* a = first;
            if (k > 0) {
                a = menu->addAction(QString());
                list.add(k, a);
                // Entry k steps k + 1 times, so the third entry (k = 2) undoes or redoes three
                // steps. k and undo are captured by value.
                connect(a, &QAction::triggered, this, [this, k, undo] { undo ? UndoStep(k + 1) : RedoStep(k + 1); });
            }
            // an ampersand in a description is shown, not taken as a shortcut
            QString text = undo ? doc().undoDescription(k) : doc().redoDescription(k);
            // For example, "Cut & Paste" becomes "Cut && Paste", so the menu shows the ampersand
            // itself.
            a->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
            a->setEnabled(true);
        }
    };
    // The counts are stored before the lists are rebuilt from them.
    lastUndoCount_ = doc().undoCount();
    lastRedoCount_ = doc().redoCount();
    rebuild(mnuUndoMenu, mnuUndo, lastUndoCount_, T::nothingToUndo, true);
    rebuild(mnuRedoMenu, mnuRedo, lastRedoCount_, T::nothingToRedo, false);
    mnuEdit[0]->setEnabled(true);
    mnuEdit[1]->setEnabled(true);
}

// ---- About ------------------------------------------------------------------------------------------

QString frmMain::aboutText()
{
    // Lines break with CRLF, and the tabs line up the two version columns. The first three
    // characters of the library version text are dropped.
    const QString crlf = QStringLiteral("\r\n");
    return T::aboutName + crlf + crlf + T::aboutImaging + QStringLiteral("\t\t") + imaging::versionText() + crlf +
           T::aboutLibrary + QStringLiteral("\t") + imaging::libraryVersionText().mid(3);
}

void frmMain::About()
{
    Dialogs::msgBox(aboutText(), MsgButtons::OK, MsgIcon::Information, T::aboutTitle);
}

// ---- mouse and paint events -------------------------------------------------------------------------

void frmMain::SetEffectsMenuOpening(std::function<void()> onOpen) { effectsOpening_ = std::move(onOpen); }

void frmMain::Imaging_MouseDown(Qt::MouseButton button, double x, double y)
{
    // Every press on the image sets StopAnimations, whatever tool or mode is active.
    Globals::StopAnimations = true;
    const int tool = Imaging->mouseTool();
    // while a flood fill waits for its click or a picture is being placed, the press is theirs
    const bool modeOn = floodFill_.pending || overlay_.on;
    // RequestFloodFill and BeginOverlayPlacement both switch the tool to 0, which alone would open
    // the menu. modeOn keeps those presses for their modes. Outside them, the menu opens on any
    // button with tool 0, or on the right button with tool 2.
    if (!modeOn && ((button == Qt::RightButton && tool == 2) || tool == 0)) {
        mnuEffects_Open();
        // The opening hook runs after mnuEffects_Open and before the popup, so it can change the
        // menu's entries.
        if (effectsOpening_)
            effectsOpening_();
        // a pop-up, never a wait
        if (isVisible() && !mnuEffectsMenu->actions().isEmpty())
            mnuEffectsMenu->popup(Imaging->viewport()->mapToGlobal(Imaging->imageToView(QPointF(x, y)).toPoint()));
        return;
    }
    if (overlay_.on) {
        const QPointF p = Imaging->imageToView(QPointF(x, y));
        const QRectF r = overlayOnScreen();
        // The test is strict, so a press exactly on the overlay's edge starts no drag.
        if (p.x() > r.left() && p.y() > r.top() && p.x() < r.right() && p.y() < r.bottom()) {
            // The offset keeps the grabbed point under the mouse while it moves.
            overlay_.dragOffset = p.toPoint() - overlay_.pos;
            overlay_.dragging = true;
        }
    }
}

void frmMain::Imaging_MouseMove(double x, double y)
{
    if (overlay_.dragging) {
        // The overlay position is kept in view coordinates, and refresh repaints so
        // Imaging_PaintDC draws it at the new place.
        overlay_.pos = Imaging->imageToView(QPointF(x, y)).toPoint() - overlay_.dragOffset;
        Imaging->refresh();
    } else if (floatingOverlay_) {
        // floor, not truncation, so a position of -0.5 maps to pixel -1 rather than 0.
        floatingOverlay_(int(std::floor(x)), int(std::floor(y)));
    }
}

void frmMain::Imaging_MouseUp()
{
    // Releasing the button only ends the drag. The overlay stays in place until a double-click.
    overlay_.dragging = false;
}

void frmMain::Imaging_Click()
{
    if (!floodFill_.pending)
        return;
    // The request is used once: its state is cleared before the fill runs, so the next click fills
    // nothing even if this fill fails.
    FloodFillFn fill = std::move(floodFill_.fill);
    const int tolerance = floodFill_.tolerance;
    const bool surface = floodFill_.surface;
    floodFill_ = {};
    // The fill starts from lastPixel_, the pixel of the last image mouse move. An error is raised
    // only when the fill fails, an error is set and that error is not Cancelled.
    if (fill && !noImage() && !fill(doc(), lastPixel_.x(), lastPixel_.y(), tolerance, surface) &&
        doc().lastError().isSet() && doc().lastError().number != imaging_errors::Cancelled)
        RaiseError(doc().lastError());
}

void frmMain::Imaging_DblClick()
{
    if (!overlay_.on)
        return;
    overlay_.on = false;
    overlay_.dragging = false;
    if (DragDemo) {
        // the stamp ends the drag mode: the next "Enable Demo" starts it afresh rather than
        // undoing the stamp
        DragDemo = false;
        mnuDragImage[0]->setChecked(false);
    }
    // Setting the index reaches MouseToolChosen through currentIndexChanged, which restores the
    // tool that was active before placement.
    cmbMouseTool->setCurrentIndex(overlay_.savedTool);
    const QPointF at = Imaging->viewToImage(QPointF(overlay_.pos));
    const QImage pic = overlay_.picture;
    overlay_.picture = QImage();
    // the drag mode emptied the list: the picture on screen is the background, which takes the
    // stamp; with no background either the drawing's own error says there is no picture
    if (noImage() && !Imaging->backgroundImage().isNull())
        doc().importImage(Imaging->backgroundImage(), QString());
    // lround rounds halves away from zero, so an image position of 12.5 stamps at 13.
    if (!doc().drawImageWithAlpha(pic, int(std::lround(at.x())), int(std::lround(at.y())), QString()))
        RaiseError(doc().lastError());
    Imaging->refresh();
}

void frmMain::Imaging_PaintDC(QPainter& painter)
{
    if (overlay_.on && !overlay_.picture.isNull()) {
        painter.save();
        const QRectF shown = overlayOnScreen();
        // Smoothing is switched on only when the view is zoomed, so at zoom 1 the pixels are drawn
        // as they are.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, Imaging->zoom() != 1.0);
        painter.drawImage(shown, overlay_.picture);
        // a red frame 4 pixels thick, 4 pixels outside the picture's edges
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 0, 0));
        QPainterPath frame;
        // With odd-even filling, the two rectangles give a ring between 4 and 8 pixels outside the
        // picture, not a filled block.
        frame.setFillRule(Qt::OddEvenFill);
        frame.addRect(shown.adjusted(-8, -8, 8, 8));
        frame.addRect(shown.adjusted(-4, -4, 4, 4));
        painter.drawPath(frame);
        painter.restore();
    }
    // Later drawing lands on top, so the text preview covers the floating overlay, which in turn
    // covers the placed picture.
    paintFloatingOverlay(painter);
    if (textPreview_) {
        painter.save();
        textPreview_(painter);
        painter.restore();
    }
}

void frmMain::Imaging_LineSelected(int x1, int y1, int x2, int y2, bool& handled)
{
    // Like the flood fill, a warp is used once: it is taken and cleared before it runs. handled is
    // set only when a warp was armed.
    if (!warp_)
        return;
    WarpFn warp = std::move(warp_);
    warp_ = nullptr;
    handled = true;
    if (!noImage() && !warp(doc(), x1, y1, x2, y2) && doc().lastError().isSet() &&
        doc().lastError().number != imaging_errors::Cancelled)
        RaiseError(doc().lastError());
}

void frmMain::RequestFloodFill(int tolerance, bool surfaceFill, FloodFillFn fill)
{
    // Switching the tool to None stops the waiting click from being taken by another tool.
    cmbMouseTool->setCurrentIndex(0);  // "None"
    floodFill_.pending = true;
    // Tolerance is clamped to 0 to 100, so 150 is stored as 100.
    floodFill_.tolerance = std::clamp(tolerance, 0, 100);
    floodFill_.surface = surfaceFill;
    floodFill_.fill = std::move(fill);
}

void frmMain::BeginOverlayPlacement(const QImage& picture)
{
    overlay_.on = true;
    overlay_.picture = picture;
    // Placement starts at the view's top-left corner. The saved tool comes back on the
    // double-click that stamps the picture.
    overlay_.pos = QPoint(0, 0);
    overlay_.dragging = false;
    overlay_.savedTool = cmbMouseTool->currentIndex();
    cmbMouseTool->setCurrentIndex(0);
    Imaging->refresh();
}

QRectF frmMain::overlayOnScreen() const
{
    // the picture as large as it will be once drawn into the image at the view's zoom
    return QRectF(QPointF(overlay_.pos), QSizeF(overlay_.picture.size()) * Imaging->zoom());
}

void frmMain::SetTextPreview(std::function<void(QPainter&)> draw)
{
    // An empty function removes the preview. refresh redraws at once either way.
    textPreview_ = std::move(draw);
    Imaging->refresh();
}

void frmMain::ArmWarp(WarpFn warp)
{
    warp_ = std::move(warp);
    // Index 7 maps to tool code 7 in MouseToolChosen's table.
    cmbMouseTool->setCurrentIndex(7);  // "Line"
}

// The frame drawer is called with the floored image pixel on each mouse move while no overlay is
// being dragged.
void frmMain::SetFloatingOverlay(std::function<void(int, int)> drawFrame) { floatingOverlay_ = std::move(drawFrame); }
