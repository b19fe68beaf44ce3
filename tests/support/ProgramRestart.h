#pragma once
// The program as a restart finds it, before every test: a test program runs many tests in one
// process, where a real run would have started afresh, so nothing a test leaves loaded, chosen
// or opened reaches the next one.
namespace quendra::test {

// Unloads every window as at the program's end, empties every shared model (no current patient,
// no age, no working factor, no landmark record, report models back to their captions), closes
// the database over a fresh data folder with the test programs' own migration steps, and empties
// the clipboard. A model added to a core is added here as well.
void restartProgram();

}  // namespace quendra::test
