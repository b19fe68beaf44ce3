#include "analyses/frmFine.h"

#include <QVBoxLayout>

#include "intake/LandmarkCards.h"
#include "intake/frmPictura.h"
#include "patients/CurrentPatient.h"
#include "patients/ProgramEnd.h"
#include "patients/core/Letterhead.h"
#include "platform/Forms.h"

using namespace quendra;

frmFine::frmFine()
{
    setWindowTitle(QStringLiteral("Quendra"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    Label198.add(1, new QLabel(body));
    Label55.add(0, new QLabel(body));
    Label199.add(1, new QLabel(body));
    Label199.add(2, new QLabel(body));
    for (QLabel* l : {Label198[1], Label55[0], Label199[1], Label199[2]})
        column->addWidget(l);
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
    connect(&patients::Letterhead::instance(), &patients::Letterhead::changed, this,
            &frmFine::showLetterhead);
    showLetterhead();
}

void frmFine::showLetterhead()
{
    auto& head = patients::Letterhead::instance();
    const QColor colour = head.textColour(QPalette().color(QPalette::WindowText));
    const QList<QLabel*> labels = {Label198[1], Label55[0], Label199[1], Label199[2]};
    for (int n = 0; n < labels.size(); ++n) {
        labels[n]->setText(head.line(n + 1));
        QPalette p = labels[n]->palette();
        p.setColor(QPalette::WindowText, colour);
        labels[n]->setPalette(p);
    }
}

void frmFine::onLoad()
{
    intake::cards::unloadAll();
}

void frmFine::onActivate()
{
    showLetterhead();
    Label1->setText(CurrentPatient::firstName());
    Label2->setText(CurrentPatient::surname());
    Image1->setPicture(Forms::get<frmPictura>().Picture1->picture());
}

void frmFine::onUnload(bool&)
{
    if (!programEnding())
        unloadAllAndEnd();
}
