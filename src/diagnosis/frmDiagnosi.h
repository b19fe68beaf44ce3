#pragma once
// The diagnostic report: the current patient's names, ID and X-ray date, the twelve sentences of
// the automatic diagnosis and beside them a sketch of the tracing. The sentences are shown from
// diagnosis::diagnosisSentences() when they were written for the patient in the header; the
// header is a copy taken at each activation.
#include <QLineEdit>

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/TextLabel.h"

namespace quendra::patients {
class PatientBinding;
}

class frmDiagnosi : public quendra::Form {
    Q_OBJECT
public:
    frmDiagnosi();

    quendra::TextLabel* Label15 = nullptr;  // the heading
    quendra::TextLabel* Label16 = nullptr;  // first name
    quendra::TextLabel* Label17 = nullptr;  // surname
    quendra::ControlArray<quendra::TextLabel> lblLabels;  // (0): X-ray date
    quendra::ControlArray<QLineEdit> txtID;    // (9): the patient's ID
    // The sentences Label1 .. Label10, Label18, Label19 by their number.
    quendra::ControlArray<quendra::TextLabel> sentence;
    quendra::PictureBox* Picture7 = nullptr;   // the sketch

    QAction* mnuEsci = nullptr;
    QAction* mnuScheda = nullptr;
    QAction* MnuStampa = nullptr;
    QAction* mnuTrace = nullptr;
    QAction* mnuReport = nullptr;
    QAction* mnuEle = nullptr;
    QAction* mnucerca = nullptr;
    QAction* mnuinf = nullptr;

    // Each time the report comes forward: the header copied from the patient card, the sketch
    // drawn afresh (it rewrites nine comparative rows of the current patient), then the automatic
    // diagnosis.
    void activationSequence();

    void onActivate() override;
    void onUnload(bool& cancel) override;

    // The patient whose data the window shows. Another patient current, the window leaves the
    // screen; shown again, it stands on that patient's data as every showing does.
    quendra::patients::PatientBinding* patientBinding = nullptr;

    void printCommand();
    void calibrationWarning();

private:
    void showSentences();
    void drawSketch();
    void hideAndShow(void (*show)());

    qint64 m_patient = 0;  // the patient in the header
};
