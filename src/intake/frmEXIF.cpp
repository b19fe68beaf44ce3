#include "intake/frmEXIF.h"

#include "common/Units.h"
#include "intake/IntakeTexts.h"

namespace T = quendra::intake::texts::imagewin;

frmEXIF::frmEXIF()
{
    setWindowTitle(T::exifCaption);
    setWindowFlags(Qt::Tool);
    // the text box fills the window at every size
    txtExif = new QPlainTextEdit(this);
    txtExif->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtExif->setLineWrapMode(QPlainTextEdit::NoWrap);
    setCentralWidget(txtExif);
    resize(quendra::twipsToPx(6660), quendra::twipsToPx(4875));
}
