// The landmark record window over the patient table, and the demonstration patient of a new
// installation.
#include "common/RecordPunti.h"
#include "intake/DemoPatient.h"
#include "intake/IntakeTexts.h"
#include "intake/core/DemoRadiograph.h"
#include "intake/frmPunti.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/LockHolder.h"
#include "platform/PlatformTexts.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace quendra;
namespace texts = quendra::intake::texts;

namespace {

struct RecordTest : ::testing::Test {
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

qint64 countPatients(const QString& where = QStringLiteral("1"))
{
    QSqlQuery q(Database::open());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\" WHERE ") + where);
    q.next();
    return q.value(0).toLongLong();
}

}  // namespace

TEST_F(RecordTest, TheDemonstrationPatientIsCompleteAndTheNextPatientGetsFive)
{
    EXPECT_EQ(countPatients(), 2);
    QSqlQuery q(Database::open());
    q.exec(QStringLiteral("SELECT \"cognome\", \"Nome\", \"Maschile\", \"Femminile\", \"Data di nascita\", "
                          "\"Data RX\", \"TeleRX\", \"Taratura\", \"N\" FROM \"Pazienti\" WHERE \"ID\" = 4"));
    ASSERT_TRUE(q.next());
    for (int i : {0, 1, 4, 5})
        EXPECT_FALSE(q.value(i).toString().isEmpty()) << i;
    EXPECT_EQ(q.value(2).toInt() + q.value(3).toInt(), 1);  // one sex ticked
    QImage rx;
    ASSERT_TRUE(rx.loadFromData(q.value(6).toByteArray()));
    EXPECT_LE(rx.width(), 520);
    EXPECT_LE(rx.height(), 520);
    EXPECT_EQ(q.value(7).toString(), QString::fromLatin1(intake::demoCalibrationText));
    EXPECT_TRUE(q.value(8).toString().isEmpty());  // no landmark placed yet

    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.Data1->AddNew());
    punti.Text2->setText(QStringLiteral("New"));
    ASSERT_TRUE(punti.Data1->Update());
    EXPECT_EQ(punti.Data1->LastModified().toLongLong(), 5);
}

TEST_F(RecordTest, ADatabaseWithPatientsOfItsOwnIsNotSeeded)
{
    QSqlDatabase db = Database::open();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = 4")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\") VALUES ('Own')")));
    QString error;
    ASSERT_TRUE(intake::seedDemoPatient(db, error)) << error.toStdString();
    EXPECT_EQ(countPatients(QStringLiteral("\"ID\" = 4")), 0);
    EXPECT_EQ(countPatients(), 2);
}

TEST_F(RecordTest, SlotsFollowThePatientAndClearingKeepsTheRest)
{
    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.positionOn(4));
    EXPECT_EQ(punti.txtFields[RecordPunti::ID]->text(), QStringLiteral("4"));
    EXPECT_FALSE(punti.model().isComplete());
    EXPECT_EQ(punti.txtFields.count(), 77);
    EXPECT_EQ(punti.lblLabels[RecordPunti::TMJ]->text(), QStringLiteral("TMJ"));
    EXPECT_EQ(punti.lblLabels[RecordPunti::TMJY]->text(), QStringLiteral("TMJY"));
    EXPECT_EQ(punti.lblLabels[RecordPunti::N]->text(), QStringLiteral("N:"));

    // A write through the model shows in the box, and one in the box reaches the model.
    punti.model().setText(RecordPunti::N, QStringLiteral("12.5"));
    EXPECT_EQ(punti.txtFields[RecordPunti::N]->text(), QStringLiteral("12.5"));
    punti.txtFields[RecordPunti::S]->setText(QStringLiteral("30.0"));
    EXPECT_EQ(punti.model().text(RecordPunti::S), QStringLiteral("30.0"));
    punti.model().setText(RecordPunti::LS, QStringLiteral("0.001"));
    punti.model().setText(64, QStringLiteral("9"));
    punti.CheckPrima->setChecked(true);
    punti.CheckBdl13->setChecked(true);
    ASSERT_TRUE(punti.Data1->UpdateRecord());

    // Another patient and back: the slots come from the patient row.
    ASSERT_TRUE(punti.positionOn(1));
    EXPECT_TRUE(punti.model().text(RecordPunti::N).isEmpty());
    ASSERT_TRUE(punti.positionOn(4));
    EXPECT_EQ(punti.model().text(RecordPunti::N), QStringLiteral("12.5"));
    EXPECT_FALSE(punti.model().isComplete());  // LS never makes it complete

    punti.model().clearLandmarks();
    EXPECT_TRUE(punti.txtFields[RecordPunti::N]->text().isEmpty());
    EXPECT_TRUE(punti.txtFields[RecordPunti::LS]->text().isEmpty());
    EXPECT_EQ(punti.txtFields[RecordPunti::ID]->text(), QStringLiteral("4"));
    EXPECT_EQ(punti.txtFields[64]->text(), QStringLiteral("9"));
    EXPECT_TRUE(punti.CheckPrima->isChecked());
    EXPECT_TRUE(punti.CheckBdl13->isChecked());
}

TEST_F(RecordTest, AddAndDeleteAskFirstAndNeverTouchTheReservedRecord)
{
    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.positionOn(1));
    dlg->answerMsgBox(MsgResult::OK);
    punti.cmdDelete->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, texts::reservedRecord);
    EXPECT_EQ(countPatients(QStringLiteral("\"ID\" = 1")), 1);

    ASSERT_TRUE(punti.positionOn(4));
    dlg->answerMsgBox(MsgResult::No);
    punti.cmdDelete->click();
    EXPECT_EQ(dlg->messages().back().text, texts::puntiDeleteQuestion);
    EXPECT_EQ(countPatients(QStringLiteral("\"ID\" = 4")), 1);
    dlg->answerMsgBox(MsgResult::Yes);
    punti.cmdDelete->click();
    EXPECT_EQ(countPatients(QStringLiteral("\"ID\" = 4")), 0);

    dlg->answerMsgBox(MsgResult::No);
    punti.cmdAdd->click();
    EXPECT_EQ(dlg->messages().back().text, texts::puntiAddQuestion);
    EXPECT_NE(punti.Data1->editMode(), DataControl::EditMode::AddNew);
    dlg->answerMsgBox(MsgResult::Yes);
    punti.cmdAdd->click();
    EXPECT_EQ(punti.Data1->editMode(), DataControl::EditMode::AddNew);
}

TEST_F(RecordTest, DataErrorsAreShownWithTheirDescription)
{
    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.positionOn(4));
    dlg->answerMsgBox(MsgResult::OK);
    punti.Data1->Error(3021, QStringLiteral("No current record."));
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Error:No current record."));
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::OK);
}

namespace {

QString storedLandmark(qint64 id, const QString& field)
{
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT %1 FROM \"Pazienti\" WHERE \"ID\" = ?").arg(Database::quoted(field)));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

// Answers the question about an unsaved change at the program's end after running onAsked.
class EndQuestion : public ScriptedDialogs {
public:
    std::function<void()> onAsked;
    QStringList asked;
    MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override
    {
        const QString start = platform::texts::UnsavedAtEnd.left(platform::texts::UnsavedAtEnd.indexOf(u'%'));
        if (!text.startsWith(start))
            return ScriptedDialogs::msgBox(text, buttons, icon, title);
        asked << text;
        if (onAsked)
            onAsked();
        return MsgResult::Yes;
    }
};

}  // namespace

// A landmark placed while another program holds a write lock: closing the window keeps the
// window, still following the landmark record, until the row can be stored.
TEST_F(RecordTest, ClosingTheLandmarkWindowUnderALockKeepsItAndItsLandmarks)
{
    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.positionOn(4));
    punti.model().setText(RecordPunti::N, QStringLiteral("12.5"));
    test::LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), test::LockHolder::Kind::Write));
    dlg->answerMsgBox(MsgResult::OK);
    EXPECT_FALSE(Forms::unload(punti));
    ASSERT_EQ(Forms::ifLoaded<frmPunti>(), &punti);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_TRUE(dlg->messages()[0].text.endsWith(platform::texts::DataLocked)) << dlg->messages()[0].text.toStdString();
    // the window still follows the record both ways
    punti.model().setText(RecordPunti::S, QStringLiteral("30"));
    EXPECT_EQ(punti.txtFields[RecordPunti::S]->text(), QStringLiteral("30"));
    EXPECT_EQ(punti.txtFields[RecordPunti::N]->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(storedLandmark(4, QStringLiteral("N")).isEmpty());

    other.release();
    QCoreApplication::processEvents();  // the user's next action
    EXPECT_TRUE(Forms::unload(punti));
    EXPECT_EQ(storedLandmark(4, QStringLiteral("N")), QStringLiteral("12.5"));
    EXPECT_EQ(storedLandmark(4, QStringLiteral("S")), QStringLiteral("30"));
    EXPECT_EQ(dlg->messages().size(), 1u);
}

// The program ends while a landmark could not be stored: the user is asked, and saving again
// once the other program is done stores it.
TEST_F(RecordTest, EndingTheProgramWithAnUnstoredLandmarkAsks)
{
    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.positionOn(4));
    punti.model().setText(RecordPunti::N, QStringLiteral("7.25"));
    test::LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), test::LockHolder::Kind::Write));
    auto owned = std::make_unique<EndQuestion>();
    EndQuestion& ask = *owned;
    ask.setFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    ask.onAsked = [&] { other.release(); };
    const auto previous = Dialogs::install(std::move(owned));
    Forms::setProgramEnding(true);
    Forms::unloadAll();
    Forms::setProgramEnding(false);
    ASSERT_EQ(ask.asked.size(), 1);
    EXPECT_TRUE(ask.asked[0].contains(platform::texts::DataLocked)) << ask.asked[0].toStdString();
    EXPECT_TRUE(ask.messages().empty());
    EXPECT_EQ(storedLandmark(4, QStringLiteral("N")), QStringLiteral("7.25"));
    EXPECT_EQ(Forms::ifLoaded<frmPunti>(), nullptr);
    dlg = &test::scriptDialogs();
}
