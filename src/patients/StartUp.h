#pragma once
// The start of the program: one running instance, then the splash window, which gives way to the
// start menu.
namespace quendra {

class SingleInstance;

// Takes the running-instance lock. When another live instance holds it, says "Quendra is
// running!"; when the data folder cannot be created or written, says so naming the folder; either
// way returns false and the caller ends at once. Otherwise opens the patient database (a new one
// is created with its starting rows), shows the splash window and returns true.
bool startProgram(SingleInstance& instance);

}  // namespace quendra
