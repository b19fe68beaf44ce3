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
#include "patients/frmSetup.h"
#include "platform/LinePrinter.h"
#include "tracing/frmTrace.h"
#include "analyses/ResultsRoadFixture.h"

using namespace quendra;
using namespace quendra::analyses;
using test::ResultsRoad;

namespace {

using Box = QCheckBox* frmMetodica::*;

struct Choice {
    const char* name;
    Box box;
    std::optional<Report> report;
};

const Choice Choices[] = {{"Steiner", &frmMetodica::CheckStainer, Report::Steiner},
                          {"Ricketts", &frmMetodica::CheckRicketts, Report::Ricketts},
                          {"Downs", &frmMetodica::CheckDowns, Report::Downs},
                          {"McNamara", &frmMetodica::CheckMcNamara, Report::McNamara},
                          {"Comparative", &frmMetodica::CheckZavro, std::nullopt}};

Sex cardSex()
{
    return CurrentPatient::male() ? Sex::Male : CurrentPatient::female() ? Sex::Female : Sex::None;
}

// What the core computes for the record as it stands before the run: the last caption and colour
// written into each label, by form.
struct Expected {
    std::map<std::pair<QString, QString>, Cell> cells;
    std::vector<DrawCommand> trace;
};

Expected expectedRun(const RecordPunti& before, std::optional<Report> report)
{
    const int months = calendarMonths(*parseUserDate(CurrentPatient::birthDate()),
                                      *parseUserDate(CurrentPatient::xrayDate()));
    const QString factorText = Forms::get<frmSetup>().TextTaratura->text();
    const auto driver = runDriver(before, months, cardSex(), NormCaptions());
    RecordPunti r = before;
    applySlots(r, driver.output.slotWrites);
    AnalysisInput in;
    in.punti = r;
    in.factor = *parseNumber(factorText);
    in.norms = driver.norms;
    in.sex = cardSex();
    AnalysisOutput out;
    if (!report)
        out = diagnosis::analisiComparativa(r, factorText, driver.norms);
    else if (*report == Report::Steiner)
        out = steiner(in);
    else if (*report == Report::Ricketts)
        out = ricketts(in);
    else if (*report == Report::Downs)
        out = downs(in, true);
    else
        out = mcNamara(in);
    Expected e;
    const std::vector<CellWrite>* lists[] = {&driver.output.cells, &out.cells};
    for (const std::vector<CellWrite>* list : lists)
        for (const CellWrite& w : *list) {
            Cell& c = e.cells[{w.form, w.label}];
            c.text = w.text;
            if (w.color)
                c.color = *w.color;
        }
    e.trace = out.trace;
    return e;
}

const ReportCells* modelOf(const QString& form)
{
    if (form == QLatin1String("frmZav"))
        return &diagnosis::comparativeRowsModel();
    return reportModel(form);
}

ReportForm& reportWindow(Report r)
{
    switch (r) {
    case Report::Steiner: return Forms::get<frmSteiner>();
    case Report::Downs: return Forms::get<frmDowns>();
    case Report::McNamara: return Forms::get<frmMcNamara>();
    case Report::Ricketts: return Forms::get<frmRicketts>();
    }
    return Forms::get<frmSteiner>();
}

QString pdfText(const QString& pdf)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    proc.waitForFinished(30000);
    return QString::fromUtf8(proc.readAllStandardOutput());
}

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
    const QPointF px = surface.toPixels(mm);
    const QImage img = surface.image();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (const QPoint at(qRound(px.x()) + dx, qRound(px.y()) + dy);
                img.rect().contains(at) && img.pixelColor(at) == colour)
                return true;
    return false;
}

bool reddish(const QColor& c)
{
    return c.red() > 180 && c.green() < 110 && c.blue() < 110;
}

}  // namespace

TEST_F(ResultsRoad, EachAnalysisFillsItsReportAndDrawsOverTheRadiograph)
{
    frmFine& hub = walkToHub(&frmMetodica::CheckStainer);
    ASSERT_TRUE(hub.isVisible());
    const QImage radiograph = Forms::get<frmPictura>().Picture1->picture();
    ASSERT_FALSE(radiograph.isNull());
    for (const Choice& c : Choices) {
        SCOPED_TRACE(c.name);
        choose(c.box);
        Forms::show(hub);
        const RecordPunti before = landmarks();
        const Expected e = expectedRun(before, c.report);
        ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn) << test::messageTextsOf(*dlg);

        // Every cell the core wrote, as the models hold it.
        for (const auto& [key, cell] : e.cells) {
            if (key.first == QLatin1String("frmTrace"))
                continue;
            const ReportCells* m = modelOf(key.first);
            ASSERT_NE(m, nullptr) << key.first.toStdString();
            EXPECT_EQ(m->text(key.second), cell.text) << key.first.toStdString() << "."
                                                     << key.second.toStdString();
            EXPECT_EQ(m->color(key.second), cell.color) << key.second.toStdString();
        }
        // ... and as the report window shows them.
        if (c.report) {
            ReportForm& w = reportWindow(*c.report);
            for (const ReportRow& row : reportRows(*c.report)) {
                const QString result = QString::fromUtf8(row.resultLabel);
                const QString diag = QString::fromUtf8(row.diagnosisLabel);
                EXPECT_EQ(w.cell(result)->text(), e.cells.at({reportForm(*c.report), result}).text);
                EXPECT_EQ(w.cell(diag)->text(), e.cells.at({reportForm(*c.report), diag}).text);
                EXPECT_EQ(w.cell(diag)->palette().color(QPalette::WindowText),
                          e.cells.at({reportForm(*c.report), diag}).color);
            }
            EXPECT_EQ(reportModel(*c.report).patientId(), 4);
        }

        // The tracing form shows the radiograph with the trace; the hub is hidden.
        auto& trace = Forms::get<frmTrace>();
        EXPECT_TRUE(trace.isVisible());
        EXPECT_FALSE(hub.isVisible());
        const PictureBox& surface = *trace.Picture1;
        EXPECT_EQ(surface.picture(), radiograph);
        int circles = 0, redCentres = 0, lines = 0, blueMiddles = 0;
        for (const DrawCommand& d : e.trace) {
            if (const auto* ci = std::get_if<draw::Circle>(&d); ci && ci->color == QColor(255, 0, 0)) {
                ++circles;
                redCentres += showsNear(surface, ci->centre, QColor(255, 0, 0));
            }
            if (const auto* l = std::get_if<draw::Line>(&d);
                l && !l->color && QLineF(l->from, l->to).length() > 15) {
                ++lines;
                const QPointF mid = (l->from + l->to) / 2;
                blueMiddles += showsNear(surface, mid, QColor(0, 0, 255));
            }
        }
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
    EXPECT_TRUE(dlg->unexpected().empty());
}
