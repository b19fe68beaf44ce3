#include "diagnosis/DiagnosisNeighbours.h"

#include <QCheckBox>

#include "analyses/core/ReportModels.h"
#include "analyses/frmFine.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "intake/frmPunti.h"
#include "patients/CurrentPatient.h"
#include "patients/ProgramEnd.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "patients/frmSetup.h"
#include "platform/Forms.h"
#include "tracing/core/TracingSurface.h"
#include "tracing/frmTrace.h"

namespace quendra::diagnosis::neighbours {

PatientHeader currentPatient()
{
    PatientHeader h;
    h.id = CurrentPatient::idText();
    h.idNumber = CurrentPatient::id();
    h.surname = CurrentPatient::surname();
    h.firstName = CurrentPatient::firstName();
    h.xrayDate = CurrentPatient::xrayDate();
    h.ageYears = CurrentPatient::ageYears();
    h.ageMonths = CurrentPatient::ageMonths();
    return h;
}

bool positionLandmarks(QString* error)
{
    auto& punti = Forms::get<frmPunti>();
    const bool found = punti.positionOnCurrentPatient();
    if (!found && error)
        *error = punti.Data1->lastError().description;
    return found;
}

RecordPunti landmarks()
{
    return Forms::get<frmPunti>().model().record();
}

void writeLandmarkSlots(const std::vector<SlotWrite>& writes)
{
    auto& model = Forms::get<frmPunti>().model();
    for (const SlotWrite& w : writes)
        model.setText(w.slot, w.text);
}

ClassFlags classFlags()
{
    ClassFlags f;
    const auto boxes = Forms::get<frmPunti>().diagnosisFlags();
    for (int i = 0; i < ClassFlagCount && i < boxes.size(); ++i)
        f.set(static_cast<ClassFlag>(i), boxes[i]->isChecked());
    return f;
}

void setClassFlags(const ClassFlags& flags)
{
    const auto boxes = Forms::get<frmPunti>().diagnosisFlags();
    for (int i = 0; i < ClassFlagCount && i < boxes.size(); ++i)
        boxes[i]->setChecked(flags[static_cast<ClassFlag>(i)]);
}

bool storeLandmarks(QString* error)
{
    auto& punti = Forms::get<frmPunti>();
    if (!punti.Data1->hasCurrentRecord())
        return false;
    const bool ok = punti.Data1->UpdateRecord();
    if (!ok && error)
        *error = punti.Data1->lastError().description;
    return ok;
}

QString workingFactorText()
{
    return Forms::get<frmSetup>().TextTaratura->text();
}

QColor tracingColour()
{
    return analyses::tracingColour().colour().value_or(QColor());
}

QStringList letterhead()
{
    auto& trace = Forms::get<frmTrace>();
    return {trace.Label198[1]->text(), trace.Label55[0]->text(), trace.Label199[1]->text(),
            trace.Label199[2]->text()};
}

QString tracingMethod()
{
    return tracing::tracingSurface().method();
}

void showCard()
{
    Forms::show<frmScheda>();
}

void showTracing()
{
    Forms::show<frmTrace>();
}

bool showCaseHistory()
{
    auto& record = Forms::get<frmCartellaClinica>();
    if (!CurrentPatient::positionOn(*record.Data1))
        return false;
    Forms::show(record);
    return true;
}

void showPatientList()
{
    Forms::show<frmElenco>();
}

void showResultsHub()
{
    Forms::show<frmFine>();
}

void showSearch()
{
    Forms::show<frmCerca>();
}

void showStartMenu()
{
    Forms::show<frmInizio>();
}

void showLandmarkRecord()
{
    auto& punti = Forms::get<frmPunti>();
    punti.positionOnCurrentPatient();
    Forms::show(punti);
}

void endProgram()
{
    unloadAllAndEnd();
}

bool programEnding()
{
    return quendra::programEnding();
}

}  // namespace quendra::diagnosis::neighbours
