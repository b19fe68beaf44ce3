#include "diagnosis/frmDiagnosi.h"

frmDiagnosi::frmDiagnosi()
{
    setWindowTitle(QStringLiteral("Diagnostic report"));
    resize(640, 480);
}
