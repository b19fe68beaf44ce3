#pragma once
// The program's fonts: the substitutes (FontSubstitutes.h) and the windows' default font.
#include "platform/FontSubstitutes.h"

class QFont;

namespace quendra {

// The font every window and control uses unless it names its own: the dialog font the windows
// were laid out for, "MS Sans Serif" 8.25 pt, through the substitutes above.
QFont defaultDialogFont();

// The substitutes and the default dialog font for the whole program. Called once at start-up,
// after the application object exists.
void installProgramFonts();

}  // namespace quendra
