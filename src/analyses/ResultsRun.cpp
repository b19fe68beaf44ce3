/*
 * Runs the results driver and the chosen analysis for the current patient and writes their output
 * into the report models, the landmark record and the tracing surface. runResults calls
 * checkRunInput, then computes the driver and the analysis on a copy of the landmark record
 * carrying the driver's constructed points. Only after both succeed does it write: first the
 * driver's cells and slots, then, when an analysis ran, its cells, slots and trace. zeroDivisor
 * and the incongruent branch are the two exits that clear the landmarks and return to the patient
 * card.
 */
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

// Male is tested first, so it wins if both flags hold. If neither holds the result is None, which
// checkRunInput refuses.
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

// Needs a complete record and numbers in both the x slot and its yOf slot for every landmark but
// LS, plus the TMJ pair, which is tested on its own.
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

// The norm captions standing now for the patient (the sex-dependent ones are kept when no sex is
// known); norms of another patient are never taken over: those read as designed.
NormCaptions standingNorms(qint64 patient)
{
    // pgToMcNamara alone is read from the McNamara report. Every other field comes from the norm
    // label of a fixed comparative row, for example the facial angle from row 6 and the FMA from
    // row 13.
    const auto& zav = diagnosis::comparativeRowsModel();
    const auto& mc = reportModel(Report::McNamara);
    // The norm of a comparative row.
    const auto z = [&](int row) {
        return zav.textFor(patient, QString::fromUtf8(diagnosis::comparativeRow(row).normLabel));
    };
    NormCaptions n;
    n.pgToMcNamara = mc.textFor(patient, QStringLiteral("Label11"));
    n.pgComparative = z(7);
    n.facialAngle = z(6);
    n.fma = z(13);
    n.mandibleArc = z(17);
    n.convexity = z(5);
    n.molar = z(30);
    n.lowerLip = z(31);
    n.maxillaLength = z(9);
    n.mandibleLength = z(10);
    n.index = z(11);
    n.lowerFaceHeight = z(16);
    return n;
}

// Puts cell writes into the reports' models. A report written for the patient becomes the
// patient's first: what another patient left there goes.
void applyCells(const std::vector<CellWrite>& writes, qint64 patient)
{
    // Comparative writes are addressed through labelOf(w), not w.label. A colour is set only when
    // the write carries one, so otherwise the cell keeps its current colour.
    auto& zav = diagnosis::comparativeRowsModel();
    for (const CellWrite& w : writes) {
        if (w.report == Report::Comparative) {
            zav.claim(patient);
            const QString label = zav.labelOf(w);
            zav.setText(label, w.text);
            if (w.color)
                zav.setColor(label, *w.color);
        } else {
            ReportModel& m = reportModel(w.report);
            m.claim(patient);
            m.setText(w.label, w.text);
            if (w.color)
                m.setColor(w.label, *w.color);
        }
    }
}

// Applied in vector order, so a later write to the same slot wins.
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
    // Both callers reach this before anything is written, so clearing the landmarks and showing
    // the card is all the cleanup needed.
    frmFine::CancellaPunti();
    patients::showCard();
    tracing::hideTracing();
    hideHub();
    return RunOutcome::ZeroDivisor;
}

}  // namespace

intake::PuntiModel& currentLandmarks()
{
    // Re-positions the record on the current patient on every call, so each caller reads that
    // patient's landmarks.
    intake::positionLandmarksOn(CurrentPatient::idText());
    return intake::landmarkRecord();
}

QString checkRunInput()
{
    // The checks run in a fixed order and only the first failing message is returned, so the user
    // sees one problem at a time.
    if (!landmarksReadable(currentLandmarks().record()))
        return texts::MissingLandmarks;
    if (!parseUserDate(CurrentPatient::birthDate()))
        return texts::BirthDateNotADate;
    if (!parseUserDate(CurrentPatient::xrayDate()))
        return texts::XrayDateNotADate;
    if (currentSex() == Sex::None)
        return texts::NoSex;
    const auto factor = parseNumber(patients::workingFactorText());
    // The negated comparison also refuses NaN, because NaN > 0 is false, as well as zero and
    // negative factors.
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
    // The dereference relies on checkRunInput having just accepted this same text.
    const double factor = *parseNumber(factorText);
    // The age in calendar months between the birth date and the X-ray date is what the driver
    // receives.
    const int months = calendarMonths(*parseUserDate(CurrentPatient::birthDate()),
                                      *parseUserDate(CurrentPatient::xrayDate()));
    auto& punti = currentLandmarks();

    // Compute everything first.
    const DriverResult driver = runDriver(punti.landmarks(), months, sex, standingNorms(patient));
    if (!driver.output.ok())
        return zeroDivisor();
    // The driver's slot writes go into a copy, so the analysis sees the constructed points while
    // punti stays unchanged until the write phase.
    RecordPunti withPoints = punti.record();
    applySlots(withPoints, driver.output.slotWrites);
    AnalysisInput in;
    in.landmarks = LandmarkSet(withPoints);
    in.factor = factor;
    in.norms = driver.norms;
    in.sex = sex;

    // A methodology dialog never loaded has nothing chosen.
    const std::optional<Analysis> choice = intake::analysisChoice().chosen();
    AnalysisOutput analysis;
    std::optional<Report> report;
    // With nothing chosen, the value is treated as Personal, which no case names. That gives no
    // analysis and no report.
    switch (choice.value_or(Analysis::Personal)) {
    case Analysis::Ricketts: analysis = ricketts(in); report = Report::Ricketts; break;
    case Analysis::Downs: analysis = downs(in, true); report = Report::Downs; break;
    // The comparative analysis sets no report. runsAnalysis counts it separately, and its model is
    // claimed further down.
    case Analysis::Comparative:
        analysis = diagnosis::analisiComparativa(in.landmarks, factor, driver.norms);
        break;
    case Analysis::Steiner: analysis = steiner(in); report = Report::Steiner; break;
    case Analysis::McNamara: analysis = mcNamara(in); report = Report::McNamara; break;
    default: break;
    }
    const bool runsAnalysis = report.has_value() || choice == Analysis::Comparative;
    if (runsAnalysis && !analysis.ok())
        return zeroDivisor();

    // Then write: the driver's part.
    applyCells(driver.output.cells, patient);
    // The diagnosis flags are cleared both in intake and for this patient, with an empty set.
    intake::clearDiagnosisFlags();
    diagnosis::diagnosisFlags().setFlags(patient, {});
    auto& surface = tracing::tracingSurface();
    // The colour is applied only when one is set; otherwise the surface keeps its previous fore
    // colour.
    if (const auto colour = tracingColour().colour())
        surface.setForeColour(*colour);
    applySlotWrites(punti, driver.output.slotWrites);
    intake::writeEta(driver.eta);
    // Stored here so that a NoAnalysis run keeps the driver's slots. The record is stored again
    // after the analysis writes its own.
    intake::storeLandmarks();
    if (!runsAnalysis)
        return RunOutcome::NoAnalysis;

    // The analysis: its frame, results and judgements, trace.
    hideHub();
    applyCells(analysis.cells, patient);
    applySlotWrites(punti, analysis.slotWrites);
    intake::storeLandmarks();
    // The report's model is claimed even if the analysis wrote no cells into it.
    if (report)
        reportModel(*report).claim(patient);
    else
        diagnosis::comparativeRowsModel().claim(patient);
    surface.draw(intake::radiograph(), analysis.trace, analysis.method, patient);
    tracing::showTracingOn(patient);

    // The plausibility check runs only for the comparative analysis, and only after its trace has
    // been drawn and shown.
    if (choice == Analysis::Comparative && incongruent(analysis.cells)) {
        Dialogs::msgBox(texts::Incongruent);
        tracing::hideTracing();
        punti.clearLandmarks();
        intake::storeLandmarks();
        // The picture as it stands before restoreRadiograph is kept for the hub's Image1, which is
        // set only when the hub is loaded.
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
