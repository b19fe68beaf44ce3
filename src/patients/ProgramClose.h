#pragma once
// The first half of the program's orderly end: the clinical record's and the digitising form's
// data controls are parked on the reserved record ID 1, then every picture holder of the
// program is emptied, so that when the windows are unloaded the holders bound to patient
// pictures are saved empty on the reserved record and never on the current patient's.
// Used by the start menu's "Close" and by the deletion of the personal points.
namespace quendra {

void parkAndEmptyPictureHolders();

}  // namespace quendra
