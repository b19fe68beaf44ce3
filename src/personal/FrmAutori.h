#pragma once
// The method list of the personal analyses, as far as the methodology dialog puts it into run
// mode: its editing controls, the method names of the table Autori and the run command.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/DataControl.h"
#include "platform/Form.h"

class FrmAutori : public quendra::Form {
    Q_OBJECT
public:
    FrmAutori();

    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* Command1 = nullptr;  // ">>>>"
    QPushButton* Command2 = nullptr;  // "<<<<"
    QPushButton* cmdAdd = nullptr;    // "&New"
    QPushButton* cmdDelete = nullptr; // "&Delete"
    QPushButton* Command7 = nullptr;  // "&Load"
    QPushButton* Command8 = nullptr;  // "Run Cephalometric analysis"
    QLineEdit* Text1 = nullptr;       // Autori.Nome
    QLabel* Label1 = nullptr;         // "Methodology name:"
    QLabel* Label2 = nullptr;         // "List:"
    QComboBox* Combo2 = nullptr;      // the method names, sorted
    quendra::DataControl* Data1 = nullptr;  // table Autori

    // Closing the method list goes back to the start menu.
    void onUnload(bool& cancel) override;
};
