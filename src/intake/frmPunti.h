#pragma once
// The landmark record of the current patient (frmPunti, bound to the patient table). The tracing
// view's working and frozen copies are models of the tracing core, without windows.
//
// The record itself is a model of the intake core (intake::landmarkRecord()), which reads and
// stores the landmark fields and the age of the patient row; the window's 77 text boxes
// txtFields(0..76) and txtEta show it, and what the user types goes to the model. The window's
// data control follows the model's patient (and moves it when the user steps through the
// records); it keeps the names and the eleven diagnosis flags. Unloading the window stores the
// record and forgets it. Other windows use the model, never this window:
//     intake::landmarkRecord().positionOn(CurrentPatient::idText());
//     if (intake::landmarkRecord().isComplete()) ...
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "intake/core/PuntiModel.h"
#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

// The 77 boxes with their captions, kept in step with a model.
class PuntiLayout : public quendra::Form {
    Q_OBJECT
public:
    explicit PuntiLayout(quendra::intake::PuntiModel& model);

    quendra::ControlArray<QLineEdit> txtFields;  // 0..76; 64..67 and 72..75 are spare
    quendra::ControlArray<quendra::TextLabel> lblLabels;  // captions beside the slots that have one

    quendra::intake::PuntiModel& model() { return m_model; }

    void onUnload(bool& cancel) override;

protected:
    QWidget* m_page = nullptr;

private:
    quendra::intake::PuntiModel& m_model;
    bool m_syncing = false;
    bool m_detached = false;
};

// Stores the landmark record now: through the landmark-record window when it is loaded (its
// diagnosis flags with it), else the model alone. False when it stands on no patient or the
// database refused.
bool storeLandmarkRecord();

namespace quendra::patients {
class PatientBinding;
}

class frmPunti : public PuntiLayout {
    Q_OBJECT
public:
    frmPunti();
    // The row is saved before the window lets go of its record: a window whose save fails stays
    // as it was, still following the landmark record.
    void onUnload(bool& cancel) override;

    quendra::DataControl* Data1 = nullptr;  // table Pazienti
    QLineEdit* txtEta = nullptr;
    QLineEdit* Text1 = nullptr;  // first name
    QLineEdit* Text2 = nullptr;  // surname
    QCheckBox* CheckPrima = nullptr;
    QCheckBox* CheckSeconda = nullptr;
    QCheckBox* CheckTerza = nullptr;
    QCheckBox* CheckIpomand = nullptr;
    QCheckBox* CheckNormomand = nullptr;
    QCheckBox* CheckIpermand = nullptr;
    QCheckBox* CheckIpomax = nullptr;
    QCheckBox* CheckNormomax = nullptr;
    QCheckBox* CheckIpermax = nullptr;
    QCheckBox* CheckBdl12 = nullptr;
    QCheckBox* CheckBdl13 = nullptr;
    quendra::TextLabel* lblX = nullptr;  // x and y of the tracing view's Sella registration click
    quendra::TextLabel* lblY = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

    // The eleven diagnosis flags, in the order prima .. BL1_3.
    QList<QCheckBox*> diagnosisFlags() const;

    // Index "PrimaryKey", seek "=" the ID. True when the patient was found.
    bool positionOn(const QVariant& id);
    bool positionOnCurrentPatient();

    // Writes the record's changed slots to the patient row now, so a landmark is stored the
    // moment it is placed or taken back (nothing is lost if the program is stopped). Does nothing
    // while the record stands on no patient.
    bool storeNow();

    void cmdAdd_Click();
    void cmdDelete_Click();

    // The patient the landmark record stands on. Another patient current, the record (what it
    // holds stored for its own patient first) and the window go to the new patient.
    quendra::patients::PatientBinding* patientBinding = nullptr;

private:
    void onDataError(int number, const QString& description);
    void followModel(std::optional<qint64> key);
    void moveModel();
    bool m_following = false;
};

