#include "analyses/AnalysesNeighbours.h"

#include <QCheckBox>
#include <QLineEdit>

#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/frmDiagnosi.h"
#include "intake/LandmarkCards.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "intake/frmPunti.h"
#include "patients/CurrentPatient.h"
#include "patients/ProgramEnd.h"
#include "patients/ProgramVersion.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "patients/frmSetup.h"
#include "platform/DataControl.h"
#include "platform/Forms.h"
#include "tracing/frmSovrapp.h"
#include "tracing/frmTrace.h"

namespace quendra::analyses::neighbours {

QString patientIdText()
{
    return CurrentPatient::idText();
}

qint64 patientId()
{
    return CurrentPatient::id();
}

QString firstName()
{
    return CurrentPatient::firstName();
}

QString surname()
{
    return CurrentPatient::surname();
}

QString birthDateText()
{
    return CurrentPatient::birthDate();
}

QString xrayDateText()
{
    return CurrentPatient::xrayDate();
}

Sex sex()
{
    if (CurrentPatient::male())
        return Sex::Male;
    if (CurrentPatient::female())
        return Sex::Female;
    return Sex::None;
}

bool positionOnPatient(DataControl& data, qint64 id)
{
    if (!data.setIndex(QStringLiteral("PrimaryKey")))
        return false;
    return data.Seek(QStringLiteral("="), id) && !data.NoMatch();
}

Choice analysisChoice()
{
    // A methodology dialog never loaded has nothing chosen.
    auto* dialog = Forms::ifLoaded<frmMetodica>();
    if (!dialog)
        return Choice::None;
    auto& m = *dialog;
    if (m.CheckRicketts->isChecked())
        return Choice::Ricketts;
    if (m.CheckDowns->isChecked())
        return Choice::Downs;
    if (m.CheckZavro->isChecked())
        return Choice::Comparative;
    if (m.CheckStainer->isChecked())
        return Choice::Steiner;
    if (m.CheckMcNamara->isChecked())
        return Choice::McNamara;
    if (m.Check1->isChecked())
        return Choice::Personal;
    return Choice::None;
}

QString workingFactorText()
{
    return Forms::get<frmSetup>().TextTaratura->text();
}

intake::PuntiModel& landmarkRecord()
{
    auto& punti = Forms::get<frmPunti>();
    punti.positionOnCurrentPatient();
    return punti.model();
}

void storeLandmarks()
{
    Forms::get<frmPunti>().storeNow();
}

void writeEta(const QString& eta)
{
    Forms::get<frmPunti>().txtEta->setText(eta);
}

void clearDiagnosisFlags()
{
    auto& punti = Forms::get<frmPunti>();
    for (QCheckBox* flag : {punti.CheckBdl12, punti.CheckBdl13, punti.CheckIpermand,
                            punti.CheckIpermax, punti.CheckIpomand, punti.CheckIpomax,
                            punti.CheckNormomand, punti.CheckNormomax, punti.CheckPrima,
                            punti.CheckSeconda, punti.CheckTerza})
        flag->setChecked(false);
}

diagnosis::ComparativeRowsModel& comparativeRows()
{
    return diagnosis::comparativeRowsModel();
}

QImage radiograph()
{
    return Forms::get<frmPictura>().Picture1->picture();
}

QImage restoreRadiograph()
{
    auto& pictura = Forms::get<frmPictura>();
    pictura.positionOnCurrentPatient();
    const QImage shown = pictura.restoreRadiograph();
    if (pictura.Data1->hasCurrentRecord())
        pictura.Data1->UpdateRecord();
    return shown;
}

void deleteRadiograph()
{
    auto& pictura = Forms::get<frmPictura>();
    pictura.positionOnCurrentPatient();
    pictura.Picture1->clearPicture();
    if (pictura.Data1->hasCurrentRecord())
        pictura.Data1->UpdateRecord();
}

void showTracing()
{
    Forms::show<frmTrace>();
}

void showTracingOn(qint64 patientId)
{
    auto& trace = Forms::get<frmTrace>();
    positionOnPatient(*trace.Data1, patientId);
    Forms::show(trace);
}

void hideTracing()
{
    Forms::hide(Forms::ifLoaded<frmTrace>());
}

void showPatientCard()
{
    Forms::show<frmScheda>();
}

void showStartMenu()
{
    Forms::show<frmInizio>();
}

void showPatientList()
{
    Forms::show<frmElenco>();
}

void showSearch()
{
    Forms::show<frmCerca>();
}

void showClinicalRecord()
{
    auto& record = Forms::get<frmCartellaClinica>();
    CurrentPatient::positionOn(*record.Data1);
    Forms::show(record);
}

void showMethodologyWithComparative()
{
    auto& m = Forms::show<frmMetodica>();
    m.CheckZavro->setChecked(true);
}

void hideDiagnosticReport()
{
    Forms::hide(Forms::ifLoaded<frmDiagnosi>());
}

void hideSuperimposition()
{
    Forms::hide(Forms::ifLoaded<frmSovrapp>());
}

void unloadLandmarkCards()
{
    intake::cards::unloadAll();
}

void endProgram()
{
    unloadAllAndEnd();
}

QString versionText()
{
    return quendra::versionText();
}

bool programIsEnding()
{
    return programEnding();
}

}  // namespace quendra::analyses::neighbours
