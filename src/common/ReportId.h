#pragma once
// The reports computations write into: the four analysis reports and the comparative-analyses
// report. A cell write names its report by this id, so a write from one subsystem into another's
// report is checked by the compiler, not matched by a form name at run time.
#include <QString>

namespace quendra {

enum class Report { Steiner, Downs, McNamara, Ricketts, Comparative };

// A cell of the comparative report addressed by its row (1..45) and column. Writers outside the
// diagnosis subsystem use it, since the report's label names are that subsystem's; row 0 means
// the write names its label instead.
enum class RowColumn { Norm, Result, Diagnosis };
struct RowCell {
    int row = 0;
    RowColumn column = RowColumn::Result;
    bool operator==(const RowCell&) const = default;
};

// The name of the window that shows the report ("frmSteiner", ..., "frmZav").
inline QString reportFormName(Report report)
{
    switch (report) {
    case Report::Steiner: return QStringLiteral("frmSteiner");
    case Report::Downs: return QStringLiteral("frmDowns");
    case Report::McNamara: return QStringLiteral("frmMcNamara");
    case Report::Ricketts: return QStringLiteral("frmRicketts");
    case Report::Comparative: return QStringLiteral("frmZav");
    }
    return {};
}

}  // namespace quendra
