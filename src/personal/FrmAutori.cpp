#include "personal/FrmAutori.h"

#include <QGridLayout>

#include "patients/ProgramEnd.h"
#include "patients/frmInizio.h"
#include "platform/Forms.h"

using namespace quendra;

FrmAutori::FrmAutori()
{
    setWindowTitle(QStringLiteral("Quendra"));
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Autori"));
    List1 = new QListWidget(body);
    List2 = new QListWidget(body);
    Command1 = new QPushButton(QStringLiteral(">>>>"), body);
    Command2 = new QPushButton(QStringLiteral("<<<<"), body);
    cmdAdd = new QPushButton(QStringLiteral("&New"), body);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), body);
    Command7 = new QPushButton(QStringLiteral("&Load"), body);
    Command8 = new QPushButton(QStringLiteral("Run Cephalometric analysis"), body);
    Text1 = new QLineEdit(body);
    Label1 = new QLabel(QStringLiteral("Methodology name:"), body);
    Label2 = new QLabel(QStringLiteral("List:"), body);
    Combo2 = new QComboBox(body);
    Combo2->setInsertPolicy(QComboBox::InsertAlphabetically);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Combo2, 1, 1);
    grid->addWidget(List1, 2, 0);
    grid->addWidget(List2, 2, 1);
    grid->addWidget(Command1, 3, 0);
    grid->addWidget(Command2, 3, 1);
    grid->addWidget(cmdAdd, 4, 0);
    grid->addWidget(cmdDelete, 4, 1);
    grid->addWidget(Command7, 5, 0);
    grid->addWidget(Command8, 5, 1);
    grid->addWidget(Data1->createNavigator(body), 6, 0, 1, 2);
    setCentralWidget(body);
    Data1->bind(QStringLiteral("Nome"), Text1);
}

void FrmAutori::onUnload(bool&)
{
    if (!programEnding())
        Forms::show<frmInizio>();
}
