// Compiled as if it were a window of the intake subsystem: the patient card's window header is
// private to the patients windows, so this include must not be found.
#include "patients/frmScheda.h"
