#pragma once
// The printing of a built-in report: one document, line by line, in Times New Roman, from the
// cells as they stand (nothing is recomputed).
#include <QString>
#include <array>

#include "analyses/ReportDesign.h"
#include "analyses/core/ReportModels.h"
#include "platform/LinePrinter.h"

namespace quendra::analyses {

// The header of the printout: the practice's letterhead and the patient the results belong to.
struct ReportPrintHeader {
    std::array<QString, 4> letterhead;
    QString xrayDate;
    QString firstName;
    QString surname;
    QString years;
    QString months;
};

// Prints the report on `printer` and ends the document. False when the printer failed (the
// failure was told to the user and the job closed).
bool printReport(LinePrinter& printer, const ReportDesign& design, const ReportModel& cells,
                 const ReportPrintHeader& header);

}  // namespace quendra::analyses
