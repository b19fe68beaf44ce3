#pragma once
// The 45 rows of the comparative-analyses report, once, as data: for each row its section, the
// names and captions of its labels on the report (title, norm, tolerance, result, unit,
// diagnosis), whether its result is a true-millimetre distance multiplied by the working
// calibration factor, the limits that judge it and its three judgement texts.
//
// Rows are numbered 1 to 45 in the order of the report, screen and print alike. Every name is a
// label of the report "frmZav".
//
// Our own rules on this table, where the report as first drawn disagreed with itself:
// - One tolerance per row: the one shown on screen and in print is the one the judgement uses.
//   Row 13 (FMA) is judged and shown as ±3, row 43 as ±3 everywhere. Row 39 keeps its uneven
//   limits (5 below, 3 above the norm) under its shown "±5".
// - Row 33 (Holdaway difference) is a distance: its unit is "mm", on screen and in print. It is
//   measured in picture millimetres and never multiplied by the calibration factor.
#include <QString>
#include <array>

#include "common/ReportCells.h"

namespace quendra::diagnosis {

// How a row is judged.
enum class RowLimits {
    NormTolerance,  // low below norm - low, high above norm + high
    Fixed,          // low below `low`, high above `high`; the norm label is not read
    ClassRule,      // row 7: the class rule (see ComparativeAnalysis.h)
};

struct ComparativeRow {
    int row;      // 1..45
    int section;  // 1..5
    const char* titleLabel;
    const char* title;
    const char* normLabel;
    // The norm's design caption; empty for the norms the results driver writes from the patient's
    // age and sex before every computation (row 11's "81" is overwritten by it too).
    const char* normCaption;
    bool normByDriver;
    const char* toleranceLabel;
    const char* tolerance;
    const char* resultLabel;
    const char* unitLabel;
    const char* unit;
    const char* diagnosisLabel;
    bool calibrated;
    RowLimits limits;
    // NormTolerance: the distances below and above the norm; Fixed: the limits themselves.
    // Values on a limit are normal.
    double low;
    double high;
    const char* lowText;
    const char* highText;
    const char* normalText;

    QString titleText() const { return QString::fromUtf8(title); }
    QString lowString() const { return QString::fromUtf8(lowText); }
    QString highString() const { return QString::fromUtf8(highText); }
    QString normalString() const { return QString::fromUtf8(normalText); }
};

constexpr int ComparativeRowCount = 45;

// The 45 rows in report order (element i is row i + 1).
const std::array<ComparativeRow, ComparativeRowCount>& comparativeRows();

// Row 1..45; throws std::out_of_range for any other number.
const ComparativeRow& comparativeRow(int row);
// The label of the comparative report a write fills: its row's cell when it names a row, else
// its label.
QString comparativeLabel(const CellWrite& w);

// The five sections of the report, each under a centred title label.
struct ComparativeSection {
    int section;
    const char* titleLabel;
    const char* caption;
    int firstRow;
    int lastRow;
};
const std::array<ComparativeSection, 5>& comparativeSections();

}  // namespace quendra::diagnosis
