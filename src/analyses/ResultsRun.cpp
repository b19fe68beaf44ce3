#include "analyses/ResultsRun.h"

#include "analyses/AnalysesTexts.h"
#include "analyses/core/AnalysesTexts.h"
#include "analyses/core/Downs.h"
#include "analyses/core/McNamara.h"
#include "analyses/core/ReportModels.h"
#include "analyses/core/ResultsDriver.h"
#include "analyses/core/Ricketts.h"
#include "analyses/core/Steiner.h"
#include "analyses/frmFine.h"
#include "common/Age.h"
#include "common/DateText.h"
#include "common/NumberText.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "intake/core/AnalysisChoice.h"
#include "intake/core/PuntiModel.h"
#include "intake/port/IntakePort.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "tracing/port/TracingPort.h"
#include "tracing/core/TracingSurface.h"

namespace quendra::analyses {

namespace {

using intake::Analysis;

Sex currentSex()
{
    if (CurrentPatient::male())
        return Sex::Male;
    if (CurrentPatient::female())
        return Sex::Female;
    return Sex::None;
}

bool slotIsNumber(const RecordPunti& r, int slot)
{
    return parseNumber(r.text(slot)).has_value();
}

bool landmarksReadable(const RecordPunti& r)
{
    if (!r.isComplete())
        return false;
    for (int x = 0; x < RecordPunti::LandmarkCount; ++x) {
        if (x == RecordPunti::LS)
            continue;
        if (!slotIsNumber(r, x) || !slotIsNumber(r, RecordPunti::yOf(x)))
            return false;
    }
    return slotIsNumber(r, RecordPunti::TMJ) && slotIsNumber(r, RecordPunti::TMJY);
}

// The norm captions standing now (the sex-dependent ones are kept when no sex is known).
NormCaptions standingNorms()
{
    const auto& zav = diagnosis::comparativeRowsModel();
    const auto& mc = reportModel(Report::McNamara);
    NormCaptions n;
    n.pgToMcNamara = mc.text(QStringLiteral("Label11"));
    n.pgComparative = zav.text(QStringLiteral("Label160(0)"));
    n.facialAngle = zav.text(QStringLiteral("Label52"));
    n.fma = zav.text(QStringLiteral("Label130"));
    n.mandibleArc = zav.text(QStringLiteral("Label88"));
    n.convexity = zav.text(QStringLiteral("Label48"));
    n.molar = zav.text(QStringLiteral("Label17"));
    n.lowerLip = zav.text(QStringLiteral("Label62"));
    n.maxillaLength = zav.text(QStringLiteral("Label147"));
    n.mandibleLength = zav.text(QStringLiteral("Label136"));
    n.index = zav.text(QStringLiteral("Label154(2)"));
    n.lowerFaceHeight = zav.text(QStringLiteral("Label9(1)"));
    return n;
}

// Puts cell writes into the reports' models.
void applyCells(const std::vector<CellWrite>& writes)
{
    auto& zav = diagnosis::comparativeRowsModel();
    for (const CellWrite& w : writes) {
        if (w.form == zav.form()) {
            zav.setText(w.label, w.text);
            if (w.color)
                zav.setColor(w.label, *w.color);
        } else if (ReportModel* m = reportModel(w.form)) {
            m->setText(w.label, w.text);
            if (w.color)
                m->setColor(w.label, *w.color);
        }
    }
}

void applySlotWrites(intake::PuntiModel& punti, const std::vector<SlotWrite>& writes)
{
    for (const SlotWrite& w : writes)
        punti.setText(w.slot, w.text);
}

void hideHub()
{
    Forms::hide(Forms::ifLoaded<frmFine>());
}

// The landmarks cleared after a calculation error: the record on the patient, its 68 boxes
// emptied and stored, the patient card shown.

RunOutcome zeroDivisor()
{
    Dialogs::msgBox(texts::ZeroDivisor, MsgButtons::OK, MsgIcon::Critical);
    frmFine::CancellaPunti();
    patients::showCard();
    tracing::hideTracing();
    hideHub();
    return RunOutcome::ZeroDivisor;
}

}  // namespace

intake::PuntiModel& currentLandmarks()
{
    intake::positionLandmarksOn(CurrentPatient::idText());
    return intake::landmarkRecord();
}

QString checkRunInput()
{
    if (!landmarksReadable(currentLandmarks().record()))
        return texts::MissingLandmarks;
    if (!parseUserDate(CurrentPatient::birthDate()))
        return texts::BirthDateNotADate;
    if (!parseUserDate(CurrentPatient::xrayDate()))
        return texts::XrayDateNotADate;
    if (currentSex() == Sex::None)
        return texts::NoSex;
    const auto factor = parseNumber(patients::workingFactorText());
    if (!factor || !(*factor > 0))
        return texts::NoFactor;
    return {};
}

RunOutcome runResults()
{
    if (const QString problem = checkRunInput(); !problem.isEmpty()) {
        Dialogs::msgBox(problem, MsgButtons::OK, MsgIcon::Exclamation);
        return RunOutcome::InputRefused;
    }
    const qint64 patient = CurrentPatient::id();
    const Sex sex = currentSex();
    const QString factorText = patients::workingFactorText();
    const double factor = *parseNumber(factorText);
    const int months = calendarMonths(*parseUserDate(CurrentPatient::birthDate()),
                                      *parseUserDate(CurrentPatient::xrayDate()));
    auto& punti = currentLandmarks();

    // Compute everything first.
    const DriverResult driver = runDriver(punti.record(), months, sex, standingNorms());
    if (!driver.output.ok())
        return zeroDivisor();
    RecordPunti withPoints = punti.record();
    applySlots(withPoints, driver.output.slotWrites);
    AnalysisInput in;
    in.punti = withPoints;
    in.factor = factor;
    in.norms = driver.norms;
    in.sex = sex;

    // A methodology dialog never loaded has nothing chosen.
    const std::optional<Analysis> choice = intake::analysisChoice().chosen();
    AnalysisOutput analysis;
    std::optional<Report> report;
    switch (choice.value_or(Analysis::Personal)) {
    case Analysis::Ricketts: analysis = ricketts(in); report = Report::Ricketts; break;
    case Analysis::Downs: analysis = downs(in, true); report = Report::Downs; break;
    case Analysis::Comparative:
        analysis = diagnosis::analisiComparativa(withPoints, factorText, driver.norms);
        break;
    case Analysis::Steiner: analysis = steiner(in); report = Report::Steiner; break;
    case Analysis::McNamara: analysis = mcNamara(in); report = Report::McNamara; break;
    default: break;
    }
    const bool runsAnalysis = report.has_value() || choice == Analysis::Comparative;
    if (runsAnalysis && !analysis.ok())
        return zeroDivisor();

    // Then write: the driver's part.
    applyCells(driver.output.cells);
    intake::clearDiagnosisFlags();
    auto& surface = tracing::tracingSurface();
    if (const auto colour = tracingColour().colour())
        surface.setForeColour(*colour);
    applySlotWrites(punti, driver.output.slotWrites);
    intake::writeEta(driver.eta);
    intake::storeLandmarks();
    if (!runsAnalysis)
        return RunOutcome::NoAnalysis;

    // The analysis: its frame, results and judgements, trace.
    hideHub();
    applyCells(analysis.cells);
    applySlotWrites(punti, analysis.slotWrites);
    intake::storeLandmarks();
    if (report)
        reportModel(*report).setPatientId(patient);
    else
        diagnosis::comparativeRowsModel().setPatientId(patient);
    surface.draw(intake::radiograph(), analysis.trace, analysis.method, patient);
    tracing::showTracingOn(patient);

    if (choice == Analysis::Comparative && incongruent(analysis.cells)) {
        Dialogs::msgBox(texts::Incongruent);
        tracing::hideTracing();
        punti.clearLandmarks();
        intake::storeLandmarks();
        const QImage before = intake::radiograph();
        intake::restoreRadiograph();
        if (auto* hub = Forms::ifLoaded<frmFine>())
            hub->Image1->setPicture(before);
        hideHub();
        patients::showCard();
        return RunOutcome::Incongruent;
    }
    return RunOutcome::Drawn;
}

}  // namespace quendra::analyses
