#include "personal/frmTraceP.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "patients/core/Letterhead.h"

frmTraceP::frmTraceP()
{
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    auto* header = new QHBoxLayout;
    Label198.add(1, new QLabel(central));
    Label55.add(0, new QLabel(central));
    Label199.add(1, new QLabel(central));
    Label199.add(2, new QLabel(central));
    Label2.add(1, new QLabel(central));
    Label4.add(1, new QLabel(central));
    for (QLabel* l : {Label198[1], Label55[0], Label199[1], Label199[2], Label2[1], Label4[1]})
        header->addWidget(l);
    header->addStretch(1);
    col->addLayout(header);
    Picture1 = new quendra::PictureBox(central);
    Picture2 = new quendra::PictureBox(central);
    Picture3 = new quendra::PictureBox(central);
    Picture2->hide();
    Picture3->hide();
    col->addWidget(Picture1, 1);
    setCentralWidget(central);
    resize(800, 600);
    connect(&quendra::patients::Letterhead::instance(), &quendra::patients::Letterhead::changed,
            this, &frmTraceP::showLetterhead);
    showLetterhead();
}

void frmTraceP::onActivate()
{
    showLetterhead();
}

void frmTraceP::showLetterhead()
{
    auto& head = quendra::patients::Letterhead::instance();
    Label198[1]->setText(head.line(1));
    Label55[0]->setText(head.line(2));
    Label199[1]->setText(head.line(3));
    Label199[2]->setText(head.line(4));
}
