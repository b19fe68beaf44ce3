#pragma once
// The patient search: type part of a surname or first name, double-click a match and the patient
// card opens on that patient.
#include <QPushButton>

#include "patients/PatientSearchForm.h"

class frmCerca : public quendra::PatientSearchForm {
    Q_OBJECT
public:
    frmCerca();

    QPushButton* cmdSearch = nullptr;  // "Search"
    QPushButton* cmdList = nullptr;    // "List"
    QPushButton* cmdMenu = nullptr;    // "Menu"

    void onActivate() override;

protected:
    QString failureText() const override;
    void pick(int row) override;
    void closeEvent(QCloseEvent* event) override;
};
