#include "tracing/frmTrace.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "patients/core/Letterhead.h"
#include "tracing/core/TracingSurface.h"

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
    Label198.add(1, new QLabel(central));
    Label55.add(0, new QLabel(central));
    Label199.add(1, new QLabel(central));
    Label199.add(2, new QLabel(central));
    for (QLabel* l : {Label198[1], Label55[0], Label199[1], Label199[2]})
        header->addWidget(l);
    header->addStretch(1);
    col->addLayout(header);
    Picture1 = new quendra::PictureBox(central);
    Picture2 = new quendra::PictureBox(central);
    Picture3 = new quendra::PictureBox(central);
    Picture1->setScaleMode(quendra::ScaleMode::Millimetres);
    Picture1->setBackColor(Qt::white);
    Picture1->setAutoRedraw(true);
    Picture1->setFixedSize(530, 530);
    PicDis = new quendra::PictureBox(central);
    PicDis->hide();
    Picture2->hide();
    Picture3->hide();
    col->addWidget(Picture1, 1);
    lblLabels.add(5, new QLabel(central));
    header->insertWidget(0, lblLabels[5]);
    connect(&quendra::tracing::tracingSurface(), &quendra::tracing::TracingSurface::changed, this,
            &frmTrace::showSurface);
    showSurface();
    setCentralWidget(central);
    resize(800, 600);
    connect(&quendra::patients::Letterhead::instance(), &quendra::patients::Letterhead::changed,
            this, &frmTrace::showLetterhead);
    showLetterhead();
}

void frmTrace::onActivate()
{
    showLetterhead();
}

void frmTrace::showLetterhead()
{
    auto& head = quendra::patients::Letterhead::instance();
    Label198[1]->setText(head.line(1));
    Label55[0]->setText(head.line(2));
    Label199[1]->setText(head.line(3));
    Label199[2]->setText(head.line(4));
}

void frmTrace::showSurface()
{
    auto& surface = quendra::tracing::tracingSurface();
    lblLabels[5]->setText(surface.method());
    if (m_shownRevision == surface.revision())
        return;
    m_shownRevision = surface.revision();
    Picture1->setPicture(surface.background());
    Picture1->setForeColor(surface.drawnColour());
    Picture1->setFillStyle(1);
    Picture1->setFillColor(Qt::black);
    Picture1->replay(surface.trace());
    Picture1->setForeColor(surface.foreColour());
}
