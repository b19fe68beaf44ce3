#include "patients/frmInput.h"

#include <QVBoxLayout>

#include "patients/port/ProgramEnd.h"
#include "patients/frmInizio.h"
#include "platform/Forms.h"

using namespace quendra;

frmInput::frmInput()
{
    setWindowTitle(QStringLiteral("Heading"));
    Data2 = new DataControl(this);
    Data2->setRecordSource(QStringLiteral("Impost-Taratura"));
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    QFont lines(QStringLiteral("MS Sans Serif"));
    lines.setPointSizeF(13.5);
    lines.setItalic(true);
    for (QLineEdit** e : {&Text1, &Text2, &Text3, &Text4}) {
        *e = new QLineEdit(central);
        (*e)->setFont(lines);
        col->addWidget(*e);
    }
    Text5 = new QLineEdit(central);
    Text5->hide();
    Check1 = new QCheckBox(QStringLiteral("Non mostrare messaggio di attenzione ai nomi lunghi  al caricamento di immagini"), central);
    Check1->hide();
    cmdClose = new QPushButton(QStringLiteral("&Close"), central);
    col->addStretch(1);
    col->addWidget(cmdClose, 0, Qt::AlignRight);
    setCentralWidget(central);
    Data2->bind(QStringLiteral("Int1"), Text1);
    Data2->bind(QStringLiteral("Int2"), Text2);
    Data2->bind(QStringLiteral("Int3"), Text3);
    Data2->bind(QStringLiteral("Int4"), Text4);
    Data2->bind(QStringLiteral("Colore"), Text5);
    Data1->bind(QStringLiteral("nomilunghi"), Check1);
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        Forms::hide(*this);
        Forms::show<frmInizio>();
    });
    resize(560, 300);
}

void frmInput::onUnload(bool& cancel)
{
    if (!programEnding())
        Forms::show<frmInizio>();
    Data2->unload();
    Data1->unload();
}
