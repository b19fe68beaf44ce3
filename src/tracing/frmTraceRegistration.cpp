// The plain-background work of the tracing form: the registration of a tracing on sella by a
// right click (the current patient) or a right double click (the record chosen on the
// superimposition form), and the six buttons that move and turn the working tracing.
#include "tracing/frmTrace.h"

#include "common/NumberText.h"
#include "intake/core/PuntiModel.h"
#include "intake/port/IntakePort.h"
#include "patients/port/CurrentPatient.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "tracing/TracingTexts.h"
#include "tracing/core/TracingCopies.h"
#include "tracing/core/TracingSurface.h"
#include "tracing/core/WorkingTracing.h"
#include "tracing/TracingWiring.h"
#include "tracing/frmSovrapp.h"

using namespace quendra;
namespace texts = quendra::tracing::texts;
using quendra::tracing::Adjustment;

void frmTrace::wireRegistration()
{
    connect(PicDis, &PictureBox::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) {
                PicDis_MouseDown(b, x, y);
            });
    connect(PicDis, &PictureBox::click, this, &frmTrace::PicDis_Click);
    connect(PicDis, &PictureBox::dblClick, this, &frmTrace::PicDis_DblClick);
    connect(cmdDX, &QPushButton::clicked, this, &frmTrace::cmdDX_Click);
    connect(cmdSX, &QPushButton::clicked, this, &frmTrace::cmdSX_Click);
    connect(cmdSu, &QPushButton::clicked, this, &frmTrace::cmdSu_Click);
    connect(cmdGIU, &QPushButton::clicked, this, &frmTrace::cmdGIU_Click);
    connect(CmdRuotaAntior, &QPushButton::clicked, this, &frmTrace::CmdRuotaAntior_Click);
    connect(CmdRuotaOrario, &QPushButton::clicked, this, &frmTrace::CmdRuotaOrario_Click);
}

void frmTrace::bringPicDisToFront()
{
    PicDis->raise();
    m_picDisFront = true;
    Picture2->raise();
    Picture3->raise();
}

// A left-button press drags the surface's outline and reaches none of its events; the
// registration takes the right button, as the prompt says.
void frmTrace::PicDis_MouseDown(Qt::MouseButton button, double x, double y)
{
    if (button == Qt::LeftButton)
        return;
    lblX->setText(formatOneDecimal(x));
    lblY->setText(formatOneDecimal(y));
}

// The working tracing from `record`, with S on the last pressed point. A record with a point
// that cannot be read is not placed: one message, and nothing changes.
bool frmTrace::registerOnSella(const RecordPunti& record, qint64 patient)
{
    const auto x = parseNumber(lblX->text());
    const auto y = parseNumber(lblY->text());
    if (!x || !y)
        return false;
    const LandmarkSet points(record);
    if (const auto missing = tracing::firstUnreadableSlot(points)) {
        // the point of the slot: y slots lie 30 (landmarks) or 8 (constructed points) after x
        int xSlot = *missing;
        if (xSlot >= RecordPunti::CFY)
            xSlot -= 8;
        else if (xSlot >= 30 && xSlot < 60)
            xSlot -= 30;
        Dialogs::msgBox(texts::cannotRegister.arg(RecordPunti::landmarkName(xSlot)),
                        MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
    tracing::syncWorkingTracing();
    tracing::TracingCopy& working = tracing::FrmPuntiBis();
    working.setPoints(*tracing::registeredOnSella(points, *x, *y, working.points()), patient);
    return true;
}

void frmTrace::PicDis_Click(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return;
    tracing::tracingSurface().setMethod(texts::registrationMethod);
    if (LabelClick->isHidden() || !Label2Click->isHidden())
        return;
    // The current patient's landmarks, whatever record the landmark record stood on before.
    const qint64 patient = CurrentPatient::id();
    if (patient == 0 || !intake::positionLandmarksOn(CurrentPatient::idText()))
        return;
    if (!registerOnSella(intake::landmarkRecord().record(), patient))
        return;
    LabelClick->hide();
    LabelClickBis->hide();
    Schizzo();
}

void frmTrace::PicDis_DblClick(Qt::MouseButton button)
{
    if (button == Qt::LeftButton || Label2Click->isHidden())
        return;
    frmSovrapp& partner = Forms::get<frmSovrapp>();
    const QString id = partner.TextID->text().trimmed();
    if (id.isEmpty())
        return;
    // The landmark record visits the chosen record only for the copy and is back on the current
    // patient at once, so nothing later reads or stores another patient's landmarks as this one's.
    const QString current = CurrentPatient::idText().trimmed();
    const bool found = intake::positionLandmarksOn(id);
    const RecordPunti record = intake::landmarkRecord().record();
    if (parseNumber(id) != parseNumber(current))
        intake::positionLandmarksOn(current);
    if (!found)
        Dialogs::msgBox(texts::recordNotFound, MsgButtons::OK, MsgIcon::Exclamation);
    if (!found || !registerOnSella(record, id.toLongLong())) {
        // the prompt stays; the form comes back so that another tracing can be chosen
        Forms::show(partner);
        return;
    }
    Label2Click->hide();
    LabelClickBis->hide();
    LabelClick->hide();
    Forms::show(partner);
    Schizzo();
}

void frmTrace::adjustTracing(Adjustment how)
{
    tracing::syncWorkingTracing();
    tracing::TracingCopy& working = tracing::FrmPuntiBis();
    LandmarkSet moved = working.points();
    if (!tracing::adjust(moved, how))
        return;
    working.setPoints(moved, working.patientId());
    PicDis->cls();
    Schizzo();
    SchizzoTer();
}

void frmTrace::cmdDX_Click()
{
    adjustTracing(Adjustment::Right);
}

void frmTrace::cmdSX_Click()
{
    adjustTracing(Adjustment::Left);
}

void frmTrace::cmdSu_Click()
{
    adjustTracing(Adjustment::Up);
}

void frmTrace::cmdGIU_Click()
{
    adjustTracing(Adjustment::Down);
}

void frmTrace::CmdRuotaAntior_Click()
{
    adjustTracing(Adjustment::Anticlockwise);
}

void frmTrace::CmdRuotaOrario_Click()
{
    adjustTracing(Adjustment::Clockwise);
}
