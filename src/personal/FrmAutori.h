#pragma once
// "Methods creators": the personal methods, named and ordered lists of measures (table Autori
// and one method file per method). In edit mode the user names, fills and deletes methods; in run
// mode the user picks the method to run.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

class FrmAutori : public quendra::Form {
    Q_OBJECT
public:
    // A combo box that tells before its list opens, so the list can be filled first.
    class DropDownCombo : public QComboBox {
    public:
        using QComboBox::QComboBox;
        std::function<void()> beforePopup;
        void showPopup() override
        {
            if (beforePopup)
                beforePopup();
            QComboBox::showPopup();
        }
    };

    FrmAutori();

    quendra::DataControl* Data1 = nullptr;  // table Autori, "Scroll methods"
    QWidget* navigator = nullptr;           // Data1's navigation bar
    QLineEdit* Text1 = nullptr;             // Autori.Nome: the method's name and its file's
    QListWidget* List1 = nullptr;           // every measure, sorted
    QListWidget* List2 = nullptr;           // the method's measures, in method order
    QPushButton* Command1 = nullptr;        // ">>>>"
    QPushButton* Command2 = nullptr;        // "<<<<"
    QPushButton* cmdAdd = nullptr;          // "&New"
    QPushButton* cmdDelete = nullptr;       // "&Delete"
    QPushButton* Command7 = nullptr;        // "&Load"
    QPushButton* Command3 = nullptr;        // "&OK"
    QPushButton* Command8 = nullptr;        // "Run Cephalometric analysis"
    DropDownCombo* Combo1 = nullptr;        // the method's measures as its file holds them
    QComboBox* Combo2 = nullptr;            // every method name, sorted (run mode)
    quendra::TextLabel* Label1 = nullptr;   // "Methodology name:"
    quendra::TextLabel* Label2 = nullptr;   // "List:"
    quendra::TextLabel* lblName = nullptr;  // the name box's label

    // The two modes: which controls are shown.
    void enterEditMode();
    // Also fills the method picker with every method's name.
    void enterRunMode();
    // The run mode's controls alone: the method picker keeps its names and its choice.
    void showRunControls();
    bool inRunMode() const { return m_runMode; }
    // Fills the list of all measures (description, ten blanks, ID).
    void fillAllMeasures();

    // The method chosen in run mode (its ID in Autori); 0 while none is chosen or the name
    // chosen is no method's.
    qint64 chosenMethod() const { return m_chosen; }

    // The handlers, as the controls call them.
    void List1_GotFocus();
    void Command1_Click();
    void Command2_Click();
    void Command7_Click();
    void List2_DblClick();
    void Combo1_DropDown();
    void Combo2_Click(int index);
    void cmdAdd_Click();
    void cmdDelete_Click();
    void Command3_Click();
    // Runs the chosen method on the current patient.
    void Command8_Click();

    void onActivate() override;
    void onUnload(bool& cancel) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Loads the method's list from its file (nothing when the name box is empty).
    void loadMethodList();
    // Rewrites the method file from the list and fills the list under "List:" from the file.
    bool writeMethodList();
    void fillListFromFile(const QString& name);
    QStringList methodEntries() const;
    void onValidate(quendra::DataControl::Action action, bool* cancel);
    // Shows the controls of one mode and fits the window to them.
    void showMode(bool run);
    void fitToMode();
    bool noMethodShown();

    bool m_runMode = false;
    qint64 m_chosen = 0;
};
