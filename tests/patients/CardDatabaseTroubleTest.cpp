// The patient card when the database is in trouble: while another program holds a lock the user
// hears why within seconds, and what was typed stays in the card and is saved once the lock is
// gone; a damaged file gives one message, whatever windows open.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <memory>

#include "WindowFixture.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "platform/LockHolder.h"
#include "platform/PlatformTexts.h"

using namespace quendra;
using namespace quendra::test;

class CardDatabaseTroubleTest : public WindowTest {
protected:
    // Fills the card with a new patient, as the user types one.
    static frmScheda& cardWithTypedPatient(const QString& surname)
    {
        auto& menu = Forms::show<frmInizio>();
        click(menu.lblNuovo);
        frmScheda& c = Forms::get<frmScheda>();
        c.txtFields[1]->setText(surname);
        c.txtFields[2]->setText("Anna");
        c.Check2->setChecked(true);
        c.txtFields[6]->setText("01/02/2000");
        c.txtFields[7]->setText("01/01/2010");
        return c;
    }
    static qint64 countSurname(const QString& surname)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"cognome\" = ?"), {surname})
            .toLongLong();
    }
};

TEST_F(CardDatabaseTroubleTest, ATypedPatientWaitsInTheCardWhileTheDatabaseIsLockedAndIsSavedAfterwards)
{
    auto& menu = Forms::show<frmInizio>();
    click(menu.lblNuovo);
    frmScheda& c = Forms::get<frmScheda>();
    c.txtFields[1]->setText("Lockhart");
    c.txtFields[2]->setText("Anna");
    c.Check2->setChecked(true);
    c.txtFields[6]->setText("01/02/2000");
    c.txtFields[7]->setText("01/01/2010");
    const qint64 before = patientCount();

    LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
    dlg->answerMsgBox(MsgResult::OK);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(c.Data1->MoveNext());
    EXPECT_LT(clock.elapsed(), 10000);
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().endsWith(platform::texts::DataLocked)) << shown.first().toStdString();
    EXPECT_EQ(c.txtFields[1]->text(), "Lockhart");
    EXPECT_EQ(c.txtFields[6]->text(), "01/02/2000");
    EXPECT_EQ(patientCount(), before);

    other.release();
    ASSERT_TRUE(c.Data1->MoveNext());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"cognome\" = 'Lockhart' AND \"Nome\" = 'Anna' "
                     "AND \"Data di nascita\" = '2000-02-01'")
                  .toInt(),
              1);
    EXPECT_EQ(messageTexts().size(), 1);
}

// The patient list read part way (a long list: the rest comes as it is scrolled) while the card
// takes a phone number; another program holds the file for a while and commits. The menu is
// refused during the lock and takes the card's patient, phone and all, once the lock is gone.
TEST_F(CardDatabaseTroubleTest, AfterAnotherProgramsCommitTheCardIsLeftAndSavedAtTheNextTry)
{
    addPatients(300);
    Forms::show<frmElenco>();
    EXPECT_EQ(openReads(), 0);
    frmScheda& c = cardWithTypedPatient("Phonewell");
    c.txtFields[5]->setText("555 0101");

    LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
    dlg->answerMsgBox(MsgResult::OK);
    c.cmdMenu->click();
    EXPECT_TRUE(c.isVisible());
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.first().endsWith(platform::texts::DataLocked)) << shown.first().toStdString();
    ASSERT_TRUE(other.commit("UPDATE \"Pazienti\" SET \"Nome\" = 'Theirs' WHERE \"cognome\" = 'P7';"));
    QCoreApplication::processEvents();

    c.cmdMenu->click();
    EXPECT_FALSE(c.isVisible());
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());
    EXPECT_EQ(scalar("SELECT \"Telefono\" FROM \"Pazienti\" WHERE \"cognome\" = 'Phonewell'").toString(),
              "555 0101");
    EXPECT_EQ(scalar("SELECT \"Nome\" FROM \"Pazienti\" WHERE \"cognome\" = 'P7'").toString(), "Theirs");
    EXPECT_EQ(messageTexts().size(), 1) << messageTexts().join(" | ").toStdString();
}

TEST_F(CardDatabaseTroubleTest, ADamagedFileGivesOneMessageAndIsLeftAsItIs)
{
    const QString file = Database::path();
    Database::closeForTests();
    QFile::remove(file + "-wal");
    QFile::remove(file + "-shm");
    QByteArray junk(16384, 0);
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 97 + 13) & 0xff);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(junk);
    }

    dlg->answerMsgBox(MsgResult::OK);
    auto& menu = Forms::show<frmInizio>();
    click(menu.lblNuovo);
    Forms::get<frmScheda>().Data1->MoveFirst();
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.first().contains(QDir::toNativeSeparators(file)));
    EXPECT_TRUE(shown.first().contains("damaged"));
    Forms::unloadAll();
    Database::closeForTests();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
}

namespace {

// Scripted dialogs that answer the question about an unsaved change at the end themselves, after
// running `onAsked` (which may end the other program's lock, as the user would wait for it).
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

}  // namespace

TEST_F(CardDatabaseTroubleTest, TheCardsCloseBoxUnderALockKeepsTheCardAndItsEditsUntilTheSaveSucceeds)
{
    frmScheda& c = cardWithTypedPatient("Closewell");
    LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
    dlg->answerMsgBox(MsgResult::OK);
    c.close();
    QCoreApplication::processEvents();
    ASSERT_EQ(Forms::ifLoaded<frmScheda>(), &c) << "the card went without its save";
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.txtFields[1]->text(), "Closewell");
    EXPECT_EQ(c.txtFields[6]->text(), "01/02/2000");
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.first().endsWith(platform::texts::DataLocked)) << shown.first().toStdString();
    EXPECT_EQ(countSurname("Closewell"), 0);

    // the other program is done: the next close stores the patient and the card goes
    other.release();
    c.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(Forms::ifLoaded<frmScheda>(), nullptr);
    EXPECT_EQ(countSurname("Closewell"), 1);
    EXPECT_EQ(messageTexts().size(), 1);
}

TEST_F(CardDatabaseTroubleTest, EndingTheProgramWithAnUnsavedChangeAsksToSaveAgainOrToLeaveIt)
{
    struct Case {
        const char* name;
        MsgResult answer;
        qint64 stored;
    } cases[] = {{"saved again once the lock is gone", MsgResult::Yes, 1}, {"left", MsgResult::No, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString surname = QStringLiteral("Ending%1").arg(int(k.answer));
        auto owned = std::make_unique<EndQuestion>();
        EndQuestion& ask = *owned;
        ask.setFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        const auto previous = Dialogs::install(std::move(owned));
        setProgramEndAction([this] { ++ends; });
        const int endsBefore = ends;

        cardWithTypedPatient(surname);
        LockHolder other;
        ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
        ask.answer = k.answer;
        ask.onAsked = [&] { other.release(); };
        unloadAllAndEnd();
        QCoreApplication::processEvents();

        ASSERT_EQ(ask.asked.size(), 1);
        EXPECT_TRUE(ask.asked.first().contains(platform::texts::DataLocked)) << ask.asked.first().toStdString();
        EXPECT_TRUE(ask.messages().empty()) << "one question, no other message";
        EXPECT_EQ(countSurname(surname), k.stored);
        EXPECT_EQ(ends, endsBefore + 1);
        EXPECT_EQ(Forms::ifLoaded<frmScheda>(), nullptr);
        Forms::flushDestroyed();
        dlg = &scriptDialogs();  // the question's dialogs go
    }
}
