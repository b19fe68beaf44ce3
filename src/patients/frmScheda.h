#pragma once
// The patient card: shows and edits one patient record and is the program's current-patient
// cursor (the record under Data1 is the current patient; its ID is the text of txtFields(0)).
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/HoverButton.h"
#include <QToolBar>

#include <optional>

#include "patients/core/CardRules.h"
#include "patients/core/PatientModels.h"
#include "platform/BoundControl.h"
#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmScheda : public quendra::Form {
    Q_OBJECT
public:
    frmScheda();

    // ---- controls
    quendra::ControlArray<QLineEdit> txtFields;  // 0 ID .. 9 treating doctor; 3 the hidden sex mark
    QCheckBox* Check1 = nullptr;                 // "M"
    QCheckBox* Check2 = nullptr;                 // "F"
    quendra::TextLabel* Label1 = nullptr;        // "Age:"
    quendra::TextLabel* Label2 = nullptr;        // whole years
    quendra::TextLabel* Label3 = nullptr;        // "years"
    quendra::TextLabel* Label4 = nullptr;        // remaining months
    quendra::TextLabel* Label5 = nullptr;        // "monts"
    quendra::DataControl* Data1 = nullptr;
    QWidget* Data1Navigator = nullptr;           // the part of the data control the user sees
    QToolBar* Toolbar1 = nullptr;
    quendra::ControlArray<QAction> Toolbar1Buttons;  // 1 .. 9, in the toolbar's order
    quendra::HoverButton* cmdImage = nullptr;
    quendra::HoverButton* cmdSearch = nullptr;
    quendra::HoverButton* cmdNew = nullptr;
    quendra::HoverButton* cmdEdit = nullptr;
    quendra::HoverButton* cmdMenu = nullptr;
    quendra::HoverButton* cmdList = nullptr;
    quendra::HoverButton* cmdPhoto = nullptr;
    quendra::HoverButton* cmdCancelPhoto = nullptr;
    quendra::HoverButton* cmdDrow = nullptr;
    quendra::HoverButton* cmdCancelDrow = nullptr;
    QAction* mnuAnalisi = nullptr;     // "&Analysis"
    QAction* mnuCartella = nullptr;    // "&View" / "&Case history"
    QAction* mnuTrace = nullptr;       // "&View" / "&Trace"
    QAction* mnuPrint = nullptr;       // "&Print"
    QAction* mnucan = nullptr;         // "&Erase all the landmarks"
    quendra::PictureHolder* Picture5 = nullptr;  // hidden holder of the first picture (imm1)
    quendra::PictureHolder* Picture1 = nullptr;  // hidden holder of the second picture (foto3)
    quendra::TextLabel* ImagingCtrl1 = nullptr;  // viewer of the first picture
    quendra::TextLabel* ImagingCtrl2 = nullptr;  // viewer of the second picture

    // ---- rules
    bool CampiCompleti() const;
    // The checks of names and dates; `trigger` says whether a field lost the focus or the mouse
    // moved over or clicked the card's background. True when every text passed.
    bool ControllaCampi(quendra::card::CheckTrigger trigger);
    // Computes and shows the age when both dates are filled; it goes to the age model, which
    // every window showing the patient's age observes.
    void CalcolaEta();
    // Saves the card's edits by leaving the record and seeks the record with `id` again. False
    // when the save failed: the card stays on its record with what was typed.
    bool ConfermaRecord(const QString& id);
    // Disables the toolbar's Delete button; nothing enables it again while the card is loaded.
    void disableDeleteButton();
    bool ageShown() const;
    // True when each date box holds a date or nothing. Otherwise shows the date message of the
    // first box that does not, gives it the focus and returns false: the card stays on the
    // record, in edit, and no command leaves it.
    bool datesReadable();

    // ---- commands
    void New();
    void Delete();
    void Search();
    void List();
    void Menu();
    void Print();
    void CaseHistory();
    void Analysis();
    void ImageCommand();     // side button "Image"
    void GetImage();         // toolbar "Schermo"
    void EditRadiograph();   // side button "Edit"
    void EraseLandmarks();   // menu "&Erase all the landmarks"
    void LoadPicture(int which);    // 1 "Photo", 2 "Drow/Profile"
    void RemovePicture(int which);  // the "Cancel" beside it
    // The toolbar by the clicked button's key.
    void Toolbar1_ButtonClick(const QString& key);
    // On a stored record that lacks a required field, "Delete" is enabled whatever disabled it.
    void offerDeleteOfIncompleteRecord();

    // ---- form events
    void onActivate() override;
    void onDeactivate() override;
    void onUnload(bool& cancel) override;
    // The start menu's return: the card's rule on the record it holds. A complete one is stored as
    // the card's buttons store it, one lacking a required field stays as typed and is not stored,
    // an untouched new one is cancelled; then the card stands on the first record of the table.
    void backToStartMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void showAge(bool visible);
    void requiredFieldsMessage(bool focusSurname);
    bool refuseReserved();
    void onReposition();
    void onSexBoxChanged(QCheckBox* box);
    void backgroundEvent(quendra::card::CheckTrigger trigger);
    void showViewers();
    // Writes a picture loaded or removed on the card into its field at once.
    void storePictureNow();
    // The image window's picture emptied (before the Image command).
    void emptyImageWindow();
    void cmdApri();
    // After a stored radiograph that could not be read was told (`cause`, in the stored-picture
    // words): the card hidden and the image window shown empty for this patient, bound to him, to
    // load a sound one in its place (nothing is stored until he hands it on, asked in words that
    // say the stored one could not be read). A decode the user stopped ends the command on the card.
    void imageWindowInPlaceOfUnread(const QString& id, bool stopped, const QString& cause);
    // The same for the digitising form's radiograph, as it was read for this card.
    void imageWindowInPlaceOfUnreadRadiograph(const QString& id);
    void publishCurrentPatient();

    // Puts the stored text back into every date box that holds no date (nothing else can be
    // done with it when the card is left without the user: the end of the program).
    void revertUnreadableDates();
    // A new record on which none of the required fields was filled.
    bool isUntouchedNewRecord() const;
    // Leaving the record now would store one the card refuses ("You must complete all necessary
    // fields!"): a new record begun, or a stored one whose required boxes were changed, that lacks
    // a required field.
    bool wouldStoreRefusedRecord();
    // The card's rule on every way off its record, whoever moves it (Validate): a record it would
    // refuse is never stored. On screen the card keeps it (its buttons say why); behind another
    // window, or at the card's close box, the user is asked: discarded, the road goes on; kept,
    // the road stops. True to go on.
    bool mayLeaveRecord(quendra::DataControl::Action action);
    // Asks about a record the card refuses to store (at the program's end, too): true when the
    // user discarded it (the record's edits are cancelled), false when it is kept as typed.
    bool discardRefusedRecord(bool endingProgram);

    // A new record being typed is no change of patient: held from AddNew until the record is
    // stored or left (holdWhileNewRecord).
    void holdWhileNewRecord();

    bool m_inChecks = false;
    bool m_unloaded = false;
    bool m_refusedLeave = false;
    std::optional<quendra::patients::CurrentPatientModel::NewRecord> m_newRecordHold;
};
