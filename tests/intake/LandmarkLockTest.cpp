// A landmark placed while another program holds a write lock on the patient database: the user
// hears why, the landmark stays, and ending the program asks whether to store it again or to
// leave it.
#include "common/RecordPunti.h"
#include "intake/DemoPatient.h"
#include "intake/frmPunti.h"
#include "intake/port/IntakePort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "platform/LockHolder.h"
#include "platform/PlatformTexts.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace quendra;
using quendra::test::LockHolder;

namespace {

// Scripted dialogs that answer the question about an unsaved change at the end themselves, after
// running `onAsked` (which ends the other program's lock, as the user would wait for it).
class EndQuestion : public ScriptedDialogs {
public:
    std::function<void()> onAsked;
    MsgResult answer = MsgResult::Yes;
    QStringList asked;
    MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override
    {
        const QString start = platform::texts::UnsavedAtEnd.left(platform::texts::UnsavedAtEnd.indexOf(u'%'));
        if (!text.startsWith(start))
            return ScriptedDialogs::msgBox(text, buttons, icon, title);
        asked << text;
        if (onAsked)
            onAsked();
        return answer;
    }
};

// A field of the patient row as another program reads the file: a connection of its own.
QString witnessRead(qint64 id, const QString& field)
{
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("witness"));
        db.setDatabaseName(Database::path());
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT %1 FROM \"Pazienti\" WHERE \"ID\" = ?").arg(Database::quoted(field)));
            q.addBindValue(id);
            if (q.exec() && q.next())
                value = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("witness"));
    return value;
}

struct LandmarkLockTest : ::testing::Test {
    ScriptedDialogs* dlg = nullptr;
    int ends = 0;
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
        beginProgramEnd();
        Forms::unloadAll();
        Forms::flushDestroyed();
        setProgramEndAction({});
        Database::closeForTests();
        EXPECT_EQ(dlg->pending(), 0);
    }
};

}  // namespace

TEST_F(LandmarkLockTest, ALandmarkRefusedUnderALockIsAskedAboutAtTheEndAndStoredOrLeft)
{
    struct Case {
        const char* name;
        MsgResult answer;
        int slot;
        const char* field;
        const char* stored;
    } cases[] = {{"stored again once the lock is gone", MsgResult::Yes, RecordPunti::N, "N", "12.5"},
                 {"left", MsgResult::No, RecordPunti::S, "S", ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto owned = std::make_unique<EndQuestion>();
        EndQuestion& ask = *owned;
        ask.setFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        const auto previous = Dialogs::install(std::move(owned));
        setProgramEndAction([this] { ++ends; });
        const int endsBefore = ends;

        auto& punti = Forms::get<frmPunti>();
        ASSERT_TRUE(punti.positionOn(intake::demoPatientId));
        auto& m = intake::landmarkRecord();
        LockHolder other;
        ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));

        // the place is refused and told; the landmark stays in the record and its box
        ask.answerMsgBox(MsgResult::OK);
        EXPECT_FALSE(m.place(k.slot, QStringLiteral("12.5"), QStringLiteral("30.25")));
        ASSERT_EQ(ask.messages().size(), 1u);
        EXPECT_TRUE(ask.messages()[0].text.contains(platform::texts::DataLocked))
            << ask.messages()[0].text.toStdString();
        EXPECT_EQ(punti.txtFields[k.slot]->text(), QStringLiteral("12.5"));
        EXPECT_TRUE(witnessRead(intake::demoPatientId, QString::fromLatin1(k.field)).isEmpty());

        ask.answer = k.answer;
        ask.onAsked = [&] { other.release(); };
        unloadAllAndEnd();
        QCoreApplication::processEvents();

        ASSERT_EQ(ask.asked.size(), 1);
        EXPECT_TRUE(ask.asked.first().contains(platform::texts::DataLocked)) << ask.asked.first().toStdString();
        EXPECT_EQ(ask.messages().size(), 1u) << "one question, no other message";
        EXPECT_EQ(witnessRead(intake::demoPatientId, QString::fromLatin1(k.field)), QString::fromLatin1(k.stored));
        EXPECT_EQ(ends, endsBefore + 1);
        EXPECT_EQ(Forms::ifLoaded<frmPunti>(), nullptr);
        Forms::flushDestroyed();
        EXPECT_EQ(ask.pending(), 0);
        dlg = &test::scriptDialogs();  // the question's dialogs go
    }
}
