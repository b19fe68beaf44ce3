// The program itself, started as a user starts it, on a new data folder: its own start-up (and
// its own link) must create the database with the demonstration patient.
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>
#include <gtest/gtest.h>

#include "intake/DemoPatient.h"

namespace {

struct DemoRow {
    bool found = false;
    QString surname;
    QByteArray radiograph;
};

// Reads patient 4 from the database file on its own connection; nothing when the file or the
// row is not there yet (the program may still be creating it).
DemoRow readDemoPatient(const QString& file)
{
    DemoRow row;
    const QString name = QStringLiteral("program-start-probe");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
        if (QFile::exists(file) && db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT \"cognome\", \"TeleRX\" FROM \"Pazienti\" WHERE \"ID\" = ?"));
            q.addBindValue(quendra::intake::demoPatientId);
            if (q.exec() && q.next()) {
                row.found = true;
                row.surname = q.value(0).toString();
                row.radiograph = q.value(1).toByteArray();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return row;
}

}  // namespace

TEST(ProgramStartTest, AFreshStartCreatesTheDemonstrationPatientWithItsRadiograph)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUENDRA_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();

    const QString file = QDir(home.path()).filePath(QStringLiteral("Quendra/Quendra/Quendra.db"));
    DemoRow row;
    QElapsedTimer waited;
    waited.start();
    while (!row.found && waited.elapsed() < 30000 && program.state() == QProcess::Running) {
        QThread::msleep(100);
        row = readDemoPatient(file);
    }
    const bool stillRunning = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(10000);

    EXPECT_TRUE(stillRunning) << "the program ended by itself: " << program.exitCode();
    ASSERT_TRUE(row.found) << "no patient 4 in " << file.toStdString();
    EXPECT_FALSE(row.surname.isEmpty());
    EXPECT_FALSE(QImage::fromData(row.radiograph).isNull()) << "patient 4 has a radiograph";
}
