#include "personal/frmPicturaPersonal.h"

#include <QHBoxLayout>

frmPicturaPersonal::frmPicturaPersonal()
{
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    Picture1 = new quendra::PictureBox(central);
    Picture1->setScaleMode(quendra::ScaleMode::Millimetres);
    Picture2 = new quendra::PictureBox(central);
    Picture2->hide();
    cboX = new QComboBox(central);
    cboY = new QComboBox(central);
    cboX->hide();
    cboY->hide();
    row->addWidget(Picture1, 1);
    setCentralWidget(central);
    resize(800, 600);
}
