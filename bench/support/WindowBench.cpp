#include "WindowBench.h"

#include <QApplication>

#include "Composition.h"
#include "platform/DataControl.h"
#include "platform/Database.h"
#include "platform/DataControl.h"
#include "platform/Forms.h"
#include "startup/ProgramSetup.h"

namespace quendra::bench {

int runWindowBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter,
                        const std::function<bool()>& afterRun)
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
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    const bool ok = !afterRun || afterRun();
    benchmark::Shutdown();
    quendra::Forms::unloadAll();
    quendra::Forms::flushDestroyed();
    // (a note still made ready elsewhere uses the program's fonts, which go with the application)
    quendra::DataControl::endReadsApart();
    quendra::Database::closeForTests();
    return ok ? 0 : 1;
}

}  // namespace quendra::bench
