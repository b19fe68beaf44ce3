// The tooth-size analysis: clicks at known points of the photograph give the widths, sums, ratios
// and spaces of a worked example; each judgement at and beside its limits; implausible sums and a
// zero divisor; the prompts in their order.
#include <QBuffer>
#include <QScopeGuard>
#include <QSqlQuery>

#include "WindowFixture.h"
#include "imaging/core/ImageTypes.h"
#include "platform/MemoryPeak.h"
#include "support/BlockingFiles.h"
#include "Composition.h"
#include "patients/ToothSizeForms.h"
#include "patients/core/ToothSize.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmScheda.h"

using namespace quendra;
using namespace quendra::test;
namespace ts = quendra::patients::toothsize;

namespace {

// The worked example, in millimetres of the photograph: upper teeth 12 wide with a gap of 1 inside
// each pair measured for the space (so each upper segment is 25), lower teeth 11 wide touching.
//   U = 144, L = 132: 16-26 = 144 x 0.634 = 91.296 -> "91.3"; 36-46 = 83.688 -> "83.7";
//   Rt = 132 / 144 = 91.67 -> "91.7", correct;
//   Ua = 72 -> 45.648 -> "45.6"; La = 66 -> 41.844 -> "41.8"; Ra = 91.7 -> too big lower teeth;
//   upper available 6 x 25 = 150 -> 95.1, needed 91.3: discrepancy 3.8;
//   lower available 132 -> 83.7, needed 83.7: discrepancy 0.0.
std::vector<QPointF> workedExample()
{
    std::vector<QPointF> p;
    double x = 5;
    for (int s = 0; s < 6; ++s) {  // upper: six segments of two teeth
        p.emplace_back(x, 10);
        p.emplace_back(x + 12, 10);
        p.emplace_back(x + 13, 10);
        p.emplace_back(x + 25, 10);
        x += 27;
    }
    x = 5;
    for (int s = 0; s < 6; ++s) {
        p.emplace_back(x, 40);
        p.emplace_back(x + 11, 40);
        p.emplace_back(x + 11, 40);
        p.emplace_back(x + 22, 40);
        x += 24;
    }
    return p;
}

QString w(const ts::Results& r, ts::Out o)
{
    return r.writes[size_t(o)].value_or(QStringLiteral("<untouched>"));
}

}  // namespace

TEST(ToothSizeCore, TheWorkedExample)
{
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    const ts::Results r = ts::compute(ts::Kind::Total, workedExample(), c);
    EXPECT_FALSE(r.error);
    EXPECT_FALSE(r.implausible);
    EXPECT_EQ(w(r, ts::UpperTotal), "91.3");
    EXPECT_EQ(w(r, ts::LowerTotal), "83.7");
    EXPECT_EQ(w(r, ts::TotalRatio), "91.7");
    EXPECT_EQ(w(r, ts::TotalJudgement), "Correct ratio.");
    EXPECT_EQ(w(r, ts::UpperAnterior), "45.6");
    EXPECT_EQ(w(r, ts::LowerAnterior), "41.8");
    EXPECT_EQ(w(r, ts::AnteriorRatio), "91.7");
    EXPECT_EQ(w(r, ts::AnteriorJudgement), "Too much big lower teeth.");
    EXPECT_EQ(w(r, ts::UpperAvailable), "95.1");
    EXPECT_EQ(w(r, ts::UpperNeeded), "91.3");
    EXPECT_EQ(w(r, ts::LowerAvailable), "83.7");
    EXPECT_EQ(w(r, ts::LowerNeeded), "83.7");
    EXPECT_EQ(w(r, ts::UpperDiscrepancy), "3.8");
    EXPECT_EQ(w(r, ts::LowerDiscrepancy), "0.0");

    // with a comma as decimal sign the same numbers and the same judgements
    const ts::Results it = ts::compute(ts::Kind::Total, workedExample(), QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(w(it, ts::UpperTotal), "91,3");
    EXPECT_EQ(w(it, ts::UpperDiscrepancy), "3,8");
    EXPECT_EQ(w(it, ts::TotalJudgement), "Correct ratio.");

    // the anterior form: canine to canine only, the rest untouched
    std::vector<QPointF> anterior;
    const auto all = workedExample();
    for (int i = 6; i < 18; ++i)
        anterior.push_back(all[size_t(i)]);
    for (int i = 30; i < 42; ++i)
        anterior.push_back(all[size_t(i)]);
    const ts::Results a = ts::compute(ts::Kind::Anterior, anterior, c);
    EXPECT_EQ(w(a, ts::UpperAnterior), "45.6");
    EXPECT_EQ(w(a, ts::LowerAnterior), "41.8");
    EXPECT_EQ(w(a, ts::AnteriorRatio), "91.7");
    EXPECT_EQ(w(a, ts::AnteriorJudgement), "Too much big lower teeth.");
    EXPECT_EQ(w(a, ts::UpperTotal), "<untouched>");
    EXPECT_EQ(w(a, ts::UpperDiscrepancy), "<untouched>");
}

TEST(ToothSizeCore, JudgementsAtAndBesideTheirLimits)
{
    const struct {
        double shown;
        const char* total;
        const char* anteriorInTotal;
        const char* anteriorForm;
    } cases[] = {
        {89.0, "Too much big Upper teeth.", "Too much big lower teeth.", "Too much big lower teeth."},
        {89.1, "Correct ratio.", "Too much big lower teeth.", "Too much big lower teeth."},
        {93.5, "Correct ratio.", "Too much big lower teeth.", "Too much big lower teeth."},
        {93.6, "Too much big lower teeth.", "Too much big lower teeth.", "Too much big lower teeth."},
        {75.2, "Too much big Upper teeth.", "Too much big Upper teeth.", "Too much big upper teeth."},
        {75.3, "Too much big Upper teeth.", "Correct ratio.", "Correct ratio. "},
        {79.1, "Too much big Upper teeth.", "Correct ratio.", "Correct ratio. "},
        {79.2, "Too much big Upper teeth.", "Too much big lower teeth.", "Too much big lower teeth."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ts::totalJudgement(c.shown), c.total) << c.shown;
        EXPECT_EQ(ts::anteriorJudgement(ts::Kind::Total, c.shown), c.anteriorInTotal) << c.shown;
        EXPECT_EQ(ts::anteriorJudgement(ts::Kind::Anterior, c.shown), c.anteriorForm) << c.shown;
    }
}

TEST(ToothSizeCore, ImplausibleSumsEmptyEveryResult)
{
    // all widths halved: 16-26 = 45.6 and 13-23 = 22.8 are plausible, 36-46 = 41.8 too; a quarter
    // gives 16-26 = 22.8, below 36
    auto points = workedExample();
    for (auto& p : points)
        p *= 0.25;
    const ts::Results r = ts::compute(ts::Kind::Total, points, QLocale::c());
    EXPECT_TRUE(r.implausible);
    for (const auto& write : r.writes)
        EXPECT_EQ(write, QString());
}

// Points of teeth touching in a row, each arch's teeth of one width (picture millimetres).
std::vector<QPointF> evenArches(int teethPerArch, double upperWidth, double lowerWidth)
{
    std::vector<QPointF> p;
    for (int arch = 0; arch < 2; ++arch) {
        const double width = arch == 0 ? upperWidth : lowerWidth;
        for (int k = 0; k < teethPerArch; ++k) {
            p.emplace_back(5 + k * width, 10 + 40 * arch);
            p.emplace_back(5 + (k + 1) * width, 10 + 40 * arch);
        }
    }
    return p;
}

TEST(ToothSizeCore, PlausibilityAtAndBesideItsLimits)
{
    const struct {
        ts::Kind kind;
        double upperWidth;  // each tooth
        const char* upperShown;
        bool plausible;
    } cases[] = {
        // total: 12 teeth of 56.8 / 12 give 16-26 = 36.0 (and 13-23 = 18.0): accepted
        {ts::Kind::Total, 56.8 / 12, "36.0", true},
        {ts::Kind::Total, 56.6 / 12, "35.9", false},
        // anterior: six teeth giving 13-23 = 54.0 accepted, 54.1 not
        {ts::Kind::Anterior, 85.17 / 6, "54.0", true},
        {ts::Kind::Anterior, 85.33 / 6, "54.1", false},
    };
    for (const auto& c : cases) {
        const int teeth = ts::pointCount(c.kind) / 4;
        const double lower = c.kind == ts::Kind::Total ? 56.8 / 12 : 60.0 / 6;
        const ts::Results r = ts::compute(c.kind, evenArches(teeth, c.upperWidth, lower), QLocale::c());
        EXPECT_EQ(r.implausible, !c.plausible) << c.upperShown;
        if (c.plausible) {
            EXPECT_EQ(w(r, c.kind == ts::Kind::Total ? ts::UpperTotal : ts::UpperAnterior), c.upperShown);
        } else {
            EXPECT_EQ(w(r, ts::UpperAnterior), QString()) << c.upperShown;
        }
    }
}

TEST(ToothSizeCore, AZeroDivisorIsAnErrorNotAResult)
{
    std::vector<QPointF> points(48, QPointF(3, 3));  // every point in one spot
    const ts::Results r = ts::compute(ts::Kind::Total, points, QLocale::c());
    EXPECT_TRUE(r.error);
    EXPECT_EQ(w(r, ts::TotalRatio), "<untouched>");
    const ts::Results a = ts::compute(ts::Kind::Anterior, std::vector<QPointF>(24, QPointF(1, 1)), QLocale::c());
    EXPECT_TRUE(a.error);
}

TEST(ToothSizeCore, PromptsKeepTheirBlanks)
{
    EXPECT_EQ(ts::prompt(ts::Kind::Total, 1), "Click on   16  (Distal)");
    EXPECT_EQ(ts::prompt(ts::Kind::Total, 34), "Click on   32  (Mesial) ");
    EXPECT_EQ(ts::prompt(ts::Kind::Total, 35), "Click on   31  (Distal)  ");
    EXPECT_EQ(ts::prompt(ts::Kind::Total, 48), "Click on   46  (Distal)  ");
    EXPECT_EQ(ts::prompt(ts::Kind::Anterior, 15), "Click on   32  Distal ");
    EXPECT_EQ(ts::prompt(ts::Kind::Anterior, 24), "Click on   43  Distal");
}

class ToothSizeWindowTest : public WindowTest {
protected:
    qint64 addPatient()
    {
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::white);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        photo.save(&b, "PNG");
        QSqlQuery q = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                          "\"Data RX\", \"Modgesso\") VALUES ('Denti', 'Ugo', 1, '2001-05-01', '2012-06-01', ?)",
                          {bytes});
        const qint64 id = q.lastInsertId().toLongLong();
        wireProgram();
        auto& card = Forms::show<frmScheda>();
        card.Data1->setIndex(QStringLiteral("PrimaryKey"));
        card.Data1->Seek(QStringLiteral("="), id);
        auto& record = Forms::get<frmCartellaClinica>();
        record.Data1->seekKey(id);
        Forms::show(record);
        return id;
    }
};

TEST_F(ToothSizeWindowTest, FortyEightClicksThenTheResultsInTheRecordAndTheDatabase)
{
    const qint64 id = addPatient();
    auto& record = Forms::get<frmCartellaClinica>();
    record.cmdBolton->click();
    auto& form = Forms::get<frmSchemaOccl>();
    ASSERT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Picture1->hasPicture());
    form.cmdLocalizza->click();
    EXPECT_EQ(form.lblMesDist->text(), "Click on   16  (Distal)");
    const auto points = workedExample();
    for (size_t i = 0; i < points.size(); ++i) {
        form.pointReleased(points[i].x(), points[i].y());
        form.pictureClicked();
        if (i == 0) {
            EXPECT_EQ(form.lblMesDist->text(), "Click on   16  (Mesial)");
        }
        if (i + 1 < points.size()) {
            EXPECT_TRUE(form.cmdOK->isHidden());
        }
    }
    EXPECT_EQ(form.lblMesDist->text(), "OK !");
    EXPECT_FALSE(form.cmdOK->isHidden());
    // a further click on the picture computes the results as the button does
    form.pointReleased(1, 1);
    form.pictureClicked();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(record.isVisible());
    const QLocale loc;
    EXPECT_EQ(record.Text7[0]->text(), loc.toString(91.3, 'f', 1));
    EXPECT_EQ(record.Label18[2]->text(), loc.toString(3.8, 'f', 1));
    EXPECT_EQ(record.Label21->text(), "Correct ratio.");
    EXPECT_EQ(stored(id, "16 26").toString(), "91.3");
    EXPECT_EQ(stored(id, "dissup").toString(), "3.8");
    EXPECT_EQ(stored(id, "labelant").toString(), "Too much big lower teeth.");

    // "&Calculate" with the discrepancy there does nothing
    record.Command1->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ToothSizeWindowTest, AnImplausibleMeasureEmptiesTheResults)
{
    const qint64 id = addPatient();
    auto& record = Forms::get<frmCartellaClinica>();
    record.Label21->setText(QStringLiteral("Correct ratio."));
    record.cmdDiscrAnt->click();
    auto& form = Forms::get<frmDiscrAnt>();
    ASSERT_TRUE(form.isVisible());
    form.cmdLocalizza->click();
    for (int i = 0; i < 24; ++i) {
        form.pointReleased(i * 0.5, 5);  // widths of 0.5 mm: far below 18 mm a side
        form.pictureClicked();
    }
    dlg->answerMsgBox(MsgResult::OK);
    form.cmdOK->click();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Incongrous input data.")));
    EXPECT_TRUE(record.Label21->text().isEmpty());
    EXPECT_TRUE(record.Text7[1]->text().isEmpty());
    EXPECT_TRUE(stored(id, "labeltot").toString().isEmpty());
}

TEST_F(ToothSizeWindowTest, AZeroDivisorIsToldAndLeadsBackToTheRecord)
{
    addPatient();
    auto& record = Forms::get<frmCartellaClinica>();
    record.cmdDiscrAnt->click();
    auto& form = Forms::get<frmDiscrAnt>();
    form.cmdLocalizza->click();
    for (int i = 0; i < 24; ++i) {
        form.pointReleased(3, 3);
        form.pictureClicked();
    }
    // Reset after "OK !" hides "Show results" and starts again at the first point
    form.cmdLocalizza->click();
    EXPECT_TRUE(form.cmdOK->isHidden());
    EXPECT_EQ(form.lblMesDist->text(), "Click on   13  Distal");
    EXPECT_EQ(form.pointsPlaced(), 0);
    for (int i = 0; i < 24; ++i) {
        form.pointReleased(3, 3);
        form.pictureClicked();
    }
    dlg->answerMsgBox(MsgResult::OK);
    form.cmdOK->click();
    ASSERT_FALSE(dlg->messages().empty());
    EXPECT_EQ(dlg->messages().back().text, "Error!");
    EXPECT_EQ(dlg->messages().back().icon, MsgIcon::Critical);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(record.isVisible());
    EXPECT_TRUE(record.Label18[1]->text().isEmpty());
}

TEST_F(ToothSizeWindowTest, WithoutAPhotographTheRecordOffersToLoadOne)
{
    addPatient();
    auto& record = Forms::get<frmCartellaClinica>();
    record.ImgGipso->clearPicture();
    dlg->answerMsgBox(MsgResult::No);
    record.cmdBolton->click();
    EXPECT_EQ(Forms::ifLoaded<frmSchemaOccl>() ? Forms::ifLoaded<frmSchemaOccl>()->isVisible() : false, false);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text,
              "There are not images of plaster models! Do you wish to load one? (150 Dpi!)");
    // "&Calculate" without a discrepancy asks first
    dlg->answerMsgBox(MsgResult::No);
    record.Command1->click();
    EXPECT_EQ(dlg->messages().back().text, "You need Bolton analysis done. Will you go on?");
}

// The photograph chosen when the record has none is checked before it is read: a FIFO is never
// waited for, a file beyond the picture cap never read; the record stays without a photograph.
TEST_F(ToothSizeWindowTest, APhotographThatIsNoRegularFileOrBeyondTheCapIsRefusedUnread)
{
    const qint64 before = imaging::maxPictureBytes();
    const auto restore = qScopeGuard([before] { imaging::setMaxPictureBytes(before); });
    addPatient();
    auto& record = Forms::get<frmCartellaClinica>();
    record.ImgGipso->clearPicture();
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_TRUE(test::makeFifo(fifo));
    const QString huge = dir.filePath("huge.png");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(64) * 1024 * 1024));  // sparse: takes no disk
    }
    imaging::setMaxPictureBytes(32 * 1024 * 1024);
    for (const QString& file : {fifo, huge}) {
        SCOPED_TRACE(file.toStdString());
        test::FifoWatchdog watchdog(fifo);
        MemoryPeak peak;
        dlg->answerMsgBox(MsgResult::Yes).answerOpenFile(file);
        record.cmdBolton->click();
        watchdog.finished();
        EXPECT_FALSE(watchdog.blocked());
        if (peak.supported()) {
            EXPECT_LT(peak.riseBytes(), 16 * 1024 * 1024);
        }
        EXPECT_FALSE(record.ImgGipso->hasPicture());
    }
}
