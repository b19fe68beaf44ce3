#include "startup/ProgramSetup.h"

#include "intake/DemoPatient.h"
#include "patients/core/PatientSearch.h"
#include "platform/Database.h"
#include "platform/ProcessSignals.h"
#include "platform/Schema.h"

namespace quendra {

void registerMigrationSteps(bool demonstrationPatient)
{
    for (MigrationStep& step : schema::builtInSteps())
        Database::addMigrationStep(std::move(step));
    if (demonstrationPatient)
        Database::addMigrationStep(intake::demoPatientStep());
    Database::addMigrationStep(patients::searchIndexesStep());
}

void prepareProgram()
{
    protectFromBrokenPipes();  // again: harmless, and sure for a caller that came in late
    registerMigrationSteps();
}

}  // namespace quendra
