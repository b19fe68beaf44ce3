// Test entry point: one QApplication on the offscreen platform for every test program, and an
// optional default locale (QUENDRA_TEST_LOCALE, e.g. it_IT) so the same tables can be run with
// comma decimals.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <QLocale>
#include <gtest/gtest.h>

#include "Composition.h"
#include "patients/port/ProgramEnd.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"

namespace {

// Every test starts with a program end that only records itself: a window that ends the program
// (the start menu's close, an exit command) must not leave the event loop of the whole test
// program, or every later local event loop would return at once.
class QuietProgramEnd : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        quendra::setProgramEndAction([] {});
        // Every test starts from the program's own wiring, whatever links an earlier test replaced.
        quendra::wireProgram();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    quendra::test::useFreshDataFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendra"));
    QApplication::setOrganizationName(QStringLiteral("Quendra"));
    const QByteArray loc = qgetenv("QUENDRA_TEST_LOCALE");
    if (!loc.isEmpty())
        QLocale::setDefault(QLocale(QString::fromLatin1(loc)));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuietProgramEnd);
    // No dialog may wait for a user: unexpected ones fail the running test.
    quendra::test::scriptDialogs();
    const int result = RUN_ALL_TESTS();
    // Leave without tearing the application down: SANE's tester device cancels its reader thread
    // and has been seen, once in many runs, to leave the process stuck in its exit. Every test has
    // run and reported by now; only the temporary data folders are still to remove.
    quendra::test::removeDataFolders();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(result);
}
