// The image window's Draw menu. Its commands live in the imaging subsystem; the menu stays
// disabled while it holds none.
#include "intake/frmMain.h"

using namespace quendra;

void frmMain::buildDrawMenu()
{
}
