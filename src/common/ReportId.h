#pragma once
// The reports computations write into: the four analysis reports and the comparative-analyses
// report. A cell write names its report by this id, so a write from one subsystem into another's
// report is checked by the compiler, not matched by a form name at run time.
#include <QString>

namespace quendra {

enum class Report { Steiner, Downs, McNamara, Ricketts, Comparative };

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
