#include "patients/frmElenco.h"

#include <QVBoxLayout>

#include "patients/port/ProgramEnd.h"
#include "patients/StartPictures.h"
#include "patients/frmInizio.h"
#include "platform/Forms.h"

using namespace quendra;

frmElenco::frmElenco()
{
    setWindowTitle(QStringLiteral("List"));
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("IDFirst"));
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    Image1 = new QLabel(central);
    Image1->setPixmap(startpictures::splashEmblem());
    col->addWidget(Image1, 0, Qt::AlignLeft);
    col->addStretch(1);
    cmdMenu = new QPushButton(QStringLiteral("Menu"), central);
    col->addWidget(cmdMenu, 0, Qt::AlignRight);
    setCentralWidget(central);
    connect(cmdMenu, &QPushButton::clicked, this, [this] {
        Forms::show<frmInizio>();
        Forms::hide(*this);
    });
    resize(640, 480);
}

void frmElenco::onUnload(bool& cancel)
{
    if (!programEnding())
        Forms::show<frmInizio>();
}
