/*
 * Builds the Steiner report window: sets its title, points a data control at the Pazienti records
 * and builds its header.
 */
#include "analyses/frmSteiner.h"

#include "analyses/ReportHeader.h"

frmSteiner::frmSteiner()
{
    setWindowTitle(QStringLiteral("Steiner"));
    Data1 = new quendra::DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    quendra::buildReportHeader(*this, Label2, Label4);
}
