#pragma once
// The image window ("Main Form"): where a picture enters the program. It holds one imaging
// control (`Imaging`) with a list of images, one of them current, a column of buttons on the left,
// a tool strip at the top and a status strip at the bottom. Other windows show it, set its mode
// (patient or free) and read or replace its current picture; it hands the picture on to tracing,
// calibration, the drawing editor and the curve tool.
//
// Windows that belong to other parts of the program are reached through `frmMain::links()`,
// which the composition root fills at start-up.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/Link.h"
#include "platform/CommandWait.h"
#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/Forms.h"
#include "platform/ImagingView.h"
#include "imaging/core/ImagingDocument.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/core/PatientModels.h"
#include "platform/TextLabel.h"

class QAction;
class frmProgress;
class frmSpooling;
class frmEXIF;
class ZoomWindow;

namespace quendra {
class Scanner;
class ScreenCapture;
class ImagePrinter;
}

class frmMain : public quendra::Form {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // ---- controls, under their names ------------------------------------------------------------
    QWidget* picTop = nullptr;
    QComboBox* cmbZoom = nullptr;
    QComboBox* cmbZoomStyle = nullptr;
    QComboBox* cmbMouseTool = nullptr;
    QCheckBox* chkDoubleBuffer = nullptr;
    QCheckBox* chkZoomWindow = nullptr;
    QCheckBox* chkAntialias = nullptr;
    QWidget* picBottom = nullptr;
    quendra::TextLabel* picPixelColor = nullptr;
    quendra::TextLabel* lblStatus = nullptr;
    quendra::TextLabel* lblInfo = nullptr;
    quendra::ImagingView* Imaging = nullptr;
    QWidget* Picture1 = nullptr;
    quendra::TextLabel* Label1 = nullptr;  // first name
    quendra::TextLabel* Label2 = nullptr;  // surname
    quendra::TextLabel* Label3 = nullptr;  // patient ID

    QPushButton* Command1Gammap = nullptr;
    QPushButton* Command2Gamma = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* ruota90 = nullptr;
    QPushButton* Command13 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command6sharp = nullptr;
    QPushButton* Command15scan = nullptr;
    QPushButton* Command5soften = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command14 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command21 = nullptr;
    QPushButton* Command29tara = nullptr;
    QPushButton* Command17 = nullptr;
    QPushButton* Command23 = nullptr;
    QPushButton* Command15 = nullptr;
    QPushButton* Command12 = nullptr;
    QPushButton* Command22 = nullptr;
    QPushButton* Command24 = nullptr;
    QPushButton* Command20 = nullptr;
    QPushButton* Command25 = nullptr;
    QPushButton* Command11neg = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command26 = nullptr;
    QPushButton* Command18 = nullptr;

    // Menus: the top menus and their items by index (separators included, as actions).
    QMenu* mnuFileMenu = nullptr;
    QMenu* mnuEditMenu = nullptr;
    QMenu* mnuImagesMenu = nullptr;
    QMenu* mnuMetadataMenu = nullptr;
    QMenu* mnuHelpMenu = nullptr;
    QMenu* mnuChannelsMenu = nullptr;
    QMenu* mnuDrawMenu = nullptr;
    QMenu* mnuEffectsMenu = nullptr;
    QMenu* mnuFiltersMenu = nullptr;
    QMenu* mnuTransformsMenu = nullptr;
    QMenu* mnuDemosMenu = nullptr;
    QMenu* mnuFileImportMenu = nullptr;
    QMenu* mnuImagesImageMenu = nullptr;
    QMenu* mnuImageTypeMenu = nullptr;
    quendra::ControlArray<QAction> mnuFile;
    quendra::ControlArray<QAction> mnuFileImport;
    quendra::ControlArray<QAction> mnuEdit;
    QAction* mnuctc = nullptr;
    QAction* mnupfcb = nullptr;
    quendra::ControlArray<QAction> mnuImages;
    quendra::ControlArray<QAction> mnuImagesImage;
    quendra::ControlArray<QAction> mnuImageType;
    quendra::ControlArray<QAction> mnuMetadata;
    QMenu* mnuSettingsMenu = nullptr;
    QMenu* mnuFilePrintMenu = nullptr;
    QMenu* mnuUndoMenu = nullptr;
    QMenu* mnuRedoMenu = nullptr;
    quendra::ControlArray<QAction> mnuSettings;
    quendra::ControlArray<QAction> mnuFilePrint;
    quendra::ControlArray<QAction> mnuUndo;  // the Edit menu's undo list
    quendra::ControlArray<QAction> mnuRedo;  // and its redo list
    QAction* mnuHelpAbout = nullptr;
    // The Effects menu: "AutoDeskew", then the item array (separators included) and the Crop and
    // Flip submenus.
    QAction* mnuEffectsAutoDeskew = nullptr;
    quendra::ControlArray<QAction> mnuEffects;
    QMenu* mnuEffectsCropMenu = nullptr;
    quendra::ControlArray<QAction> mnuEffectsCrop;
    QMenu* mnuFlipMenu = nullptr;
    quendra::ControlArray<QAction> mnuFlip;
    // The Filters menu: the item array (separators included) and the entries of each preset
    // submenu, by the item that heads it.
    quendra::ControlArray<QAction> mnuFilters;
    std::map<int, quendra::ControlArray<QAction>> mnuFiltersPresets;
    QAction* mnuEffectsDitherPalette = nullptr;  // "Dither Palette", a check mark
    quendra::ControlArray<QAction> mnuTransforms;
    // The Draw menu: the item array (separators included), "Setup" and its submenus, "Texture"
    // with its "Examples" and "Gradient" submenus.
    quendra::ControlArray<QAction> mnuDraw;
    QMenu* mnuDrawSetupMenu = nullptr;
    quendra::ControlArray<QAction> mnuDrawSetup;
    quendra::ControlArray<QAction> mnuDrawAntialias;
    quendra::ControlArray<QAction> mnuDrawThickness;
    quendra::ControlArray<QAction> mnuDrawLineStyle;
    quendra::ControlArray<QAction> mnuDrawFillStyle;
    quendra::ControlArray<QAction> mnuDrawOpacity;
    quendra::ControlArray<QAction> mnuDrawTexture;
    quendra::ControlArray<QAction> mnuDrawTextureEx;
    quendra::ControlArray<QAction> mnuDrawTextureGradient;
    // The Channels menu: "Alpha" with its items (separators included), the "Add Alpha Mask"
    // submenu ("From File", a separator, one item per mask picture), "RGB" with its items and the
    // "Swap" submenu, "HSL" with its one item.
    QMenu* mnuChannelsAlphaMenu = nullptr;
    quendra::ControlArray<QAction> mnuChannelsAlpha;
    QMenu* mnuChannelsAlphaAddMaskMenu = nullptr;
    quendra::ControlArray<QAction> mnuChannelsAlphaAddMask;
    QMenu* mnuChannelsRGBMenu = nullptr;
    quendra::ControlArray<QAction> mnuChannelsRGB;
    QMenu* mnuChannelsRGBSwapMenu = nullptr;
    quendra::ControlArray<QAction> mnuChannelsRGBSwap;
    QMenu* mnuChannelsAdjustMenu = nullptr;
    quendra::ControlArray<QAction> mnuChannelsAdjust;
    // The Demos menu (frmMainDemos.cpp), in menu order.
    QAction* mnuDemosHistogram = nullptr;
    QMenu* mnuDragImageMenu = nullptr;
    quendra::ControlArray<QAction> mnuDragImage;  // 0 "Enable Demo", 1 drag picture, 2 background
    QAction* mnuDemosGrid = nullptr;
    QMenu* mnuDemosEncryptionMenu = nullptr;
    QAction* mnuDemosEncryptionGUID = nullptr;
    QAction* mnuDemosEncrypt = nullptr;
    QAction* mnuDemosDecrypt = nullptr;
    QMenu* mnuDemosFlipLinesMenu = nullptr;
    QAction* mnuDemosFlipLinesH = nullptr;
    QAction* mnuDemosFlipLinesV = nullptr;
    QAction* mnuDemosImaging = nullptr;
    QMenu* mnuDemosIconsMenu = nullptr;
    QAction* mnuDemosIconsNormal = nullptr;
    QAction* mnuDemosIconsLarge = nullptr;
    QAction* mnuDemosIconsSuper = nullptr;
    QAction* mnuDemosRotator = nullptr;
    QAction* mnuDemosRotator2 = nullptr;
    QMenu* mnuDemosSlideShowMenu = nullptr;
    QAction* mnuDemosSlideShowNormal = nullptr;
    QAction* mnuDemosSlideShowFading = nullptr;
    QAction* mnuDemosOverlayBalls = nullptr;
    QAction* mnuDemosCursor = nullptr;
    QAction* mnuDemosRandomizePalette = nullptr;
    QMenu* mnuDemosStepsMenu = nullptr;
    QAction* mnuDemosSeascape = nullptr;
    QAction* mnuDemosAlphaGirl = nullptr;
    QAction* mnuDemosTextSunken = nullptr;
    QAction* mnuDemosTextGradient = nullptr;
    QAction* mnuDemosTextAura = nullptr;

    // ---- what other windows use -----------------------------------------------------------------
    quendra::ImagingDocument& doc() { return Imaging->document(); }
    bool noImage() const { return Imaging->document().noImage(); }
    // The current picture (null without an image).
    QImage picture() const { return Imaging->document().picture(); }
    // Replaces the current picture (an empty list gets it as its first image).
    bool importPicture(const QImage& picture);
    // The clipboard's picture into the current image, for the windows that hand their picture
    // over through the clipboard; they tell a failure themselves (false when nothing was imported).
    bool mnupfcb_Click();
    void removeCurrentImage();

    // Modes, as the openers set them. The mode alone decides the state of "Start Tracing",
    // "Superimposition", "Calibration", "Patient Form" and "Enlarge Windows" (applyMode, run by
    // every setter and at every showing); a button whose link is empty stays disabled whatever
    // the mode.
    //  - Loaded: as a fresh load finds the window: all five enabled.
    //  - Free (start menu): no patient: "Start Tracing", "Calibration", "Superimposition" and
    //    "Patient Form" disabled.
    //  - Patient (patient card, radiograph, simulation and personal tracing "&Edit") and
    //    Tracing (the tracing form's "&Edit"): all five enabled, so the patient's road from a
    //    picture to a tracing is open whichever patient came before.
    //  - Picture (the card's picture-taking buttons): "Calibration", "Patient Form" and
    //    "Enlarge Windows" disabled.
    // The openers that only show the window ("Get Image", "Edit", the drawing editor's way back)
    // leave its mode as it is.
    enum class Mode { Loaded, Free, Patient, Picture, Tracing };
    Mode mode() const { return mode_; }
    // Free mode: also removes the current image and hides the patient labels.
    void setFreeMode();
    // In patient mode the window holds that patient's picture: when another patient becomes
    // current it goes back to the free mode, empty, so the picture never goes to the other one;
    // the next opener for a patient sets the patient mode again.
    // A picture not stored with the patient (a film not yet stored, edits of the stored one) is
    // the user's work: the user is asked first whether it is stored for that patient, discarded,
    // or kept there (the window then stays on that patient, names him, and hands nothing to
    // another). Its hand-over commands ask again through handover::readyToHandOn (HandOver.h).
    quendra::patients::PatientBinding* patientBinding = nullptr;
    // The picture shown now is no unsaved work: the patient's stored radiograph, or a copy
    // another window handed in with the patient (that window keeps its own); its edits are.
    void markPictureKept();
    // The window holds a picture for its patient that is not stored with him.
    bool holdsUnstoredFilm() const;
    // Bound to nobody, the window holds a picture made or edited since it was loaded from a file
    // or shown (pasted, scanned, captured, edited): nobody's work, stored nowhere.
    bool holdsEditedFreePicture() const;
    // The window stands on the current patient (following it first), or on nobody: what it holds
    // may be handed on for the current patient.
    bool servesCurrentPatient();
    // Binds the window to the patient `id` (these his names) without changing its mode or labels:
    // what it holds now is that patient's.
    void bindTo(const QString& firstName, const QString& surname, const QString& id);
    // The radiograph stored for the patient the window is bound to could not be read (`cause`, in
    // the stored-picture words): the question about storing the window's picture over it says so.
    // Forgotten when the window is bound again or its picture is stored as the radiograph.
    void noteUnreadRadiograph(const QString& cause);
    void forgetUnreadRadiograph() { unreadRadiograph_ = {}; }
    // The patient the window is bound to, as a question about his work names him.
    QString boundPatientNamed() const;
    // The patient the picture is bound to, with the names the window knows for him.
    quendra::imagewindow::PictureOwner picturesPatient() const
    {
        return {patientBinding->patient(), boundNames_.firstName, boundNames_.surname};
    }
    // A window standing on another patient than the current one names its own on screen, whatever
    // road showed it: the three labels and the title; otherwise the title is the caption, and
    // labels shown only for that are hidden again.
    void nameStandingPatient();
    // Patient mode, bound to the patient `id`; the labels show the names when `labels` is set
    // (else they are left as they are).
    void setPatientMode(const QString& firstName, const QString& surname, const QString& id, bool labels = true);
    // Picture mode: unbound, the labels hidden.
    void setPictureMode();
    // Tracing mode for the patient `id`, with the labels shown.
    void setTracingMode(const QString& firstName, const QString& surname, const QString& id);
    void showPatientLabels(const QString& firstName, const QString& surname, const QString& id);
    // Sets the five buttons of the modes from the mode, and every button whose link is empty
    // disabled (after any opener enabled it).
    void applyMode();
    void hidePatientLabels();

    // Error box of the image window and of the editing commands.
    void RaiseError(const quendra::ImagingError& er);
    void RaiseError(const QString& description, const QString& source);

    // ---- links to windows of other parts of the program -------------------------------------------
    struct Links {
        quendra::Link<void()> showStartMenu{"frmMain.showStartMenu"};          // "Menu", close box, File "E&xit"
        quendra::Link<void()> showPatientCard{"frmMain.showPatientCard"};      // "Patient Form"
        quendra::Link<QString()> patientFirstName{"frmMain.patientFirstName"}; // read on activation
        quendra::Link<QString()> patientSurname{"frmMain.patientSurname"};
        // "CAD": show it with the picture; false when it did not take it (the user kept its drawing)
        quendra::Link<bool(const QImage&)> drawingEditor{"frmMain.drawingEditor"};
        quendra::Link<bool(const QImage&)> enlargeWindows{"frmMain.enlargeWindows"};  // "Enlarge Windows": picture to the canvas
        quendra::Link<void(const QImage&)> splines{"frmMain.splines"};                // "Splines": show the curve tool
        quendra::Link<void(quendra::ImagingDocument&)> brightContrast{"frmMain.brightContrast"};  // "Contrast"
        quendra::Link<void()> startTracing{"frmMain.startTracing"};            // "Start Tracing"
        quendra::Link<void()> replaceRadiograph{"frmMain.replaceRadiograph"};  // "Download from Clipboard"
        quendra::Link<void()> calibration{"frmMain.calibration"};              // "Calibration"
        quendra::Link<void()> superimposition{"frmMain.superimposition"};      // "Superimposition"
        quendra::Link<void(quendra::ImagingDocument&)> resizeDialog{"frmMain.resizeDialog"};    // "Resize"
        quendra::Link<bool(quendra::ImagingDocument&)> sharpen{"frmMain.sharpen"};              // "Sharpen"
        quendra::Link<bool(quendra::ImagingDocument&, int strength)> edgeDetect{"frmMain.edgeDetect"};  // "Draw profile"
        quendra::Link<bool(quendra::ImagingDocument&)> oilPainting{"frmMain.oilPainting"};      // "3 D Image"
    };
    static Links& links();

    // ---- commands (menu items and buttons run these) ------------------------------------------
    void OpenImageFile();
    void OpenFromUrl();
    void NewImage();
    // false when the user cancelled (the caller stops)
    bool QuerySaveChanges();
    void SaveImageAs();
    void FileExit();
    void SelectScannerSource();
    void AcquireScannerImages();
    void CaptureScreen();
    void CaptureRectangle();
    void CaptureWindow();
    void EditCopy();
    // "&Paste" and "Paste from clipboard" take the first form the clipboard offers of a kind the
    // program reads (in the offering program's order); when there is none, or the clipboard is
    // busy, the user is told once and nothing changes.
    void EditPaste();
    void PasteFromClipboard();
    void mnuctc_Click();
    void NextImage();
    void PreviousImage();
    void AddImage();
    void RemoveImage();
    void AppendImageToTiff();
    void SetBackgroundImage();
    void ClearBackgroundImage();
    void ConvertImageType(int typeIndex);
    void ChooseImage(int index);
    void Transparency();
    void Splines();
    void ResizeWindows();
    void UndoStep(int steps = 1);
    void RedoStep(int steps = 1);

    // Opening the Edit and Images menus (enables their items).
    void mnuEdit_Open();
    void mnuImages_Open();
    // Opening the Effects menu, from the menu bar or over the image: "&Crop" needs a picture
    // wider and taller than 20 pixels, its "Selection" a selection.
    void mnuEffects_Open();
    // An item of the Effects menu, of its Crop submenu, of its Flip submenu.
    void mnuEffects_Click(int index);
    void mnuEffectsCrop_Click(int index);
    void mnuFlip_Click(int index);
    // An item of the Filters menu, and an entry of one of its preset submenus.
    void mnuFilters_Click(int index);
    void mnuFiltersPreset_Click(int item, int preset);
    void mnuEffectsPreset_Click(int submenu, int index);
    void mnuTransforms_Click(int index);
    // The Draw menu: an item of the menu, of "Setup", of one of its submenus with check marks
    // (by the Setup item that heads it), of "Texture" and of its two submenus.
    void mnuDraw_Click(int index);
    void mnuDrawSetup_Click(int index);
    void mnuDrawSetting_Click(int setupItem, int index);
    void mnuDrawTexture_Click(int index);
    void mnuDrawTextureEx_Click(int index);
    void mnuDrawTextureGradient_Click(int index);
    // Puts the check marks on the entries that match the drawing settings, and enables "Line
    // Style" only for the thickness 1.
    void ShowDrawState();
    // The text dialog open over the image (null when none).
    bool textDialogOpen() const { return bool(textPreview_); }
    // A command of the Channels menu (imaging/core/ChannelsMenu.h); an item of the "Add Alpha
    // Mask" submenu (0 "From File", 2 and up the mask pictures).
    void mnuChannels_Click(int command);
    void mnuChannelsAlphaAddMask_Click(int index);
    // Fills the "Add Alpha Mask" submenu from the AlphaMasks folder; the submenu shows only when
    // the folder holds a picture.
    void LoadAlphaMaskMenu();

    // The handler of the imaging object's image-changed event.
    void RefreshImageStatus();
    void ShowImageInfo();
    void EnableImageMenus(bool on);
    void ShowPixelInfo(int x, int y);
    static QString PadLeft(const QString& text, int width);

    // The progress box of long operations: percent 0 opens it, 100 closes it. A box closed by its
    // close box in between is a cancel, as "&Annulla" is.
    void Progress(int percent, const QString& text, bool& cancel);

    // ---- printing ----
    // File, Print, item 0 "Top Left", 1 "Centered", 2 "Fit to Page".
    void PrintImages(int item);
    void PageSetup();
    quendra::ImagePrinter& printer() { return *MyPrinter; }

    // ---- metadata ----
    void ShowExifTags();
    void AddExifThumbnail();
    void ShowIptcTags();
    void ChooseJpegMarkers();
    void CopyMarkersToExistingImage();
    // Enables the three tag items from the current image's metadata.
    void EnableMetadataItems();

    // ---- zoom, tools, settings ----
    void ZoomFromCombo();
    void WheelZoom(int amount);
    void ZoomStyle(int index);
    void ShowZoomWindow(bool on);
    void MouseToolChosen(int index);
    // "Double Buffer" from the check box (fromMenu false) or from File, Settings.
    void DoubleBufferChanged(bool fromMenu);
    void ImageSaveSettings();
    void AlphaDisplaySettings();
    void DitherErrorSettings();
    void About();
    static QString aboutText();

    // ---- mouse and paint events of the imaging control, and what the editing commands set ----
    void Imaging_MouseDown(Qt::MouseButton button, double x, double y);
    void Imaging_MouseMove(double x, double y);
    void Imaging_MouseUp();
    void Imaging_Click();
    void Imaging_DblClick();
    void Imaging_PaintDC(QPainter& painter);
    void Imaging_LineSelected(int x1, int y1, int x2, int y2, bool& handled);
    QPoint lastPixel() const { return lastPixel_; }

    // A flood fill waits for the next click on the picture, which fills at the last pixel
    // position under the mouse; the mouse tool becomes "None".
    using FloodFillFn = std::function<bool(quendra::ImagingDocument&, int x, int y, int tolerance, bool surface)>;
    void RequestFloodFill(int tolerance, bool surfaceFill, FloodFillFn fill);
    bool floodFillPending() const { return floodFill_.pending; }
    // A picture placed over the image: dragged with the mouse, drawn in by a double-click. The
    // mouse tool becomes "None" and comes back afterwards.
    void BeginOverlayPlacement(const QImage& picture);
    bool overlayPlacementOn() const { return overlay_.on; }
    QPoint overlayPosition() const { return overlay_.pos; }
    // Where that picture stands in the view: at the drag position, as large as the view's zoom
    // makes it, which is where and how large it lands.
    QRectF overlayOnScreen() const;
    // The text dialog's preview, drawn on every paint while it is set.
    void SetTextPreview(std::function<void(QPainter&)> draw);
    // The next line drawn with the "Line" tool warps the image once.
    using WarpFn = std::function<bool(quendra::ImagingDocument&, int x1, int y1, int x2, int y2)>;
    void ArmWarp(WarpFn warp);
    bool warpArmed() const { return bool(warp_); }
    // The floating-overlay demonstration: one frame per mouse move while it is set.
    void SetFloatingOverlay(std::function<void(int x, int y)> drawFrame);
    // ---- the Demos menu's state and commands (frmMainDemos.cpp) ----
    // The drag mode: a picture dragged over the background, stamped in by a double-click.
    bool DragDemo = false;
    struct DemoStateFields {
        bool InfoShown = false;  // the drag mode's message was shown in this run
        int OverlayOpacity = 0;  // the floating logo's pulse
        int OverlayStep = 0;
        int OverlayColour = 0;
    } DemoState;
    void mnuDemosHistogram_Click();
    void mnuDragImage_Click(int index);
    void mnuDemosImaging_Click();
    void mnuDemosCursor_Click();
    void runDemoCommand(int command);  // an imaging::DemoCommand
    void runSlideShow(bool fading);     // "&Slideshow": "Normal..." or "Fading..."
    void runStepDemo(int which);        // "Step by Step Demos": 0 "Seascape" .. 4 "Aura Text"
    // One frame of the floating logo centred on (x, y), in picture pixels.
    void DrawFloatingOverlay(int x, int y);
    // The floating logo as painted now (null when none), in view coordinates.
    const QImage& floatingFrame() const { return floating_.frame; }
    QPoint floatingFramePosition() const { return floating_.at; }
    // The drag mode's picture and the picture dragged now.
    const QImage& dragPicture() const { return dragPicture_; }
    QImage overlayPicture() const { return overlay_.picture; }
    // The Demos menu's things that outlive a command end with the window.
    void endDemos();
    // Run before the Effects menu pops up at the mouse (enables its items).
    void SetEffectsMenuOpening(std::function<void()> onOpen);

    // The remembered name of QuerySaveChanges.
    QString lastImageName() const { return lastName_; }
    int saveFilterIndex() const { return saveFilterIndex_; }
    int openFilterIndex() const { return openFilterIndex_; }
    void keepOpenFilterIndex(int index) { openFilterIndex_ = index; }
    // The window's one file dialog for a picture, opening with the filter chosen last and keeping
    // the one chosen now: the file, or nothing when cancelled.
    std::optional<QString> askPictureFile();
    quendra::Scanner& scanner() { return *Twain; }
    quendra::ScreenCapture& capture() { return *Capture; }
    quendra::ImagingDocument& backgroundHolder() { return *background_; }

    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 storedFilm_ = 0;  // the cache key of the picture known to be the stored radiograph
    QList<qint64> keptPictures_;  // the cache keys of the pictures that are no work of the user's
    struct {
        QString firstName;
        QString surname;
    } boundNames_;  // the names of the patient the binding holds
    bool labelsForStanding_ = false;  // the labels were shown only to name the patient stood on
    struct {
        qint64 patient = 0;
        QString cause;
    } unreadRadiograph_;  // noteUnreadRadiograph()
    void buildMenus();
    void buildColumn();
    void buildStrips();
    void connectCommands();
    QPushButton* columnButton(QWidget* parent, const QString& caption, int leftTwips, int topTwips,
                              int heightTwips = 500);
    void layoutImaging();
    // The window enabled again after the progress box, its held menus kept as they were.
    void enableAfterProgress();
    void fileError(const quendra::ImagingError& er);
    void fileError(const QString& description, const QString& source);
    // Runs a one-step operation on the current image when there is one; a failure goes to RaiseError.
    void withImage(const std::function<bool(quendra::ImagingDocument&)>& op);
    void addCaptured(const QImage& picture);
    // The clipboard's picture for the paste commands, or false with the reason told once.
    bool clipboardPictureOrTell(QImage& pasted);
    void buildViewMenus();
    void buildEffectsMenu();
    void buildFiltersMenu();
    void buildPresetMenu(QMenu* sub, int submenu);
    void buildTransformsMenu();
    void buildChannelsMenu();  // frmMainChannels.cpp
    void buildDrawMenu();      // frmMainDraw.cpp
    void DrawImageOverlay();
    void OpenTextDialog();
    void buildDemosMenu();     // frmMainDemos.cpp
    void connectViewCommands();
    void connectMetadataCommands();
    void rebuildUndoLists();
    void applyZoomWindowTracking(int x, int y);
    void readMetadata(const QString& fileName);

    quendra::Scanner* Twain = nullptr;
    quendra::ScreenCapture* Capture = nullptr;
    quendra::ImagingDocument* background_ = nullptr;
    // The progress box while a command waits with it: the user may close it meanwhile (a cancel).
    quendra::FormHandle<frmProgress> progressBox_;
    // From the box's 0 to its 100: the window outlives an unload meanwhile (the program's end),
    // so the operation waiting in it returns into a window that still exists.
    std::optional<quendra::Forms::Waiting> progressWait_;
    // The same span as a command's wait: the rest of the program takes no input but the box's, and
    // a close box anywhere is the box's cancel.
    std::optional<quendra::CommandWait> progressCommand_;
    // The spooling box while a print job runs: its close box is a cancel.
    quendra::FormHandle<frmSpooling> spoolingBox_;
    quendra::CommandWait* printWait_ = nullptr;  // the print job's wait while it runs
    QString lastName_;
    int saveFilterIndex_ = 1;
    int openFilterIndex_ = 1;
    QString openFilter_;
    bool closing_ = false;
    Mode mode_ = Mode::Loaded;

    quendra::ImagePrinter* MyPrinter = nullptr;
    int lastUndoCount_ = 0;
    int lastRedoCount_ = 0;
    QPoint lastPixel_;
    bool doubleBufferGuard_ = false;
    struct {
        bool pending = false;
        int tolerance = 0;
        bool surface = false;
        FloodFillFn fill;
    } floodFill_;
    struct {
        bool on = false;
        QImage picture;
        QPoint pos;
        QPoint dragOffset;
        bool dragging = false;
        int savedTool = 0;
    } overlay_;
    std::function<void(QPainter&)> textPreview_;
    WarpFn warp_;
    std::function<void(int, int)> floatingOverlay_;
    void paintFloatingOverlay(QPainter& painter);
    void setDemoMenusEnabled(bool on);
    // While a demonstration holds the menus, no refresh of the picture enables them again.
    bool demoMenusLocked_ = false;
    struct {
        QImage logo;   // read anew when the mode is switched on; the colourings add up on it
        QImage frame;  // the logo as painted at the last mouse move
        QPoint at;
        double opacity = 0;
    } floating_;
    QImage dragPicture_;
    QImage dragSavedBackground_;
    bool cursorOverridden_ = false;
    std::function<void()> effectsOpening_;
    QPointer<frmEXIF> exifWindow_;
    QPointer<ZoomWindow> zoomWindow_;
    // the buttons that lead through a link, each with its link
    std::vector<std::pair<QPushButton*, const quendra::LinkBase*>> linkedButtons() const;
    bool isLinked(const QPushButton* button) const;
};
