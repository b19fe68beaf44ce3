// Every window stands on one patient: with two or three patients in one run, the clinical record
// (its "Tracing" page and age labels), the simulation's calibration factor, the tracing form's
// navigator and the digitising panel never show or use one patient's data for another.
#include <gtest/gtest.h>

#include "analyses/ResultsRoadFixture.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "intake/port/IntakePort.h"
#include "patients/ToothSizeForms.h"
#include "patients/core/PatientModels.h"
#include "patients/core/StoredCalibration.h"
#include "patients/frmCartellaClinica.h"
#include "tracing/FrmVTO.h"
#include "tracing/TracingFixture.h"
#include "tracing/core/TracingCopies.h"
#include "tracing/port/TracingPort.h"

using namespace quendra;
using namespace quendra::test;

namespace {

// Pixels of a picture that are not white.
int inkOf(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                ++ink;
    return ink;
}

class OnePatientWindows : public TracingTest {
protected:
    // A patient with a complete card (no landmarks) and an age to compute.
    static qint64 addUntraced(const QString& surname, const QString& birth)
    {
        return sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", "
                                  "\"Data di nascita\", \"Data RX\") VALUES (?, 'Ugo', 1, ?, '2012-06-01')"),
                   {surname, birth})
            .lastInsertId()
            .toLongLong();
    }
};

}  // namespace

// The record stood on X when Y became current (the card moved, then the tooth-size form's
// "&Case history" showed the record again): it shows Y, its "Tracing" page draws Y's landmarks
// under Y's header, and the age labels never show X's age.
TEST_F(OnePatientWindows, TheClinicalRecordShowsTheCurrentPatientWithItsSketchAndAge)
{
    const qint64 x = addUntraced(QStringLiteral("Xeni"), QStringLiteral("2001-05-01"));
    const qint64 y = addTraced(QStringLiteral("Ypsi"), QStringLiteral("Ylva"));
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Maschile\" = 1, \"Data di nascita\" = '2004-01-01', "
                       "\"Data RX\" = '2012-06-01' WHERE \"ID\" = ?"),
        {y});
    auto& card = Forms::show<frmScheda>();
    card.Data1->seekKey(x);
    card.CalcolaEta();  // X is 11 years 1 month old
    auto& record = Forms::get<frmCartellaClinica>();
    record.Data1->seekKey(x);
    Forms::show(record);
    ASSERT_EQ(record.Label49->text(), "11");
    Forms::get<frmSchemaOccl>();  // the tooth-size form, left loaded on X
    Forms::show(card);

    card.Data1->seekKey(y);  // Y becomes current; its age is not computed yet
    Forms::get<frmSchemaOccl>().MnuCartClin->trigger();
    EXPECT_TRUE(record.isVisible());
    EXPECT_EQ(record.txtFields[9]->text(), QString::number(y));
    EXPECT_EQ(record.Label8[2]->text(), "Ypsi");
    EXPECT_TRUE(record.Label49->text().isEmpty());
    EXPECT_TRUE(record.Label48->text().isEmpty());
    EXPECT_GT(inkOf(record.Picture7->image()), 0);  // Y's sketch under Y's header

    // Y's own age, once computed, is shown beside Y
    card.CalcolaEta();
    EXPECT_EQ(record.Label49->text(), "8");
    EXPECT_EQ(record.Label48->text(), "5");
    // and X's record again: no sketch (X has no landmarks), no age of Y
    card.Data1->seekKey(x);
    QCoreApplication::processEvents();
    EXPECT_EQ(record.txtFields[9]->text(), QString::number(x));
    EXPECT_TRUE(record.Label49->text().isEmpty());
    EXPECT_EQ(inkOf(record.Picture7->image()), 0);
}

// The tracing form's navigator would move the header alone over the first patient's radiograph
// and tracing: it is greyed, the header stays with the tracing, and leaving the form leaves the
// current patient where it was.
TEST_F(OnePatientWindows, TheTracingFormsNavigatorNeverMovesTheHeaderAlone)
{
    const qint64 rossi = addTraced(QStringLiteral("Rossi"), QStringLiteral("Rita"));
    addTraced(QStringLiteral("Marchetti"), QStringLiteral("Mario"), 1.5, 0.5);
    makeCurrent(rossi);
    frmTrace& t = plainBackground();
    ASSERT_EQ(t.txtFields[9]->text(), QString::number(rossi));
    EXPECT_FALSE(t.navigator->isEnabled());
    for (QPushButton* b : t.navigator->findChildren<QPushButton*>())
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(t.txtFields[9]->text(), QString::number(rossi));
    Forms::show<frmScheda>();
    EXPECT_EQ(CurrentPatient::id(), rossi);
}

// The digitising form's panel of the last click starts empty for each patient.
TEST_F(OnePatientWindows, TheDigitisingPanelStartsEmptyForEachPatient)
{
    const qint64 a = addUntraced(QStringLiteral("Primo"), QStringLiteral("2001-05-01"));
    const qint64 b = addUntraced(QStringLiteral("Secondo"), QStringLiteral("2002-05-01"));
    ASSERT_TRUE(intake::positionRadiographOn(QString::number(a)));
    auto& pictura = Forms::get<frmPictura>();
    pictura.Picture1_MouseDown(Qt::LeftButton, 32.04, 47.08);
    ASSERT_FALSE(pictura.lblXX->text().isEmpty());
    // the same patient again keeps it
    ASSERT_TRUE(intake::positionRadiographOn(QString::number(a)));
    EXPECT_FALSE(pictura.lblXX->text().isEmpty());
    ASSERT_TRUE(intake::positionRadiographOn(QString::number(b)));
    for (QLabel* l : {pictura.lblX, pictura.lblY, pictura.lblXX, pictura.lblYY})
        EXPECT_TRUE(l->text().isEmpty()) << l->text().toStdString();
}

// ---- the calibration factor of the patient computed for ----------------------------------

namespace {

class FactorOfThePatient : public ResultsRoad {
protected:
    static void sql_exec(const QString& text)
    {
        QSqlQuery q(Database::open());
        ASSERT_TRUE(q.exec(text)) << text.toStdString();
    }
    static qint64 insertPatientWithFactor(const QString& factor)
    {
        QSqlQuery q(Database::open());
        q.prepare(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Taratura\") VALUES ('Alfa', 'Ada', ?)"));
        q.addBindValue(factor);
        q.exec();
        return q.lastInsertId().toLongLong();
    }
    void TearDown() override
    {
        ResultsRoad::TearDown();
        tracing::FrmPuntiBis().unload();
        patients::workingCalibration().reset();
    }

    // The forecast for the current patient: the moved nasion and menton after a growth period of
    // four years, or the message that refused it.
    static QString forecast(FrmVTO& w, ScriptedDialogs& dlg, bool refused = false)
    {
        dlg.clear();
        if (refused)
            dlg.answerMsgBox(MsgResult::OK);
        w.Slider1_MouseDown();
        w.Slider1->setValue(4);
        w.Slider1_MouseMove();
        w.Slider1_MouseUp();
        if (!dlg.messages().empty())
            return dlg.messages().back().text;
        const LandmarkSet p = tracing::FrmPuntiBis().points();
        auto at = [&p](int slot) { return QString::number(p.coordinate(slot).value_or(qQNaN()), 'f', 3); };
        return at(RecordPunti::N) + "/" + at(RecordPunti::yOf(RecordPunti::N)) + " " + at(RecordPunti::ME) + "/" +
               at(RecordPunti::yOf(RecordPunti::ME));
    }
};

}  // namespace

// The simulation computes with the factor of the patient it computes for: the working factor
// only when it was chosen for this patient, else the patient's stored factor; it refuses only when
// the patient has none.
TEST_F(FactorOfThePatient, TheSimulationTakesThePatientsOwnFactor)
{
    sql_exec("UPDATE \"Pazienti\" SET \"Taratura\" = '1.000' WHERE \"ID\" = 4");
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    ASSERT_EQ(hub.CmdRisultati_Click(), analyses::RunOutcome::Drawn);
    const qint64 other = insertPatientWithFactor(QStringLiteral("1.185"));
    dlg->clear();
    tracing::openSimulation(QImage(320, 240, QImage::Format_RGB32));
    auto* w = Forms::ifLoaded<FrmVTO>();
    ASSERT_NE(w, nullptr);
    const QString own = forecast(*w, *dlg);
    ASSERT_FALSE(own.contains("calibration")) << own.toStdString();

    struct Case {
        const char* name;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"the working factor chosen for another patient",
         [other] {
             CurrentPatient::makeCurrent(other);
             patients::chooseWorkingFactor(other);
             CurrentPatient::makeCurrent(4);
         }},
        {"no working factor since the start", [] { patients::workingCalibration().reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EXPECT_EQ(forecast(*w, *dlg), own);
    }
    // a patient with no factor at all is refused with the message
    sql_exec("UPDATE \"Pazienti\" SET \"Taratura\" = NULL WHERE \"ID\" = 4");
    patients::workingCalibration().reset();
    EXPECT_TRUE(forecast(*w, *dlg, true).contains("calibration factor is 0"));
}
