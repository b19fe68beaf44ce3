#pragma once
// The calibration form: two clicks on a marker of known length, or the resolution the film was
// scanned at, give the calibration factor; it is stored as this tracing's factor (bound to the
// patient record) and, when the user wants, as the usual factor (bound to the settings record).
// The working factor every analysis multiplies its distances by is shown in TextTaratura.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/TextLabel.h"

class FrmScegli;
class FrmScegliTar;

class frmSetup : public quendra::Form {
    Q_OBJECT
public:
    frmSetup();

    quendra::DataControl* Data1 = nullptr;      // table Pazienti, positioned on the patient
    quendra::DataControl* Datasetup = nullptr;  // the settings table, never positioned
    QLineEdit* TextQuestaAnalisi = nullptr;     // Pazienti.Taratura (hidden, locked)
    QLineEdit* TextAbituale = nullptr;          // Impost-Taratura.Taratura (hidden, locked)
    QLineEdit* TextTaratura = nullptr;          // shows the working factor (hidden, disabled, locked)
    QLineEdit* TextCOE = nullptr;               // the quick factor (hidden)

    quendra::PictureBox* Picture1 = nullptr;    // the picture, in millimetres
    quendra::TextLabel* Label4 = nullptr;
    QWidget* Picture2 = nullptr;                // the side panel
    QPushButton* CmdDel = nullptr;              // "&Delete landmarks"
    QPushButton* CmdDist = nullptr;             // "&Save"
    QPushButton* Command17 = nullptr;           // "Delete picture"
    QPushButton* Command16 = nullptr;           // "Load picture"
    QPushButton* CommandEsci = nullptr;         // "&close"
    quendra::TextLabel* Label1 = nullptr;       // over the combo
    QComboBox* Combo1 = nullptr;                // quick calibration by resolution
    quendra::TextLabel* Label2 = nullptr;       // over the marker box
    QLineEdit* TextRepere = nullptr;            // marker length in millimetres
    QComboBox* cboX = nullptr;                  // clicked x, hidden
    QComboBox* cboY = nullptr;                  // clicked y, hidden
    quendra::TextLabel* lblX = nullptr;         // hidden
    quendra::TextLabel* lblY = nullptr;         // hidden
    quendra::TextLabel* lblXX = nullptr;
    quendra::TextLabel* lblYY = nullptr;

    // The image window's "Calibration": the form on the current patient with this picture, no
    // points, no drawing.
    void openWith(const QImage& picture);

    // Events and commands, as the controls run them.
    void Picture1_MouseDown(Qt::MouseButton button, double x, double y);
    void Picture1_Click();
    void Picture1_MouseMove();
    void Picture2_MouseMove();
    void CmdDel_Click();
    void CmdDist_Click();
    void DeletePicture();
    void LoadPicture();
    void CloseCalibration();

    // The choice boxes' commands: the two-point factor (FrmScegli) and the quick factor
    // (FrmScegliTar); `future` for "Even future tracings".
    void StoreTwoPointFactor(bool future);
    void StoreQuickFactor(bool future);
    // "Cancel" of either choice box, and the way back after a choice.
    void BackToImageWindow();

    void onUnload(bool& cancel) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateSaveEnabled();
    void resetPoints();
    // Stores the factor as this tracing's (and as the usual one when `future`) through the
    // patients core. False when the database refused it: the user has been told why, and the
    // boxes show again what the records hold.
    bool storeFactor(const QString& text, bool future);
    // A record of the form that cannot be read or stored is told.
    void tellDataError(const QString& description);
    void unloadChoiceBoxes();
};

// The choice box after "&Save" (the two-point factor) and after a quick choice (FrmScegliTar).
class FrmScegliBase : public quendra::Form {
    Q_OBJECT
public:
    explicit FrmScegliBase(QSize twips);
    quendra::TextLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;  // "This tracing"
    QPushButton* Command2 = nullptr;  // "Even future tracings"
    QPushButton* Command3 = nullptr;  // "Cancel"
};

class FrmScegli : public FrmScegliBase {
    Q_OBJECT
public:
    FrmScegli();
    // The distance of two points, arguments in the order x1, x2, y1, y2.
    static double Distanza(double x1, double x2, double y1, double y2);
};

class FrmScegliTar : public FrmScegliBase {
    Q_OBJECT
public:
    FrmScegliTar();
};
