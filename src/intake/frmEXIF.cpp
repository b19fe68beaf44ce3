#include "intake/frmEXIF.h"

#include "intake/IntakeTexts.h"

namespace T = quendra::intake::texts::imagewin;

namespace {
int px(int twips) { return twips / 15; }
}  // namespace

frmEXIF::frmEXIF()
{
    setWindowTitle(T::exifCaption);
    setWindowFlags(Qt::Tool);
    // the text box fills the window at every size
    txtExif = new QPlainTextEdit(this);
    txtExif->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtExif->setLineWrapMode(QPlainTextEdit::NoWrap);
    setCentralWidget(txtExif);
    resize(px(6660), px(4875));
}
