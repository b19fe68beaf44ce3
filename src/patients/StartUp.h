#pragma once
// The start of the program: one running instance, then the splash window, which gives way to the
// start menu.
namespace quendra {

class SingleInstance;

// Takes the running-instance lock. When another instance holds it, says "Quendra is running!"
// and returns false: the caller ends at once. Otherwise shows the splash window and returns true.
bool startProgram(SingleInstance& instance);

}  // namespace quendra
