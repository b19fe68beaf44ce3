#pragma once
// A fresh patient database for each test, and direct SQL helpers to check what is stored.
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/Database.h"
#include "support/TestEnv.h"

namespace quendra::test {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database::closeForTests();
        useFreshDataFolder();
        QSqlDatabase db = Database::open();
        ASSERT_TRUE(db.isOpen()) << Database::lastOpenError().toStdString();
        // seed steps of other layers (the demonstration patient) are dropped: every test starts
        // from the reserved record alone
        sql(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" <> 1"));
    }
    void TearDown() override { Database::closeForTests(); }

    static QSqlQuery sql(const QString& text, const QVariantList& params = {})
    {
        QSqlQuery q(Database::open());
        q.prepare(text);
        for (const QVariant& p : params)
            q.addBindValue(p);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << text.toStdString();
        return q;
    }

    static QVariant scalar(const QString& text, const QVariantList& params = {})
    {
        QSqlQuery q = sql(text, params);
        return q.next() ? q.value(0) : QVariant();
    }

    // Everything of the write-ahead log written into the file itself and the log emptied. A
    // checkpoint the program runs meanwhile on its own thread is waited for (a bounded while).
    static void foldLogIntoFile()
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            QSqlQuery q = sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            if (q.next() && q.value(0).toInt() == 0)
                return;  // (1: busy, nothing done)
            if (clock.elapsed() > 10000) {
                ADD_FAILURE() << "the write-ahead log could not be folded back within 10 s";
                return;
            }
            QThread::msleep(5);
        }
    }

    // A stored field of a patient row.
    static QVariant stored(qint64 id, const QString& field)
    {
        return scalar(QStringLiteral("SELECT %1 FROM \"Pazienti\" WHERE \"ID\" = ?")
                          .arg(Database::quoted(field)),
                      {id});
    }

    // Adds patients with surnames "P1".."Pn"; returns their IDs.
    static std::vector<qint64> addPatients(int n, const QString& prefix = QStringLiteral("P"))
    {
        std::vector<qint64> ids;
        for (int i = 1; i <= n; ++i) {
            QSqlQuery q = sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES (?, ?)"),
                              {prefix + QString::number(i), QStringLiteral("N") + QString::number(i)});
            ids.push_back(q.lastInsertId().toLongLong());
        }
        return ids;
    }

    // Statements of the program's connection part way through their rows: each keeps the file
    // as it was when it began.
    static int openReads()
    {
        sqlite3* h = Database::handle(Database::open());
        int open = 0;
        for (sqlite3_stmt* s = h ? sqlite3_next_stmt(h, nullptr) : nullptr; s; s = sqlite3_next_stmt(h, s))
            open += sqlite3_stmt_busy(s) ? 1 : 0;
        return open;
    }

    static qint64 patientCount()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\"")).toLongLong();
    }
};

}  // namespace quendra::test
