#include "tracing/frmTrace.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "patients/core/PatientModels.h"
#include "platform/TextBinding.h"

frmTrace::frmTrace()
{
    setWindowTitle(QStringLiteral("Tracing"));
    Data1 = new quendra::DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    auto* header = new QHBoxLayout;
    Label2.add(1, new QLabel(central));
    Label4.add(1, new QLabel(central));
    header->addWidget(Label2[1]);
    header->addWidget(Label4[1]);
    header->addStretch(1);
    col->addLayout(header);
    Picture1 = new quendra::PictureBox(central);
    Picture2 = new quendra::PictureBox(central);
    Picture3 = new quendra::PictureBox(central);
    Picture1->setScaleMode(quendra::ScaleMode::Millimetres);
    Picture1->setBackColor(Qt::white);
    Picture1->setAutoRedraw(true);
    Picture1->setMinimumSize(530, 530);
    PicDis = new quendra::PictureBox(central);
    PicDis->hide();
    Picture2->hide();
    Picture3->hide();
    col->addWidget(Picture1, 1);
    quendra::showAge(Label2[1], Label4[1], quendra::patients::age());
    setCentralWidget(central);
    resize(800, 600);
}
