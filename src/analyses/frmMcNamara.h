#pragma once
// The McNamara report window: one of the four built-in reports (ReportForm.h).
#include "analyses/ReportForm.h"
