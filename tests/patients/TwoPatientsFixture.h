#pragma once
// Two patients with complete cards, A ("Aldo Alfieri") current on the card, as a run leaves it:
// the ground of the tests where a window keeps one patient's work while another becomes current.
#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

#include "WindowFixture.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"

namespace quendra::test {

class TwoPatientsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        a = add(QStringLiteral("Alfieri"), QStringLiteral("Aldo"));
        b = add(QStringLiteral("Bianchi"), QStringLiteral("Bruno"));
        auto& card = Forms::show<frmScheda>();
        ASSERT_TRUE(card.Data1->seekKey(a));
        QCoreApplication::processEvents();
        ASSERT_EQ(CurrentPatient::id(), a);
    }
    static qint64 add(const QString& surname, const QString& firstName)
    {
        return sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", "
                                  "\"Data di nascita\", \"Data RX\") VALUES (?, ?, 1, '2009-02-03', '2021-04-05')"),
                   {surname, firstName})
            .lastInsertId()
            .toLongLong();
    }
    // Every field of the patient's row, by name.
    static QVariantMap row(qint64 id)
    {
        QSqlQuery q = sql(QStringLiteral("SELECT * FROM \"Pazienti\" WHERE \"ID\" = ?"), {id});
        QVariantMap out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out[q.record().fieldName(i)] = q.value(i);
        return out;
    }
    // The user's next action: the event loop has turned since the last one (a window that stayed
    // is asked once in one action, and again in the next).
    static void nextAction() { QCoreApplication::processEvents(); }

    qint64 a = 0;
    qint64 b = 0;
};

}  // namespace quendra::test
