// An intake window including the patient card's header.
#include "patients/frmScheda.h"
