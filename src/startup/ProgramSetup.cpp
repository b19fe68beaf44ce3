#include "startup/ProgramSetup.h"

#include "intake/DemoPatient.h"
#include "patients/core/PatientSearch.h"
#include "patients/core/PatientTables.h"
#include "personal/core/MethodFiles.h"
#include "personal/core/PersonalTables.h"
#include "platform/Database.h"
#include "platform/ProcessSignals.h"

namespace quendra {

void registerMigrationSteps(bool demonstrationPatient)
{
    // each subsystem brings its own tables; the platform owns none
    Database::addMigrationStep(patients::patientTablesStep());
    Database::addMigrationStep(personal::personalTablesStep());
    if (demonstrationPatient)
        Database::addMigrationStep(intake::demoPatientStep());
    Database::addMigrationStep(patients::searchIndexesStep());
    Database::addMigrationStep(patients::leftCuspidClassStep());
}

void prepareProgram()
{
    protectFromBrokenPipes();  // again: harmless, and sure for a caller that came in late
    registerMigrationSteps();
}

void tidyAfterStart() { personal::removeLeftoverMethodFiles(); }

}  // namespace quendra
