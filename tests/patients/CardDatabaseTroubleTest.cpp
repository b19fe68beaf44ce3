// The patient card when the database is in trouble: while another program holds a lock the user
// hears why within seconds, and what was typed stays in the card and is saved once the lock is
// gone; a damaged file gives one message, whatever windows open.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>

#include "WindowFixture.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "platform/LockHolder.h"
#include "platform/PlatformTexts.h"

using namespace quendra;
using namespace quendra::test;

class CardDatabaseTroubleTest : public WindowTest {};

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
