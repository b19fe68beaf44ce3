// A core including a window of its own subsystem.
#include "diagnosis/frmZav.h"
