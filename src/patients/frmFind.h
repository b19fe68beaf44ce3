#pragma once
// The patient finder of the drawing editor: the same search as frmCerca, run by typing; a
// double click lays the chosen patient's stored drawing over the editor's canvas.
#include "patients/PatientSearchForm.h"
#include "platform/TextLabel.h"

class frmFind : public quendra::PatientSearchForm {
    Q_OBJECT
public:
    frmFind();

    quendra::TextLabel* lblAll = nullptr;  // "All": every patient with a surname
    quendra::TextLabel* lblOK = nullptr;  // "O K": hides the finder

    void onActivate() override;
    // "All": empties the combo and lists every patient who has a surname.
    void all();

protected:
    QString failureText() const override;
    void afterNoMatch() override;
    void pick(int row) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
