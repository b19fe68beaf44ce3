#include "tracing/FrmVTO.h"

#include <QHBoxLayout>

FrmVTO::FrmVTO()
{
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    PIC = new quendra::PictureBox(central);
    PicLoad = new quendra::PictureBox(central);
    PicLoad->hide();
    row->addWidget(PIC);
    setCentralWidget(central);
    resize(800, 600);
}
