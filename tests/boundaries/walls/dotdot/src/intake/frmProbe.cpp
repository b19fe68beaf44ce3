// An intake window reaching the patient card by walking out of its include root.
#include "../patients/frmScheda.h"
