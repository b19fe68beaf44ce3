#pragma once
// Another program holding a lock on the patient database: the sqlite3 shell, run as a second
// process, takes the lock and keeps it until it commits, release() or the end of the test.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

namespace quendra::test {

class LockHolder {
public:
    enum class Kind {
        Write,    // a write transaction: others still read, but cannot write
        Readers,  // exclusive locking mode after a write: others can neither read nor
                  // write. SQLite grants it only while no other connection has the file open
                  // in WAL mode (such a connection keeps a shared lock).
    };

    // Starts the shell on `file` and waits until it holds the lock; false when it could not.
    bool hold(const QString& file, Kind kind)
    {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty())
            return false;
        proc_.setProgram(shell);
        proc_.setArguments({QStringLiteral("-batch"), file});
        proc_.setProcessChannelMode(QProcess::MergedChannels);
        proc_.start();
        if (!proc_.waitForStarted(5000))
            return false;
        const QByteArray take = kind == Kind::Write
                                    ? QByteArray("BEGIN IMMEDIATE;\n")
                                    : QByteArray("PRAGMA locking_mode = EXCLUSIVE;\nBEGIN EXCLUSIVE;\n"
                                                 "CREATE TABLE \"LockProbe\" (x);\nDROP TABLE \"LockProbe\";\n"
                                                 "COMMIT;\n");
        proc_.write(".timeout 5000\n" + take + "SELECT 'lock' || 'held';\n");
        QByteArray out;
        while (!out.contains("lockheld")) {
            if (!proc_.waitForReadyRead(10000))
                return false;
            out += proc_.readAll();
        }
        return !out.contains("rror");  // "Error" or "Runtime error": the lock was not taken
    }

    // A write lock only: the other program runs `statements` in its transaction and commits;
    // the lock is gone and what it wrote is in the file. False when the commit failed.
    bool commit(const QByteArray& statements)
    {
        proc_.write(statements + "\nCOMMIT;\nSELECT 'commit' || 'ted';\n");
        QByteArray out;
        while (!out.contains("committed")) {
            if (!proc_.waitForReadyRead(10000))
                return false;
            out += proc_.readAll();
        }
        return !out.contains("rror");
    }

    // Ends the other program (a transaction still open rolls back): the lock is gone.
    void release()
    {
        if (proc_.state() == QProcess::NotRunning)
            return;
        proc_.write(".quit\n");
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(5000)) {
            proc_.kill();
            proc_.waitForFinished(5000);
        }
    }

    ~LockHolder() { release(); }

private:
    QProcess proc_;
};

}  // namespace quendra::test
