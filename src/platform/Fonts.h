#pragma once
// The fonts the windows name (Windows families) mapped to installed families of the same kind,
// so a casual face stays casual and a serif stays a serif on Linux. Called once at start-up.
class QFont;

namespace quendra {

void installFontSubstitutes();

// The font every window and control uses unless it names its own: the dialog font the windows
// were laid out for, "MS Sans Serif" 8.25 pt, through the substitutes above.
QFont defaultDialogFont();

// The substitutes and the default dialog font for the whole program. Called once at start-up,
// after the application object exists.
void installProgramFonts();

}  // namespace quendra
