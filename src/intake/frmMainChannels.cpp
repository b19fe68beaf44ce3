// The image window's Channels menu. Its commands live in the imaging subsystem; the menu stays
// disabled while it holds none.
#include "intake/frmMain.h"

using namespace quendra;

void frmMain::buildChannelsMenu()
{
}
