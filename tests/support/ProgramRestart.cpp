#include "support/ProgramRestart.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <memory>

#include "analyses/core/ReportModels.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "intake/DemoPatient.h"
#include "intake/core/AnalysisChoice.h"
#include "intake/core/PuntiModel.h"
#include "patients/core/Letterhead.h"
#include "patients/core/PatientModels.h"
#include "patients/core/SeenDrawings.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Clipboard.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/LinePrinter.h"
#include "platform/ScriptedDialogs.h"
#include "startup/ProgramSetup.h"
#include "support/TestEnv.h"
#include "tracing/core/SuperimpositionColour.h"
#include "tracing/core/TracingCopies.h"
#include "tracing/core/TracingSurface.h"

namespace quendra::test {

namespace {

// What is still queued (deferred deletions, single-shot timers of zero) runs now, among the
// windows it was queued for, not in the middle of the next test.
void drainEvents()
{
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        Forms::flushDestroyed();
    }
}

void resetModels()
{
    patients::currentPatient().reset();
    patients::age().reset();
    patients::workingCalibration().reset();
    patients::Letterhead::instance().reset();
    patients::seenDrawings().reset();
    intake::landmarkRecord().reset();
    intake::analysisChoice().reset();
    for (Report r : {Report::Steiner, Report::Downs, Report::McNamara, Report::Ricketts})
        analyses::reportModel(r).reset();
    analyses::tracingColour().choose(std::nullopt);
    diagnosis::comparativeRowsModel().reset();
    diagnosis::diagnosisSentences().reset();
    diagnosis::diagnosisFlags().reset();
    tracing::tracingSurface().reset();
    tracing::FrmPuntiBis().unload();
    tracing::FrmPuntiTer().unload();
    tracing::superimpositionColour().reset();
}

}  // namespace

void restartProgram()
{
    // The windows go as they go at the program's end: none brings another back on screen. What
    // they ask on the way belongs to the test before, which has ended: answered, never failed.
    Dialogs::install(std::make_unique<ScriptedDialogs>());
    beginProgramEnd();
    if (!Forms::unloadAll())
        ADD_FAILURE() << "a window the test before left loaded would not unload";
    Forms::flushDestroyed();
    drainEvents();
    setProgramEndAction([] {});
    Forms::setProgramEnding(false);

    resetModels();
    Clipboard::simulateBusy(false);
    Clipboard::clear();
    LinePrinter::recordInto(nullptr);

    // a new data folder, as each test's own process has; only the steps every test program
    // starts with (tests that want the demonstration patient register it again)
    Database::closeForTests();
    removeDataFolders();
    useFreshDataFolder();
    Database::removeMigrationStep(intake::demoPatientStep().name);
    registerMigrationSteps(/*demonstrationPatient=*/false);
    // what the resets queued (change notices) is done before the test begins
    drainEvents();
}

}  // namespace quendra::test
