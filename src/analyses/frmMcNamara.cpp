/*
 * Builds the McNamara report window: sets its title, points a data control at the Pazienti records
 * and builds its header.
 */
#include "analyses/frmMcNamara.h"

#include "analyses/ReportHeader.h"

frmMcNamara::frmMcNamara()
{
    setWindowTitle(QStringLiteral("Mc Namara"));
    Data1 = new quendra::DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    quendra::buildReportHeader(*this, Label2, Label4);
}
