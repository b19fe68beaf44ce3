#include "analyses/frmFine.h"

#include <QVBoxLayout>

#include "intake/port/IntakePort.h"
#include "patients/port/CurrentPatient.h"
#include "platform/Forms.h"

using namespace quendra;

frmFine::frmFine()
{
    setWindowTitle(QStringLiteral("Quendra"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    Label1 = new QLabel(body);
    Label2 = new QLabel(body);
    Image1 = new ImageBox(body);
    Image1->setStretch(true);
    Image1->setKeepAspect(true);
    Image1->setFixedSize(337, 337);
    column->addWidget(Label1);
    column->addWidget(Label2);
    column->addWidget(Image1);
    setCentralWidget(body);
}

void frmFine::onLoad()
{
    intake::unloadLandmarkCards();
}

void frmFine::onActivate()
{
    Label1->setText(CurrentPatient::firstName());
    Label2->setText(CurrentPatient::surname());
    Image1->setPicture(intake::radiograph());
}
