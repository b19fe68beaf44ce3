#include "intake/frmMain.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QResizeEvent>

#include "intake/IntakeTexts.h"
#include "platform/Dialogs.h"

namespace T = quendra::intake::texts::imagewin;
using namespace quendra;

namespace {
constexpr int kTwipsPerPixel = 15;
int px(int twips) { return twips / kTwipsPerPixel; }
}  // namespace

frmMain::Links& frmMain::links()
{
    static Links l;
    return l;
}

frmMain::frmMain()
{
    setWindowTitle(T::caption);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Imaging = new ImagingView(central);
    Imaging->setObjectName(QStringLiteral("Imaging"));
    buildStrips();
    buildColumn();
    buildMenus();
    resize(1100, 1000);
}

frmMain::~frmMain() = default;

QPushButton* frmMain::columnButton(QWidget* parent, const QString& caption, int leftTwips, int topTwips,
                                   int heightTwips)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(px(leftTwips), px(topTwips), px(1815), px(heightTwips));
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
    picPixelColor = new QLabel(picBottom);
    picPixelColor->setFixedSize(16, 16);
    picPixelColor->setAutoFillBackground(true);
    lblStatus = new QLabel(T::status, picBottom);
    lblStatus->setFont(QFont(QStringLiteral("Courier New")));
    lblInfo = new QLabel(picBottom);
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
    Picture1->setGeometry(0, px(360), px(4335), px(14700));
    QWidget* c = Picture1;
    const int L = 360, R = 2280;
    Command1Gammap = columnButton(c, T::gammaPlus, L, 120);
    Command2Gamma = columnButton(c, T::gammaMinus, L, 720);
    Command7 = columnButton(c, T::contrast, L, 1320);
    ruota90 = columnButton(c, T::rotate90, L, 1920);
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
    // pictures of the two rotation buttons
    Command13->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    Command10->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    Label1 = new QLabel(c);
    Label1->setGeometry(px(360), px(9960), px(3600), px(375));
    Label2 = new QLabel(c);
    Label2->setGeometry(px(360), px(10440), px(3600), px(375));
    Label3 = new QLabel(c);
    Label3->setGeometry(px(480), px(10920), px(3600), px(375));
    for (QLabel* l : {Label1, Label2, Label3})
        l->hide();
}

void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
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
    mnuFile.add(0, item(mnuFileMenu, T::fileOpen));
    mnuFile.add(1, item(mnuFileMenu, T::fileOpenUrl));
    mnuFileImportMenu = mnuFileMenu->addMenu(T::fileImport);
    mnuFile.add(2, mnuFileImportMenu->menuAction());
    mnuFile.add(3, item(mnuFileMenu, T::fileNew));
    mnuFile.add(4, sep(mnuFileMenu));
    mnuFile.add(5, item(mnuFileMenu, T::fileSaveAs));
    mnuFile.add(6, item(mnuFileMenu, T::fileSave));
    mnuFile.add(7, sep(mnuFileMenu));
    mnuFile.add(8, mnuFileMenu->addMenu(T::fileSettings)->menuAction());
    mnuFile.add(9, sep(mnuFileMenu));
    mnuFile.add(10, item(mnuFileMenu, T::filePageSetup));
    mnuFile.add(11, mnuFileMenu->addMenu(T::filePrint)->menuAction());
    mnuFile.add(12, sep(mnuFileMenu));
    mnuFile.add(13, item(mnuFileMenu, T::fileExit));

    mnuFileImport.add(0, item(mnuFileImportMenu, T::importSelectSource));
    mnuFileImport.add(1, item(mnuFileImportMenu, T::importAcquire));
    mnuFileImport.add(2, sep(mnuFileImportMenu));
    mnuFileImport.add(3, item(mnuFileImportMenu, T::importCaptureScreen));
    mnuFileImport.add(4, item(mnuFileImportMenu, T::importCaptureRectangle));
    mnuFileImport.add(5, item(mnuFileImportMenu, T::importCaptureWindow));

    mnuEdit.add(0, item(mnuEditMenu, T::editUndo));
    mnuEdit.add(1, item(mnuEditMenu, T::editRedo));
    mnuEdit.add(2, sep(mnuEditMenu));
    mnuEdit.add(3, item(mnuEditMenu, T::editCopy));
    mnuEdit.add(4, item(mnuEditMenu, T::editPaste));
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
    mnuImagesImage[0]->setCheckable(true);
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
    item(mnuHelpMenu, T::helpAbout);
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
    if (!noImage())
        doc().removeCurrent(QString());
}

void frmMain::showPatientLabels(const QString& firstName, const QString& surname, const QString& id)
{
    Label1->setText(firstName);
    Label2->setText(surname);
    Label3->setText(id);
    for (QLabel* l : {Label1, Label2, Label3})
        l->show();
}

void frmMain::hidePatientLabels()
{
    for (QLabel* l : {Label1, Label2, Label3})
        l->hide();
}

void frmMain::setFreeMode()
{
    removeCurrentImage();
    Command17->setEnabled(false);
    Command29tara->setEnabled(false);
    Command21->setEnabled(false);
    Command26->setEnabled(false);
    hidePatientLabels();
}

void frmMain::setPatientMode(const QString& firstName, const QString& surname, const QString& id)
{
    Command29tara->setEnabled(true);
    Command26->setEnabled(true);
    Command14->setEnabled(true);
    showPatientLabels(firstName, surname, id);
}

void frmMain::setPictureMode()
{
    Command29tara->setEnabled(false);
    Command26->setEnabled(false);
    Command14->setEnabled(false);
    hidePatientLabels();
}

void frmMain::setTracingMode(const QString& firstName, const QString& surname, const QString& id)
{
    Command17->setEnabled(true);
    Command21->setEnabled(true);
    setPatientMode(firstName, surname, id);
}

void frmMain::RaiseError(const ImagingError& er)
{
    RaiseError(er.description, er.source);
}

void frmMain::RaiseError(const QString& description, const QString& source)
{
    Dialogs::msgBox(T::errorPrefix + description + QStringLiteral("\r\n") + T::sourcePrefix + source, MsgButtons::OK,
                    MsgIcon::Critical);
}

// ---- lifecycle ------------------------------------------------------------------------------------

void frmMain::onLoad() {}

void frmMain::onActivate()
{
    if (links().patientFirstName)
        Label1->setText(links().patientFirstName());
    if (links().patientSurname)
        Label2->setText(links().patientSurname());
}

void frmMain::onUnload(bool& cancel)
{
    Q_UNUSED(cancel);
}

void frmMain::layoutImaging()
{
    QWidget* c = centralWidget();
    if (!c)
        return;
    const int topH = picTop->sizeHint().height();
    const int bottomH = picBottom->sizeHint().height();
    picTop->setGeometry(0, 0, c->width(), topH);
    picBottom->setGeometry(0, c->height() - bottomH, c->width(), bottomH);
    Imaging->setGeometry(0, topH, std::max(0, c->width() - 1), std::max(0, c->height() - bottomH - topH - 2));
    Picture1->raise();
    Command21->raise();
    Command17->raise();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    layoutImaging();
}
