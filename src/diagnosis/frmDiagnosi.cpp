/*
 * The diagnostic report window shows the current patient's header, the twelve automatic-diagnosis
 * sentences and a sketch of the tracing. The constructor lays out every control in twips and
 * connects the menus, each of which hides this window before showing another. activationSequence
 * copies the header, refreshes the sentences and redraws the sketch through disegnaTracciato
 * before running the automatic diagnosis. The redraw writes CC into the landmark record and
 * rewrites the nine comparative rows, but only for the patient whose rows the model holds.
 * showSentences reflows the sentence labels whenever the sentences model changes.
 */
#include "diagnosis/frmDiagnosi.h"

#include <QMenuBar>

#include "diagnosis/DiagnosisRun.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/core/DiagnosisTexts.h"
#include "diagnosis/core/DiagnosticSketch.h"
#include "diagnosis/frmZav.h"
#include "analyses/core/ReportModels.h"
#include "intake/core/PuntiModel.h"
#include "intake/port/IntakePort.h"
#include "patients/core/PatientModels.h"
#include "patients/core/StoredCalibration.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/TwipsLayout.h"
#include "platform/LinePrinter.h"
#include "tracing/port/TracingPort.h"
#include "platform/TextLabel.h"

using namespace quendra;
using namespace quendra::diagnosis;

namespace {

// The header's heading and names: Times New Roman 11.25 pt.
QFont headerFont()
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(11.25);
    return f;
}

// Integer division at 15 twips a pixel truncates. For example, 255 twips gives 17 pixels and 120
// gives 8.
int tw(int twips)
{
    return twips / 15;
}

QRect twRect(int left, int top, int width, int height)
{
    return {tw(left), tw(top), tw(width), tw(height)};
}

// Both the label roles (WindowText/Window) and the edit roles (Text/Base) are set so the same call
// colours labels and line edits. autoFill makes the background colour actually painted.
void colour(QWidget* w, const QColor& text, const QColor& back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

const QColor kPurple(0x80, 0x00, 0x80);
const QColor kDarkBlue(0x00, 0x00, 0x80);  // &H00800000
const QColor kWhite(255, 255, 255);

// The sentences: label number, place.
struct SentencePlace {
    // Index of the label in the sentence control array and in its object name.
    int number;
    Sentence sentence;
    // Top and initial width in twips; height comes from the text in showSentences.
    int top, width;
};
// Listed in display order, top to bottom (sentence 18 sits between 6 and 7). showSentences pushes
// each label below the previous one, so the order must stay ascending by top.
constexpr SentencePlace kSentences[] = {
    {1, Sentence::Label1, 840, 9420},   {2, Sentence::Label2, 1320, 9420},
    {3, Sentence::Label3, 1800, 7020},  {4, Sentence::Label4, 2280, 9420},
    {5, Sentence::Label5, 2880, 9420},  {6, Sentence::Label6, 3720, 5340},
    {18, Sentence::Label18, 4320, 5220}, {7, Sentence::Label7, 4920, 9420},
    {8, Sentence::Label8, 5400, 4980},  {9, Sentence::Label9, 6000, 9420},
    {10, Sentence::Label10, 6480, 9420}, {19, Sentence::Label19, 6960, 9420},
};

}  // namespace

frmDiagnosi::frmDiagnosi()
{
    // When another patient becomes current the window is hidden; its data is refreshed only at the
    // next activation.
    patientBinding = new quendra::patients::PatientBinding(this, [this](qint64) { quendra::Forms::hide(*this); });
    setWindowTitle(texts::diagnosticCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* page = new QWidget(this);
    setCentralWidget(page);
    // 11565×8700 twips gives a fixed page of 771×580 pixels.
    page->setFixedSize(tw(11565), tw(8700));
    colour(page, Qt::black, kWhite);

    const QFont times = headerFont();
    const auto headerLabel = [&](const QString& caption, QRect r) {
        TextLabel* l = new TextLabel(caption, page);
        l->setGeometry(r);
        l->setFont(times);
        colour(l, kPurple, kWhite);
        return l;
    };
    Label15 = headerLabel(texts::diagnosticHeading, twRect(120, 240, 4335, 255));
    Label16 = headerLabel({}, twRect(4560, 240, 1980, 255));
    Label17 = headerLabel({}, twRect(6600, 240, 2100, 255));
    // The date is the only header label on the window's own background colour and in MS Sans
    // Serif.
    TextLabel* date = new TextLabel(page);
    date->setGeometry(twRect(9120, 240, 975, 255));
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(9.75);
    date->setFont(sans);
    colour(date, kPurple, palette().color(QPalette::Window));
    // Index 0 is the one activationSequence fills with the X-ray date.
    lblLabels.add(0, date);
    auto* id = new QLineEdit(page);
    id->setGeometry(twRect(10200, 240, 735, 285));
    id->setEnabled(false);
    id->setAlignment(Qt::AlignCenter);
    colour(id, kPurple, kWhite);
    // Index 9 is the one activationSequence fills with the patient ID.
    txtID.add(9, id);

    for (const SentencePlace& s : kSentences) {
        TextLabel* l = new TextLabel(page);
        // Names follow the label numbers, not the array order.
        l->setObjectName(QStringLiteral("Label%1").arg(s.number));
        l->setFont(times);
        colour(l, kDarkBlue, kWhite);
        l->setWordWrap(true);
        l->setGeometry(twRect(120, s.top, s.width, 255));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        sentence.add(s.number, l);
    }

    Picture7 = new PictureBox(page);
    Picture7->setGeometry(twRect(5760, 3480, 5415, 4815));
    Picture7->setBackColor(kWhite);
    Picture7->setAutoRedraw(true);
    Picture7->setScaleMode(ScaleMode::User);
    // A first user scale only; drawSketch sets one fitted to each drawing.
    Picture7->setScale(0, 0, 37.14272, 34.8999);
    // Kept above the sentence labels, which can extend under it before showSentences narrows them.
    Picture7->raise();

    mnuEsci = menuBar()->addAction(QStringLiteral("&Close"));
    mnuScheda = menuBar()->addAction(QStringLiteral("&Patient form"));
    MnuStampa = menuBar()->addAction(QStringLiteral("&Print"));
    mnuTrace = menuBar()->addAction(QStringLiteral("&Tracing"));
    mnuReport = menuBar()->addAction(QStringLiteral("&Report"));
    mnuEle = menuBar()->addAction(QStringLiteral("&List"));
    mnucerca = menuBar()->addAction(QStringLiteral("&Find"));
    mnuinf = menuBar()->addAction(QStringLiteral("&?"));
    // asked first: a user who chooses not to end keeps this window on screen
    connect(mnuEsci, &QAction::triggered, this, [this] { endProgramAfter([this] { Forms::hide(*this); }); });
    connect(mnuScheda, &QAction::triggered, this, [this] { hideAndShow(&patients::showCard); });
    connect(MnuStampa, &QAction::triggered, this, [this] { printCommand(); });
    connect(mnuTrace, &QAction::triggered, this, [this] { hideAndShow(&tracing::showTracing); });
    // Shown directly rather than through hideAndShow because the report is a form reached through
    // Forms, not a show function.
    connect(mnuReport, &QAction::triggered, this, [this] {
        Forms::hide(*this);
        Forms::show<frmZav>();
    });
    connect(mnuEle, &QAction::triggered, this,
            [this] { hideAndShow(&patients::showPatientList); });
    connect(mnucerca, &QAction::triggered, this, [this] { hideAndShow(&patients::showSearch); });
    connect(mnuinf, &QAction::triggered, this, [this] { calibrationWarning(); });

    // Sentences written while this window is open are reflowed at once, not only at activation.
    connect(&diagnosisSentences(), &DiagnosisSentencesModel::changed, this,
            [this] { showSentences(); });
    showSentences();
}

void frmDiagnosi::showSentences()
{
    // Only the sentences written for the patient in the header. Each label grows downward to
    // hold its text. A sentence that would run under the sketch is broken beside it instead, and
    // one that would run into the next sentence pushes that one down: every sentence shows whole.
    const Sentences shown = diagnosisSentences().sentencesOf(m_patient);
    const QRect sketch = Picture7->geometry();
    int below = 0;  // under the last sentence shown
    for (const SentencePlace& s : kSentences) {
        TextLabel* l = sentence[s.number];
        l->setText(shown[s.sentence]);
        const int left = tw(120);
        // A label starts at its designed top unless the previous shown sentence already reaches
        // lower.
        const int top = qMax(tw(s.top), below);
        int width = tw(s.width);
        // At least one line high (17 pixels), even for an empty sentence.
        int height = qMax(tw(255), l->heightForWidth(width));
        if (!l->text().isEmpty() && QRect(left, top, width, height).intersects(sketch)) {
            // Narrowed to end 8 pixels left of the sketch. With the sketch's left edge at 384
            // pixels, a label at 8 gets width 368 and usually grows taller.
            width = qMin(width, sketch.left() - left - tw(120));
            height = qMax(tw(255), l->heightForWidth(width));
        }
        l->setGeometry(left, top, width, height);
        // Empty sentences keep their slot but never push the next one down.
        if (!l->text().isEmpty())
            below = top + height;
    }
    // Resizing the labels can bring them over the sketch, so the sketch is raised again.
    Picture7->raise();
}

void frmDiagnosi::hideAndShow(void (*show)())
{
    // Hidden first so the target window becomes the active one.
    Forms::hide(*this);
    show();
}

void frmDiagnosi::onActivate()
{
    activationSequence();
}

void frmDiagnosi::activationSequence()
{
    // Taken before showSentences, which selects the sentences by m_patient.
    m_patient = CurrentPatient::id();
    patientBinding->bindTo(m_patient);
    showSentences();
    // A long name is shown smaller in its box rather than cut.
    showWholeLine(Label16, CurrentPatient::firstName(), headerFont());
    showWholeLine(Label17, CurrentPatient::surname(), headerFont());
    // Cleared first so a sketch that cannot be drawn leaves an empty box and not the previous
    // patient's drawing.
    Picture7->clearPicture();
    Picture7->cls();
    // Before the automatic diagnosis because the sketch rewrites comparative rows that the
    // diagnosis then reads.
    drawSketch();
    txtID[9]->setText(CurrentPatient::idText());
    lblLabels[0]->setText(CurrentPatient::xrayDate());
    runAutomaticDiagnosis();
}

void frmDiagnosi::drawSketch()
{
    // Read before the landmarks are positioned, and used both for the factor and for the row-owner
    // check below.
    const qint64 patient = CurrentPatient::id();
    if (!positionLandmarksOnPatient())
        return;
    intake::loadLandmarkRecord();
    // No tracing colour gives an invalid QColor, which sketchPen turns into blue.
    const QColor tracingColour = analyses::tracingColour().colour().value_or(QColor());
    // The E-line is left off here; it belongs to the clinical record's sketch.
    const auto out = disegnaTracciato(intake::landmarkRecord().landmarks(), patients::factorFor(patient),
                                      {sketchPen(tracingColour), false});
    // A tracing that cannot be measured leaves the box empty; the comparative analysis has
    // already said why when it met the same landmarks.
    if (!out.ok())
        return;
    // The sketch is scaled to fit its box whole.
    const QRectF shown = sketchFit(out.trace, QSizeF(Picture7->size()));
    // The picture's user scale becomes the fitted area, so the millimetre coordinates in the trace
    // replay unchanged.
    Picture7->setScale(shown.left(), shown.top(), shown.width(), shown.height());
    Picture7->replay(out.trace);
    intake::loadLandmarkRecord();
    // CC and CCY are written into the record as text slots.
    for (const SlotWrite& w : out.slotWrites)
        intake::landmarkRecord().setText(w.slot, w.text);
    // The nine rows are rewritten only when they are this patient's.
    ComparativeRowsModel& rows = comparativeRowsModel();
    // Id 0 means no patient, so nothing is rewritten even if the model also holds 0.
    if (patient != 0 && rows.patientId() == patient)
        rows.apply(out.cells);
}

void frmDiagnosi::onUnload(bool& cancel)
{
    // Already ending: the close goes ahead without asking again.
    if (programEnding())
        return;
    // The close is refused only when the user declines to end the program.
    cancel = !unloadAllAndEnd();
}

void frmDiagnosi::printCommand()
{
    LinePrinter::printWindow(*this);
}

void frmDiagnosi::calibrationWarning()
{
    // Shown from the "?" menu.
    Dialogs::msgBox(texts::calibrationWarning, MsgButtons::OK, MsgIcon::Critical,
                    texts::calibrationTitle);
}
