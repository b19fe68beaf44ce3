#pragma once
// The asking window of a personal method's run: the radiograph full-screen, and beside it the
// picture, name and definition of the landmark the current measure still lacks. Each left click
// on the radiograph places that landmark for the patient; when the measure has all its points
// the window hides itself and the run goes on.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "personal/core/MethodRun.h"
#include "personal/core/PointStore.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/TextLabel.h"

class QAction;

class frmPicturaPersonal : public quendra::Form, public quendra::personal::PointAsker {
    Q_OBJECT
public:
    frmPicturaPersonal();

    quendra::PictureBox* Picture1 = nullptr;  // the radiograph
    quendra::PictureBox* Picture2 = nullptr;
    quendra::ImageBox* Image1 = nullptr;      // the picture of the landmark asked for
    QLineEdit* txtName = nullptr;             // its name
    QPlainTextEdit* txtDefinition = nullptr;  // its definition
    quendra::TextLabel* Label1 = nullptr;     // the patient's first name
    quendra::TextLabel* Label2 = nullptr;     // and surname
    QLineEdit* txtPatientId = nullptr;        // txtFields(0): the patient's ID, disabled
    QComboBox* cboX = nullptr;                // every click of the run, in click order
    QComboBox* cboY = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuShow = nullptr;
    QAction* mnuRemove = nullptr;
    QAction* mnuEnd = nullptr;

    // Shows the window modally until the measure has every point (true) or the program ends.
    bool askForPoints(const quendra::personal::MeasureDefinition& measure, qint64 patientId) override;

    // The first missing point of the measure being completed onto the panel.
    void RICHIEDIPUNTO();
    // A red dot at every click of the run.
    void RISCRIVIPUNTI();
    // A left click at (x, y) millimetres: the point asked for is placed there.
    void placePoint(double x, double y);
    // A point placed again from the tracing window: the dots of the clicks that placed the point
    // of this point-store key go, the others stay.
    void forgetPoint(qint64 key);

    void onActivate() override;

private:
    std::array<quendra::personal::PointSlot, 4> slots_() const;
    int firstMissing() const;

    quendra::personal::PointStore m_store;
    std::optional<quendra::personal::MeasureDefinition> m_measure;
    qint64 m_patient = 0;
};
