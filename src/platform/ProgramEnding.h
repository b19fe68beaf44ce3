#pragma once
// Whether the program is ending, for what may ask from any thread and must start nothing then (the
// decoding process's pool starts no process once the end has begun). The program's end sets it
// (patients/port/ProgramEnd.h, where the windows are unloaded for the end); a test that records the
// end instead of ending clears it again.
namespace quendra::platform {

void noteProgramEnding(bool ending);
bool programIsEnding();

}  // namespace quendra::platform
