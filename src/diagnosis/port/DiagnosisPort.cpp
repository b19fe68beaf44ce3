/*
 * Defines the two diagnosis links, each under its own registered name, and forwards each port
 * function to its link without doing any work of its own.
 */
#include "diagnosis/port/DiagnosisLinks.h"

namespace quendra::diagnosis {

namespace links {
Link<void()> hideDiagnosticReport{"diagnosis.hideDiagnosticReport"};
Link<void()> showComparativeReport{"diagnosis.showComparativeReport"};
}  // namespace links

void hideDiagnosticReport()
{
    links::hideDiagnosticReport();
}

void showComparativeReport()
{
    links::showComparativeReport();
}

}  // namespace quendra::diagnosis
