/*
 * Builds the cover as a maximised window with only a title bar and an empty central widget.
 */
#include "personal/FRMCOPRE.h"

#include "personal/PersonalTexts.h"

FRMCOPRE::FRMCOPRE()
{
    setWindowTitle(quendra::personal::texts::asking::Caption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCentralWidget(new QWidget(this));
    setWindowState(Qt::WindowMaximized);
    resize(800, 600);
}
