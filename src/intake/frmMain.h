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
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <functional>

#include "common/Link.h"
#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/ImagingView.h"
#include "platform/imaging/ImagingDocument.h"

class QAction;
class frmProgress;

namespace quendra {
class Scanner;
class ScreenCapture;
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
    QLabel* picPixelColor = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblInfo = nullptr;
    quendra::ImagingView* Imaging = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;  // first name
    QLabel* Label2 = nullptr;  // surname
    QLabel* Label3 = nullptr;  // patient ID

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

    // ---- what other windows use -----------------------------------------------------------------
    quendra::ImagingDocument& doc() { return Imaging->document(); }
    bool noImage() const { return Imaging->document().noImage(); }
    // The current picture (null without an image).
    QImage picture() const { return Imaging->document().picture(); }
    // Replaces the current picture (an empty list gets it as its first image).
    bool importPicture(const QImage& picture);
    // "Paste from clipboard": imports the clipboard's picture into the current image; failures
    // are ignored (false when nothing was imported).
    bool mnupfcb_Click();
    void removeCurrentImage();

    // Modes, as the openers set them.
    // Free mode (start menu): removes the current image, disables "Start Tracing", "Calibration",
    // "Superimposition" and "Patient Form", hides the patient labels.
    void setFreeMode();
    // Patient mode (patient card, radiograph): enables "Calibration", "Patient Form" and
    // "Enlarge Windows" and shows the labels.
    void setPatientMode(const QString& firstName, const QString& surname, const QString& id);
    // The card's picture-taking buttons: disables "Calibration", "Patient Form" and "Enlarge
    // Windows", hides the labels.
    void setPictureMode();
    // The tracing form's "&Edit": enables also "Start Tracing" and "Superimposition".
    void setTracingMode(const QString& firstName, const QString& surname, const QString& id);
    void showPatientLabels(const QString& firstName, const QString& surname, const QString& id);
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
        quendra::Link<void(const QImage&)> drawingEditor{"frmMain.drawingEditor"};    // "CAD": show it with the picture
        quendra::Link<void(const QImage&)> enlargeWindows{"frmMain.enlargeWindows"};  // "Enlarge Windows": picture to the canvas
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

        // Empties every link (tests that watch single links start from an empty table).
        void clearAll()
        {
            for (auto* l : {&showStartMenu, &showPatientCard, &startTracing, &replaceRadiograph, &calibration,
                            &superimposition})
                l->clear();
            patientFirstName.clear();
            patientSurname.clear();
            for (auto* l : {&drawingEditor, &enlargeWindows, &splines})
                l->clear();
            for (auto* l : {&brightContrast, &resizeDialog})
                l->clear();
            for (auto* l : {&sharpen, &oilPainting})
                l->clear();
            edgeDetect.clear();
        }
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
    void EditPaste();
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

    // The handler of the imaging object's image-changed event.
    void RefreshImageStatus();
    void ShowImageInfo();
    void EnableImageMenus(bool on);
    void ShowPixelInfo(int x, int y);
    static QString PadLeft(const QString& text, int width);

    // The progress box of long operations: percent 0 opens it, 100 closes it.
    void Progress(int percent, const QString& text, bool& cancel);

    // The remembered name of QuerySaveChanges.
    QString lastImageName() const { return lastName_; }
    int saveFilterIndex() const { return saveFilterIndex_; }
    int openFilterIndex() const { return openFilterIndex_; }
    quendra::Scanner& scanner() { return *Twain; }
    quendra::ScreenCapture& capture() { return *Capture; }
    quendra::ImagingDocument& backgroundHolder() { return *background_; }

    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildColumn();
    void buildStrips();
    void connectCommands();
    QPushButton* columnButton(QWidget* parent, const QString& caption, int leftTwips, int topTwips,
                              int heightTwips = 500);
    void layoutImaging();
    void fileError(const quendra::ImagingError& er);
    void fileError(const QString& description, const QString& source);
    // Runs a one-step operation on the current image when there is one; a failure goes to RaiseError.
    void withImage(const std::function<bool(quendra::ImagingDocument&)>& op);
    void addCaptured(const QImage& picture);

    quendra::Scanner* Twain = nullptr;
    quendra::ScreenCapture* Capture = nullptr;
    quendra::ImagingDocument* background_ = nullptr;
    frmProgress* progressBox_ = nullptr;
    QString lastName_;
    int saveFilterIndex_ = 1;
    int openFilterIndex_ = 1;
    QString openFilter_;
    bool closing_ = false;
};
