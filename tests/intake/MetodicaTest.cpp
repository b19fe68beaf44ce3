// The methodology dialog: the exclusive choice, activation, "Show tracing" and its two roads,
// and the copy of the landmarks into the personal point store.
#include "Composition.h"
#include "common/RecordPunti.h"
#include "intake/DemoPatient.h"
#include "intake/IntakeTexts.h"
#include "intake/LandmarkCards.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "intake/frmPunti.h"
#include "analyses/frmFine.h"
#include "diagnosis/frmZav.h"
#include "patients/port/CurrentPatient.h"
#include "patients/frmScheda.h"
#include "patients/frmSetup.h"
#include "personal/FrmAutori.h"
#include "personal/frmPicturaPersonal.h"
#include "personal/frmTraceP.h"
#include "platform/Database.h"
#include "tracing/frmTrace.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QSqlError>
#include <QSqlQuery>
#include <map>
#include <QTest>
#include <gtest/gtest.h>

using namespace quendra;
namespace texts = quendra::intake::texts;

namespace {

QStringList ticked(const frmMetodica& m)
{
    QStringList out;
    for (QCheckBox* b : m.allBoxes())
        if (b->isChecked())
            out << b->text();
    return out;
}

// Adds a patient with a complete card; with `landmarks`, every landmark placed (x = slot + 10.5,
// y = slot + 20.5 millimetres); with `radiograph`, a small picture.
void addPatient(qint64 id, bool landmarks, bool radiograph, const QString& taratura = {})
{
    QStringList cols = {QStringLiteral("ID"), QStringLiteral("cognome"), QStringLiteral("Nome"),
                        QStringLiteral("Maschile"), QStringLiteral("Data di nascita"), QStringLiteral("Data RX")};
    QVariantList values = {id, QStringLiteral("Rossi"), QStringLiteral("Anna"), 1,
                           QStringLiteral("2000-01-10"), QStringLiteral("2011-04-02")};
    if (landmarks)
        for (int x : RecordPunti::acquisitionOrder()) {
            cols << RecordPunti::fieldName(x) << RecordPunti::fieldName(RecordPunti::yOf(x));
            values << QString::number(x + 10.5) << QString::number(x + 20.5);
        }
    if (radiograph) {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkGray);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        cols << QStringLiteral("TeleRX");
        values << png;
    }
    if (!taratura.isEmpty()) {
        cols << QStringLiteral("Taratura");
        values << taratura;
    }
    QStringList quoted, marks;
    for (const QString& c : cols) {
        quoted << Database::quoted(c);
        marks << QStringLiteral("?");
    }
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("INSERT INTO \"Pazienti\" (%1) VALUES (%2)").arg(quoted.join(u','), marks.join(u',')));
    for (const QVariant& v : values)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

// Makes a patient current, as the card's search does.
void makeCurrent(qint64 id)
{
    ASSERT_TRUE(CurrentPatient::makeCurrent(id));
    ASSERT_EQ(CurrentPatient::id(), id);
}

std::map<qint64, std::pair<QString, QString>> storedPoints()
{
    std::map<qint64, std::pair<QString, QString>> rows;
    QSqlQuery q(Database::open());
    q.exec(QStringLiteral("SELECT \"ID\", \"X\", \"Y\" FROM \"TuttiPunti\""));
    while (q.next())
        rows[q.value(0).toLongLong()] = {q.value(1).toString(), q.value(2).toString()};
    return rows;
}

// Opens the dialog as the patient card's Analysis command leaves it.
frmMetodica& openDialog(qint64 patient)
{
    Forms::get<frmPictura>().positionOn(patient);
    Forms::get<frmPunti>().positionOn(patient);
    return Forms::show<frmMetodica>();
}

struct MetodicaTest : ::testing::Test {
    ScriptedDialogs* dlg = nullptr;
    void SetUp() override
    {
        test::useFreshDataFolder();
        Database::closeForTests();
        intake::registerDemoPatient();
        ASSERT_TRUE(Database::open().isOpen());
        dlg = &test::scriptDialogs();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        Database::closeForTests();
        EXPECT_EQ(dlg->pending(), 0);
    }
};

}  // namespace

TEST_F(MetodicaTest, AtMostOneBoxIsTickedWhoeverTicksIt)
{
    auto& m = Forms::show<frmMetodica>();
    EXPECT_EQ(m.windowTitle(), texts::metodicaCaption);
    EXPECT_EQ(ticked(m), QStringList{texts::checkZavro});  // load and activation

    m.CheckStainer->click();  // the user
    EXPECT_EQ(ticked(m), QStringList{texts::checkStainer});
    m.CheckDowns->setChecked(true);  // code
    EXPECT_EQ(ticked(m), QStringList{texts::checkDowns});
    m.CheckDowns->click();  // a click that leaves the box unticked does nothing else
    EXPECT_TRUE(ticked(m).isEmpty());

    // Captions keep their blanks.
    EXPECT_EQ(m.CheckDowns->text(), QStringLiteral(" Downs"));
    EXPECT_EQ(m.CheckMcNamara->text(), QStringLiteral("McNamara "));
    EXPECT_EQ(m.CheckRicketts->text(), QStringLiteral(" Ricketts"));
    EXPECT_EQ(m.CheckStainer->text(), QStringLiteral(" Steiner"));

    // A later activation by our code ticks "Comparative analyses" again.
    m.CheckRicketts->setChecked(true);
    Forms::hide(m);
    Forms::show(m);
    EXPECT_EQ(ticked(m), QStringList{texts::checkZavro});
}

// A click anywhere on an analysis's bar ticks it, and the ticked bar looks different.
TEST_F(MetodicaTest, AClickAnywhereOnABarTicksItVisibly)
{
    auto& m = Forms::show<frmMetodica>();
    for (QCheckBox* box : {m.CheckDowns, m.CheckMcNamara, m.CheckRicketts, m.CheckStainer, m.CheckZavro}) {
        const QRect r = box->rect();
        for (const QPoint p : {QPoint(2, 2), QPoint(r.width() - 3, r.height() - 3), QPoint(r.width() - 3, 2),
                               r.center()}) {
            for (QCheckBox* b : m.builtInBoxes())
                b->setChecked(false);
            const QImage before = box->grab().toImage();
            QTest::mouseClick(box, Qt::LeftButton, {}, p);
            EXPECT_TRUE(box->isChecked()) << box->text().toStdString() << " at " << p.x() << "," << p.y();
            const QImage after = box->grab().toImage();
            const QPoint inside(r.width() / 2, 6);
            EXPECT_NE(before.pixel(inside), after.pixel(inside)) << box->text().toStdString();
        }
    }
}

TEST_F(MetodicaTest, NoChoiceGivesTheMessageAndLeavesTheChoiceUnchanged)
{
    auto& m = Forms::show<frmMetodica>();
    m.CheckZavro->setChecked(false);
    dlg->answerMsgBox(MsgResult::OK);
    m.cmdLocaliza->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, texts::noMethod);
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::OK);
    EXPECT_EQ(dlg->messages()[0].title, texts::programName);
    // The closing message box gives the focus back to the dialog: that is no activation by our
    // code, so nothing is ticked again, and the dialog stays on screen.
    m.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ticked(m).isEmpty());
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(Forms::ifLoaded<frmPictura>(), nullptr);
}

TEST_F(MetodicaTest, BuiltInRoadOpensTheDigitisingFormOnTheFirstMissingLandmark)
{
    makeCurrent(intake::demoPatientId);
    auto& m = openDialog(intake::demoPatientId);
    m.CheckStainer->click();
    m.cmdLocaliza->click();
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_FALSE(m.isVisible());
    EXPECT_FALSE(Forms::get<frmScheda>().isVisible());
    auto& pictura = Forms::get<frmPictura>();
    EXPECT_TRUE(pictura.isVisible());
    ASSERT_EQ(intake::cards::loaded().size(), 1);
    EXPECT_EQ(intake::cards::loaded().front()->landmark(), QStringLiteral("N"));
    EXPECT_EQ(Forms::ifLoaded<frmFine>(), nullptr);
    // The choice stays for the analyses to read.
    EXPECT_TRUE(m.CheckStainer->isChecked());

    // The working factor is the patient's own; the age (12 years 6 months) is on every form.
    EXPECT_EQ(Forms::get<frmSetup>().TextTaratura->text(), QStringLiteral("1.185"));
    EXPECT_EQ(Forms::get<frmTrace>().Label2[1]->text(), QStringLiteral("12"));
    EXPECT_EQ(Forms::get<frmTrace>().Label4[1]->text(), QStringLiteral("6"));
    EXPECT_EQ(Forms::get<frmZav>().Label4[2]->text(), QStringLiteral("6"));
    EXPECT_EQ(Forms::get<frmScheda>().Label2->text(), QStringLiteral("12"));
    // The personal tracing shows the age of the patient of its run only: none before a run.
    auto& traceP = Forms::get<frmTraceP>();
    EXPECT_EQ(traceP.Label2[1]->text(), QString());
    traceP.setPatient({CurrentPatient::id(), QStringLiteral("Luca"), QStringLiteral("Rossi"), {}, {}});
    EXPECT_EQ(traceP.Label2[1]->text(), QStringLiteral("12"));
    EXPECT_EQ(traceP.Label4[1]->text(), QStringLiteral("6"));
}

TEST_F(MetodicaTest, BuiltInRoadWithAllLandmarksOrWithoutRadiograph)
{
    struct Case {
        const char* what;
        qint64 id;
        bool landmarks;
        bool radiograph;
        bool digitising;  // the digitising form is shown
        bool hub;         // the results hub is shown
        bool card = false;  // told there is no radiograph, back on the patient card
    };
    const Case cases[] = {
        {"complete and a radiograph: straight to the results hub", 30, true, true, false, true},
        {"missing landmarks, no radiograph: digitising form without a card", 31, false, false, true, false},
        {"complete, no radiograph: told so, back on the card", 32, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        addPatient(c.id, c.landmarks, c.radiograph);
        makeCurrent(c.id);
        auto& m = openDialog(c.id);
        m.CheckDowns->setChecked(true);
        dlg->clear();
        if (c.card)
            dlg->answerMsgBox(MsgResult::OK);
        m.cmdLocaliza->click();
        EXPECT_EQ(dlg->messages().size(), c.card ? 1u : 0u) << c.what;
        if (c.card) {
            EXPECT_EQ(dlg->messages()[0].text, texts::noRadiographToTrace);
        }
        EXPECT_EQ(Forms::get<frmScheda>().isVisible(), c.card) << c.what;
        EXPECT_FALSE(m.isVisible()) << c.what;
        EXPECT_EQ(Forms::get<frmPictura>().isVisible(), c.digitising) << c.what;
        EXPECT_TRUE(intake::cards::loaded().isEmpty()) << c.what;
        auto* hub = Forms::ifLoaded<frmFine>();
        EXPECT_EQ(hub && hub->isVisible(), c.hub) << c.what;
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
}

// "Show tracing" works only on the record of the patient on the card: when that record cannot be
// found, a message, and neither road opens anything.
TEST_F(MetodicaTest, ShowTracingNeedsTheCurrentPatientsRecord)
{
    addPatient(50, false, true);
    makeCurrent(50);
    auto& m = openDialog(50);
    // The patient's row goes behind the card's back (another window deleted it).
    QSqlQuery q(Database::open());
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = 50")));
    for (QCheckBox* box : {m.CheckStainer, m.Check1}) {
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        if (box == m.Check1)
            box->click();  // ticking "More Analysis" runs "Show tracing"
        else {
            box->click();
            m.cmdLocaliza->click();
        }
        ASSERT_EQ(dlg->messages().size(), 1u) << box->text().toStdString();
        EXPECT_EQ(dlg->messages()[0].text, texts::patientNotFound);
        EXPECT_TRUE(m.isVisible());
        auto* pictura = Forms::ifLoaded<frmPictura>();
        EXPECT_FALSE(pictura && pictura->isVisible());
        EXPECT_TRUE(intake::cards::loaded().isEmpty());
        auto* autori = Forms::ifLoaded<FrmAutori>();
        EXPECT_FALSE(autori && autori->isVisible());
        EXPECT_TRUE(storedPoints().empty());
    }
}

TEST_F(MetodicaTest, WorkingCalibrationFactor)
{
    // No factor of its own: the usual one (the settings record's 1.000) becomes the patient's.
    addPatient(40, false, true);
    makeCurrent(40);
    auto& m = openDialog(40);
    m.cmdLocaliza->click();
    // the factor is decided without the calibration form, which then shows what was stored
    EXPECT_EQ(Forms::ifLoaded<frmSetup>(), nullptr);
    auto& setup = Forms::get<frmSetup>();
    setup.Data1->seekKey(CurrentPatient::idText());
    ASSERT_FALSE(setup.TextAbituale->text().isEmpty());
    EXPECT_EQ(setup.TextQuestaAnalisi->text(), setup.TextAbituale->text());
    EXPECT_EQ(setup.TextTaratura->text(), setup.TextAbituale->text());
    ASSERT_TRUE(setup.Data1->UpdateRecord());
    QSqlQuery q(Database::open());
    q.exec(QStringLiteral("SELECT \"Taratura\" FROM \"Pazienti\" WHERE \"ID\" = 40"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 1.0);

    // Neither factor: the working factor keeps its value.
    addPatient(41, false, true);
    q.exec(QStringLiteral("UPDATE \"Impost-Taratura\" SET \"Taratura\" = NULL"));
    setup.Datasetup->Refresh();
    setup.TextTaratura->setText(QStringLiteral("1.264"));
    makeCurrent(41);
    auto& again = openDialog(41);
    again.cmdLocaliza->click();
    EXPECT_TRUE(setup.TextQuestaAnalisi->text().isEmpty());
    EXPECT_EQ(setup.TextTaratura->text(), QStringLiteral("1.264"));
}

TEST_F(MetodicaTest, CancelGoesBackToThePatientCard)
{
    makeCurrent(intake::demoPatientId);
    auto& m = openDialog(intake::demoPatientId);
    m.CommandAnnulla->click();
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(Forms::get<frmScheda>().isVisible());
}

TEST_F(MetodicaTest, PersonalRoadCopiesTheLandmarksUnderTheCurrentPatient)
{
    addPatient(25, true, true);
    addPatient(2148, true, false);
    QSqlQuery q(Database::open());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Zeta'), ('Alfa'), ('Mu')")));
    makeCurrent(25);
    // The landmark record stands on another patient: the copy must not file that one's points.
    auto& m = openDialog(25);
    Forms::get<frmPunti>().positionOn(intake::demoPatientId);

    m.Check1->click();  // "More Analysis" runs the road at once
    EXPECT_FALSE(m.isVisible());
    EXPECT_FALSE(m.Check1->isChecked());  // unticked when the dialog lost the focus
    auto& autori = Forms::get<FrmAutori>();
    EXPECT_TRUE(autori.isVisible());
    EXPECT_FALSE(autori.List1->isVisible());
    EXPECT_FALSE(autori.cmdAdd->isVisible());
    EXPECT_TRUE(autori.Command8->isVisible());
    EXPECT_TRUE(autori.Command8->isEnabled());  // "Run Cephalometric analysis"
    EXPECT_TRUE(autori.Combo2->isVisible());
    EXPECT_TRUE(autori.Label1->isVisible());
    EXPECT_FALSE(autori.Text1->isVisible());
    QStringList names;
    for (int i = 0; i < autori.Combo2->count(); ++i)
        names << autori.Combo2->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alfa"), QStringLiteral("Mu"), QStringLiteral("Zeta")}));
    EXPECT_FALSE(Forms::get<frmPicturaPersonal>().Picture1->picture().isNull());
    EXPECT_FALSE(Forms::get<frmTrace>().Picture1->picture().isNull());

    auto rows = storedPoints();
    EXPECT_EQ(rows.size(), 29u);  // the 30 landmarks but XI; LS is empty
    ASSERT_EQ(rows.count(25000003), 1u);
    EXPECT_EQ(rows[25000003], std::make_pair(QStringLiteral("10.5"), QStringLiteral("20.5")));  // N
    ASSERT_EQ(rows.count(25000010), 1u);
    EXPECT_EQ(rows[25000010], std::make_pair(QStringLiteral("73.5"), QStringLiteral("83.5")));  // TMJ
    for (const auto& [key, xy] : rows)
        EXPECT_EQ(key / 1000000, 25);
    EXPECT_EQ(rows.count(25000041), 0u);  // LS not placed

    // A second run adds nothing.
    auto& second = Forms::show<frmMetodica>();
    second.Check1->click();
    EXPECT_EQ(storedPoints().size(), 29u);

    // Keys past 32 bits.
    makeCurrent(2148);
    Forms::show<frmMetodica>().Check1->click();
    rows = storedPoints();
    EXPECT_EQ(rows.size(), 58u);
    EXPECT_EQ(rows.count(2148000003LL), 1u);
    EXPECT_EQ(rows.count(2148000010LL), 1u);
}
