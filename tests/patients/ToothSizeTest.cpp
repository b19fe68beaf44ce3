// The tooth-size analysis: clicks at known points of the photograph give the widths, sums, ratios
// and spaces of a worked example; each judgement at and beside its limits; implausible sums and a
// zero divisor; the prompts in their order.
#include <QBuffer>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QWindow>

#include "WindowFixture.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/ImageTypes.h"
#include "platform/MemoryPeak.h"
#include "support/BlockingFiles.h"
#include "Composition.h"
#include "patients/PatientTexts.h"
#include "patients/ToothSizeForms.h"
#include "patients/core/ToothSize.h"
#include "patients/frmCartellaClinica.h"
#include "patients/ShortTextBox.h"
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

// The lower total is checked as the upper one is. Upper teeth of 56.8 / 12 mm (16-26 "36.0",
// 13-23 "18.0"); lower canine to canine six teeth of a, the six side teeth of p:
//   a 6, p 3.4: L = 56.4 -> 35.7576 -> "35.8", below 36 (33-43 = 36 x 0.634 = 22.8 is fine);
//   a 6, p 3.5: L = 57.0 -> 36.138 -> "36.1";
//   a 8, p 20.9: L = 173.4 -> 109.9356 -> "109.9" (33-43 = 30.4);
//   a 8, p 21: L = 174.0 -> 110.316 -> "110.3", above 110.
TEST(ToothSizeCore, TheLowerTotalIsCheckedAsTheUpperIs)
{
    const struct {
        double a, p;
        const char* lowerShown;
        bool plausible;
    } cases[] = {{6, 3.4, "35.8", false}, {6, 3.5, "36.1", true}, {8, 20.9, "109.9", true}, {8, 21, "110.3", false}};
    for (const auto& c : cases) {
        std::vector<QPointF> points;
        double x = 5;
        for (int k = 0; k < 12; ++k) {
            points.emplace_back(x, 10);
            x += 56.8 / 12;
            points.emplace_back(x, 10);
        }
        x = 5;
        for (int k = 0; k < 12; ++k) {
            points.emplace_back(x, 50);
            x += (k >= 3 && k <= 8) ? c.a : c.p;  // 36 35 34 | 33 .. 43 | 44 45 46
            points.emplace_back(x, 50);
        }
        const ts::Results r = ts::compute(ts::Kind::Total, points, QLocale::c());
        EXPECT_FALSE(r.error) << c.lowerShown;
        EXPECT_EQ(r.implausible, !c.plausible) << c.lowerShown;
        EXPECT_EQ(w(r, ts::LowerTotal), c.plausible ? QString::fromLatin1(c.lowerShown) : QString()) << c.lowerShown;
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
    qint64 addPatient(QSize photoSize = QSize(400, 300))
    {
        QImage photo(photoSize, QImage::Format_RGB32);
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

// The clinical record stands on another patient (as after a search): opening a tooth-size form
// brings it to the current patient first, so the form measures and stores for that patient.
TEST_F(ToothSizeWindowTest, OpeningAFormMovesTheRecordToTheCurrentPatient)
{
    const qint64 id = addPatient();
    const qint64 other = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES ('Altri', 'Eva')")
                             .lastInsertId()
                             .toLongLong();
    auto& record = Forms::get<frmCartellaClinica>();
    for (QPushButton* button : {record.cmdBolton, record.cmdDiscrAnt}) {
        ASSERT_TRUE(record.Data1->seekKey(other));
        button->click();
        EXPECT_EQ(record.txtFields[9]->text(), QString::number(id)) << button->text().toStdString();
        EXPECT_TRUE(record.ImgGipso->hasPicture());
    }
    EXPECT_EQ(Forms::get<frmSchemaOccl>().txtFields[9]->text(), QString::number(id));
    EXPECT_EQ(Forms::get<frmDiscrAnt>().txtFields[9]->text(), QString::number(id));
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

// The photograph chosen when the record has none is stored and in the form before the form
// shows: the form opens ready for the first point, never with "No picture stored! " (a failure
// told on a success). Both forms, their first showing and a later one.
TEST_F(ToothSizeWindowTest, APhotographChosenOnTheWayIsInTheFormWhenItShows)
{
    const qint64 id = addPatient();
    auto& record = Forms::get<frmCartellaClinica>();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("model.png"));
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(qRgb(200, 180, 160));
    ASSERT_TRUE(photo.save(file, "PNG"));
    struct Road {
        const char* name;
        QPushButton* button;
        ToothSizeForm& (*form)();
        const char* firstPrompt;
    };
    const Road roads[] = {
        {"total", record.cmdBolton, [] () -> ToothSizeForm& { return Forms::get<frmSchemaOccl>(); },
         "Click on   16  (Distal)"},
        {"anterior", record.cmdDiscrAnt, [] () -> ToothSizeForm& { return Forms::get<frmDiscrAnt>(); },
         "Click on   13  Distal"},
    };
    for (const Road& road : roads) {
        for (const char* time : {"first showing", "again"}) {
            SCOPED_TRACE(std::string(road.name) + ", " + time);
            Forms::show(record);
            record.ImgGipso->clearPicture();
            record.Data1->UpdateRecord();
            ASSERT_TRUE(stored(id, "Modgesso").toByteArray().isEmpty());
            dlg->clear();
            dlg->answerMsgBox(MsgResult::Yes).answerOpenFile(file);
            road.button->click();
            ASSERT_EQ(dlg->messages().size(), 1u) << dlg->messages().back().text.toStdString();
            EXPECT_FALSE(stored(id, "Modgesso").toByteArray().isEmpty()) << "stored";
            ToothSizeForm& form = road.form();
            EXPECT_TRUE(form.isVisible());
            EXPECT_TRUE(form.Picture1->hasPicture());
            EXPECT_FALSE(form.lblMesDist->isHidden());
            EXPECT_EQ(form.lblMesDist->text(), road.firstPrompt);
            Forms::hide(form);
        }
    }
}

// A photograph larger than the form (1600 x 1200, a 150-DPI scan of both arches) is scrolled to
// every tooth: the teeth lie in its bottom-right corner, beyond what the form shows at first, and
// each is clicked where it is seen, at one photograph pixel a screen pixel; the measure is the
// worked example's (its points moved 250 mm right and down, which changes no width).
TEST_F(ToothSizeWindowTest, ALargePhotographIsScrolledToTheLastTooth)
{
    const qint64 id = addPatient(QSize(1600, 1200));
    auto& record = Forms::get<frmCartellaClinica>();
    record.cmdBolton->click();
    auto& form = Forms::get<frmSchemaOccl>();
    ASSERT_TRUE(form.isVisible());
    ASSERT_EQ(form.Picture1->picture().size(), QSize(1600, 1200));
    QWidget* view = form.photoScroll->viewport();
    ASSERT_LT(view->width(), 1600);  // (else nothing needs scrolling)
    ASSERT_LT(view->height(), 1200);
    form.cmdLocalizza->click();
    constexpr double kPixelsPerMm = 96 / 25.4;
    const std::vector<QPointF> points = workedExample();
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const QPointF pixel = (points[i] + QPointF(250, 250)) * kPixelsPerMm;
        form.photoScroll->ensureVisible(int(pixel.x()), int(pixel.y()), 20, 20);
        const QPoint inView = form.Picture1->mapTo(view, pixel.toPoint());
        ASSERT_TRUE(view->rect().contains(inView)) << "not reached: " << pixel.x() << ", " << pixel.y();
        ASSERT_EQ(view->childAt(inView), form.Picture1);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, pixel, form.Picture1->mapToGlobal(pixel), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(form.Picture1, &e);
        }
    }
    ASSERT_EQ(form.pointsPlaced(), 48);
    // the last point, bottom-right: (147 + 250, 40 + 250) mm of the photograph
    EXPECT_NEAR(form.cboX->itemText(47).toDouble(), 397, 1e-9);
    EXPECT_NEAR(form.cboY->itemText(47).toDouble(), 290, 1e-9);
    ASSERT_FALSE(form.cmdOK->isHidden());
    form.cmdOK->click();
    EXPECT_EQ(stored(id, "16 26").toString(), "91.3");
    EXPECT_EQ(stored(id, "dissup").toString(), "3.8");
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join(" | ").toStdString();
}

// The results are the measured patient's: "&Patient form" on a record nobody changed leaves it on
// its patient (never on the record written last, nor on none), and a form still open stores its
// results into the patient it measured, whatever record was written before.
TEST_F(ToothSizeWindowTest, ResultsGoIntoTheMeasuredPatientsRecordOnly)
{
    const struct {
        const char* name;
        bool earlierWrite;  // another patient's record was written since the start
    } cases[] = {{"after a write of another patient", true}, {"with no write since the start", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 gamma = addPatient();
        const qint64 other = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"16 26\") "
                                 "VALUES ('Demo', 'Dora', '93.6')")
                                 .lastInsertId()
                                 .toLongLong();
        auto& card = Forms::get<frmScheda>();
        auto& record = Forms::get<frmCartellaClinica>();
        if (c.earlierWrite) {
            card.Data1->seekKey(other);
            record.Data1->seekKey(other);
            record.texts.at(QStringLiteral("leeway"))->setText(QStringLiteral("2 mm"));
            ASSERT_TRUE(record.Data1->UpdateRecord());
            card.Data1->seekKey(gamma);
            record.Data1->seekKey(gamma);
        }
        Forms::show(record);
        // the photograph is read by a decoder started for it, whether or not one is idle by now
        imaging::decoder::endIdle();
        record.cmdBolton->click();
        auto& form = Forms::get<frmSchemaOccl>();
        ASSERT_TRUE(form.isVisible()) << messageTexts().join(" | ").toStdString();
        form.cmdLocalizza->click();
        for (const QPointF& p : workedExample()) {
            form.pointReleased(p.x(), p.y());
            form.pictureClicked();
        }
        // "&Patient form" on the record: it stays on Gamma
        record.mnuScheda->trigger();
        EXPECT_EQ(record.txtFields[9]->text(), QString::number(gamma));
        form.cmdOK->click();
        EXPECT_EQ(stored(gamma, "16 26").toString(), "91.3");
        EXPECT_EQ(stored(gamma, "dissup").toString(), "3.8");
        EXPECT_EQ(stored(other, "16 26").toString(), "93.6");
        EXPECT_TRUE(stored(other, "dissup").isNull());
        EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join(" | ").toStdString();
        // (as at the program's end, and back: the record's unload ends the program, and a program
        // left ending starts no decoder for the next case's photograph)
        unloadEverything();
        dlg->clear();
    }
}

// A form left open on one patient never stores into another's record: when another patient became
// current in between, it follows (empty, nothing to store); when the record cannot be moved to the
// measured patient, it says so and stores nothing.
TEST_F(ToothSizeWindowTest, AFormOfAnotherPatientStoresNothingThere)
{
    const qint64 gamma = addPatient();
    const qint64 delta = addPatient();
    auto& card = Forms::get<frmScheda>();
    auto& record = Forms::get<frmCartellaClinica>();
    card.Data1->seekKey(gamma);
    record.Data1->seekKey(gamma);
    record.cmdBolton->click();
    auto& form = Forms::get<frmSchemaOccl>();
    form.cmdLocalizza->click();
    for (const QPointF& p : workedExample())
        form.pointReleased(p.x(), p.y());
    ASSERT_EQ(form.pointsPlaced(), 48);
    // Delta becomes current: the form follows it, Gamma's photograph and points go
    card.Data1->seekKey(delta);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.txtFields[9]->text(), QString::number(delta));
    EXPECT_EQ(form.pointsPlaced(), 0);
    EXPECT_FALSE(form.Picture1->hasPicture());
    EXPECT_EQ(record.txtFields[9]->text(), QString::number(delta));
    EXPECT_TRUE(stored(delta, "16 26").isNull());
    EXPECT_TRUE(stored(gamma, "16 26").isNull());
}

// The teeth clicked with the mouse through the window system, as the user clicks them: where two
// points lie on one spot (the end of a tooth where the next begins, or a tooth measured as missing)
// the second click comes quickly enough to be a double click. Each click still places its point and
// moves the prompt on; after the last, "OK !" and "Show results".
//   Upper teeth 48 px wide (12.7 mm at 96 px an inch), touching: U = 152.4 mm,
//   16-26 = 152.4 x 0.634 = 96.6216 -> "96.6".
//   Lower teeth 44 px (11.641667 mm), eleven touching and the last (46) missing, both its points
//   on one spot 20 px further: L = 11 x 11.641667 = 128.058 -> "128.1" -> x 0.634 = 81.2154 ->
//   "81.2"; Rt = 128.058 / 152.4 = 84.03 % -> "84.0", too big upper teeth.
TEST_F(ToothSizeWindowTest, DoubleClicksOnOneSpotPlaceBothPointsAndTheLastOneEndsTheMeasure)
{
    const qint64 id = addPatient();
    auto& record = Forms::get<frmCartellaClinica>();
    record.cmdBolton->click();
    auto& form = Forms::get<frmSchemaOccl>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Total Ratio"));
    EXPECT_EQ(form.Picture1->cursor().shape(), Qt::CrossCursor);
    QWindow* window = form.windowHandle();
    const auto at = [&form](int x, int y) { return form.Picture1->mapTo(&form, QPoint(x, y)); };
    int placed = 0;
    const auto expectPromptAfter = [&form, &placed](int points) {
        placed = points;
        ASSERT_EQ(form.pointsPlaced(), points);
        if (points < 48) {
            EXPECT_EQ(form.lblMesDist->text(), ts::prompt(ts::Kind::Total, points + 1)) << points;
            EXPECT_TRUE(form.cmdOK->isHidden()) << points;
        }
    };
    const auto click = [&](QPoint p, int pointsAfter) {
        QTest::mouseClick(window, Qt::LeftButton, {}, p);
        expectPromptAfter(pointsAfter);
    };
    const auto twice = [&](QPoint p, int pointsAfter) {
        QTest::mouseDClick(window, Qt::LeftButton, {}, p);
        expectPromptAfter(pointsAfter);
    };
    // upper arch: 16 distal, then each contact point twice (the end of one tooth, the start of
    // the next), then 26 distal
    click(at(10, 40), 1);
    for (int k = 1; k < 12; ++k)
        twice(at(10 + 48 * k, 40), 1 + 2 * k);
    click(at(10 + 48 * 12, 40), 24);
    // lower arch: eleven touching teeth, then 46 measured as missing
    click(at(10, 150), 25);
    for (int k = 1; k < 11; ++k)
        twice(at(10 + 44 * k, 150), 25 + 2 * k);
    click(at(10 + 44 * 11, 150), 46);
    twice(at(10 + 44 * 11 + 20, 150), 48);
    EXPECT_EQ(placed, 48);
    EXPECT_EQ(form.lblMesDist->text(), "OK !");
    ASSERT_FALSE(form.cmdOK->isHidden());

    QTest::mouseClick(window, Qt::LeftButton, {}, form.cmdOK->mapTo(&form, form.cmdOK->rect().center()));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(stored(id, "16 26").toString(), "96.6");
    EXPECT_EQ(stored(id, "36 46").toString(), "81.2");
    EXPECT_EQ(stored(id, "risrapptot").toString(), "84.0");
    EXPECT_EQ(stored(id, "labeltot").toString(), "Too much big Upper teeth.");
}

// The photograph chosen when the record has none is checked before it is read: a FIFO is never
// waited for, a file beyond the picture cap never read; each is told as the record's "Load
// picture" tells it ("Invalid image"), and the record stays without a photograph.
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
        dlg->clear();
        dlg->answerMsgBox(MsgResult::Yes).answerOpenFile(file).answerMsgBox(MsgResult::OK);
        record.cmdBolton->click();
        watchdog.finished();
        ASSERT_EQ(dlg->messages().size(), 2u);
        EXPECT_EQ(dlg->messages().back().text, patients::texts::InvalidImage);
        EXPECT_FALSE(watchdog.blocked());
        if (peak.supported()) {
            EXPECT_LT(peak.riseBytes(), 16 * 1024 * 1024);
        }
        EXPECT_FALSE(record.ImgGipso->hasPicture());
    }
}
