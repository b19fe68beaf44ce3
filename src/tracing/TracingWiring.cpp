#include "tracing/TracingWiring.h"

#include "patients/core/PatientModels.h"
#include "patients/core/PatientTables.h"
#include "patients/port/CurrentPatient.h"
#include "platform/Forms.h"
#include "tracing/FrmSprite.h"
#include "tracing/FrmVTO.h"
#include "tracing/core/TracingCopies.h"
#include "tracing/frmSovrapp.h"
#include "tracing/frmTrace.h"
#include "tracing/port/TracingLinks.h"

namespace quendra::tracing {

namespace {

// The working tracing is one patient's: the patient current when it was made (a partner's tracing
// registered for a superimposition included). When another patient has become current it goes, so a
// move or a sketch never takes the previous patient's tracing for the new one's. It follows the
// settled change of patient, never the card's own step off its record and back to save it. While
// no patient is current it stays. It lives as long as the program and reads the current patient
// only as it stands: it never positions the current patient's model.
qint64& workingTracingPatient()
{
    static qint64 patient = 0;
    return patient;
}

void followPatient(qint64 now)
{
    if (!FrmPuntiBis().isLoaded() || now == 0 || now == patients::kReservedPatientId)
        return;
    if (workingTracingPatient() != now)
        FrmPuntiBis().unload();
}

void bindWorkingTracing()
{
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QObject::connect(&FrmPuntiBis(), &TracingCopy::changed, &FrmPuntiBis(), [] {
        if (!FrmPuntiBis().isLoaded())
            workingTracingPatient() = 0;
        else if (workingTracingPatient() == 0)
            workingTracingPatient() = patients::currentPatient().id();
    });
    QObject::connect(&patients::currentPatient(), &patients::CurrentPatientModel::patientChanged, &FrmPuntiBis(),
                     &followPatient);
}

}  // namespace

void syncWorkingTracing()
{
    followPatient(patients::currentPatient().id());
}

void wirePort()
{
    bindWorkingTracing();
    links::takeRadiograph = [](const QImage& radiograph) {
        auto& trace = Forms::get<frmTrace>();
        trace.Data1->seekKey(CurrentPatient::idText());
        trace.PicDis->clearPicture();
        trace.Picture1->raise();
        trace.Picture1->setPicture(radiograph);
    };
    links::showPartner = [](const QString& entry, const QString& partnerId) {
        auto& partner = Forms::get<frmSovrapp>();
        partner.Label2->setText(entry);
        partner.TextID->setText(partnerId);
        Forms::show(partner);
    };
    links::emptyPictures = [] {
        auto& trace = Forms::get<frmTrace>();
        for (PictureBox* p : {trace.Picture1, trace.Picture2, trace.Picture3})
            p->clearPicture();
        auto& sprite = Forms::get<FrmSprite>();
        for (PictureBox* p : {sprite.picDest, sprite.Picture2, sprite.PicSource})
            p->cls();
        for (PictureBox* p : {sprite.PicSource, sprite.picDest, sprite.Picture2})
            p->clearPicture();
    };
    links::showTracing = [] { Forms::show<frmTrace>(); };
    links::showTracingOn = [](qint64 patientId) {
        auto& trace = Forms::get<frmTrace>();
        trace.Data1->seekKey(patientId);
        Forms::show(trace);
    };
    links::hideTracing = [] { Forms::hide(Forms::ifLoaded<frmTrace>()); };
    links::hideSuperimposition = [] { Forms::hide(Forms::ifLoaded<frmSovrapp>()); };
    links::dropSuperimposition = [] {
        FrmPuntiTer().unload();
        Forms::unload<frmSovrapp>();
    };
    links::letterheadShown = [] {
        auto& trace = Forms::get<frmTrace>();
        return QStringList{trace.Label198[1]->text(), trace.Label55[0]->text(), trace.Label199[1]->text(),
                           trace.Label199[2]->text()};
    };
    links::openSimulation = [](const QImage& drawing, qint64 patient) { FrmVTO::open(drawing, patient); };
}

}  // namespace quendra::tracing
