#pragma once
// A report row as the analyses fill it and the report forms show and print it: which labels hold
// its result, norm and diagnosis, its norm, the one tolerance it is judged, shown and printed
// with, its unit, and whether its result is a distance multiplied by the calibration factor.
#include <QString>
#include <span>

namespace quendra::analyses {

struct ReportRow {
    int number = 0;           // 1-based, in the order of the report
    const char* title = "";   // as printed
    const char* resultLabel = "";
    const char* normLabel = "";
    // The norm's fixed caption; empty for a norm the results driver writes (age, sex).
    const char* norm = "";
    int tolerance = 0;        // judged: normal from norm - tolerance to norm + tolerance
    const char* unit = "";    // "°" or "mm"
    const char* diagnosisLabel = "";
    bool calibrated = false;  // a distance, multiplied by the working calibration factor
};

// "±2": the tolerance as the report shows and prints it.
QString toleranceText(const ReportRow& row);

// The row with the given number; rows are numbered 1..n in order.
inline const ReportRow& rowNumber(std::span<const ReportRow> rows, int number)
{
    return rows[static_cast<size_t>(number - 1)];
}

}  // namespace quendra::analyses
