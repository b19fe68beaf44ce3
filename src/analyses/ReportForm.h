#pragma once
// The report window of a built-in analysis, built from its design (ReportDesign): a button bar,
// the report page with the patient header bound to the patient record and one row of cells per
// measurement, and a scroll bar that moves the page. The cells show the report's model
// (analyses::reportModel), which the results driver and the analyses fill.
//
// The header stands on the patient the results belong to: every showing positions Data1 on that
// patient, so a report never shows one patient's name above another's results.
#include <QAction>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "analyses/ReportDesign.h"
#include "analyses/core/ReportModels.h"
#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

namespace quendra::patients {
class PatientBinding;
}

class ReportForm : public quendra::Form {
    Q_OBJECT
public:
    explicit ReportForm(quendra::analyses::Report report);

    const quendra::analyses::ReportDesign& design() const { return m_design; }
    quendra::analyses::ReportModel& cells() const;

    QWidget* Picture2 = nullptr;  // the button bar
    QWidget* Picture1 = nullptr;  // the report page
    QWidget* Picture3 = nullptr;  // the header panel
    QScrollBar* VScroll1 = nullptr;
    QPushButton* Command7 = nullptr;       // exit
    QPushButton* CommandStampa = nullptr;  // print
    QPushButton* CommandTrace = nullptr;   // tracing
    QPushButton* Command1 = nullptr;       // patient card
    QPushButton* Command3 = nullptr;       // clinical record
    QPushButton* CommandScheda = nullptr;  // diagnostic report

    quendra::DataControl* Data1 = nullptr;
    quendra::ControlArray<QLineEdit> txtFields;  // (9): bound to ID
    quendra::ControlArray<quendra::TextLabel> lblLabels;  // (0) "Methodology:", (1), (2) method, (4)
    quendra::TextLabel* Label200 = nullptr;      // "Quendra"
    quendra::TextLabel* Label199 = nullptr;      // first name (bound)
    quendra::ControlArray<quendra::TextLabel> Label8;  // (2): surname (bound)
    quendra::TextLabel* Label201 = nullptr;      // "Age:"
    quendra::ControlArray<quendra::TextLabel> Label2;  // (1): whole years
    quendra::TextLabel* Label202 = nullptr;      // "years"
    quendra::ControlArray<quendra::TextLabel> Label4;  // (2): remaining months
    quendra::ControlArray<quendra::TextLabel> Label5;  // (2): "months"
    quendra::ControlArray<quendra::TextLabel> Label9;  // (2): birth date (bound)
    quendra::TextLabel* Label198 = nullptr;      // X-ray date (bound)

    // The Ricketts report's menus (null on the others).
    QMenu* mnuFile = nullptr;
    QAction* mnuScheda = nullptr;
    QAction* mnuCartcl = nullptr;
    QAction* mnuDietro = nullptr;
    QAction* mnuEsci = nullptr;
    QAction* mnuStampa = nullptr;
    QAction* mnuDiagno = nullptr;

    // The label showing a cell of the table by its name ("Label13(0)"); nullptr when none.
    quendra::TextLabel* cell(const QString& label) const;
    // The page's top in twips (the scroll bar's value).
    int pageTop() const;

    // Positions the header on the patient the results belong to (the current patient when no
    // run has written them yet) and shows the window.
    void showReport();
    // The ID of the patient the header stands on; 0 when none.
    qint64 shownPatient() const;

    void CommandStampa_Click();
    void CommandScheda_Click();
    void CommandTrace_Click();
    void Command1_Click();
    void Command3_Click();
    void Command7_Click();
    void mnuDietro_Click();
    void mnuEsci_Click();

    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

    // The patient whose data the window shows. Another patient current, the window leaves the
    // screen; shown again, it stands on that patient's data as every showing does.
    quendra::patients::PatientBinding* patientBinding = nullptr;

private:
    void buildButtonBar();
    void buildHeader();
    void buildTable();
    void buildMenus();
    void showCell(const QString& label);
    void showAllCells();
    void showAgeOfRecord();

    const quendra::analyses::ReportDesign& m_design;
    QWidget* m_view = nullptr;
    QMap<QString, quendra::TextLabel*> m_cells;
};

class frmSteiner : public ReportForm {
    Q_OBJECT
public:
    frmSteiner() : ReportForm(quendra::analyses::Report::Steiner) {}
};

class frmDowns : public ReportForm {
    Q_OBJECT
public:
    frmDowns() : ReportForm(quendra::analyses::Report::Downs) {}
};

class frmMcNamara : public ReportForm {
    Q_OBJECT
public:
    frmMcNamara() : ReportForm(quendra::analyses::Report::McNamara) {}
};

class frmRicketts : public ReportForm {
    Q_OBJECT
public:
    frmRicketts() : ReportForm(quendra::analyses::Report::Ricketts) {}
};
