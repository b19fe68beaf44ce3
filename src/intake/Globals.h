#pragma once
// The small shared module of the image window and the image-editing commands.
#include <QtGlobal>

#include "imaging/core/StopShow.h"

class QMenuBar;

namespace Globals {

// The smaller and the larger of two 32-bit integers.
inline qint32 Min(qint32 a, qint32 b) { return a < b ? a : b; }
inline qint32 Max(qint32 a, qint32 b) { return a > b ? a : b; }

// Shows the "Filters" menu (the seventh top-level menu) in two columns from its item at
// position 21. Qt menus have no column break of their own: a menu taller than the screen is
// laid out in columns by the style, so this marks the item (property "menuBarBreak") for a
// later layout and changes nothing else. Harmless when the menu or the item is missing.
void SplitFiltersMenu(QMenuBar* bar);

// Program-wide: set to end the running animation demonstrations and the slide show (a mouse
// press on the picture sets it, so does a click on the show window). The flag itself lives with
// the imaging commands, which read it.
inline bool& StopAnimations = quendra::imaging::StopShow;

}  // namespace Globals
