#include "diagnosis/frmZav.h"

#include "analyses/ReportHeader.h"

frmZav::frmZav()
{
    setWindowTitle(QStringLiteral("Comparative analyses report"));
    Data1 = new quendra::DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    quendra::buildReportHeader(*this, Label2, Label4, 1, 2);
}
