/*
 * Builds the Ricketts report window: sets its title, points a data control at Pazienti records and
 * builds the header around its two age labels.
 */
#include "analyses/frmRicketts.h"

#include "analyses/ReportHeader.h"

frmRicketts::frmRicketts()
{
    setWindowTitle(QStringLiteral("Ricketts"));
    Data1 = new quendra::DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    quendra::buildReportHeader(*this, Label2, Label4);
}
