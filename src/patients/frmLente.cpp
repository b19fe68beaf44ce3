#include "patients/frmLente.h"

frmLente::frmLente()
{
    setWindowTitle(QStringLiteral("Quendra"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    resize(200, 200);
}
