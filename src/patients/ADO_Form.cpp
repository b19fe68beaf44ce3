#include "patients/ADO_Form.h"

#include <QPainter>
#include <QVBoxLayout>

ADO_Form::ADO_Form()
{
    setWindowTitle(QStringLiteral("Draw"));
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    Text2 = new QLineEdit(central);
    Text2->hide();
    DrawCanvas1 = new quendra::PictureHolder(central);
    DrawCanvas1->setAlignment(Qt::AlignCenter);
    DrawCanvas1->setMinimumSize(480, 360);
    col->addWidget(DrawCanvas1, 1);
    setCentralWidget(central);
    resize(800, 600);
}

bool ADO_Form::addPicture(const QImage& picture)
{
    if (picture.isNull())
        return false;
    if (!DrawCanvas1->hasPicture()) {
        DrawCanvas1->setPicture(picture);
        return true;
    }
    const QImage under = DrawCanvas1->image();
    QImage merged(under.size().expandedTo(picture.size()), QImage::Format_ARGB32);
    merged.fill(Qt::white);
    QPainter p(&merged);
    p.drawImage(0, 0, under);
    p.drawImage(0, 0, picture);
    p.end();
    DrawCanvas1->setPicture(merged);
    return true;
}
