#pragma once
// The results hub: the window that comes up once the 30 landmarks of the current patient are
// placed. It shows the patient's name, a thumbnail of the radiograph and the letterhead, starts
// the results driver (thumbnail, "View Tracing", menu "&Tracing", toolbar "Forward"), lets the
// user choose the tracing colour, erases the landmarks or the radiograph, and leads to the
// patient list, the search, the start menu, the patient card and the clinical record.
#include <QAction>
#include <QPushButton>
#include <QToolBar>

#include "analyses/ResultsRun.h"
#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/HoverButton.h"
#include "platform/PictureBox.h"
#include "platform/TextLabel.h"

class frmFine : public quendra::Form {
    Q_OBJECT
public:
    frmFine();

    quendra::ImageBox* Image1 = nullptr;  // thumbnail of the radiograph; a click runs the driver
    quendra::TextLabel* Label1 = nullptr;  // first name
    quendra::TextLabel* Label2 = nullptr;  // surname
    quendra::ControlArray<quendra::TextLabel> Label198;  // (1): letterhead line 1
    quendra::ControlArray<quendra::TextLabel> Label55;  // (0): letterhead line 2
    quendra::ControlArray<quendra::TextLabel> Label199;  // (1), (2): letterhead lines 3 and 4
    quendra::HoverButton* HoverButton2 = nullptr;  // "View Tracing"
    quendra::HoverButton* HoverButton7 = nullptr;  // "List"
    quendra::HoverButton* HoverButton1 = nullptr;  // "Search"
    quendra::HoverButton* HoverButton5 = nullptr;  // "Menu"
    QPushButton* Command6 = nullptr;      // "&Tracing Color"
    QPushButton* CmdRisultati = nullptr;  // hidden: the results driver
    QPushButton* Command5 = nullptr;      // hidden: deletes the radiograph and the landmarks
    QToolBar* tbToolBar = nullptr;
    QAction* mnuViewStatusBar = nullptr;  // "&Tracing"
    QAction* mnuHelpAbout = nullptr;      // "&About"
    QAction* mnureset = nullptr;          // "&Reset"

    // The toolbar's button of a key ("Delete", "Justify", "Properties", "Rectangle", "Forward").
    QAction* toolbarButton(const QString& key) const;

    // The results driver (click of CmdRisultati).
    quendra::analyses::RunOutcome CmdRisultati_Click();
    void Command5_Click();
    void Command6_Click();
    void mnureset_Click();
    void mnuHelpAbout_Click();
    void tbToolBar_ButtonClick(const QString& key);
    void lblLista_Click();
    void lblCerca_Click();
    void lblMnu_Click();

    // The landmarks cleared after a calculation error: record on the patient, 68 boxes
    // emptied, patient card shown.
    static void CancellaPunti();

    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

private:
    void showLetterhead();
};
