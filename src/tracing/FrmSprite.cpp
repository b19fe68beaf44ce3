/*
 * Builds the superimposition window: a central widget lays its three auto-redrawing picture boxes
 * side by side, and the window starts at 800 by 500.
 */
#include "tracing/FrmSprite.h"

#include <QHBoxLayout>

FrmSprite::FrmSprite()
{
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    picDest = new quendra::PictureBox(central);
    Picture2 = new quendra::PictureBox(central);
    PicSource = new quendra::PictureBox(central);
    for (auto* p : {picDest, Picture2, PicSource}) {
        p->setAutoRedraw(true);
        row->addWidget(p);
    }
    setCentralWidget(central);
    resize(800, 500);
}
