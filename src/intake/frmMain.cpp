/*
 * The image window holds an ImagingView whose document keeps the pictures, with a control strip
 * above, a status strip below, a button column over its left edge and a menu bar. Commands call
 * the document, or callbacks in the shared Links; a button with an empty link stays disabled. A
 * PatientBinding ties the pictures to one patient. Cache keys of stored or saved pictures tell
 * whether leaving must ask about unsaved work. The mode decides which buttons are enabled, and
 * Progress disables the window while its box is up.
 */
#include "intake/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <algorithm>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QResizeEvent>
#include <QPainter>
#include <QStyle>

#include "common/Units.h"
#include "imaging/core/EffectsMenu.h"
#include "imaging/core/PictureGuard.h"
#include "imaging/core/PresetMenus.h"
#include "imaging/port/ImagingPort.h"
#include "intake/Globals.h"
#include "intake/HandOver.h"
#include "intake/IntakeTexts.h"
#include "intake/ScannerSourceDialog.h"
#include "intake/core/ImageWindowRules.h"
#include "intake/core/StoredRadiograph.h"
#include "intake/frmGetWindow.h"
#include "intake/frmEXIF.h"
#include "intake/frmProgress.h"
#include "intake/frmSpooling.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PlatformTexts.h"
#include "platform/acquire/Scanner.h"
#include "platform/acquire/ScreenCapture.h"
#include "imaging/ImagingTexts.h"
#include "platform/TextLabel.h"

namespace T = quendra::intake::texts::imagewin;
using namespace quendra;
using namespace quendra::intake;

namespace {

// A picture file that did not open: nothing when the user stopped it, the reason and its title
// when the picture was refused for what opening it would take (the memory allowed for one
// picture, far more parts than a picture needs, its time), for its kind or for want of the
// decoder, else the window's invalid-picture box.
void tellUnopenedPicture(const ImagingError& e)
{
    if (e.number == imaging_errors::Cancelled)
        return;
    const QString title = imaging::refusalTitle(e);
    // A refusal is shown in its own words only when both its title and its description are known;
    // anything else falls back to the generic invalid-picture box.
    const bool refused = !title.isEmpty() && !e.description.isEmpty();
    Dialogs::msgBox(refused ? e.description : T::invalidImage, MsgButtons::OK, MsgIcon::None,
                    refused ? title : T::invalidImageTitle);
}

// An arrow on three quarters of a circle, turning clockwise or counter-clockwise.
QIcon rotationIcon(bool clockwise)
{
    // The arrow is drawn on a 56 by 56 pixmap; the rotation buttons show it at 28 by 28 through
    // their icon size.
    QPixmap pm(56, 56);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 0, 128), 5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRectF r(10, 10, 36, 36);
    // the arc starts at the top and runs 270 degrees; the head sits at its end
    const int span = clockwise ? -270 * 16 : 270 * 16;
    // Qt arc angles are in sixteenths of a degree, counted counter-clockwise from three o'clock.
    // So 90 * 16 starts at the top, and a negative span runs clockwise.
    p.drawArc(r, 90 * 16, span);
    // the head at the arc's end, pointing up the side the arc climbs
    const double x = clockwise ? 10.0 : 46.0;
    QPolygonF head;
    head << QPointF(x - 7, 27) << QPointF(x + 7, 27) << QPointF(x, 16);
    p.setBrush(QColor(0, 0, 128));
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
    p.end();
    return QIcon(pm);
}

void fitCaption(QPushButton* b)
{
    const QString text = b->text();
    if (text.isEmpty())
        return;
    QFont f = b->font();
    // Four pixels are left free on each side of the caption.
    const int room = b->width() - 8;
    // The font shrinks by half a point, or by one pixel for a font sized in pixels, until the
    // caption fits. It stops at 5 points or 7 pixels; a caption still too wide then keeps that
    // smallest size.
    while (QFontMetrics(f).horizontalAdvance(text) > room) {
        if (f.pointSizeF() > 5.0)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        else if (f.pointSizeF() <= 0 && f.pixelSize() > 7)  // a font given in pixels
            f.setPixelSize(f.pixelSize() - 1);
        else
            break;
    }
    b->setFont(f);
}

}  // namespace

// A function-local static, built on first use; every frmMain and every command reads the same
// callbacks from it.
frmMain::Links& frmMain::links()
{
    static Links l;
    return l;
}

frmMain::frmMain()
{
    setWindowTitle(T::caption);
    quendra::patients::UnsavedWork film;
    // The binding gets four callbacks. pending and pendingForNobody say whether unstored work
    // exists for a bound patient or for no patient; ask puts the question and store saves the
    // film.
    film.pending = [this] { return holdsUnstoredFilm(); };
    film.pendingForNobody = [this] { return holdsEditedFreePicture(); };
    film.ask = [this](qint64 own, quendra::patients::UnsavedMoment when) {
        // An own of 0 means the pictures belong to no patient, so there is nowhere to store them
        // and only Discard or Stay can follow.
        if (own == 0) {
            // nobody's picture: no patient to store it for
            const UnsavedAnswer answer = Dialogs::askUnsaved(
                {.window = T::caption,
                 .patient = QString(),
                 .text = T::freePictureQuestion,
                 .endingProgram = when == quendra::patients::UnsavedMoment::ProgramEnd,
                 .forNobody = true});
            // Any answer but Discard keeps the window and its picture as they are.
            if (answer != UnsavedAnswer::Discard)
                return quendra::patients::UnsavedChoice::Stay;
            markPictureKept();  // what the road leaves of it is asked about no more
            return quendra::patients::UnsavedChoice::Discard;
        }
        // the patient the window is bound to (own), named as the window names him on screen
        const QString whose = boundPatientNamed();
        QString text = T::unstoredFilmQuestion.arg(whose);
        // a picture the store always refuses is not offered to it: the question says why
        const bool storable = !quendra::intake::handover::tooBigToStore(*this);
        if (!storable)
            text += QStringLiteral("\n\n") + T::tooBigForTracing.trimmed();
        else if (quendra::intake::radiographStoredFor(own))
            text += own == unreadRadiograph_.patient
                        ? T::unstoredFilmReplacesUnread.arg(whose, unreadRadiograph_.cause)
                        : T::unstoredFilmReplaces.arg(whose);
        // The dialog's answer is mapped onto the binding's choice. Stay, and anything that falls
        // through the switch, keeps the window as it is.
        switch (Dialogs::askUnsaved({.window = T::caption,
                                     .patient = whose,
                                     .text = text,
                                     .endingProgram = when == quendra::patients::UnsavedMoment::ProgramEnd,
                                     .storable = storable})) {
        case UnsavedAnswer::Store: return quendra::patients::UnsavedChoice::Store;
        case UnsavedAnswer::Discard: return quendra::patients::UnsavedChoice::Discard;
        case UnsavedAnswer::Stay: break;
        }
        return quendra::patients::UnsavedChoice::Stay;
    };
    film.store = [this](qint64 own) { return quendra::intake::handover::storeFilmFor(*this, own); };
    // When the binding calls this back while it is still bound, the window goes to free mode. That
    // unbinds it, removes the current picture and marks what is left as kept.
    patientBinding = new quendra::patients::PatientBinding(this, std::move(film), [this](qint64) {
        if (patientBinding->isBound())
            setFreeMode();
    });
    // (connected after the binding, so it sees where the binding came to stand; the card's
    // boxes change the current patient to none and back without an announcement)
    connect(&quendra::patients::currentPatient(), &quendra::patients::CurrentPatientModel::patientChanged, this,
            [this] { nameStandingPatient(); });
    connect(&quendra::patients::currentPatient(), &quendra::patients::CurrentPatientModel::changed, this,
            [this] { nameStandingPatient(); });
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // The filter on the central widget lets eventFilter lay out the strips and the imaging view on
    // every resize.
    central->installEventFilter(this);
    Imaging = new ImagingView(central);
    Imaging->setObjectName(QStringLiteral("Imaging"));
    // The strips, the column and the menus must exist before connectCommands. It reaches their
    // widgets and their indexed actions, such as mnuFile[0], directly.
    buildStrips();
    buildColumn();
    buildMenus();
    // companion objects, kept for the window's life
    Twain = new Scanner(this);
    Capture = new ScreenCapture(this);
    // The background picture is loaded into a second document, kept apart from doc(). Loading a
    // background therefore adds nothing to the list of shown pictures.
    background_ = new ImagingDocument(this);
    // Connections run in the order they were made. An image change first refreshes the image list,
    // menus and status, and then lets nameStandingPatient set the title and labels.
    connect(&doc(), &ImagingDocument::imageChanged, this, &frmMain::RefreshImageStatus);
    // an edit while no patient is current makes the picture its patient's unstored work
    connect(&doc(), &ImagingDocument::imageChanged, this, [this] { nameStandingPatient(); });
    doc().setProgressHandler([this](int p, const QString& text, bool& cancel) { Progress(p, text, cancel); });
    // asked before an edit whose undo step neither memory nor the temporary file can keep
    doc().setConfirmHandler([](const QString& question) {
        return Dialogs::msgBox(question, MsgButtons::YesNo, MsgIcon::Question, quendra::intake::texts::attention) == MsgResult::Yes;
    });
    // told once when the oldest undo steps go to keep the temporary disk from filling up
    doc().setNoticeHandler([](const QString& text) {
        Dialogs::msgBox(text, MsgButtons::OK, MsgIcon::Information, quendra::intake::texts::attention);
    });
    // Each page the scanner delivers is handed to the document as it arrives, while acquire is
    // still running.
    connect(Twain, &Scanner::imageAcquired, this, [this](const QImage& img) { doc().add(img, 0, QString()); });
    connect(Twain, &Scanner::progress, this, [this](int p) {
        bool cancel = false;
        // Scanner progress is held between 1 and 99. That way a report never takes the 0 branch of
        // Progress, which opens the box, or the 100 branch, which closes it; AcquireScannerImages
        // owns both ends.
        Progress(std::clamp(p, 1, 99), T::scanning, cancel);
        if (cancel)
            Twain->cancel();
    });
    // The rectangle the user dragged is captured once the selection ends. A failed capture is
    // dropped without a message.
    connect(Capture, &ScreenCapture::screenSelectionFinished, this, [this](int l, int t, int w, int h) {
        const CaptureResult r = ScreenCapture::captureRectangle(QRect(l, t, w, h));
        if (r.ok())
            addCaptured(r.image);
    });
    connectCommands();
    resize(1100, 1000);
}

frmMain::~frmMain() = default;

// Every column button has the same width of 1815 twips; only its position and height vary.
QPushButton* frmMain::columnButton(QWidget* parent, const QString& caption, int leftTwips, int topTwips,
                                   int heightTwips)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(twipsToPx(leftTwips), twipsToPx(topTwips), twipsToPx(1815), twipsToPx(heightTwips));
    return b;
}

void frmMain::buildStrips()
{
    QWidget* central = centralWidget();
    picTop = new QWidget(central);
    picTop->setObjectName(QStringLiteral("picTop"));
    auto* top = new QHBoxLayout(picTop);
    top->setContentsMargins(4, 2, 4, 2);
    cmbZoom = new QComboBox(picTop);
    cmbZoom->setEditable(true);
    cmbZoomStyle = new QComboBox(picTop);
    cmbZoomStyle->setToolTip(T::zoomStyleTip);
    cmbMouseTool = new QComboBox(picTop);
    chkDoubleBuffer = new QCheckBox(T::doubleBuffer, picTop);
    chkZoomWindow = new QCheckBox(T::zoomWindow, picTop);
    chkAntialias = new QCheckBox(T::antialias, picTop);
    for (QWidget* w : {static_cast<QWidget*>(cmbZoom), static_cast<QWidget*>(cmbZoomStyle),
                       static_cast<QWidget*>(cmbMouseTool), static_cast<QWidget*>(chkDoubleBuffer),
                       static_cast<QWidget*>(chkZoomWindow), static_cast<QWidget*>(chkAntialias)})
        top->addWidget(w);
    top->addStretch(1);

    picBottom = new QWidget(central);
    picBottom->setObjectName(QStringLiteral("picBottom"));
    auto* bottom = new QHBoxLayout(picBottom);
    bottom->setContentsMargins(4, 2, 4, 2);
    picPixelColor = new TextLabel(picBottom);
    picPixelColor->setFixedSize(16, 16);
    picPixelColor->setAutoFillBackground(true);
    lblStatus = new TextLabel(T::status, picBottom);
    // A fixed-pitch font keeps the padded fields of the pixel readout in the same columns as the
    // values change.
    lblStatus->setFont(QFont(QStringLiteral("Courier New")));
    lblInfo = new TextLabel(picBottom);
    bottom->addWidget(picPixelColor);
    bottom->addWidget(lblStatus);
    bottom->addWidget(lblInfo);
    bottom->addStretch(1);
}

void frmMain::buildColumn()
{
    QWidget* central = centralWidget();
    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, twipsToPx(360), twipsToPx(4335), twipsToPx(14700));
    QWidget* c = Picture1;
    // L and R are the left edges, in twips, of the column's two rows of buttons. The buttons sit
    // every 600 twips down each row.
    const int L = 360, R = 2280;
    Command1Gammap = columnButton(c, T::gammaPlus, L, 120);
    Command2Gamma = columnButton(c, T::gammaMinus, L, 720);
    Command7 = columnButton(c, T::contrast, L, 1320);
    ruota90 = columnButton(c, T::rotate90, L, 1920);
    // These two buttons carry no caption; the rotation icons and tooltips set below take its
    // place.
    Command13 = columnButton(c, QString(), L, 2520);
    Command10 = columnButton(c, QString(), L, 3120);
    Command6sharp = columnButton(c, T::sharpen, L, 3720);
    Command15scan = columnButton(c, T::loadPicture, L, 4320);
    Command5soften = columnButton(c, T::loadOnClipboard, L, 4920);
    Command2 = columnButton(c, T::downloadFromClipboard, L, 5520);
    Command3 = columnButton(c, T::redo, L, 6120);
    Command14 = columnButton(c, T::enlargeWindows, L, 6720);
    Command1 = columnButton(c, T::scanner, L, 7320, 735);
    Command29tara = columnButton(c, T::calibration, L, 8760);
    Command23 = columnButton(c, T::captureRectangle, R, 120);
    Command15 = columnButton(c, T::resize, R, 720);
    Command12 = columnButton(c, T::horizontalFlip, R, 1320);
    Command22 = columnButton(c, T::verticalFlip, R, 1920);
    Command24 = columnButton(c, T::drawProfile, R, 2520);
    Command20 = columnButton(c, T::threeD, R, 3120);
    Command25 = columnButton(c, T::transparency, R, 3720);
    Command11neg = columnButton(c, T::negative, R, 4320);
    Command6 = columnButton(c, T::resizeWindows, R, 5520);
    Command9 = columnButton(c, T::undo, R, 6120);
    Command11 = columnButton(c, T::splines, R, 6720);
    Command8 = columnButton(c, T::cad, R, 7320, 735);
    Command4 = columnButton(c, T::removeImage, R, 8160);
    Command26 = columnButton(c, T::patientForm, R, 8760);
    Command18 = columnButton(c, T::menu, R, 9360);
    // the two buttons that stand on the window itself
    Command21 = columnButton(central, T::superimposition, L, 8520);
    Command17 = columnButton(central, T::startTracing, L, 9720);
    // pictures of the two rotation buttons: an arrow turning each one's way, told apart by a tip
    Command13->setIcon(rotationIcon(false));
    Command13->setIconSize(QSize(28, 28));
    Command13->setToolTip(T::rotateMinus15Tip);
    Command10->setIcon(rotationIcon(true));
    Command10->setIconSize(QSize(28, 28));
    Command10->setToolTip(T::rotatePlus30Tip);
    // Each button whose work depends on a link is watched. eventFilter can then turn it back off
    // whenever something enables it while its link is empty.
    for (const auto& linked : linkedButtons())
        linked.first->installEventFilter(this);
    // a caption longer than its button is drawn in a smaller type, never cut
    for (QPushButton* b : Picture1->findChildren<QPushButton*>())
        fitCaption(b);

    Label1 = new TextLabel(c);
    Label1->setGeometry(twipsToPx(360), twipsToPx(9960), twipsToPx(3600), twipsToPx(375));
    Label2 = new TextLabel(c);
    Label2->setGeometry(twipsToPx(360), twipsToPx(10440), twipsToPx(3600), twipsToPx(375));
    Label3 = new TextLabel(c);
    Label3->setGeometry(twipsToPx(480), twipsToPx(10920), twipsToPx(3600), twipsToPx(375));
    // The patient labels start hidden; the patient modes, or a window standing on another patient,
    // show them.
    for (TextLabel* l : {Label1, Label2, Label3})
        l->hide();
}

void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    // The menu bar stays drawn inside the window on every platform, rather than moving into a
    // system menu bar.
    bar->setNativeMenuBar(false);
    mnuFileMenu = bar->addMenu(T::menuFile);
    mnuEditMenu = bar->addMenu(T::menuEdit);
    mnuImagesMenu = bar->addMenu(T::menuImages);
    mnuChannelsMenu = bar->addMenu(T::menuChannels);
    mnuDrawMenu = bar->addMenu(T::menuDraw);
    mnuEffectsMenu = bar->addMenu(T::menuEffects);
    mnuFiltersMenu = bar->addMenu(T::menuFilters);
    mnuTransformsMenu = bar->addMenu(T::menuTransforms);
    mnuDemosMenu = bar->addMenu(T::menuDemos);
    mnuMetadataMenu = bar->addMenu(T::menuMetadata);
    mnuHelpMenu = bar->addMenu(T::menuHelp);

    auto item = [](QMenu* m, const QString& text) { return m->addAction(text); };
    auto sep = [](QMenu* m) { return m->addSeparator(); };
    // mnuFile and the other indexed sets keep each entry under a fixed position, separators
    // included. connectCommands and EnableImageMenus reach entries by that position; for example,
    // mnuFile[5] is Save As and mnuFile[13] is Exit.
    mnuFile.add(0, item(mnuFileMenu, T::fileOpen));
    mnuFile.add(1, item(mnuFileMenu, T::fileOpenUrl));
    mnuFileImportMenu = mnuFileMenu->addMenu(T::fileImport);
    mnuFile.add(2, mnuFileImportMenu->menuAction());
    mnuFile.add(3, item(mnuFileMenu, T::fileNew));
    mnuFile.add(4, sep(mnuFileMenu));
    mnuFile.add(5, item(mnuFileMenu, T::fileSaveAs));
    mnuFile.add(6, item(mnuFileMenu, T::fileSave));
    mnuFile.add(7, sep(mnuFileMenu));
    mnuSettingsMenu = mnuFileMenu->addMenu(T::fileSettings);
    mnuFile.add(8, mnuSettingsMenu->menuAction());
    mnuFile.add(9, sep(mnuFileMenu));
    mnuFile.add(10, item(mnuFileMenu, T::filePageSetup));
    mnuFilePrintMenu = mnuFileMenu->addMenu(T::filePrint);
    mnuFile.add(11, mnuFilePrintMenu->menuAction());
    mnuFile.add(12, sep(mnuFileMenu));
    mnuFile.add(13, item(mnuFileMenu, T::fileExit));

    mnuFileImport.add(0, item(mnuFileImportMenu, T::importSelectSource));
    mnuFileImport.add(1, item(mnuFileImportMenu, T::importAcquire));
    mnuFileImport.add(2, sep(mnuFileImportMenu));
    mnuFileImport.add(3, item(mnuFileImportMenu, T::importCaptureScreen));
    mnuFileImport.add(4, item(mnuFileImportMenu, T::importCaptureRectangle));
    mnuFileImport.add(5, item(mnuFileImportMenu, T::importCaptureWindow));

    // undo and redo are lists of the steps, rebuilt each time the Edit menu opens
    mnuUndoMenu = mnuEditMenu->addMenu(T::editUndo);
    mnuEdit.add(0, mnuUndoMenu->menuAction());
    mnuRedoMenu = mnuEditMenu->addMenu(T::editRedo);
    mnuEdit.add(1, mnuRedoMenu->menuAction());
    mnuEdit.add(2, sep(mnuEditMenu));
    mnuEdit.add(3, item(mnuEditMenu, T::editCopy));
    mnuEdit.add(4, item(mnuEditMenu, T::editPaste));
    // Copy to clipboard and Paste from clipboard are kept as separate actions outside the indexed
    // Edit entries.
    mnuctc = item(mnuEditMenu, T::copyToClipboard);
    mnupfcb = item(mnuEditMenu, T::pasteFromClipboard);

    mnuImagesImageMenu = mnuImagesMenu->addMenu(T::imagesImages);
    mnuImages.add(0, mnuImagesImageMenu->menuAction());
    mnuImages.add(1, sep(mnuImagesMenu));
    mnuImageTypeMenu = mnuImagesMenu->addMenu(T::imagesType);
    mnuImages.add(2, mnuImageTypeMenu->menuAction());
    mnuImages.add(3, sep(mnuImagesMenu));
    mnuImages.add(4, item(mnuImagesMenu, T::imagesNext));
    mnuImages.add(5, item(mnuImagesMenu, T::imagesPrevious));
    mnuImages.add(6, item(mnuImagesMenu, T::imagesAdd));
    mnuImages.add(7, item(mnuImagesMenu, T::imagesRemove));
    mnuImages.add(8, sep(mnuImagesMenu));
    mnuImages.add(9, item(mnuImagesMenu, T::imagesAppendTiff));
    mnuImages.add(10, sep(mnuImagesMenu));
    mnuImages.add(11, item(mnuImagesMenu, T::imagesSetBackground));
    mnuImages.add(12, item(mnuImagesMenu, T::imagesClearBackground));
    mnuImagesImage.add(0, item(mnuImagesImageMenu, T::noImages));
    // Entry 0 stands for the first picture, or reads as "no images" while the document is empty.
    // ShowImageInfo adds an entry for each further picture.
    mnuImagesImage[0]->setCheckable(true);
    connect(mnuImagesImage[0], &QAction::triggered, this, [this] { ChooseImage(0); });
    // Entry i matches ImageType(i); ConvertImageType and mnuImages_Open rely on that match.
    for (int i = 0; i < T::imageTypes.size(); ++i) {
        QAction* a = item(mnuImageTypeMenu, T::imageTypes[i]);
        a->setCheckable(true);
        mnuImageType.add(i, a);
    }

    mnuMetadata.add(0, item(mnuMetadataMenu, T::metadataExif));
    mnuMetadata.add(1, item(mnuMetadataMenu, T::metadataThumbnail));
    mnuMetadata.add(2, item(mnuMetadataMenu, T::metadataIptc));
    mnuMetadata.add(3, item(mnuMetadataMenu, T::metadataMarkers));
    mnuMetadata.add(4, item(mnuMetadataMenu, T::metadataCopyMarkers));
    mnuHelpAbout = item(mnuHelpMenu, T::helpAbout);
    buildViewMenus();
    buildEffectsMenu();
    buildFiltersMenu();
    buildTransformsMenu();
    buildChannelsMenu();
    buildDrawMenu();
    buildDemosMenu();
}

// ---- what other windows use ---------------------------------------------------------------------

bool frmMain::importPicture(const QImage& picture)
{
    return doc().importImage(picture, QString());
}

bool frmMain::mnupfcb_Click()
{
    return doc().importFromClipboard(QString());
}

void frmMain::removeCurrentImage()
{
    // Nothing happens on an empty document.
    if (!noImage())
        doc().removeCurrent(QString());
}

void frmMain::showPatientLabels(const QString& firstName, const QString& surname, const QString& id)
{
    Label1->setText(firstName);
    Label2->setText(surname);
    Label3->setText(id);
    for (TextLabel* l : {Label1, Label2, Label3})
        l->show();
}

void frmMain::hidePatientLabels()
{
    for (TextLabel* l : {Label1, Label2, Label3})
        l->hide();
}

void frmMain::markPictureKept()
{
    // QImage gives an edited image a new cache key. Recording the current key as the stored film,
    // and every picture's key as kept, lets a later mismatch show unsaved work.
    storedFilm_ = noImage() ? 0 : doc().current()->image.cacheKey();
    keptPictures_.clear();
    for (int i = 0; i < doc().count(); ++i)
        keptPictures_.push_back(doc().item(i).image.cacheKey());
}

bool frmMain::holdsEditedFreePicture() const
{
    // A bound window has its own test in holdsUnstoredFilm, and an empty one has nothing to lose.
    if (patientBinding->isBound() || noImage())
        return false;
    const ImagingDocument& d = Imaging->document();
    // One picture whose key is not among the kept ones is enough, whether it was added, pasted or
    // edited since the last mark.
    for (int i = 0; i < d.count(); ++i)
        if (!keptPictures_.contains(d.item(i).image.cacheKey()))
            return true;
    return false;
}

bool frmMain::holdsUnstoredFilm() const
{
    // an edit gives the picture a new key; undoing it brings the stored one back
    return patientBinding->isBound() && !noImage() && Imaging->document().current()->image.cacheKey() != storedFilm_;
}

bool frmMain::servesCurrentPatient()
{
    // The binding is brought up to date with the current patient first. The title, the labels and
    // the answer then refer to whoever is current now. False means the window stands on a patient
    // other than the current one.
    patientBinding->sync();
    nameStandingPatient();
    return !patientBinding->standsOnAnother();
}

void frmMain::bindTo(const QString& firstName, const QString& surname, const QString& id)
{
    // The ID text is trimmed and read as a number; text that is not a number reads as 0.
    patientBinding->bindTo(id.trimmed().toLongLong());
    boundNames_ = {firstName, surname};
    // A new binding drops any unreadable radiograph noted for the previous patient.
    forgetUnreadRadiograph();
}

void frmMain::noteUnreadRadiograph(const QString& cause)
{
    // The cause is filed under the patient bound now. film.ask uses it only when that same patient
    // is being asked about.
    unreadRadiograph_ = {patientBinding->patient(), cause};
}

QString frmMain::boundPatientNamed() const
{
    return quendra::patients::patientNamed(boundNames_.firstName, boundNames_.surname, patientBinding->patient());
}

void frmMain::nameStandingPatient()
{
    // While the window stands on a patient other than the current one, the labels and title name
    // its own patient. labelsForStanding_ records that the labels were shown only for that reason.
    // Going back therefore hides just those labels and leaves any a patient mode showed.
    if (patientBinding->standsOnAnother()) {
        if (Label1->isHidden())
            labelsForStanding_ = true;
        showPatientLabels(boundNames_.firstName, boundNames_.surname, QString::number(patientBinding->patient()));
        setWindowTitle(T::captionOfPatient.arg(T::caption, boundPatientNamed()));
        return;
    }
    setWindowTitle(T::caption);
    if (labelsForStanding_)
        hidePatientLabels();
    labelsForStanding_ = false;
}

void frmMain::setFreeMode()
{
    patientBinding->unbind();
    // Only the current picture is removed; any others stay and are marked kept on the next line.
    removeCurrentImage();
    markPictureKept();  // what is left of the patient's pictures was settled with him
    mode_ = Mode::Free;
    applyMode();
    hidePatientLabels();
}

void frmMain::setPatientMode(const QString& firstName, const QString& surname, const QString& id, bool labels)
{
    bindTo(firstName, surname, id);
    mode_ = Mode::Patient;
    applyMode();
    // With labels false, the labels keep whatever state they had.
    if (labels)
        showPatientLabels(firstName, surname, id);
}

std::vector<std::pair<QPushButton*, const quendra::LinkBase*>> frmMain::linkedButtons() const
{
    const Links& l = links();
    // Each button whose work lives outside this window, paired with the link that does that work.
    return {{Command8, &l.drawingEditor},   {Command11, &l.splines},       {Command7, &l.brightContrast},
            {Command15, &l.resizeDialog},   {Command6sharp, &l.sharpen},   {Command24, &l.edgeDetect},
            {Command20, &l.oilPainting},    {Command14, &l.enlargeWindows}, {Command2, &l.replaceRadiograph},
            {Command17, &l.startTracing},   {Command21, &l.superimposition}};
}

bool frmMain::isLinked(const QPushButton* button) const
{
    for (const auto& [b, link] : linkedButtons())
        if (b == button)
            return link->isSet();
    // A button not in the list counts as linked, so isLinked never holds it disabled.
    return true;
}

void frmMain::applyMode()
{
    struct ByMode {
        QPushButton* button;
        bool free, patient, picture;  // enabled in these modes (Loaded and Tracing: always)
    };
    // The mode table covers only these five buttons; every other button keeps whatever enabled
    // state it has.
    const ByMode table[] = {
        {Command17, false, true, true},       // "Start Tracing"
        {Command21, false, true, true},       // "Superimposition"
        {Command29tara, false, true, false},  // "Calibration"
        {Command26, false, true, false},      // "Patient Form"
        {Command14, true, true, false},       // "Enlarge Windows"
    };
    auto enabledIn = [this](const ByMode& row) {
        switch (mode_) {
        case Mode::Free:
            return row.free;
        case Mode::Patient:
            return row.patient;
        case Mode::Picture:
            return row.picture;
        case Mode::Loaded:
        case Mode::Tracing:
            break;
        }
        return true;
    };
    for (const ByMode& row : table)
        row.button->setEnabled(enabledIn(row) && isLinked(row.button));
    // a button whose link is empty (the window on its own, without the program's wiring) would
    // do nothing: it stays disabled until the link is filled
    for (const auto& [button, link] : linkedButtons()) {
        // Linked buttons that also have a mode row were already set by the table. This loop sets
        // only the rest, so a link alone never overrides the mode.
        const bool byMode = std::any_of(std::begin(table), std::end(table),
                                        [b = button](const ByMode& row) { return row.button == b; });
        if (!byMode)
            button->setEnabled(link->isSet());
    }
    EnableImageMenus(!noImage());
    nameStandingPatient();
}

void frmMain::showEvent(QShowEvent* event)
{
    // The mode is applied again on every show. Links filled in, or a mode set, while the window
    // was hidden take effect before it appears.
    applyMode();
    Form::showEvent(event);
}

void frmMain::setPictureMode()
{
    // Picture mode unbinds like free mode, but keeps the current picture and leaves the kept marks
    // alone.
    patientBinding->unbind();
    mode_ = Mode::Picture;
    applyMode();
    hidePatientLabels();
}

void frmMain::setTracingMode(const QString& firstName, const QString& surname, const QString& id)
{
    bindTo(firstName, surname, id);
    mode_ = Mode::Tracing;
    applyMode();
    showPatientLabels(firstName, surname, id);
}

void frmMain::buildEffectsMenu()
{
    namespace fx = imaging::effects;
    // Auto-deskew sits above the table's entries and runs through the preset path as submenu -1,
    // item 0.
    mnuEffectsAutoDeskew = mnuEffectsMenu->addAction(fx::autoDeskewCaption());
    connect(mnuEffectsAutoDeskew, &QAction::triggered, this, [this] { mnuEffectsPreset_Click(-1, 0); });
    const auto& items = fx::items();
    for (int i = 0; i < items.size(); ++i) {
        const fx::MenuItem& it = items[i];
        QAction* a = nullptr;
        if (it.kind == fx::ItemKind::Separator) {
            a = mnuEffectsMenu->addSeparator();
        } else if (it.kind == fx::ItemKind::Submenu) {
            QMenu* sub = mnuEffectsMenu->addMenu(it.caption);
            // The Crop and Flip submenus are filled below from their own lists; every other
            // submenu gets its presets from buildPresetMenu.
            if (i == fx::Crop)
                mnuEffectsCropMenu = sub;
            else if (i == fx::Flip)
                mnuFlipMenu = sub;
            else
                buildPresetMenu(sub, i);
            a = sub->menuAction();
        } else {
            a = mnuEffectsMenu->addAction(it.caption);
            connect(a, &QAction::triggered, this, [this, i] { mnuEffects_Click(i); });
        }
        mnuEffects.add(i, a);
    }
    const QStringList crop = fx::cropItems();
    for (int i = 0; i < crop.size(); ++i) {
        // A "-" in the crop list becomes a separator, which still takes its index, so positions in
        // mnuEffectsCrop match positions in the list.
        QAction* a = crop[i] == QLatin1String("-") ? mnuEffectsCropMenu->addSeparator()
                                                    : mnuEffectsCropMenu->addAction(crop[i]);
        if (crop[i] != QLatin1String("-"))
            connect(a, &QAction::triggered, this, [this, i] { mnuEffectsCrop_Click(i); });
        mnuEffectsCrop.add(i, a);
    }
    const QStringList flip = fx::flipItems();
    for (int i = 0; i < flip.size(); ++i) {
        QAction* a = mnuFlipMenu->addAction(flip[i]);
        connect(a, &QAction::triggered, this, [this, i] { mnuFlip_Click(i); });
        mnuFlip.add(i, a);
    }
}

void frmMain::buildPresetMenu(QMenu* sub, int submenu)
{
    namespace fx = imaging::effects;
    namespace P = imaging::presets;
    QStringList captions;
    switch (submenu) {
    case fx::ApplyPalette: captions = P::paletteItems(); break;
    case fx::Dither: captions = P::ditherItems(); break;
    case fx::Perspective: captions = P::perspectiveItems(); break;
    case fx::DropShadow: captions = P::dropShadowItems(); break;
    case fx::Gauzy:
    case fx::Scribble:
    case fx::Stipple: captions = P::fourExampleItems(); break;
    case fx::Thumbnail: captions = P::thumbnailItems(); break;
    // A submenu missing from this switch stays empty.
    default: return;
    }
    for (int k = 0; k < captions.size(); ++k) {
        if (captions[k] == QLatin1String("-")) {
            sub->addSeparator();
            continue;
        }
        QAction* a = sub->addAction(captions[k]);
        // The dither-palette entry is a toggle, not a command. mnuEffectsPreset_Click reads its
        // tick for every preset that runs.
        if (submenu == fx::ApplyPalette && k == P::DitherPalette) {
            // a check mark, checked at start; each click turns it over
            a->setCheckable(true);
            a->setChecked(true);
            mnuEffectsDitherPalette = a;
            continue;
        }
        connect(a, &QAction::triggered, this, [this, submenu, k] { mnuEffectsPreset_Click(submenu, k); });
    }
}

void frmMain::mnuEffectsPreset_Click(int submenu, int index)
{
    if (noImage())
        return;
    const bool dither = mnuEffectsDitherPalette && mnuEffectsDitherPalette->isChecked();
    imaging::effectsPreset(doc(), submenu, index, dither, [this](const ImagingError& e) { RaiseError(e); });
    // Showing a palette file is followed by an explicit refresh of the image list and status.
    if (submenu == imaging::effects::ApplyPalette && index == imaging::presets::DisplayPaletteFile)
        RefreshImageStatus();
}

void frmMain::buildTransformsMenu()
{
    const QStringList items = imaging::presets::transformItems();
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = mnuTransformsMenu->addAction(items[i]);
        connect(a, &QAction::triggered, this, [this, i] { mnuTransforms_Click(i); });
        mnuTransforms.add(i, a);
    }
}

void frmMain::mnuTransforms_Click(int index)
{
    if (!noImage())
        imaging::transformsCommand(doc(), index);
}

void frmMain::mnuEffects_Open()
{
    const bool image = !noImage();
    // Crop to selection, entry 0, needs a selection. The whole Crop submenu needs a picture size
    // that cropEnabled accepts.
    mnuEffectsCrop[0]->setEnabled(image && doc().hasSelection());
    mnuEffects[imaging::effects::Crop]->setEnabled(image && imaging::effects::cropEnabled(doc().width(), doc().height()));
}

void frmMain::mnuEffects_Click(int index)
{
    if (noImage())
        return;
    // Warping takes two steps. The prompt comes first; ArmWarp then waits for the line the user
    // draws and passes its ends to lineWarp.
    if (index == imaging::effects::WarpImage) {
        Dialogs::msgBox(imaging::texts::effects::warpPrompt(), MsgButtons::OK, MsgIcon::None);
        ArmWarp([](ImagingDocument& d, int x1, int y1, int x2, int y2) { return d.lineWarp(x1, y1, x2, y2, QString()); });
        return;
    }
    imaging::effectsCommand(doc(), index, [this](const ImagingError& e) { RaiseError(e); });
}

void frmMain::mnuEffectsCrop_Click(int index)
{
    if (!noImage())
        imaging::cropCommand(doc(), index);
}

void frmMain::mnuFlip_Click(int index)
{
    withImage([index](ImagingDocument& d) { return d.flip(index, QString()); });
}

void frmMain::RaiseError(const ImagingError& er)
{
    RaiseError(er.description, er.source);
}

void frmMain::RaiseError(const QString& description, const QString& source)
{
    // Two lines: the prefixed description, then the prefixed source.
    Dialogs::msgBox(T::errorPrefix + description + QStringLiteral("\r\n") + T::sourcePrefix + source, MsgButtons::OK,
                    MsgIcon::Critical);
}

// ---- commands ------------------------------------------------------------------------------------

void frmMain::connectCommands()
{
    auto on = [this](QAction* a, void (frmMain::*fn)()) { connect(a, &QAction::triggered, this, fn); };
    on(mnuFile[0], &frmMain::OpenImageFile);
    on(mnuFile[1], &frmMain::OpenFromUrl);
    on(mnuFile[3], &frmMain::NewImage);
    on(mnuFile[5], &frmMain::SaveImageAs);
    // Save and Save As both open the save dialog.
    on(mnuFile[6], &frmMain::SaveImageAs);
    on(mnuFile[13], &frmMain::FileExit);
    on(mnuFileImport[0], &frmMain::SelectScannerSource);
    on(mnuFileImport[1], &frmMain::AcquireScannerImages);
    on(mnuFileImport[3], &frmMain::CaptureScreen);
    on(mnuFileImport[4], &frmMain::CaptureRectangle);
    on(mnuFileImport[5], &frmMain::CaptureWindow);
    on(mnuEdit[3], &frmMain::EditCopy);
    on(mnuEdit[4], &frmMain::EditPaste);
    on(mnuctc, &frmMain::mnuctc_Click);
    on(mnupfcb, &frmMain::PasteFromClipboard);
    on(mnuImages[4], &frmMain::NextImage);
    on(mnuImages[5], &frmMain::PreviousImage);
    on(mnuImages[6], &frmMain::AddImage);
    on(mnuImages[7], &frmMain::RemoveImage);
    on(mnuImages[9], &frmMain::AppendImageToTiff);
    on(mnuImages[11], &frmMain::SetBackgroundImage);
    on(mnuImages[12], &frmMain::ClearBackgroundImage);
    // i is copied into the capture because a structured binding cannot be captured directly before
    // C++20.
    for (const auto& [i, a] : mnuImageType)
        connect(a, &QAction::triggered, this, [this, i = i] { ConvertImageType(i); });
    // The Edit, Images and Effects menus update their entries just before they open.
    connect(mnuEditMenu, &QMenu::aboutToShow, this, &frmMain::mnuEdit_Open);
    connect(mnuImagesMenu, &QMenu::aboutToShow, this, &frmMain::mnuImages_Open);
    connect(mnuEffectsMenu, &QMenu::aboutToShow, this, &frmMain::mnuEffects_Open);

    auto click = [this](QPushButton* b, std::function<void()> fn) { connect(b, &QPushButton::clicked, this, fn); };
    click(Command1Gammap, [this] { withImage([](ImagingDocument& d) { return d.gamma(1.1, QString()); }); });
    click(Command2Gamma, [this] { withImage([](ImagingDocument& d) { return d.gamma(0.9, QString()); }); });
    click(Command7, [this] {
        if (!noImage() && links().brightContrast)
            links().brightContrast(doc());
    });
    click(ruota90, [this] { withImage([](ImagingDocument& d) { return d.rotate(90, QString()); }); });
    // One click turns the picture by -15 or +30 degrees, as the two buttons' tooltips say.
    click(Command13, [this] { withImage([](ImagingDocument& d) { return d.rotate(-15, QString()); }); });
    click(Command10, [this] { withImage([](ImagingDocument& d) { return d.rotate(30, QString()); }); });
    click(Command6sharp, [this] {
        if (links().sharpen)
            withImage([](ImagingDocument& d) { return links().sharpen(d); });
    });
    click(Command15scan, [this] { OpenImageFile(); });
    click(Command5soften, [this] { mnuctc_Click(); });
    // The commands that hand the window's work on for the current patient, each with what it
    // hands on; one rule (handover::readyToHandOn) decides whether it goes on.
    using handover::HandOn;
    // The link is captured by reference; it is a member of the static Links, so it outlives the
    // connection. readyToHandOn is asked only when the link is set.
    auto handOn = [this](QPushButton* b, const LinkBase& link, HandOn what, std::function<void()> go) {
        connect(b, &QPushButton::clicked, this, [this, &link, what, go = std::move(go)] {
            if (link.isSet() && handover::readyToHandOn(*this, what))
                go();
        });
    };
    handOn(Command2, links().replaceRadiograph, HandOn::NewPicture, [] { links().replaceRadiograph(); });
    click(Command3, [this] { RedoStep(1); });
    handOn(Command14, links().enlargeWindows, HandOn::Picture, [this] {
        // the picture goes to the drawing editor, which comes up over the image window
        const QImage shown = picture();
        Forms::hide(*this);
        Forms::show(*this);
        links().enlargeWindows(shown);
    });
    click(Command1, [this] { AcquireScannerImages(); });
    click(Command21, [] {
        if (links().superimposition)
            links().superimposition();
    });
    handOn(Command29tara, links().calibration, HandOn::Picture, [] { links().calibration(); });
    handOn(Command17, links().startTracing, HandOn::Picture, [] { links().startTracing(); });
    click(Command23, [this] { CaptureRectangle(); });
    click(Command15, [this] {
        if (!noImage() && links().resizeDialog)
            links().resizeDialog(doc());  // the Effects menu's Resize
    });
    click(Command12, [this] { withImage([](ImagingDocument& d) { return d.flip(0, QString()); }); });
    click(Command22, [this] { withImage([](ImagingDocument& d) { return d.flip(1, QString()); }); });
    click(Command24, [this] {
        if (links().edgeDetect)
            withImage([](ImagingDocument& d) { return links().edgeDetect(d, 20); });
    });
    click(Command20, [this] {
        if (links().oilPainting)
            withImage([](ImagingDocument& d) { return links().oilPainting(d); });
    });
    click(Command25, [this] { Transparency(); });
    click(Command11neg, [this] { withImage([](ImagingDocument& d) { return d.negative(QString()); }); });
    click(Command6, [this] { ResizeWindows(); });
    click(Command9, [this] { UndoStep(1); });
    click(Command11, [this] { Splines(); });
    handOn(Command8, links().drawingEditor, HandOn::Picture, [this] {
        // the drawing editor (built on its first opening, which takes a while) comes up with the
        // picture while this window still shows, which goes in the same moment: the program is
        // never without a window on screen. An editor that keeps its drawing (the user said so)
        // takes nothing: the command stops and this window stays.
        if (links().drawingEditor(picture()))
            Forms::hide(*this);
    });
    click(Command4, [this] { RemoveImage(); });
    click(Command26, [this] {
        if (!links().showPatientCard)
            return;
        // The window hides before the other window is shown. Without a link nothing happens, so
        // the window is never hidden with nothing in its place.
        Forms::hide(*this);
        links().showPatientCard();
    });
    click(Command18, [this] {
        if (!links().showStartMenu)
            return;
        Forms::hide(*this);
        links().showStartMenu();
    });

    connectViewCommands();
    connectMetadataCommands();
}

void frmMain::withImage(const std::function<bool(ImagingDocument&)>& op)
{
    if (noImage())
        return;
    // A failed operation is reported only when the document holds an error that is not a user
    // cancel. A false return with no error stays silent.
    if (!op(doc()) && doc().lastError().isSet() && doc().lastError().number != imaging_errors::Cancelled)
        RaiseError(doc().lastError());
}

void frmMain::fileError(const ImagingError& er) { fileError(er.description, er.source); }

void frmMain::fileError(const QString& description, const QString& source)
{
    // the File menu's own box: the source, a line break, the description
    Dialogs::msgBox(source + QStringLiteral("\r\n") + description, MsgButtons::OK, MsgIcon::Critical);
}

// ---- File ---------------------------------------------------------------------------------------

std::optional<QString> frmMain::askPictureFile()
{
    const FileDialogResult f = Dialogs::openFile({.filter = T::openFilter, .filterIndex = openFilterIndex_});
    if (!f.accepted)
        return std::nullopt;
    // The chosen filter is remembered and preselected at the next opening.
    openFilterIndex_ = f.filterIndex;
    return f.fileName;
}

void frmMain::OpenImageFile()
{
    const std::optional<QString> file = askPictureFile();
    if (!file)
        return;
    // Every page is decoded with the document's progress handler, so the progress box shows while
    // the file is read.
    const DecodeResult pages = codecs::readFile(*file, doc().progressHandler());
    if (!pages.ok()) {
        tellUnopenedPicture(pages.error);
        return;
    }
    // Inside a batch, the undo step named after the file is recorded before the pages replace the
    // document's pictures. The first page then becomes current.
    doc().setBatch(true);
    doc().recordUndo(T::loadUndoPrefix + *file);
    doc().setPages(pages, QFileInfo(*file).fileName(), QStringLiteral("no undo"));
    doc().setCurrentIndex(0);
    doc().setBatch(false);
    // free, the file holds the pictures as loaded (bound, they are a film for the patient)
    if (!patientBinding->isBound())
        markPictureKept();
    readMetadata(*file);
}

void frmMain::OpenFromUrl()
{
    const InputBoxResult a = Dialogs::inputBox(T::enterUrl);
    if (a.cancelled || a.text.isEmpty())
        return;
    // A URL import that the user cancels gives no message.
    if (!doc().importFromUrl(a.text, QString()) && doc().lastError().number != imaging_errors::Cancelled)
        fileError(doc().lastError());
}

bool frmMain::QuerySaveChanges()
{
    if (!doc().changed())
        return true;
    // lastName_ keeps the last non-empty name, so an unnamed document is asked about under the
    // previous name.
    if (!doc().name().isEmpty())
        lastName_ = doc().name();
    const MsgResult r = Dialogs::msgBox(lastName_ + T::hasChanged + QStringLiteral("\r\n\r\n") + T::wouldYouSave,
                                        MsgButtons::YesNoCancel);
    if (r == MsgResult::Cancel)
        return false;
    // Yes runs Save As and No goes on without saving; only Cancel stops the caller.
    if (r == MsgResult::Yes)
        SaveImageAs();
    return true;
}

void frmMain::NewImage()
{
    if (!QuerySaveChanges())
        return;
    using Row = imaging::ParameterRow;
    // The defaults are 640 by 480, white, alpha 255, with entry 5 of the type list preselected.
    const auto answer = imaging::askParameters(T::newImageCaption, {
        {T::newWidth, 640, Row::Text, {}},
        {T::newHeight, 480, Row::Text, {}},
        {T::newBackground, QColor(255, 255, 255), Row::Colour, {}},
        {T::newAlpha, 255, Row::Text, {}},
        {T::newType, 5, Row::List, T::newTypes},
    });
    if (answer) {
        const QList<QVariant>& v = *answer;
        const auto w = wholeNumber(leadingNumber(v[0].toString()));
        const auto h = wholeNumber(leadingNumber(v[1].toString()));
        const auto alpha = byteValue(leadingNumber(v[3].toString()));
        const QColor colour = v[2].value<QColor>();
        const int type = v[4].toInt();
        const QString source = QStringLiteral("Imaging.Import.FromNew");
        // Any field that does not read as a number in its range is reported under the same
        // "Overflow" text.
        if (!w || !h || !alpha)
            fileError(QStringLiteral("Overflow"), source);
        else if (!imaging::isValidType(type))
            fileError(imaging::texts::badType(), source);
        else if (!doc().importFromNew(int(std::clamp<qint64>(*w, -1, 1 << 30)), int(std::clamp<qint64>(*h, -1, 1 << 30)),
                                      qRgba(colour.red(), colour.green(), colour.blue(), *alpha), ImageType(type),
                                      QString()))
            fileError(doc().lastError());
    }
}

void frmMain::SaveImageAs()
{
    if (noImage())
        return;
    // The filter is preselected from the document's own format when that format maps to a filter;
    // otherwise the last choice stands.
    if (const auto pos = saveFilterPositionFor(doc().formatCode()))
        saveFilterIndex_ = *pos;
    const FileDialogResult f = Dialogs::saveFile({.filter = T::saveFilter, .filterIndex = saveFilterIndex_});
    if (!f.accepted)
        return;
    saveFilterIndex_ = f.filterIndex;
    const FilterFormat fmt = filterIndexToFormat(f.filterIndex, doc().formatCode());
    QString path = f.fileName;
    // the default extension follows the chosen file type
    if (QFileInfo(path).suffix().isEmpty() && !fmt.extension.isEmpty())
        path += QLatin1Char('.') + fmt.extension;
    if (!doc().save(path, fmt.formatCode))
        fileError(doc().lastError());
    else if (!patientBinding->isBound())
        keptPictures_.push_back(doc().current()->image.cacheKey());  // stored in that file now
}

void frmMain::FileExit()
{
    // The start menu is shown before this window hides. Without that link the window stays, so the
    // program is not left windowless.
    if (!links().showStartMenu)
        return;
    links().showStartMenu();
    Forms::hide(*this);
}

// ---- Import -------------------------------------------------------------------------------------

void frmMain::SelectScannerSource()
{
    QString why;
    const QList<ScannerDevice> devices = Twain->devices(&why);
    // why carries the reason the scanner list came back empty; when it is blank, the generic
    // no-scanner text is shown.
    if (devices.isEmpty()) {
        Dialogs::msgBox(why.isEmpty() ? T::noScannerFound : why, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    auto* dlg = new ScannerSourceDialog(devices, Twain->source());
    Forms::showModal(*dlg);
    // The choice is read before the dialog is unloaded; a cancel or an empty choice keeps the
    // current source.
    if (!dlg->Cancelled && !dlg->chosen().isEmpty())
        Twain->setSource(dlg->chosen());
    Forms::unload(*dlg);
}

void frmMain::AcquireScannerImages()
{
    // A second start while a scan runs is ignored.
    if (Twain->isScanning())
        return;
    bool cancel = false;
    // Progress 0 puts the box up and disables the window. The 100 after acquire takes it down
    // again, whatever the scan's outcome.
    Progress(0, T::scanning, cancel);
    // "&Annulla" and the box's close box stop the scan at once, also while no page reports yet
    // (the search for a scanner, a driver warming up)
    const auto stop = connect(progressBox_.get(), &frmProgress::cancelRequested, Twain, &Scanner::cancel);
    const ScanResult r = Twain->acquire();  // each page arrives through imageAcquired
    // The cancel link is cut, so a later progress box's cancel cannot reach the scanner.
    disconnect(stop);
    Progress(100, T::scanning, cancel);
    // A cancelled scan is not an error and gives no message.
    if (r.status != ScanStatus::Ok && r.status != ScanStatus::Cancelled)
        Dialogs::msgBox(r.message, MsgButtons::OK, MsgIcon::Exclamation);
}

void frmMain::addCaptured(const QImage& picture)
{
    if (!doc().add(picture, 0, QString()))
        RaiseError(doc().lastError());
}

void frmMain::CaptureScreen()
{
    const CaptureResult r = ScreenCapture::captureScreen();
    // Failures other than an unavailable capture are dropped silently.
    if (r.ok())
        addCaptured(r.image);
    else if (r.status == CaptureStatus::Unavailable)
        Dialogs::msgBox(r.message, MsgButtons::OK, MsgIcon::Exclamation);
}

void frmMain::CaptureRectangle()
{
    QString why;
    // Only starting the selection happens here. The capture itself follows in the
    // screenSelectionFinished handler set up in the constructor.
    if (!Capture->startRectangleSelection(&why))
        Dialogs::msgBox(why, MsgButtons::OK, MsgIcon::Exclamation);
}

void frmMain::CaptureWindow()
{
    QString why;
    if (!ScreenCapture::isAvailable(&why)) {
        Dialogs::msgBox(why, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // The window is hidden while the user picks, and shown again at the end on every path after
    // the availability check.
    Forms::hide(*this);
    WId chosen = 0;
    frmGetWindow& picker = Forms::get<frmGetWindow>();
    // chosen is filled while showModal runs. The connection is cut before the local goes out of
    // scope.
    const auto link = connect(&picker, &frmGetWindow::picked, this, [&chosen](WId w) { chosen = w; });
    Forms::showModal(picker);
    disconnect(link);
    Forms::unload<frmGetWindow>();
    if (chosen != 0) {
        ScreenCapture::bringToTop(chosen);
        // One turn of the event loop lets the raised window paint before its pixels are read.
        CommandWait(nullptr).turn();  // the window brought up draws itself before it is read
        const CaptureResult r = ScreenCapture::captureWindow(chosen, WindowArea::WithFrame);
        if (r.ok() && !doc().importImage(r.image, QString()))
            RaiseError(doc().lastError());
    }
    Forms::show(*this);
}

// ---- Edit ---------------------------------------------------------------------------------------

void frmMain::mnuEdit_Open()
{
    mnuEdit[3]->setEnabled(!noImage());
    // Paste is offered only while the clipboard holds an image; Copy only while there is a
    // picture.
    mnuEdit[4]->setEnabled(Clipboard::hasImage());
    rebuildUndoLists();
}

void frmMain::EditCopy()
{
    if (noImage())
        return;
    // With a selection, only the selected rectangle is copied.
    const QImage pic = doc().hasSelection() ? picture().copy(doc().selection()) : picture();
    Clipboard::setImage(pic);
}

bool frmMain::clipboardPictureOrTell(QImage& pasted)
{
    QByteArray offered;
    imaging::PictureGate why = imaging::PictureGate::Ok;
    const ClipboardStatus status = imaging::clipboardPicture(pasted, &offered, &why);
    // A null image counts as no picture, even when the status is Ok.
    if (status == ClipboardStatus::Ok && !pasted.isNull())
        return true;
    tellNoClipboardPicture(status, offered, why, MsgIcon::Exclamation);
    return false;
}

void frmMain::EditPaste()
{
    QImage pasted;
    // The clipboard is checked first, so a missing picture is reported even with no image open.
    // Pasting onto nothing then does nothing.
    if (!clipboardPictureOrTell(pasted) || noImage())
        return;
    // The pasted picture lands at the selection's top-left, or at the origin, at scale 1.
    const QPoint at = doc().hasSelection() ? doc().selection().topLeft() : QPoint(0, 0);
    if (!doc().drawPicture(pasted, at.x(), at.y(), 1.0, QString()))
        RaiseError(doc().lastError());
}

void frmMain::PasteFromClipboard()
{
    QImage pasted;
    if (clipboardPictureOrTell(pasted) && !importPicture(pasted))
        RaiseError(doc().lastError());
}

void frmMain::mnuctc_Click()
{
    // every step tolerates failure silently
    if (noImage())
        return;
    Clipboard::clear();
    Clipboard::setImage(picture());
}

// ---- Images -------------------------------------------------------------------------------------

void frmMain::mnuImages_Open()
{
    const bool any = !noImage();
    // Next and Previous follow the current index: Next needs a later picture, Previous an earlier
    // one.
    mnuImages[4]->setEnabled(any && doc().currentIndex() + 1 < doc().count());
    mnuImages[5]->setEnabled(any && doc().currentIndex() > 0);
    mnuImages[7]->setEnabled(any);
    // mnuImages[2] is the Type submenu's entry.
    mnuImages[2]->setEnabled(any);
    for (const auto& [i, a] : mnuImageType)
        a->setChecked(any && i == int(doc().type()));
}

void frmMain::ShowImageInfo()
{
    // Every entry past the first is removed and rebuilt from the document. Entry 0 stays, because
    // its connection from buildMenus must survive.
    for (int i : mnuImagesImage.indices()) {
        if (i == 0)
            continue;
        QAction* a = mnuImagesImage[i];
        mnuImagesImageMenu->removeAction(a);
        mnuImagesImage.remove(i);
        a->deleteLater();
    }
    QAction* first = mnuImagesImage[0];
    first->setText(T::noImages);
    first->setChecked(false);
    first->setEnabled(!noImage());
    for (int i = 0; i < doc().count(); ++i) {
        const ImageItem& it = doc().item(i);
        QAction* a = first;
        if (i > 0) {
            a = mnuImagesImageMenu->addAction(QString());
            a->setCheckable(true);
            mnuImagesImage.add(i, a);
            connect(a, &QAction::triggered, this, [this, i] { ChooseImage(i); });
        }
        // Each entry describes its picture's size, colour count, bits per pixel, type name and
        // changed state.
        a->setText(imageListEntry(i, it.image.width(), it.image.height(), imaging::colourCount(it.image, it.type),
                                  imaging::bitsPerPixel(it.type), imaging::typeName(it.type), it.changed));
        a->setChecked(i == doc().currentIndex());
    }
}

void frmMain::ChooseImage(int index)
{
    // An index out of range leaves the current picture as it is, but the ticks are still redrawn.
    if (index >= 0 && index < doc().count())
        doc().setCurrentIndex(index);
    // choosing the current entry again must not untick it: the current image's entry is the
    // one ticked, whatever the click did to the tick
    for (const auto& [i, a] : mnuImagesImage)
        a->setChecked(!noImage() && i == doc().currentIndex());
}

void frmMain::ConvertImageType(int typeIndex)
{
    withImage([typeIndex](ImagingDocument& d) { return d.convertTo(ImageType(typeIndex), QString()); });
}

void frmMain::NextImage()
{
    if (doc().currentIndex() + 1 < doc().count())
        doc().setCurrentIndex(doc().currentIndex() + 1);
}

void frmMain::PreviousImage()
{
    if (doc().currentIndex() > 0)
        doc().setCurrentIndex(doc().currentIndex() - 1);
}

void frmMain::AddImage()
{
    const FileDialogResult f = Dialogs::openFile({.filter = openFilter_.isEmpty() ? T::openFilter : openFilter_,
                                                  .filterIndex = openFilterIndex_});
    if (!f.accepted)
        return;
    // The file is loaded into a separate document, so a failure leaves the current pictures
    // untouched. Only the loaded current picture is added.
    ImagingDocument loaded;
    loaded.setProgressHandler(doc().progressHandler());
    if (!loaded.loadFile(f.fileName)) {
        tellUnopenedPicture(loaded.lastError());
        return;
    }
    const InputBoxResult a = Dialogs::inputBox(T::pageNumber, QString(), QStringLiteral("0"));
    if (a.cancelled)
        return;
    // an empty or non-numeric page number ends the command without a change
    const auto page = pageNumberAnswer(a.text);
    if (!page)
        return;
    ImageItem it = *loaded.current();
    // The picture goes in at the page number given; the document reports a refused position as an
    // error.
    if (!doc().addItem(it, *page, QString()))
        RaiseError(doc().lastError());
}

void frmMain::RemoveImage()
{
    if (!noImage())
        doc().removeCurrent(QString());
}

void frmMain::AppendImageToTiff()
{
    if (noImage())
        return;
    const FileDialogResult f = Dialogs::saveFile({.filter = T::tiffFilter, .filterIndex = 1});
    openFilter_ = T::openFilter;  // the dialog goes back to the Open filter afterwards
    if (!f.accepted)
        return;
    if (!doc().appendToTiff(f.fileName))
        RaiseError(doc().lastError());
}

void frmMain::SetBackgroundImage()
{
    const std::optional<QString> file = askPictureFile();
    if (!file)
        return;
    // The background document reports its own load error; the shown background changes only on
    // success.
    if (!background_->loadFile(*file)) {
        tellUnopenedPicture(background_->lastError());
        return;
    }
    Imaging->setBackgroundImage(background_->picture());
    Imaging->refresh();
}

void frmMain::ClearBackgroundImage()
{
    Imaging->setBackgroundImage(QImage());
    // The view's background is cleared before the background document is emptied.
    background_->clear(QStringLiteral("no undo"));
}

// ---- buttons ------------------------------------------------------------------------------------

void frmMain::Transparency()
{
    // The first prompt offers 127. An answer transparencyAnswer rejects is offered again exactly
    // as typed; a cancel or empty answer ends the loop.
    QString last = QStringLiteral("127");
    for (;;) {
        const InputBoxResult a = Dialogs::inputBox(T::howManyTransparency, QString(), last);
        if (a.cancelled || a.text.isEmpty())
            return;
        const auto alpha = transparencyAnswer(a.text);
        if (!alpha) {
            last = a.text;  // asked again with the last answer
            continue;
        }
        if (!noImage() && !doc().setConstantAlpha(*alpha, 2, QString()))
            RaiseError(doc().lastError());
        return;
    }
}

void frmMain::Splines()
{
    // A picture too large for the curve tool gets a message and a fixed view geometry in place of
    // the tool.
    if (!noImage() && !fitsSplines(doc().width(), doc().height())) {
        Dialogs::msgBox(T::tooBigForSplines);
        Imaging->setGeometry(twipsToPx(2535), twipsToPx(500), twipsToPx(7800), twipsToPx(7800));
        // QRect::right is x + width - 1, so right + 1 is the column's end. For example, a column
        // 289 pixels wide with the view at x 169 reserves 120 pixels.
        Imaging->setReservedLeft(Picture1->geometry().right() + 1 - Imaging->x());
        return;
    }
    // without the curve tool the window stays, so the user is never left without one
    if (!links().splines)
        return;
    links().splines(picture());
    Forms::hide(*this);
}

void frmMain::ResizeWindows()
{
    Imaging->setGeometry(twipsToPx(4320), twipsToPx(500), twipsToPx(7800), twipsToPx(7800));
    Imaging->setReservedLeft(Picture1->geometry().right() + 1 - Imaging->x());
}

void frmMain::UndoStep(int steps)
{
    // Redraw is off during the undo, so the view paints once after refresh rather than at each
    // step.
    if (doc().undoCount() == 0)
        return;
    Imaging->setRedraw(false);
    doc().undo(steps);
    Imaging->refresh();
    Imaging->setRedraw(true);
}

void frmMain::RedoStep(int steps)
{
    if (doc().redoCount() == 0)
        return;
    Imaging->setRedraw(false);
    doc().redo(steps);
    Imaging->refresh();
    Imaging->setRedraw(true);
}

// ---- status ---------------------------------------------------------------------------------------

void frmMain::RefreshImageStatus()
{
    ShowImageInfo();
    EnableImageMenus(!noImage());
    ShowPixelInfo(0, 0);
}

void frmMain::EnableImageMenus(bool on)
{
    // A demonstration's lock overrides a picture: while it holds, every image menu stays off.
    on = on && !demoMenusLocked_;
    for (QMenu* m : {mnuImagesMenu, mnuMetadataMenu, mnuEffectsMenu, mnuTransformsMenu, mnuFiltersMenu})
        m->menuAction()->setEnabled(on);
    // an editing menu whose commands are not in the program yet stays disabled
    for (QMenu* m : {mnuDrawMenu, mnuChannelsMenu, mnuDemosMenu})
        m->menuAction()->setEnabled(on && !m->actions().isEmpty());
    // mnuFile[5] and mnuFile[6] are Save As and Save.
    mnuFile[5]->setEnabled(on);
    mnuFile[6]->setEnabled(on);
}

// rightJustified pads with spaces on the left and never cuts: "42" at width 5 becomes "   42", and
// longer text comes back unchanged.
QString frmMain::PadLeft(const QString& text, int width) { return text.rightJustified(width, QLatin1Char(' ')); }

void frmMain::ShowPixelInfo(int x, int y)
{
    if (noImage())
        return;
    // The swatch shows the colour without its alpha; the status line reports the alpha separately.
    const QRgb c = doc().pixel(x, y);
    QPalette pal = picPixelColor->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(qRed(c), qGreen(c), qBlue(c)));
    picPixelColor->setPalette(pal);
    lblStatus->setText(pixelStatusText(x, y, doc().paletteIndex(x, y), qRed(c), qGreen(c), qBlue(c), qAlpha(c),
                                       doc().bitsPerPixel()));
}

void frmMain::Progress(int percent, const QString& text, bool& cancel)
{
    // Percent 0 or below opens the box, 100 or above closes it, and anything between updates it.
    // The wait object and the cancel command are created once per run and cleared on close.
    if (percent <= 0) {
        frmProgress& box = Forms::get<frmProgress>();
        progressBox_ = box;
        if (!progressWait_)
            progressWait_.emplace(*this);
        if (!progressCommand_) {
            // A cancel through the command marks the box cancelled and sends cancelRequested,
            // which AcquireScannerImages links to the scanner's cancel.
            progressCommand_.emplace(nullptr, [this] {
                if (frmProgress* shown = progressBox_.get()) {
                    shown->Cancelled = true;
                    emit shown->cancelRequested();
                }
            });
        }
        progressCommand_->setBox(&box);
        box.setPercent(0);
        box.setWindowTitle(T::progress);
        box.lblProgressText->setText(text);
        box.Cancelled = false;
        // The window stays disabled while the box is up; enableAfterProgress turns it back on at
        // the end or on a cancel.
        setEnabled(false);
        Forms::showOver(box, *this);
        return;
    }
    if (percent >= 100) {
        if (frmProgress* box = progressBox_.get()) {
            box->setPercent(100);
            box->setWindowTitle(T::progress + QStringLiteral(" 100%"));
            box->hide();
        }
        enableAfterProgress();
        // The command goes before the wait object, which the existing note requires to be last.
        progressCommand_.reset();
        progressWait_.reset();  // (last: an unloaded window is destroyed from here on)
        return;
    }
    if (progressCommand_)
        progressCommand_->turn();
    // every command puts the box up with 0 first; one that went since (its close box, the
    // program's end) is a cancel
    frmProgress* box = progressBox_.get();
    if (!box) {
        enableAfterProgress();
        cancel = true;
        return;
    }
    box->setPercent(percent);
    box->setWindowTitle(T::progress + QStringLiteral(" %1%").arg(percent));
    // A cancel is answered at the next report: the box is hidden, the window is enabled again, and
    // the caller is told through cancel.
    if (box->Cancelled) {
        box->hide();
        enableAfterProgress();
        cancel = true;
    }
}

// The window enabled again after the progress box. Enabling a window enables every menu in it
// again (Qt sets a menu's entry in the bar from the menu), so the menus a demonstration holds or
// that have no picture to act on are put back as they were.
void frmMain::enableAfterProgress()
{
    setEnabled(true);
    // A demonstration's lock keeps the image menus off even though enabling the window switched
    // them back on.
    if (demoMenusLocked_)
        setDemoMenusEnabled(false);
    else
        EnableImageMenus(!noImage());
}

// ---- lifecycle ------------------------------------------------------------------------------------

void frmMain::onLoad()
{
    cmbZoom->addItems(T::zoomItems);
    cmbZoom->setEditText(QStringLiteral("100%"));
    cmbZoomStyle->addItems(T::zoomStyles);
    cmbZoomStyle->setCurrentIndex(0);
    cmbMouseTool->addItems(T::mouseTools);
    // Mouse-tool entry 1 is selected at load.
    cmbMouseTool->setCurrentIndex(1);
    openFilter_ = T::openFilter;
    ShowImageInfo();
    EnableImageMenus(false);
    Imaging->setBackgroundImage(QImage());
    Globals::SplitFiltersMenu(menuBar());
}

void frmMain::onActivate()
{
    // a window standing on another patient than the current one goes on naming its own
    if (patientBinding->standsOnAnother())
        return;
    // Each label is filled only when its link is set; otherwise the last text stays.
    if (links().patientFirstName)
        Label1->setText(links().patientFirstName());
    if (links().patientSurname)
        Label2->setText(links().patientSurname());
}

void frmMain::onUnload(bool& cancel)
{
    Q_UNUSED(cancel);
    endDemos();
    // A progress box still loaded is unloaded with the window, and the pointer is cleared so a
    // later Progress call sees no box.
    if (frmProgress* box = progressBox_.get())
        Forms::unload(*box);
    progressBox_.reset();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The close box shows the start menu, then the window is unloaded with its images.
    if (isLoaded() && links().showStartMenu)
        links().showStartMenu();
    Form::closeEvent(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // whoever enables a button whose link is empty, it goes back to disabled
    if (event->type() == QEvent::EnabledChange) {
        // EnabledChange arrives after the change, so the button is switched off at once. The
        // second EnabledChange this causes finds it disabled and stops.
        if (auto* b = qobject_cast<QPushButton*>(watched); b && b->isEnabled() && !isLinked(b))
            b->setEnabled(false);
    }
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layoutImaging();
    return Form::eventFilter(watched, event);
}

void frmMain::layoutImaging()
{
    QWidget* c = centralWidget();
    // Resizes that arrive before the strips are built are ignored.
    if (!c || !picTop)
        return;
    const int topH = picTop->sizeHint().height();
    const int bottomH = picBottom->sizeHint().height();
    picTop->setGeometry(0, 0, c->width(), topH);
    picBottom->setGeometry(0, c->height() - bottomH, c->width(), bottomH);
    // the imaging control spans the window; the button column stands over its left part, so the
    // picture begins to the right of the column
    Imaging->setGeometry(0, topH, Globals::Max(0, c->width() - 1), Globals::Max(0, c->height() - bottomH - topH - 2));
    Imaging->setReservedLeft(Picture1->width());
    // The column and the two window buttons are raised after each layout, so they stay on top of
    // the view that spans beneath them.
    Picture1->raise();
    Command21->raise();
    Command17->raise();
}
