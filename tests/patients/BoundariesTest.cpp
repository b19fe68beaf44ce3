// The boundaries between subsystems: every link filled by the composition root, shared state in
// the owners' models, and writers that never load the windows showing it.
#include <QSignalSpy>

#include "Composition.h"
#include "WindowFixture.h"
#include "analyses/frmDowns.h"
#include "analyses/frmFine.h"
#include "analyses/frmMcNamara.h"
#include "analyses/frmRicketts.h"
#include "analyses/frmSteiner.h"
#include "common/Link.h"
#include "common/NumberText.h"
#include "common/RecordPunti.h"
#include "diagnosis/frmZav.h"
#include "intake/core/AnalysisChoice.h"
#include "intake/core/PuntiModel.h"
#include "intake/frmMain.h"
#include "intake/frmPunti.h"
#include "patients/core/PatientModels.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmScheda.h"
#include "patients/frmSetup.h"
#include "patients/port/CurrentPatient.h"
#include "personal/frmTraceP.h"
#include "support/TestEnv.h"
#include "tracing/frmTrace.h"

using namespace quendra;
using namespace quendra::test;

TEST(WiringTest, EveryLinkIsFilled)
{
    wireProgram();
    EXPECT_EQ(unsetLinksAfterWiring(), QStringList()) << "links the composition root forgot";
}

TEST(LinkTest, AnUnsetLinkGivesAnEmptyResultAndAnAssignmentKeepsTheName)
{
    Link<int(int)> twice("test.twice");
    EXPECT_FALSE(twice.isSet());
    EXPECT_TRUE(unsetLinks().contains(QStringLiteral("test.twice")));
    if (!librariesAssert()) {
        EXPECT_EQ(twice(4), 0);  // a debug build stops here instead
    }
    twice = [](int v) { return 2 * v; };
    EXPECT_EQ(twice(4), 8);
    Link<int(int)> copy("test.copy");
    copy = twice;
    EXPECT_STREQ(copy.name(), "test.copy");
    EXPECT_EQ(copy(5), 10);
    EXPECT_FALSE(unsetLinks().contains(QStringLiteral("test.copy")));
    copy.clear();
    EXPECT_TRUE(unsetLinks().contains(QStringLiteral("test.copy")));
}

TEST(SharedModelsTest, AgeFactorAndChoiceSignalOnlyRealChanges)
{
    patients::AgeModel age;
    QSignalSpy ageChanged(&age, &patients::AgeModel::changed);
    EXPECT_EQ(age.yearsText(), QString());
    age.setAge(12, 6);
    age.setAge(12, 6);
    EXPECT_EQ(ageChanged.count(), 1);
    EXPECT_EQ(age.yearsText(), "12");
    EXPECT_EQ(age.monthsText(), "6");
    EXPECT_DOUBLE_EQ(age.eta(), 12.5);
    age.setAge(-2, -6);
    EXPECT_DOUBLE_EQ(age.eta(), -2.5);
    age.reset();
    EXPECT_FALSE(age.isKnown());
    EXPECT_EQ(age.monthsText(), QString());

    patients::CalibrationModel factor;
    EXPECT_EQ(factor.factorText(), QString());
    factor.setFactor(1.185);
    EXPECT_EQ(factor.factorText(), formatCalibration(1.185));
    factor.setFactor(1.2, QStringLiteral("1.20"));
    EXPECT_EQ(factor.factorText(), "1.20");
    factor.reset();
    EXPECT_FALSE(factor.factor());

    intake::AnalysisChoice choice;
    choice.choose(intake::Analysis::Personal);
    choice.clearBuiltIn();
    EXPECT_TRUE(choice.isChosen(intake::Analysis::Personal));
    choice.choose(intake::Analysis::Downs);
    choice.clearBuiltIn();
    EXPECT_FALSE(choice.chosen());
}

class BoundariesTest : public WindowTest {
protected:
    qint64 addPatient()
    {
        QSqlQuery q = sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", "
                                         "\"Data di nascita\", \"Data RX\", \"S\") "
                                         "VALUES ('Verdi', 'Luca', 1, '2000-02-01', '2012-08-01', '40.5')"));
        return q.lastInsertId().toLongLong();
    }
};

TEST_F(BoundariesTest, ShowingTheCardLoadsNoReportWindowAndTheHeadersShowTheAgeLater)
{
    const qint64 id = addPatient();
    frmScheda& card = Forms::show<frmScheda>();
    card.Data1->setIndex("PrimaryKey");
    card.Data1->Seek("=", id);
    Forms::hide(card);
    Forms::show(card);
    EXPECT_EQ(card.Label2->text(), "12");
    EXPECT_EQ(card.Label4->text(), "6");
    EXPECT_EQ(Forms::ifLoaded<frmZav>(), nullptr);
    EXPECT_EQ(Forms::ifLoaded<frmDowns>(), nullptr);
    EXPECT_EQ(Forms::ifLoaded<frmMcNamara>(), nullptr);
    EXPECT_EQ(Forms::ifLoaded<frmRicketts>(), nullptr);
    EXPECT_EQ(Forms::ifLoaded<frmSteiner>(), nullptr);
    EXPECT_EQ(Forms::ifLoaded<frmTrace>(), nullptr);
    EXPECT_EQ(Forms::ifLoaded<frmCartellaClinica>(), nullptr);

    // Loaded later, each header shows the age the card computed, and follows a new one.
    auto& zav = Forms::get<frmZav>();
    EXPECT_EQ(zav.Label2[1]->text(), "12");
    EXPECT_EQ(zav.Label4[2]->text(), "6");
    card.txtFields[7]->setText("01/02/2011");
    card.CalcolaEta();
    EXPECT_EQ(zav.Label2[1]->text(), "11");
    EXPECT_EQ(zav.Label4[2]->text(), "0");
    // the personal tracing shows an age beside the patient of its run only
    auto& traceP = Forms::get<frmTraceP>();
    EXPECT_EQ(traceP.Label2[1]->text(), "");
    traceP.setPatient({id, QStringLiteral("Luca"), {}, {}, {}});
    EXPECT_EQ(traceP.Label2[1]->text(), "11");
    card.txtFields[7]->setText("01/02/2010");  // a year earlier: a year younger, and it follows
    card.CalcolaEta();
    EXPECT_EQ(traceP.Label2[1]->text(), "10");

    // The current patient is what the card's boxes show.
    EXPECT_EQ(CurrentPatient::id(), id);
    EXPECT_EQ(CurrentPatient::firstName(), "Luca");
    card.txtFields[2]->setText("Luigi");
    EXPECT_EQ(patients::currentPatient().firstName(), "Luigi");
}

TEST_F(BoundariesTest, UnloadingTheLandmarkWindowForgetsTheRecordButKeepsTheStoredRow)
{
    const qint64 id = addPatient();
    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.positionOn(id));
    intake::PuntiModel& record = intake::landmarkRecord();
    EXPECT_EQ(record.text(RecordPunti::S), QLocale().toString(40.5));
    Forms::unload(punti);
    Forms::flushDestroyed();
    EXPECT_TRUE(record.text(RecordPunti::S).isEmpty());
    EXPECT_EQ(stored(id, "S").toString(), "40.5");
    // Loaded again, the window shows the record of the row it stands on.
    auto& again = Forms::get<frmPunti>();
    ASSERT_TRUE(again.positionOn(id));
    EXPECT_EQ(again.txtFields[RecordPunti::S]->text(), QLocale().toString(40.5));
}

// Every window the image window's column leads to is built: set for tracing, each of its buttons
// is enabled, the drawing editor's "CAD", "Superimposition" and "Enlarge Windows" among them.
TEST_F(BoundariesTest, ImageWindowButtonsLeadToBuiltWindows)
{
    frmMain& w = Forms::get<frmMain>();
    w.setTracingMode("Luca", "Verdi", "5");
    Forms::show(w);
    for (QPushButton* b : {w.Command8, w.Command21, w.Command14, w.Command17, w.Command2, w.Command26,
                           w.Command11, w.Command20, w.Command7})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
}
