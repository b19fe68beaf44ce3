// The patient card's two pictures and the commands that take the patient on to the image
// window, the analysis and the erasure of the landmarks.
#include <QFile>

#include "patients/PatientTexts.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "intake/frmPunti.h"
#include "patients/frmCartellaClinica.h"
#include "personal/frmMisure.h"
#include "patients/frmScheda.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

using namespace quendra;

void frmScheda::LoadPicture(int which)
{
    PictureHolder* holder = which == 1 ? Picture5 : Picture1;
    FileDialogOptions options;
    options.title = ptexts::PictureDialogTitle;
    options.filter = ptexts::PictureFilter;
    const FileDialogResult chosen = Dialogs::openFile(options);
    if (!chosen.accepted)
        return;
    if (!Data1->hasCurrentRecord() && Data1->editMode() != DataControl::EditMode::AddNew)
        return;  // no record to hold the picture
    QFile file(chosen.fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (bytes.isEmpty() || !holder->setPictureBytes(bytes)) {
        Dialogs::msgBox(ptexts::InvalidImage, MsgButtons::OK);
        Forms::show(*this);
        return;
    }
    showViewers();
}

void frmScheda::RemovePicture(int which)
{
    PictureHolder* holder = which == 1 ? Picture5 : Picture1;
    if (Dialogs::msgBox(ptexts::RemoveAsk, MsgButtons::YesNo, MsgIcon::None, ptexts::RemoveAskTitle)
        == MsgResult::Yes)
        holder->clearPicture();
    showViewers();
}

void frmScheda::emptyImageWindow()
{
}

void frmScheda::cmdApri()
{
}

void frmScheda::ImageCommand()
{
    emptyImageWindow();
    if (refuseReserved())
        return;
    cmdApri();
    refuseReserved();
}

void frmScheda::GetImage()
{
}

void frmScheda::EditRadiograph()
{
}

void frmScheda::Analysis()
{
    Forms::get<frmCartellaClinica>().Data1->Refresh();
    ControllaCampi(card::CheckTrigger::BackgroundClick);
    CalcolaEta();
    if (refuseReserved())
        return;
    if (!CampiCompleti()) {
        requiredFieldsMessage(true);
        return;
    }
    // Save the card's edits and come back to the same record (by its full ID).
    const QString id = txtFields[0]->text();
    Data1->MoveNext();
    if (Data1->EOF_())
        Data1->MovePrevious();
    Data1->setIndex(QStringLiteral("PrimaryKey"));
    Data1->Seek(QStringLiteral("="), id);
    auto& pictura = Forms::get<frmPictura>();
    pictura.positionOn(id);
    Forms::get<frmPunti>().positionOn(id);

    if (!pictura.Picture1->hasPicture()) {
        Dialogs::msgBox(ptexts::NoPicture, MsgButtons::OK, MsgIcon::Exclamation);
        ImageCommand();
        return;
    }
    auto& methods = Forms::show<frmMetodica>();
    Forms::hide(*this);
    for (QCheckBox* box : {methods.CheckZavro, methods.CheckRicketts, methods.CheckStainer, methods.CheckDowns,
                           methods.CheckMcNamara})
        box->setChecked(false);
}

void frmScheda::EraseLandmarks()
{
    if (Dialogs::msgBox(ptexts::EraseLandmarksAsk, MsgButtons::YesNo, MsgIcon::None, ptexts::EraseLandmarksTitle)
        != MsgResult::Yes)
        return;
    auto& punti = Forms::get<frmPunti>();
    punti.positionOn(txtFields[0]->text());
    punti.model().clearLandmarks();
    Forms::show(*this);
    Forms::hide(*this);
    // Deletes the personal points too and ends the program.
    Forms::get<frmMisure>().CANCELLAPUNTIPERSONAL();
}
