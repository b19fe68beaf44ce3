/*
 * Seek looks through the index set just before it, so the value 1 is matched against the primary
 * key and not against whatever index the record last used; the radiograph is parked before any
 * holder is cleared.
 */
#include "patients/ProgramClose.h"

#include "intake/port/IntakePort.h"
#include "patients/frmCartellaClinica.h"
#include "personal/port/PersonalPort.h"
#include "platform/Forms.h"
#include "tracing/port/TracingPort.h"

namespace quendra {

void parkAndEmptyPictureHolders()
{
    const QString key = QStringLiteral("PrimaryKey");
    auto& record = Forms::get<frmCartellaClinica>();
    record.Data1->setIndex(key);
    record.Data1->Seek(QStringLiteral("="), 1);
    intake::parkRadiographOnReserved();

    record.Picture4->clearPicture();
    record.Picture5->clearPicture();
    record.Picture7->clearPicture();
    for (PictureHolder* h : {record.Picture8, record.Image1, record.Image2, record.Image3, record.imgDisegno1,
                             record.ImgSovr})
        h->clearPicture();
    intake::emptyPictures();
    personal::emptyPictures();
    tracing::emptyPictures();
}

}  // namespace quendra
