#pragma once
// Whether the program is ending, for what may ask from any thread and must start nothing then (the
// decoding process's pool starts no process once the end has begun). The program's end sets it
// (patients/port/ProgramEnd.h) as soon as the user has answered its question so that it ends,
// before what he chose is stored, and clears it should the program go on after all (a store that
// failed, a later "do not end"); a test that records the end instead of ending clears it again.
namespace quendra::platform {

void noteProgramEnding(bool ending);
bool programIsEnding();

}  // namespace quendra::platform
