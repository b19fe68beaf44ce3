// The results hub, the results driver's window side, the four report windows and their printing,
// on the demonstration patient traced from the card to the hub.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>

#include "analyses/ResultsRun.h"
#include "analyses/ReportForm.h"
#include "analyses/AnalysesTexts.h"
#include "analyses/core/AnalysesTexts.h"
#include "analyses/core/Downs.h"
#include "analyses/core/McNamara.h"
#include "analyses/core/ResultsDriver.h"
#include "analyses/core/Ricketts.h"
#include "analyses/core/Steiner.h"
#include "common/DateText.h"
#include "common/NumberText.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "patients/core/PatientModels.h"
#include "patients/frmSetup.h"
#include "platform/LinePrinter.h"
#include "tracing/frmTrace.h"
#include "patients/frmInizio.h"
#include "analyses/ResultsRoadFixture.h"

using namespace quendra;
using namespace quendra::analyses;
using test::ResultsRoad;

namespace {

using Box = QCheckBox* frmMetodica::*;

// One analysis as ticked on the methodology dialog: its display name, a pointer to its checkbox
// member, and the report it fills. The comparative analysis has no report of its own (nullopt);
// its results live in the comparative rows model.
struct Choice {
    const char* name;
    Box box;
    std::optional<Report> report;
};

// The first test walks these in order on one hub. Each run therefore starts from the record the
// previous run left, constructed points included.
const Choice Choices[] = {{"Steiner", &frmMetodica::CheckStainer, Report::Steiner},
                          {"Ricketts", &frmMetodica::CheckRicketts, Report::Ricketts},
                          {"Downs", &frmMetodica::CheckDowns, Report::Downs},
                          {"McNamara", &frmMetodica::CheckMcNamara, Report::McNamara},
                          {"Comparative", &frmMetodica::CheckZavro, std::nullopt}};

// Male is tested first, so if both card flags read true the patient counts as male.
Sex cardSex()
{
    return CurrentPatient::male() ? Sex::Male : CurrentPatient::female() ? Sex::Female : Sex::None;
}

// What the core computes for the record as it stands before the run: the last caption and colour
// written into each label, by form.
struct Expected {
    // Keyed by (report, label), so repeated writes collapse to the last text. A later write with
    // no colour keeps the colour an earlier write set.
    std::map<std::pair<Report, QString>, Cell> cells;
    // The draw commands the analysis produced; the test looks for them in pixels on the tracing
    // surface.
    std::vector<DrawCommand> trace;
};

// Recomputes in process what the hub's run should produce. The driver runs on the pre-run record,
// its slot writes are applied, then the chosen analysis runs on the updated record with the setup
// dialog's calibration factor. `before` must be taken before the click, since the run rewrites the
// constructed points.
Expected expectedRun(const RecordPunti& before, std::optional<Report> report)
{
    // Age in calendar months between the card's birth and X-ray dates. Both dereferences assume
    // the dates parse, which the demonstration patient's card provides.
    const int months = calendarMonths(*parseUserDate(CurrentPatient::birthDate()),
                                      *parseUserDate(CurrentPatient::xrayDate()));
    // The factor is read as text from the setup window and parsed below; the comparative analysis
    // gets the optional itself, the others its value.
    const QString factorText = Forms::get<frmSetup>().TextTaratura->text();
    const auto driver = runDriver(LandmarkSet(before), months, cardSex(), NormCaptions());
    RecordPunti r = before;
    // The analysis gets the record with the constructed points already written, as the run does
    // after the driver.
    applySlots(r, driver.output.slotWrites);
    AnalysisInput in;
    in.landmarks = LandmarkSet(r);
    in.factor = *parseNumber(factorText);
    in.norms = driver.norms;
    in.sex = cardSex();
    AnalysisOutput out;
    if (!report)
        out = diagnosis::analisiComparativa(LandmarkSet(r), parseNumber(factorText), driver.norms);
    else if (*report == Report::Steiner)
        out = steiner(in);
    else if (*report == Report::Ricketts)
        out = ricketts(in);
    else if (*report == Report::Downs)
        out = downs(in, true);
    else
        out = mcNamara(in);
    Expected e;
    // Driver cells go in first and analysis cells after, so an analysis write to the same label
    // overrides the driver's reset or norm.
    const std::vector<CellWrite>* lists[] = {&driver.output.cells, &out.cells};
    for (const std::vector<CellWrite>* list : lists)
        for (const CellWrite& w : *list) {
            Cell& c = e.cells[{w.report, diagnosis::comparativeLabel(w)}];
            c.text = w.text;
            // Only writes that carry a colour change it; otherwise the Cell's default colour
            // stays.
            if (w.color)
                c.color = *w.color;
        }
    e.trace = out.trace;
    return e;
}

// Comparative results are held by the diagnosis rows model; every other report by its own report
// model.
const ReportCells* modelOf(Report report)
{
    if (report == Report::Comparative)
        return &diagnosis::comparativeRowsModel();
    return &reportModel(report);
}

// Comparative has no report window and falls through to Steiner; callers pass only reports that
// have a value in Choice.
ReportForm& reportWindow(Report r)
{
    switch (r) {
    case Report::Steiner: return Forms::get<frmSteiner>();
    case Report::Downs: return Forms::get<frmDowns>();
    case Report::McNamara: return Forms::get<frmMcNamara>();
    case Report::Ricketts: return Forms::get<frmRicketts>();
    case Report::Comparative: break;
    }
    return Forms::get<frmSteiner>();
}

// Runs pdftotext with -layout to standard output and waits up to 30 s. If the tool fails, the text
// is empty, which callers assert against.
QString pdfText(const QString& pdf)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    proc.waitForFinished(30000);
    return QString::fromUtf8(proc.readAllStandardOutput());
}

// Rasterises the first page at 40 dpi into base + ".png" via pdftoppm. A failed run leaves a null
// image.
QImage pdfPage(const QString& pdf, const QString& base)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"),
                                            QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                            pdf, base});
    proc.waitForFinished(30000);
    return QImage(base + QStringLiteral(".png"));
}

// The colour shows at the point or one pixel beside it (a later line may cross the very pixel).
bool showsNear(const PictureBox& surface, QPointF mm, const QColor& colour)
{
    // Millimetres map to surface pixels. The 3×3 neighbourhood is clipped to the image, so a point
    // on the border is still tested safely.
    const QPointF px = surface.toPixels(mm);
    const QImage img = surface.image();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (const QPoint at(qRound(px.x()) + dx, qRound(px.y()) + dy);
                img.rect().contains(at) && img.pixelColor(at) == colour)
                return true;
    return false;
}

// A threshold test rather than exact equality: (200, 90, 90) counts as reddish, (200, 120, 0) does
// not.
bool reddish(const QColor& c)
{
    return c.red() > 180 && c.green() < 110 && c.blue() < 110;
}

}  // namespace

TEST_F(ResultsRoad, EachAnalysisFillsItsReportAndDrawsOverTheRadiograph)
{
    frmFine& hub = walkToHub(&frmMetodica::CheckStainer);
    ASSERT_TRUE(hub.isVisible());
    // Kept so the tracing surface can be compared against the original radiograph after each run.
    const QImage radiograph = Forms::get<frmPictura>().Picture1->picture();
    ASSERT_FALSE(radiograph.isNull());
    for (const Choice& c : Choices) {
        SCOPED_TRACE(c.name);
        // Only ticks the next analysis. The hub is shown again because the previous run hid it.
        choose(c.box);
        Forms::show(hub);
        const RecordPunti before = landmarks();
        const Expected e = expectedRun(before, c.report);
        // On failure, every message-box text shown so far is printed to explain the refusal.
        ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn) << test::messageTextsOf(*dlg);

        // Every cell the core wrote, as the models hold it.
        for (const auto& [key, cell] : e.cells) {
            // Each expected label must be found in the model for its report, with the same text
            // and colour.
            const ReportCells* m = modelOf(key.first);
            ASSERT_NE(m, nullptr) << reportForm(key.first).toStdString();
            EXPECT_EQ(m->text(key.second), cell.text) << reportForm(key.first).toStdString() << "."
                                                     << key.second.toStdString();
            EXPECT_EQ(m->color(key.second), cell.color) << key.second.toStdString();
        }
        // ... and as the report window shows them.
        if (c.report) {
            ReportForm& w = reportWindow(*c.report);
            for (const ReportRow& row : reportRows(*c.report)) {
                const QString result = QString::fromUtf8(row.resultLabel);
                const QString diag = QString::fromUtf8(row.diagnosisLabel);
                EXPECT_EQ(w.cell(result)->text(), e.cells.at({*c.report, result}).text);
                EXPECT_EQ(w.cell(diag)->text(), e.cells.at({*c.report, diag}).text);
                // A diagnosis cell's colour is checked on its label's WindowText palette entry.
                EXPECT_EQ(w.cell(diag)->palette().color(QPalette::WindowText),
                          e.cells.at({*c.report, diag}).color);
            }
            // The report model records the demonstration patient's ID, 4.
            EXPECT_EQ(reportModel(*c.report).patientId(), 4);
        }

        // The tracing form shows the radiograph with the trace; the hub is hidden.
        auto& trace = Forms::get<frmTrace>();
        EXPECT_TRUE(trace.isVisible());
        EXPECT_FALSE(hub.isVisible());
        const PictureBox& surface = *trace.Picture1;
        // picture() stays the radiograph while image() carries the trace over it.
        EXPECT_EQ(surface.picture(), radiograph);
        int circles = 0, redCentres = 0, lines = 0, blueMiddles = 0;
        for (const DrawCommand& d : e.trace) {
            // Red circles: at least 90% must show red at or beside their centre (redCentres × 10 ≥
            // circles × 9). With 10 circles, 9 must show.
            if (const auto* ci = std::get_if<draw::Circle>(&d); ci && ci->color == QColor(255, 0, 0)) {
                ++circles;
                redCentres += showsNear(surface, ci->centre, QColor(255, 0, 0));
            }
            // Lines with no colour of their own and longer than 15 mm use the tracing colour, blue
            // here after the shared models are reset. At least 70% of their midpoints must show
            // blue: 7 of 10.
            if (const auto* l = std::get_if<draw::Line>(&d);
                l && !l->color && QLineF(l->from, l->to).length() > 15) {
                ++lines;
                const QPointF mid = (l->from + l->to) / 2;
                blueMiddles += showsNear(surface, mid, QColor(0, 0, 255));
            }
        }
        // Requiring more than three of each keeps the percentage checks from passing on an empty
        // trace.
        EXPECT_GT(circles, 3);
        EXPECT_GE(redCentres * 10, circles * 9) << redCentres << " of " << circles;
        EXPECT_GT(lines, 3);
        EXPECT_GE(blueMiddles * 10, lines * 7) << blueMiddles << " of " << lines;
        // A corner far from any landmark still shows the radiograph.
        EXPECT_EQ(surface.image().pixelColor(2, 2), radiograph.pixelColor(2, 2));
        // CF, CC and OCLA are in the record.
        for (int slot : {RecordPunti::CF, RecordPunti::CC, RecordPunti::OCLA})
            EXPECT_TRUE(parseNumber(landmarks().text(slot)).has_value());
    }
    // Any dialog the script did not expect fails the test.
    EXPECT_TRUE(dlg->unexpected().empty());
}

// Each refused input: its message, and the landmark record as it was, in memory and stored.
TEST_F(ResultsRoad, EachInputCheckSaysWhatToFixAndChangesNothing)
{
    frmFine& hub = walkToHub(&frmMetodica::CheckStainer);
    auto& card = Forms::get<frmScheda>();
    auto& punti = Forms::get<frmPunti>();
    // The working calibration holds the factor in memory; the cases spoil it in memory or in the
    // stored row.
    auto& working = patients::workingCalibration();
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString message;
    };
    // Slot + 30 holds a landmark's Y coordinate, as the fixture's N and N + 30 show, so GO + 30
    // spoils only GO's Y.
    const Case cases[] = {
        {"a landmark missing", [&] { punti.model().setText(RecordPunti::B, QString()); },
         texts::MissingLandmarks},
        {"a landmark not a number", [&] { punti.model().setText(RecordPunti::GO + 30, "x"); },
         texts::MissingLandmarks},
        {"TMJ missing", [&] { punti.model().setText(RecordPunti::TMJY, QString()); },
         texts::MissingLandmarks},
        {"birth date not a date", [&] { card.txtFields[6]->setText("31/02/2010"); },
         texts::BirthDateNotADate},
        {"X-ray date not a date", [&] { card.txtFields[7]->setText("soon"); },
         texts::XrayDateNotADate},
        {"no sex", [&] { card.Check1->setChecked(false); card.Check2->setChecked(false); },
         texts::NoSex},
        {"no factor",
         [&] {
             // The working factor is cleared and the stored Taratura nulled, so neither source can
             // supply a factor.
             working.reset();
             QSqlQuery(Database::open()).exec(QStringLiteral("UPDATE \"Pazienti\" SET \"Taratura\" = NULL WHERE \"ID\" = 4"));
         },
         texts::NoFactor},
        {"factor zero", [&] { working.setFactor(0.0, "0"); }, texts::NoFactor},
        {"factor negative", [&] { working.setFactor(-1.2, "-1.2"); }, texts::NoFactor},
    };
    // The good state is captured once and restored before each case, so each case spoils exactly
    // one input.
    const QString birth = card.txtFields[6]->text(), xray = card.txtFields[7]->text();
    const bool male = card.Check1->isChecked(), female = card.Check2->isChecked();
    const auto factor = working.factor();
    const QString factorText = working.factorText();
    const RecordPunti good = landmarks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        punti.model().setRecord(good);
        card.txtFields[6]->setText(birth);
        card.txtFields[7]->setText(xray);
        card.Check1->setChecked(male);
        card.Check2->setChecked(female);
        working.setFactor(factor, factorText);
        c.spoil();
        // The spoiled record is stored, so the stored-row comparison proves the refusal writes
        // nothing to the database.
        punti.storeNow();
        const RecordPunti before = landmarks();
        const QSqlRecord stored = storedRow();
        // The tracing surface's revision moves on each draw; an unchanged revision proves nothing
        // was drawn.
        const quint64 drawn = tracing::tracingSurface().revision();
        const size_t shown = dlg->messages().size();
        Forms::show(hub);
        dlg->answerMsgBox(MsgResult::OK);
        EXPECT_EQ(hub.CmdRisultati_Click(), RunOutcome::InputRefused);
        // Exactly one new message per refusal, and it is the one naming what to fix.
        ASSERT_EQ(dlg->messages().size(), shown + 1);
        EXPECT_EQ(dlg->messages().back().text, c.message);
        EXPECT_EQ(landmarks(), before);
        EXPECT_EQ(storedRow(), stored);
        EXPECT_EQ(tracing::tracingSurface().revision(), drawn);
        // No run has happened on this road yet, so Steiner's Label13(0) must still be empty after
        // a refusal.
        EXPECT_TRUE(reportModel(Report::Steiner).text("Label13(0)").isEmpty());
        EXPECT_TRUE(hub.isVisible());
    }
}

// Coincident PO and OR leave CF undefined: the message, the landmarks cleared, nothing of the run.
TEST_F(ResultsRoad, UndefinedGeometryWritesNothingAndClearsTheLandmarks)
{
    // A good run first, so there are results and a trace for the failed run to leave alone.
    frmFine& hub = walkToHub(&frmMetodica::CheckStainer);
    auto& punti = Forms::get<frmPunti>();
    ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
    const Cell sna = reportModel(Report::Steiner).cell("Label13(0)");
    const Cell judged = reportModel(Report::Steiner).cell("Label8(0)");
    const quint64 drawn = tracing::tracingSurface().revision();
    punti.model().setText(RecordPunti::OR, punti.model().text(RecordPunti::PO));
    punti.model().setText(RecordPunti::OR + 30, punti.model().text(RecordPunti::PO + 30));
    // CF is emptied as well, and the spoiled record is stored before the run.
    punti.model().setText(RecordPunti::CF, QString());
    punti.storeNow();
    Forms::show(hub);
    dlg->answerMsgBox(MsgResult::OK);
    EXPECT_EQ(hub.CmdRisultati_Click(), RunOutcome::ZeroDivisor);
    ASSERT_FALSE(dlg->messages().empty());
    EXPECT_EQ(dlg->messages().back().text, analyses::texts::ZeroDivisor);
    EXPECT_EQ(dlg->messages().back().icon, MsgIcon::Critical);
    // Slots 0–63 and 68–71 must be cleared, while the ID slot keeps "4".
    for (int s = 0; s <= 63; ++s)
        EXPECT_TRUE(landmarks().text(s).isEmpty()) << s;
    for (int s = 68; s <= 71; ++s)
        EXPECT_TRUE(landmarks().text(s).isEmpty()) << s;
    EXPECT_EQ(landmarks().text(RecordPunti::ID), "4");
    // The earlier run's results and judgements stand; no trace of the failed one.
    EXPECT_EQ(reportModel(Report::Steiner).cell("Label13(0)"), sna);
    EXPECT_EQ(reportModel(Report::Steiner).cell("Label8(0)"), judged);
    EXPECT_EQ(tracing::tracingSurface().revision(), drawn);
    // After the error the card is shown and both the hub and the tracing form are hidden.
    EXPECT_TRUE(Forms::get<frmScheda>().isVisible());
    EXPECT_FALSE(hub.isVisible());
    EXPECT_FALSE(Forms::get<frmTrace>().isVisible());
}

// Comparative results beyond the limits: the message, the landmarks cleared, the card shown.
TEST_F(ResultsRoad, ImplausibleComparativeResultsSendTheUserBackToTheCard)
{
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    // A is moved 40 to the right of N and 30 above it, and stored, so a comparative angle exceeds
    // its limit.
    test::placeAFarFromN();
    dlg->answerMsgBox(MsgResult::OK);
    EXPECT_EQ(hub.CmdRisultati_Click(), RunOutcome::Incongruent);
    ASSERT_FALSE(dlg->messages().empty());
    EXPECT_EQ(dlg->messages().back().text, analyses::texts::Incongruent);
    // An incongruent run clears the landmarks (N empty) but keeps the radiograph, and returns to
    // the card.
    EXPECT_TRUE(landmarks().text(RecordPunti::N).isEmpty());
    EXPECT_TRUE(Forms::get<frmScheda>().isVisible());
    EXPECT_FALSE(Forms::get<frmTrace>().isVisible());
    EXPECT_FALSE(hub.isVisible());
    EXPECT_TRUE(Forms::get<frmPictura>().Picture1->hasPicture());
}

// Each report printed to a PDF file: header, then its rows in order with norm and result; the
// Ricketts rows judged out of range print red, the other reports print black.
TEST_F(ResultsRoad, EachReportPrintsItsRowsToPdf)
{
    // Without pdftotext the printed text cannot be read, so the test is skipped rather than
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    frmFine& hub = walkToHub(&frmMetodica::CheckStainer);
    QTemporaryDir dir;
    for (const Choice& c : Choices) {
        if (!c.report)
            continue;
        SCOPED_TRACE(c.name);
        choose(c.box);
        Forms::show(hub);
        ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
        ReportForm& w = reportWindow(*c.report);
        w.showReport();
        const QString pdf = dir.filePath(QString::fromUtf8(c.name) + ".pdf");
        // The scripted print dialog answers with this file, so the report prints to a PDF.
        dlg->answerPrint(pdf);
        w.CommandStampa_Click();
        const QString text = pdfText(pdf);
        ASSERT_FALSE(text.isEmpty());
        const ReportModel& m = reportModel(*c.report);
        EXPECT_TRUE(text.contains(QRegularExpression(
            "Methodology: " + QRegularExpression::escape(m.text("lblLabels(2)")))));
        EXPECT_TRUE(text.contains(QRegularExpression("Patient: " + CurrentPatient::firstName() +
                                                     "\\s+" + CurrentPatient::surname())))
            << text.toStdString();
        // Rows are searched after the "Diagnosis based on single" heading. Each title must come
        // after the previous row's line, which enforces row order.
        qsizetype at = text.indexOf("Diagnosis based on single");
        ASSERT_GT(at, 0) << text.toStdString();
        bool anyRed = false;
        for (const ReportRow& row : reportRows(*c.report)) {
            const QString norm = m.normCaption(row) + toleranceText(row);
            const QString result = m.text(QString::fromUtf8(row.resultLabel)) + row.unit;
            // Title words are joined with \s+ because -layout may put several spaces or line
            // padding between them.
            QStringList words = QString::fromUtf8(row.title).simplified().split(' ');
            for (QString& wd : words)
                wd = QRegularExpression::escape(wd);
            const qsizetype title = text.indexOf(QRegularExpression(words.join("\\s+")), at);
            ASSERT_GT(title, at) << row.title;
            const qsizetype end = text.indexOf('\n', title);
            const QString line = text.mid(title, end - title);
            // The title's line must hold the norm caption with its tolerance, and the model's
            // result with its unit.
            EXPECT_TRUE(line.contains(norm)) << line.toStdString() << " / " << norm.toStdString();
            EXPECT_TRUE(line.contains(result)) << line.toStdString();
            at = end;
            // Records whether any diagnosis in this report is pure red in the model, to decide
            // what the rasterised page must show.
            anyRed = anyRed || m.color(QString::fromUtf8(row.diagnosisLabel)) == QColor(255, 0, 0);
        }
        // The text checks above still run when pdftoppm is absent; only the colour check is
        // skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            continue;
        const QImage page = pdfPage(pdf, dir.filePath(QString::fromUtf8(c.name)));
        ASSERT_FALSE(page.isNull());
        int red = 0;
        // The red scan starts a quarter of the way down the page and covers the rest.
        for (int y = page.height() / 4; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                red += reddish(page.pixelColor(x, y));
        // Ricketts with a red row needs more than 20 reddish pixels, other reports must have none,
        // and Ricketts with no red row is not checked.
        if (*c.report == Report::Ricketts && anyRed) {
            EXPECT_GT(red, 20);
        } else if (*c.report != Report::Ricketts) {
            EXPECT_EQ(red, 0);
        }
    }
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
}

// Printing: a cancelled print dialog is silent; the Ricketts rows' colours as printed.
TEST_F(ResultsRoad, PrintingCancelledIsSilentAndRickettsRowsKeepTheirColour)
{
    walkToHub(&frmMetodica::CheckRicketts);
    ASSERT_EQ(Forms::get<frmFine>().CmdRisultati_Click(), RunOutcome::Drawn);
    auto& w = Forms::get<frmRicketts>();
    const size_t shown = dlg->messages().size();
    // A cancelled print dialog shows no message.
    dlg->cancelPrint();
    w.CommandStampa_Click();
    EXPECT_EQ(dlg->messages().size(), shown);

    // A judged row is printed in the colour of its diagnosis; section titles in black.
    auto& m = reportModel(Report::Ricketts);
    m.setColor("Label53", QColor(255, 0, 0));  // row 1 red
    // Label141 is forced black so the second judged row is known to print black.
    m.setColor("Label141", QColor(0, 0, 0));
    auto record = std::make_shared<PrintRecord>();
    // The line printer records what it prints until recordInto(nullptr). `ended` shows the job was
    // finished.
    LinePrinter::recordInto(record);
    dlg->answerPrint();
    w.CommandStampa_Click();
    LinePrinter::recordInto(nullptr);
    EXPECT_TRUE(record->ended);
    QColor facial, axis, section;
    // Items are matched by row-title prefix; the section title must stay black whatever the row
    // colours.
    for (const PrintItem& i : record->texts()) {
        if (i.text.startsWith("Facial angle"))
            facial = i.color;
        if (i.text.startsWith("Angle of facial axis"))
            axis = i.color;
        if (i.text == "DENTO FACIAL RELATIONS")
            section = i.color;
    }
    EXPECT_EQ(facial, QColor(255, 0, 0));
    EXPECT_EQ(axis, QColor(0, 0, 0));
    EXPECT_EQ(section, QColor(0, 0, 0));
}

// The report shows the patient its results belong to, wherever the card stands; the buttons and
// the Ricketts menus lead where they say; Exit (button or menu) ends the program.
TEST_F(ResultsRoad, ReportHeaderButtonsAndMenus)
{
    frmFine& hub = walkToHub(&frmMetodica::CheckRicketts);
    ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
    const QString first = CurrentPatient::firstName();
    // The card moves to the reserved record.
    CurrentPatient::makeCurrent(1);
    auto& w = Forms::get<frmRicketts>();
    w.showReport();
    // After the card moves to record 1, the report still shows patient 4's first name and ID.
    EXPECT_EQ(w.Label199->text(), first);
    EXPECT_EQ(w.txtFields[9]->text(), "4");
    EXPECT_FALSE(w.Label2[1]->text().isEmpty());
    // Scroll range: 0 at the top to -5000.
    EXPECT_EQ(w.pageTop(), 0);
    w.VScroll1->setValue(w.VScroll1->minimum());
    EXPECT_EQ(w.pageTop(), -5000);
    EXPECT_EQ(w.Picture1->y(), -5000 / 15);

    // Trace, back (mnuDietro) and Command1 each hide the report and show the tracing form, the hub
    // and the card in turn.
    w.CommandTrace->click();
    EXPECT_TRUE(Forms::get<frmTrace>().isVisible());
    EXPECT_FALSE(w.isVisible());
    w.showReport();
    w.mnuDietro->trigger();
    EXPECT_TRUE(hub.isVisible());
    EXPECT_FALSE(w.isVisible());
    w.showReport();
    w.Command1->click();
    EXPECT_TRUE(Forms::get<frmScheda>().isVisible());
    w.showReport();
    dlg->answerMsgBox(MsgResult::OK);
    // CommandScheda shows ComparativeNeeded, then opens the methodology dialog with the
    // comparative analysis ticked.
    w.CommandScheda->click();
    EXPECT_EQ(dlg->messages().back().text, texts::ComparativeNeeded);
    EXPECT_TRUE(Forms::get<frmMetodica>().isVisible());
    EXPECT_TRUE(Forms::get<frmMetodica>().CheckZavro->isChecked());
    // `ends` counts calls to the program-end action set up by the fixture. Exit from the Ricketts
    // menu raises it to 1.
    EXPECT_EQ(ends, 0);
    Forms::get<frmRicketts>().mnuEsci->trigger();
    EXPECT_EQ(ends, 1);
}

// The hub: black is a tracing colour; Reset asks and clears; Delete answered No changes nothing.
TEST_F(ResultsRoad, HubTracingColourResetAndDelete)
{
    frmFine& hub = walkToHub(&frmMetodica::CheckStainer);
    // The scripted colour dialog answers black; Command6 makes it the tracing colour.
    dlg->answerColor(QColor(0, 0, 0));
    hub.Command6->click();
    ASSERT_EQ(tracingColour().colour(), QColor(0, 0, 0));
    ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
    const auto& trace = tracing::tracingSurface().trace();
    const PictureBox& surface = *Forms::get<frmTrace>().Picture1;
    int lines = 0, black = 0;
    for (const DrawCommand& d : trace)
        if (const auto* l = std::get_if<draw::Line>(&d);
            l && !l->color && QLineF(l->from, l->to).length() > 15) {
            ++lines;
            black += showsNear(surface, (l->from + l->to) / 2, QColor(0, 0, 0));
        }
    // Uncoloured long lines now use black: at least 70% of their midpoints must show it.
    EXPECT_GE(black * 10, lines * 7);

    Forms::show(hub);
    const RecordPunti before = landmarks();
    // Delete answered No leaves the landmarks and the radiograph as they were.
    dlg->answerMsgBox(MsgResult::No);
    hub.Command5_Click();
    EXPECT_EQ(landmarks(), before);
    EXPECT_TRUE(Forms::get<frmPictura>().Picture1->hasPicture());

    // Reset answered Yes asks under the Attention title, clears the landmarks but keeps the
    // radiograph, and returns to the card.
    dlg->answerMsgBox(MsgResult::Yes);
    hub.mnureset->trigger();
    EXPECT_EQ(dlg->messages().back().title, texts::Attention);
    EXPECT_TRUE(landmarks().text(RecordPunti::N).isEmpty());
    EXPECT_TRUE(Forms::get<frmPictura>().Picture1->hasPicture());
    EXPECT_FALSE(hub.isVisible());
    EXPECT_TRUE(Forms::get<frmScheda>().isVisible());

    // Unloading the hub ends the program.
    Forms::unload(hub);
    EXPECT_EQ(ends, 1);
}

// The tracing form: "&Report" leads to the chosen report; the background modes stack the two
// surfaces; a lower-case ".bmp" passes the load-picture filter and becomes the stored drawing;
// unloading shows the start menu.
TEST_F(ResultsRoad, TracingFormReportBackgroundsAndLoadPicture)
{
    frmFine& hub = walkToHub(&frmMetodica::CheckDowns);
    ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
    auto& trace = Forms::get<frmTrace>();
    // lblLabels[5] names the chosen analysis and txtFields[9] shows the patient ID; the radiograph
    // surface starts in front.
    EXPECT_EQ(trace.lblLabels[5]->text(), "Downs");
    EXPECT_EQ(trace.txtFields[9]->text(), "4");
    EXPECT_FALSE(trace.picDisInFront());

    trace.mnuReport->trigger();
    EXPECT_TRUE(Forms::get<frmDowns>().isVisible());
    EXPECT_FALSE(trace.isVisible());
    Forms::get<frmDowns>().CommandTrace->click();
    EXPECT_TRUE(trace.isVisible());

    // The free-file mode brings the empty drawing surface to the front and shows LabelClick in
    // place of Label2Click.
    trace.mnufreefile->trigger();
    EXPECT_TRUE(trace.picDisInFront());
    EXPECT_FALSE(trace.PicDis->hasPicture());
    EXPECT_FALSE(trace.LabelClick->isHidden());
    EXPECT_TRUE(trace.Label2Click->isHidden());
    trace.mnuTracesuRx->trigger();
    EXPECT_FALSE(trace.picDisInFront());
    EXPECT_EQ(trace.lblLabels[5]->text(), "Downs");
    EXPECT_TRUE(trace.Picture1->hasPicture());

    QTemporaryDir dir;
    // A lower-case ".bmp" name must still pass the load-picture filter.
    const QString file = dir.filePath("drawing.bmp");
    QImage drawing(40, 30, QImage::Format_RGB32);
    drawing.fill(QColor(10, 200, 30));
    ASSERT_TRUE(drawing.save(file, "BMP"));
    // One Yes to the question, then the file for the open dialog, in that order.
    dlg->answerMsgBox(MsgResult::Yes).answerOpenFile(file);
    trace.mnuTracesuDisegno->trigger();
    ASSERT_TRUE(trace.PicDis->hasPicture());
    EXPECT_EQ(trace.PicDis->picture().pixelColor(5, 5), QColor(10, 200, 30));
    EXPECT_TRUE(trace.picDisInFront());
    // The loaded drawing is stored in the patient's Disegno1 column.
    EXPECT_FALSE(storedRow().value("Disegno1").toByteArray().isEmpty());
    // Next time the stored drawing comes without a question.
    trace.mnuTracesuRx->trigger();
    const size_t asked = dlg->messages().size();
    // With a drawing stored, switching to it again asks nothing.
    trace.mnuTracesuDisegno->trigger();
    EXPECT_EQ(dlg->messages().size(), asked);
    EXPECT_TRUE(trace.picDisInFront());

    // Unloading the tracing form shows the start menu and does not end the program.
    Forms::unload(trace);
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());
    EXPECT_EQ(ends, 0);
}
