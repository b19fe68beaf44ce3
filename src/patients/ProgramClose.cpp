#include "patients/ProgramClose.h"

#include "intake/frmPictura.h"
#include "patients/frmCartellaClinica.h"
#include "personal/frmPicturaPersonal.h"
#include "personal/frmTraceP.h"
#include "platform/Forms.h"
#include "tracing/FrmSprite.h"
#include "tracing/frmTrace.h"

namespace quendra {

void parkAndEmptyPictureHolders()
{
    const QString key = QStringLiteral("PrimaryKey");
    auto& record = Forms::get<frmCartellaClinica>();
    record.Data1->setIndex(key);
    record.Data1->Seek(QStringLiteral("="), 1);
    auto& pictura = Forms::get<frmPictura>();
    pictura.Data1->setIndex(key);
    pictura.Data1->Seek(QStringLiteral("="), 1);

    record.Picture4->clearPicture();
    record.Picture5->clearPicture();
    record.Picture7->clearPicture();
    for (PictureHolder* h : {record.Picture8, record.Image1, record.Image2, record.Image3, record.imgDisegno1,
                             record.ImgSovr})
        h->clearPicture();
    auto& personal = Forms::get<frmPicturaPersonal>();
    auto& trace = Forms::get<frmTrace>();
    auto& traceP = Forms::get<frmTraceP>();
    auto& sprite = Forms::get<FrmSprite>();
    for (PictureBox* p : {pictura.Picture1, pictura.Picture2, personal.Picture1, personal.Picture2, trace.Picture1,
                          trace.Picture2, trace.Picture3, traceP.Picture1, traceP.Picture2, traceP.Picture3,
                          trace.Picture1})
        p->clearPicture();
    for (PictureBox* p : {sprite.picDest, sprite.Picture2, sprite.PicSource})
        p->cls();
    for (PictureBox* p : {sprite.PicSource, sprite.picDest, sprite.Picture2, pictura.Picture2, personal.Picture1,
                          personal.Picture2, personal.Picture2})
        p->clearPicture();
}

}  // namespace quendra
