// The main of every benchmark that measures windows: an offscreen application named as the
// program (so its data folder is the program's), with the program's tables and wiring, and every window and the
// database closed at the end while the application still exists.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "Composition.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "startup/ProgramSetup.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendra"));
    QApplication::setOrganizationName(QStringLiteral("Quendra"));
    // The tables come from the subsystems that own them, as in the program (without the
    // demonstration patient, so the benchmarks count only the patients they add).
    quendra::registerMigrationSteps(/*demonstrationPatient=*/false);
    quendra::wireProgram();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quendra::Forms::unloadAll();
    quendra::Forms::flushDestroyed();
    quendra::Database::closeForTests();
    return 0;
}
