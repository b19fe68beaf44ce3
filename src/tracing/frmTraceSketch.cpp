// The sketches on the plain background: the working and the frozen tracing, and "Only trace".
#include "tracing/frmTrace.h"

#include "analyses/core/ReportModels.h"
#include "analyses/core/ResultsDriver.h"
#include "common/Age.h"
#include "common/DateText.h"
#include "common/NumberText.h"
#include "common/SinglePrecision.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/core/DiagnosticSketch.h"
#include "intake/core/PuntiModel.h"
#include "intake/port/IntakePort.h"
#include "patients/core/PatientModels.h"
#include "patients/core/StoredCalibration.h"
#include "patients/port/CurrentPatient.h"
#include "platform/Forms.h"
#include "tracing/TracingTexts.h"
#include "tracing/core/PlainSketch.h"
#include "tracing/core/SuperimpositionColour.h"
#include "tracing/core/TracingCopies.h"
#include "tracing/core/TracingSurface.h"
#include "tracing/core/WorkingTracing.h"
#include "tracing/TracingWiring.h"
#include "tracing/frmSovrapp.h"

using namespace quendra;

namespace {

// CC written into a record as the general text of a single-precision number.
void writeCC(LandmarkSet& points, const QPointF& cc)
{
    points.setCoordinate(RecordPunti::CC, tracing::singleDigits(toSingle(cc.x())));
    points.setCoordinate(RecordPunti::CCY, tracing::singleDigits(toSingle(cc.y())));
}

// The nine rows of a plain sketch, written only from the current patient's own working tracing
// and only while the rows are that patient's: the frozen tracing, a partner's tracing or a
// tracing left from another patient is drawn but never measured into this patient's rows.
void writeSketchRows(const tracing::TracingCopy& copy, tracing::SketchCopy kind,
                     const diagnosis::ComparativeRowValues& values)
{
    auto& rows = diagnosis::comparativeRowsModel();
    const qint64 patient = CurrentPatient::id();
    if (kind != tracing::SketchCopy::Working || patient == 0 || copy.patientId() != patient ||
        rows.patientId() != patient)
        return;
    rows.apply(diagnosis::comparativeResultWrites(values, diagnosis::sketchRows()));
}

// The age and sex norms of the current patient into the comparative rows, as the results driver
// computes them; nothing when the card gives no age (they then stay as designed).
void writeCurrentNorms(diagnosis::ComparativeRowsModel& rows)
{
    const auto birth = parseUserDate(CurrentPatient::birthDate());
    const auto xray = parseUserDate(CurrentPatient::xrayDate());
    if (!birth || !xray)
        return;
    const Sex sex = CurrentPatient::male()     ? Sex::Male
                    : CurrentPatient::female() ? Sex::Female
                                               : Sex::None;
    const auto years = parseNumber(analyses::etaText(calendarMonths(*birth, *xray), sex));
    if (!years)
        return;
    // The rows were just claimed: the norms standing are the designed ones.
    rows.apply(analyses::normWrites(analyses::computeNorms(*years, sex, {}), sex));
}

}  // namespace

void frmTrace::drawCopy(tracing::TracingCopy& copy, tracing::SketchCopy kind)
{
    const auto hub = analyses::tracingColour().colour();
    const std::optional<QColor> pen =
        kind == tracing::SketchCopy::Working
            ? tracing::workingPen(hub, tracing::superimpositionColour().colour())
            : hub;
    Data1->seekKey(CurrentPatient::idText());
    Forms::show(*this);
    const auto sketch = tracing::plainSketch(copy.points(), kind, pen,
                                             patients::factorFor(CurrentPatient::id()));
    PicDis->replay(sketch.commands);
    writeSketchRows(copy, kind, sketch.rows);
    if (sketch.rows.cc) {
        LandmarkSet points = copy.points();
        writeCC(points, *sketch.rows.cc);
        copy.setPoints(points, copy.patientId());
    }
}

void frmTrace::Schizzo()
{
    tracing::syncWorkingTracing();
    drawCopy(tracing::FrmPuntiBis(), tracing::SketchCopy::Working);
    // The superimposition form, when shown, stays in front of the tracing.
    if (auto* s = Forms::ifLoaded<frmSovrapp>(); s && s->isVisible())
        s->raise();
}

void frmTrace::SchizzoTer()
{
    // No frozen first tracing: nothing at all.
    if (!tracing::FrmPuntiTer().holdsTracing())
        return;
    drawCopy(tracing::FrmPuntiTer(), tracing::SketchCopy::Frozen);
}

void frmTrace::OnlyTrace()
{
    // A superimposition in progress is abandoned: the frozen tracing and the dialog (with its
    // colour) go.
    tracing::FrmPuntiTer().unload();
    unloadSuperimposition();

    // A plain white PicDis in front; no registration, no movement.
    PicDis->raise();
    m_picDisFront = true;
    PicDis->clearPicture();
    Picture2->raise();
    Picture3->raise();
    setPrompt(false, false, false);
    for (QPushButton* b : {cmdDX, cmdSX, cmdSu, cmdGIU, CmdRuotaAntior, CmdRuotaOrario})
        b->hide();
    const QColor ink = analyses::tracingColour().colour().value_or(tracing::onlyTraceDefaultInk());

    Data1->seekKey(CurrentPatient::idText());
    Forms::show(*this);
    tracing::tracingSurface().setMethod(tracing::texts::onlyTraceMethod);
    auto& rows = diagnosis::comparativeRowsModel();

    // The live landmarks of the current patient.
    const qint64 patient = CurrentPatient::id();
    if (patient == 0 || !intake::positionLandmarksOn(CurrentPatient::idText()))
        return;
    auto& live = intake::landmarkRecord();
    const auto sketch = tracing::onlyTraceSketch(live.landmarks(), ink,
                                                 patients::factorFor(CurrentPatient::id()));

    // All 45 results (norms, judgements and colours stay). Rows of another patient become this
    // patient's first: that patient's results, judgements and age and sex norms go, and this
    // patient's norms stand beside this patient's results.
    if (rows.claim(patient))
        writeCurrentNorms(rows);
    rows.setMethod(tracing::texts::onlyTraceMethod);
    rows.apply(diagnosis::comparativeResultWrites(sketch.rows, diagnosis::comparativeRowNumbers()));

    // CC into the patient's record, stored at once.
    if (sketch.rows.cc) {
        live.setText(RecordPunti::CC, formatSingle(toSingle(sketch.rows.cc->x())));
        live.setText(RecordPunti::CCY, formatSingle(toSingle(sketch.rows.cc->y())));
        intake::storeLandmarks();
    }

    PicDis->replay(sketch.commands);
}
