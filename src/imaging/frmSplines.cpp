#include "imaging/frmSplines.h"

frmSplines::frmSplines()
{
    setWindowTitle(QStringLiteral("Splines"));
    picQuadro = new quendra::PictureBox(this);
    picQuadro->setScaleMode(quendra::ScaleMode::Pixels);
    setCentralWidget(picQuadro);
    // the tool's commands are not part of the program yet
    picQuadro->setEnabled(false);
    resize(600, 600);
}
