/*
 * Opens the Downs report window bound to the Pazienti records, with the report header and the
 * current patient's age in its labels.
 */
#include "analyses/frmDowns.h"

#include "patients/core/PatientModels.h"
#include "platform/ReportHeader.h"
#include "platform/TextBinding.h"

frmDowns::frmDowns()
{
    setWindowTitle(QStringLiteral("Downs"));
    Data1 = new quendra::DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    quendra::buildReportHeader(*this, Label2, Label4);
    quendra::showAge(Label2[1], Label4[2], quendra::patients::age());
}
