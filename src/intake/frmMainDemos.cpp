// The image window's Demos menu. Its commands live in the imaging subsystem; the menu stays
// disabled while it holds none.
#include "intake/frmMain.h"

using namespace quendra;

void frmMain::buildDemosMenu()
{
}
