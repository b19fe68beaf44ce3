#pragma once
// The comparative-analyses report: the 45 comparative rows in five sections under a header with
// the patient's data and the method, a button bar and menus that lead on. The rows are shown from
// the comparative rows model (diagnosis::comparativeRowsModel()); the window computes nothing.
// The patient card and the methodology dialog write the patient's age into Label2(1) and
// Label4(2).
//
// Every label keeps its name: `label("Label13(0)")` is row 1's result. Results and diagnoses are
// shown only while the rows belong to the current patient: a report opened for another patient
// shows that patient's header and the norms, never the other patient's numbers.
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <map>

#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

namespace quendra::patients {
class PatientBinding;
}

class frmZav : public quendra::Form {
    Q_OBJECT
public:
    frmZav();

    quendra::DataControl* Data1 = nullptr;
    QWidget* Picture1 = nullptr;  // the page
    QWidget* Picture2 = nullptr;  // the button bar
    QWidget* Picture3 = nullptr;  // the header box
    QScrollBar* VScroll1 = nullptr;
    quendra::ControlArray<quendra::TextLabel> Label2;  // (1): age in whole years; (0): row 18's tolerance
    quendra::ControlArray<quendra::TextLabel> Label4;  // (2): remaining months; (0), (1): tolerances
    quendra::ControlArray<QLineEdit> txtFields;  // (9): the patient's ID
    quendra::ControlArray<quendra::TextLabel> lblLabels;  // (0), (1), (4) captions; (2) the method
    quendra::TextLabel* Label199 = nullptr;  // first name
    quendra::TextLabel* Label198 = nullptr;  // X-ray date
    quendra::TextLabel* Label200 = nullptr;  // the product name

    QPushButton* Command7 = nullptr;       // Close
    QPushButton* CommandStampa = nullptr;  // Print
    QPushButton* CommandTrace = nullptr;   // Tracing
    QPushButton* Command1 = nullptr;       // Patient form
    QPushButton* Command3 = nullptr;       // Case history
    QPushButton* CommandScheda = nullptr;  // Diagnostic report

    QMenu* mnuFile = nullptr;
    QAction* mnuScheda = nullptr;
    QAction* mnuCartCl = nullptr;
    QAction* mnuelenco = nullptr;
    QAction* mnuIndietro = nullptr;
    QAction* mnucerca = nullptr;
    QAction* mnumnu = nullptr;
    QAction* mnuerror = nullptr;
    QAction* mnuStampa = nullptr;
    QAction* MnuDiagnosi = nullptr;
    QAction* mnupunti = nullptr;

    // A label of the page or the header by its name ("Label13(0)", "Label197(1)", "Label8(2)");
    // nullptr when there is none.
    quendra::TextLabel* label(const QString& name) const;

    // The scroll bar's value as the report counts it: 840 at the top, falling to -15000.
    int scrollValue() const;
    void setScrollValue(int value);

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    void onUnload(bool& cancel) override;

    // The patient whose data the window shows. Another patient current, the window leaves the
    // screen; shown again, it stands on that patient's data as every showing does.
    quendra::patients::PatientBinding* patientBinding = nullptr;

    // Commands.
    void printCommand();
    void diagnosisCommand();
    void caseHistoryCommand();
    void errorsMessage();
    void puntiCommand();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildRows();
    void buildButtons();
    void buildMenus();
    // Shows the model's captions and colours.
    void showRows();
    // Hides this form, then shows the window `show` opens.
    void hideAndShow(void (*show)());

    std::map<QString, quendra::TextLabel*> m_labels;
    bool m_deactivationRunDone = false;
};
