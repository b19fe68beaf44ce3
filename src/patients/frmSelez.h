#pragma once
// The tracing finder of the superimposition: the same search as frmCerca; a double click makes
// the chosen patient the partner of the superimposition form.
#include "patients/PatientSearchForm.h"

class frmSelez : public quendra::PatientSearchForm {
    Q_OBJECT
public:
    frmSelez();

    void onActivate() override;

protected:
    QString failureText() const override;
    void pick(int row) override;
    void closeEvent(QCloseEvent* event) override;
};
