#include "analyses/frmDowns.h"

#include "analyses/ReportHeader.h"

frmDowns::frmDowns()
{
    setWindowTitle(QStringLiteral("Downs"));
    Data1 = new quendra::DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    quendra::buildReportHeader(*this, Label2, Label4);
}
