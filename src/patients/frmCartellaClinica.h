#pragma once
// The clinical examination record: the patient's case sheet and the program's picture store.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <map>
#include <memory>

#include "patients/core/PatientModels.h"
#include "platform/BoundControl.h"
#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/RichTextBox.h"
#include "platform/TextLabel.h"

namespace quendra::patients {
class ShortTextBox;
}

class frmCartellaClinica : public quendra::Form {
    Q_OBJECT
public:
    frmCartellaClinica();
    ~frmCartellaClinica() override;

    quendra::DataControl* Data1 = nullptr;
    quendra::TextLabel* Label199 = nullptr;     // first name
    quendra::ControlArray<quendra::TextLabel> Label8;  // (2): surname
    quendra::ControlArray<QLineEdit> txtFields; // (8): date of the record, (9): ID
    quendra::TextLabel* Label49 = nullptr;      // age: whole years
    quendra::TextLabel* Label48 = nullptr;      // age: remaining months
    QTabWidget* SSTab1 = nullptr;               // the record's pages
    QTabWidget* SSTab2 = nullptr;               // the picture folder
    // Pictures, each bound to its field of the patient record unless said otherwise.
    quendra::PictureHolder* Picture4 = nullptr;     // Foto3
    quendra::PictureHolder* Picture5 = nullptr;     // imm1
    quendra::PictureBox* Picture7 = nullptr;        // the tracing sketch (unbound)
    quendra::PictureHolder* Picture8 = nullptr;     // Foto2
    quendra::PictureHolder* Image1 = nullptr;       // TeleRX
    quendra::PictureHolder* Image2 = nullptr;       // unbound
    quendra::PictureHolder* Image3 = nullptr;       // unbound, shown while "OK" is held down
    quendra::PictureHolder* imgDisegno1 = nullptr;  // Disegno1
    quendra::PictureHolder* ImgSovr = nullptr;      // Sovrapp
    quendra::PictureHolder* ImgGipso = nullptr;     // Modgesso

    // Every finding, choice, short text and note, by the field it is bound to (the second
    // "remember" box shows the same note and is not listed).
    std::map<QString, QCheckBox*> checks;
    std::map<QString, QComboBox*> lists;
    std::map<QString, quendra::patients::ShortTextBox*> texts;
    std::map<QString, quendra::RichTextBox*> notes;
    QCheckBox* chkCompetent = nullptr;    // compet ticked
    QCheckBox* chkIncompetent = nullptr;  // compet not ticked
    quendra::RichTextBox* remember2 = nullptr;  // the second box of "remember"

    // The tooth-size results (written by the tooth-size forms).
    quendra::ControlArray<QLineEdit> Text7;  // (0) 16 26, (1) 13 23
    quendra::ControlArray<QLineEdit> Text6;  // (0) 36 46, (1) 33 43, (2) access code, (3) (4) (6) (7) spaces
    quendra::ControlArray<quendra::TextLabel> Label18;  // (0) total ratio, (1) anterior ratio, (2) (3) discrepancies
    quendra::TextLabel* Label21 = nullptr;   // judgement of the total ratio
    quendra::TextLabel* Label26 = nullptr;   // judgement of the anterior ratio
    QPushButton* cmdBolton = nullptr;
    QPushButton* cmdDiscrAnt = nullptr;
    QPushButton* Command1 = nullptr;         // dento-basal "&Calculate"

    // The diary page.
    quendra::TextLabel* lblToday = nullptr;
    QPushButton* Command4 = nullptr;  // "OK" beside the access code
    quendra::TextLabel* Label54 = nullptr;  // "Bookkeeping"
    quendra::RichTextBox* RichTextBox4 = nullptr;  // the bookkeeping notes (inf)

    // Picture commands: each page's "Load picture" and "Delete".
    struct PicturePage {
        quendra::PictureHolder* holder;
        QPushButton* load;
        QPushButton* remove;
    };
    std::vector<PicturePage> picturePages;

    QAction* mnuelenco = nullptr;
    QAction* mnuMnu = nullptr;
    QAction* mnucerca = nullptr;
    QAction* mnusetup = nullptr;
    QAction* mnuEsci = nullptr;
    QAction* mnuScheda = nullptr;

    // "Load picture" and "Delete" of a page.
    void loadPicture(quendra::PictureHolder* holder);
    void deletePicture(quendra::PictureHolder* holder);
    // "OK" beside the access code.
    void okClicked();
    // The sketch on the "Tracing" page for the patient in the header (nothing without computed
    // landmarks).
    void drawSketch();
    // The patient in the header (the record Data1 stands on); 0 on no record.
    qint64 recordPatient();
    // The record stands on the current patient: it follows it when it changes (saving what was
    // typed into the patient it was typed for), and every reader and writer of the record moves
    // it there first. False when it cannot (the record left cannot be saved, or there is none).
    bool standOnCurrentPatient();

    quendra::patients::PatientBinding* patientBinding = nullptr;

    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Leaves the record for another window: what was typed is stored first. False (the record
    // stays shown with its edits) when that save failed.
    bool leave();
    // The age labels: the age only when it was computed for the patient in the header.
    void showAgeOfRecord();
    // The record stands on a patient whose lips were never judged.
    bool lipsUnanswered();
    // Ends every decode of the record's pictures under way (their processes), gives the notes'
    // decoded pictures back, and decodes nothing more until shown: the record is hidden or goes.
    void parkPictures();
    std::shared_ptr<quendra::TextPictures> m_notePictures;  // the pictures of all the notes
    bool m_copyingNote = false;  // one "remember" box is being copied into the other
};
