// Compiled as if it were a window of the intake subsystem: the patients port and core are there
// for every window library.
#include "patients/core/PatientModels.h"
#include "patients/port/PatientsPort.h"

int allowedIncludeProbe()
{
    return 0;
}
