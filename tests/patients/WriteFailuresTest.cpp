// Every write and every print tells its failure: a database another program holds locked, a
// printer that cannot be opened. Nothing is shown as stored or printed that was not.
#include <QBuffer>
#include <QDir>
#include <QTest>
#include <functional>

#include "WindowFixture.h"
#include "patients/PatientTexts.h"
#include "patients/core/Letterhead.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "patients/frmInput.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "platform/Database.h"
#include "platform/LockHolder.h"
#include "platform/PlatformTexts.h"

using namespace quendra;
using namespace quendra::test;

namespace {

// Adds two helpers to the window fixture: one reads a stored letterhead line straight from the
// database, the other builds the expected locked-database message.
class WriteFailuresTest : public WindowTest {
protected:
    QString storedLine(int n)
    {
        // Reads column "Int<n>" of "Impost-Taratura" through scalar (n = 1 reads "Int1"), so the
        // test sees what reached the database, not what the form shows.
        return scalar(QStringLiteral("SELECT \"Int%1\" FROM \"Impost-Taratura\"").arg(n)).toString();
    }
    // The expected text is the engine prefix followed directly by the platform's locked-data text,
    // with no separator.
    QString lockedMessage() const { return patients::texts::EnginePrefix + platform::texts::DataLocked; }
};

}  // namespace

// The letterhead closed while the database is locked: told, the form stays with what was typed;
// closed again once the lock is gone, it is stored.
TEST_F(WriteFailuresTest, TheLetterheadRefusedStaysOpenWithItsLines)
{
    // Both ways of closing run through the same steps, so the Close button and the window's close
    // box are held to the same behaviour.
    const struct {
        const char* how;
        std::function<void(frmInput&)> close;
    } ways[] = {
        {"&Close", [](frmInput& f) { f.cmdClose->click(); }},
        {"close box", [](frmInput& f) { f.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // The start menu is hidden before each round, so its visibility afterwards shows whether
        // the refused close brought it back.
        if (auto* menu = Forms::ifLoaded<frmInizio>())
            Forms::hide(*menu);
        auto& f = Forms::show<frmInput>();
        const QString typed = QStringLiteral("Dr. Lock %1").arg(QLatin1String(way.how));
        f.Text1->clear();
        QTest::keyClicks(f.Text1, typed);
        ASSERT_EQ(patients::Letterhead::instance().line(1), typed);

        // The write lock is taken as another program would take it; while it is held, the close
        // must give exactly one critical message.
        LockHolder other;
        ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
        dlg->clear();
        // One OK answer is queued for the single expected message box.
        dlg->answerMsgBox(MsgResult::OK);
        way.close(f);
        ASSERT_EQ(messageTexts(), QStringList{lockedMessage()});
        EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Critical);
        ASSERT_EQ(Forms::ifLoaded<frmInput>(), &f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Text1->text(), typed);
        auto* menu = Forms::ifLoaded<frmInizio>();
        EXPECT_FALSE(menu && menu->isVisible());
        other.release();
        EXPECT_NE(storedLine(1), typed);

        dlg->clear();
        way.close(f);
        Forms::flushDestroyed();
        // On failure, the unexpected message texts are printed joined by " | ".
        EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(storedLine(1), typed);
        ASSERT_NE(Forms::ifLoaded<frmInizio>(), nullptr);
        EXPECT_TRUE(Forms::ifLoaded<frmInizio>()->isVisible());
        // Any frmInput still loaded is hidden, so the next round starts again from show.
        if (auto* still = Forms::ifLoaded<frmInput>())
            Forms::hide(*still);
    }
}

// The patient list and the card printed on a printer that cannot be opened: told, in the
// printer's words; a cancelled dialog says nothing.
TEST_F(WriteFailuresTest, APrintThatCannotBeOpenedIsTold)
{
    // The folder does not exist, and the process id makes its name unique, so opening this path as
    // print output fails.
    const QString nowhere = QDir(QDir::tempPath()).filePath(QStringLiteral("no-such-folder-%1/list.pdf")
                                                                .arg(QCoreApplication::applicationPid()));
    const struct {
        const char* what;
        std::function<void()> print;
    } prints[] = {
        {"patient list", [] { Forms::show<frmElenco>().mnuPrint->trigger(); }},
        {"patient card", [] { Forms::show<frmScheda>().mnuPrint->trigger(); }},
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.what);
        dlg->clear();
        dlg->cancelPrint();
        p.print();
        EXPECT_TRUE(dlg->messages().empty());

        // Two answers are queued in order: the print dialog takes the path, then the message box
        // takes OK. A pending() of 0 shows that both were consumed.
        dlg->answerPrint(nowhere).answerMsgBox(MsgResult::OK);
        p.print();
        EXPECT_EQ(dlg->pending(), 0);
        ASSERT_EQ(dlg->messages().size(), 1u);
        // The message is the printer-not-opened text followed directly by the path.
        EXPECT_EQ(dlg->messages()[0].text, platform::texts::PrinterNotOpened + nowhere);
        EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Critical);
    }
}

// A drawing stored on the patient while the database is locked: told, and not stored.
TEST_F(WriteFailuresTest, ADrawingTheDatabaseRefusesIsToldAndNotStored)
{
    // The id from lastInsertId is the row the card seeks and the row the drawing is later read
    // back from.
    const qint64 id = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                          "\"Data RX\") VALUES ('Tratti', 'Ada', 1, '2001-05-01', '2012-06-01')")
                          .lastInsertId()
                          .toLongLong();
    auto& card = Forms::show<frmScheda>();
    card.Data1->setIndex(QStringLiteral("PrimaryKey"));
    ASSERT_TRUE(card.Data1->Seek(QStringLiteral("="), id));
    ASSERT_EQ(CurrentPatient::id(), id);
    // A 30×20 blue image encoded as PNG; the stored value must equal these bytes exactly.
    QImage drawing(30, 20, QImage::Format_RGB32);
    drawing.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    drawing.save(&buffer, "PNG");

    LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
    dlg->answerMsgBox(MsgResult::OK);
    // Under the lock the store returns false, shows the locked message once, and leaves Disegno1
    // null.
    EXPECT_FALSE(patients::storeDrawing(bytes));
    EXPECT_EQ(messageTexts(), QStringList{lockedMessage()});
    other.release();
    EXPECT_TRUE(stored(id, QStringLiteral("Disegno1")).isNull());

    dlg->clear();
    // With the lock gone, the same bytes are stored silently and read back equal.
    EXPECT_TRUE(patients::storeDrawing(bytes));
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(stored(id, QStringLiteral("Disegno1")).toByteArray(), bytes);
}
