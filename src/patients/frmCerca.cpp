#include "patients/frmCerca.h"

#include <QVBoxLayout>

#include "patients/port/ProgramEnd.h"
#include "patients/frmInizio.h"
#include "platform/Forms.h"

using namespace quendra;

frmCerca::frmCerca()
{
    setWindowTitle(QStringLiteral("Search"));
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    col->addStretch(1);
    cmdMenu = new QPushButton(QStringLiteral("Menu"), central);
    col->addWidget(cmdMenu, 0, Qt::AlignRight);
    setCentralWidget(central);
    connect(cmdMenu, &QPushButton::clicked, this, [this] {
        Forms::show<frmInizio>();
        Forms::hide(*this);
    });
    resize(520, 420);
}

void frmCerca::onUnload(bool& cancel)
{
    if (!programEnding())
        Forms::show<frmInizio>();
}
