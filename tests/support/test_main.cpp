// Test entry point: one QApplication on the offscreen platform for every test program, and an
// optional default locale (QUENDRA_TEST_LOCALE, e.g. it_IT) so the same tables can be run with
// comma decimals. The process is set up as the program sets itself up (signals, migration
// steps), and ends normally: the application, the windows and the database are torn down.
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "Composition.h"
#include "imaging/core/DecoderProcess.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Database.h"
#include "platform/Fonts.h"
#include "platform/DataControl.h"
#include "platform/Forms.h"
#include "platform/ProcessSignals.h"
#include "startup/ProgramSetup.h"
#include "support/DialogScript.h"
#include "support/PendingPictures.h"
#include "support/ProgramRestart.h"
#include "support/TestEnv.h"

// Scanner backends are loaded by SANE with dlopen and unloaded again when SANE stops. Kept loaded
// for the life of a test program, what a backend itself leaks can be named by its library in the
// sanitizers' leak report (and suppressed there as a system library's), instead of showing as an
// unknown module that hides every other leak behind it.
extern "C" int dlclose(void*)
{
    return 0;
}

namespace {

// Every test starts from the program as a restart finds it (no window loaded, no current patient,
// empty models, a fresh data folder), whatever the tests before it left, so a test program run
// whole, or shuffled, gives what each test gives in a process of its own. It starts with a program
// end that only records itself (a window that ends the program must not leave the event loop of
// the whole test program, or every later local event loop would return at once) and with a fresh
// dialog script, and fails when it leaves a scripted answer unused: the dialog it was written for
// never came.
class TestBoundaries : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        quendra::test::restartProgram();
        quendra::imaging::decoder::setLimits(quendra::imaging::decoder::defaultLimits());
        // Every test starts from the program's own wiring, whatever links an earlier test replaced.
        quendra::wireProgram();
        quendra::test::scriptDialogs();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // (a test that stopped decoding processes and left before it saw them end)
        if (const std::string left = quendra::test::endLeftDecoders(); !left.empty())
            ADD_FAILURE() << left;
        auto* script = dynamic_cast<quendra::ScriptedDialogs*>(&quendra::Dialogs::service());
        if (script && script->pending() > 0)
            ADD_FAILURE() << "scripted dialog answers never used (the dialogs did not come): "
                          << script->pendingKinds().join(QStringLiteral(", ")).toStdString();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    quendra::protectFromBrokenPipes();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    quendra::test::useFreshDataFolder();
    // pictures are decoded by the decoding process built with the program, never in the tests' own
    quendra::imaging::decoder::setProgram(quendra::test::decoderProgram());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendra"));
    QApplication::setOrganizationName(QStringLiteral("Quendra"));
    // The windows are shown in the program's own fonts, so what a test sees fits as the user sees it.
    quendra::installProgramFonts();
    const QByteArray loc = qgetenv("QUENDRA_TEST_LOCALE");
    if (!loc.isEmpty())
        QLocale::setDefault(QLocale(QString::fromLatin1(loc)));
    // The tests count patients from a new database that holds only the reserved record; those
    // that want the demonstration patient register it themselves.
    quendra::registerMigrationSteps(/*demonstrationPatient=*/false);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestBoundaries);
    // No dialog may wait for a user: unexpected ones fail the running test.
    quendra::test::scriptDialogs();
    // The program's links are in place even when no test runs (CTest lists the tests of each
    // program by starting it with --gtest_list_tests), so its end finds them filled.
    quendra::wireProgram();
    const int result = RUN_ALL_TESTS();
    // Windows the last test left loaded go as they go at the program's end, and every window is
    // destroyed while the application still exists (each test may be its program's only one).
    quendra::setProgramEndAction([] {});
    quendra::unloadAllAndEnd();
    quendra::Forms::flushDestroyed();
    // (a note still made ready elsewhere uses the program's fonts, which go with the application)
    quendra::DataControl::endReadsApart();
    quendra::Database::closeForTests();
    quendra::test::removeDataFolders();
    return result;
}
