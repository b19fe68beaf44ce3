#pragma once
// The tooth-size forms on the plaster-model photograph: the total analysis (frmSchemaOccl, 48
// points) and the anterior one (frmDiscrAnt, 24 points), on one base. The user clicks the contact
// points of the teeth in the order the prompt asks; the results go into the clinical record.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <map>
#include <vector>

#include "patients/core/PatientModels.h"
#include "patients/core/ToothSize.h"
#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/TextLabel.h"

class ToothSizeForm : public quendra::Form {
    Q_OBJECT
public:
    explicit ToothSizeForm(quendra::patients::toothsize::Kind kind);

    quendra::PictureBox* Picture1 = nullptr;  // the photograph, in millimetres of the picture
    QScrollArea* photoScroll = nullptr;       // Picture1, scrolled when larger than the form
    QComboBox* cboX = nullptr;                // the points clicked, x (hidden)
    QComboBox* cboY = nullptr;                // the points clicked, y (hidden)
    quendra::TextLabel* lblX = nullptr;       // x of the last point (hidden)
    quendra::TextLabel* lblY = nullptr;       // y of the last point (hidden)
    quendra::TextLabel* lblMesDist = nullptr;  // the prompt
    QPushButton* cmdLocalizza = nullptr;      // "&Reset"
    QPushButton* cmdOK = nullptr;             // "Show results"
    quendra::DataControl* Data1 = nullptr;
    quendra::TextLabel* Label199 = nullptr;
    quendra::ControlArray<quendra::TextLabel> Label8;
    quendra::ControlArray<QLineEdit> txtFields;
    QMenu* mnuFile = nullptr;
    QMenu* mnuZoom = nullptr;
    quendra::patients::PatientBinding* patientBinding = nullptr;

    void Reset();
    // Nothing to measure on (the photograph stored could not be read): the form and its magnifier
    // hidden, the clinical record shown, as "&Case history" leaves it.
    void leaveForRecord();
    // A mouse button released over the photograph at (x, y), millimetres of the picture.
    void pointReleased(double x, double y);
    // A click on the photograph (after the release).
    void pictureClicked();
    // The results into the clinical record.
    void showResults();

    int pointsPlaced() const { return cboX->count(); }
    // Points put aside for this patient (placed for him, not measured, when another patient
    // became current).
    int pointsKeptFor(qint64 patient) const
    {
        const auto it = m_kept.find(patient);
        return it == m_kept.end() ? 0 : int(it->second.size());
    }
    // The patient measured (the one in the header); 0 on no record.
    qint64 measuredPatient();

    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

protected:
    // Another patient became current: the header follows and this patient's photograph goes
    // (his points not yet measured were put aside for him first).
    void followPatient(qint64 current);
    void showMagnifier();
    void hideMagnifier();
    const quendra::patients::toothsize::Kind m_kind;

private:
    // Points placed for a patient and not yet measured, put aside when another patient became
    // current; placed again when the form is shown for that patient.
    void restoreKeptPoints();
    // The measured patient's photograph is stored but cannot be read: its cause told, and true.
    bool tellUnreadPhoto();
    bool m_secondClick = false;  // the press of this release was the second of a double click
    bool m_measured = false;     // the points placed gave their results
    std::map<qint64, std::vector<QPointF>> m_kept;
};

class frmSchemaOccl : public ToothSizeForm {
    Q_OBJECT
public:
    frmSchemaOccl();
    QAction* mnuScheda = nullptr;
    QAction* MnuCartClin = nullptr;
    QAction* mnuESCi = nullptr;
    QAction* mnushow = nullptr;
    QAction* mnurem = nullptr;
};

class frmDiscrAnt : public ToothSizeForm {
    Q_OBJECT
public:
    frmDiscrAnt();
    QAction* mnuCartellaclinica = nullptr;
    QAction* mnuScheda = nullptr;
    QAction* mnuesci = nullptr;
    QAction* mnumos = nullptr;
    QAction* mnunas = nullptr;
};

namespace quendra::patients::toothsize {
// The clinical record's commands: "Calculate  &Bolton index", "&Calculate anterior ratio" and
// the dento-basal "&Calculate".
void calculateBolton();
void calculateAnteriorRatio();
void calculateDentoBasal();
}  // namespace quendra::patients::toothsize
