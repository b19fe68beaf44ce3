#pragma once
// The tracing window of the personal analyses: the radiograph with the drawing of the last run,
// the patient's panel with the method's name, the age and the letterhead, and the commands to the
// report sheet, to place one point again, to delete every landmark and to hand the drawing to the
// image window. It shows one patient: the patient of the run (it has no record navigation).
#include <QComboBox>
#include <QLineEdit>

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/TextLabel.h"

class QAction;
class QToolBar;

namespace quendra::patients {
class PatientBinding;
}

class frmTraceP : public quendra::Form {
    Q_OBJECT
public:
    frmTraceP();

    quendra::PictureBox* Picture1 = nullptr;  // the drawing surface (millimetres)
    quendra::PictureBox* Picture2 = nullptr;
    quendra::PictureBox* Picture3 = nullptr;
    QComboBox* Combo2 = nullptr;  // the points to place again, shown by "&Edit point"
    quendra::ControlArray<quendra::TextLabel> Label2;  // (1): age in whole years
    quendra::ControlArray<quendra::TextLabel> Label4;  // (1): remaining months
    quendra::ControlArray<quendra::TextLabel> Label198;  // (1): letterhead line 1
    quendra::ControlArray<quendra::TextLabel> Label55;  // (0): letterhead line 2
    quendra::ControlArray<quendra::TextLabel> Label199;  // (1), (2): letterhead lines 3 and 4
    quendra::ControlArray<quendra::TextLabel> lblLabels; // (5): the method's name
    quendra::ControlArray<quendra::TextLabel> Label7;  // (0) first name, (1) surname of the patient of the run
    quendra::TextLabel* Label9 = nullptr;    // date of birth
    quendra::TextLabel* Label10 = nullptr;   // date of the radiograph
    quendra::ControlArray<QLineEdit> txtFields;  // (9): the patient's ID, disabled
    quendra::TextLabel* lblProduct = nullptr;  // "Quendra" in the top strip
    QToolBar* tbToolBar = nullptr;
    QAction* mnuReport = nullptr;
    QAction* mnuEditPoint = nullptr;
    QAction* mnuDeleteAll = nullptr;
    QAction* mnuEdit = nullptr;

    // The patient whose run is shown: set by the run, used by "&Edit point".
    struct Patient {
        qint64 id = 0;
        QString firstName, surname, birthDate, xrayDate;
    };
    void setPatient(const Patient& patient);
    qint64 patient() const { return m_patient; }

    void onActivate() override;
    void onDeactivate() override;

    // The patient of the run the window shows. Another patient current, the window leaves the
    // screen; shown again, it stands on that patient's data as every showing does.
    quendra::patients::PatientBinding* patientBinding = nullptr;

    void showReport();
    void editPoint();
    void pickPoint(int index);
    void deleteAllLandmarks();
    void handToImageWindow();
    // The toolbar's "Print": the window as shown, its panel's texts printed as text.
    void printTracing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The letterhead lines, without their colour.
    void showLetterhead();
    void showAgeOfPatient();
    qint64 m_patient = 0;
    QWidget* m_panel = nullptr;
};
