#pragma once
// The end of the program. Every way out (the start menu's "Close", its close box, the exit
// commands of other windows) unloads the windows and then leaves the event loop. While the
// windows are being unloaded for the end, programEnding() is true, so a window's unload handler
// does not bring another window back on screen. Tests replace the final action to see that the
// program ended without leaving the test process.
#include <functional>

namespace quendra {

// Marks that the program is ending (windows unloaded from now on must not show others).
void beginProgramEnd();
// True from beginProgramEnd() or endProgram() on.
bool programEnding();

// Ends the program: marks it as ending and runs the installed action (by default: leave the
// application's event loop).
void endProgram();

// True once endProgram() has been called.
bool programEnded();

// Ends the program on a command of the user's. The question comes before anything of the command
// is done: every window holding work the user has not stored and must decide about (the drawing
// editor's drawing, the image window's picture) asks, one after the other: store it for its
// patient, discard it, or do not end. Work of nobody's (the free window's edited picture, a record
// the card refuses to store) and work the store cannot take (a picture too big to be stored) are
// asked about without the store. When the user chose not to end, or a store he chose failed (the
// store said why; the user is told that Quendra does not end), nothing of the command is done and
// every window stays as it was: false. Otherwise the program is ending from now on
// (programEnding()): `lastSteps` runs (what the command does on its way out: it erases, stores,
// hides or parks), every window is unloaded and the program ends: true.
// Every way out goes through here, so that no command changes or hides anything before it knows
// that the program ends. Asked while a command waits (platform/CommandWait.h), it stops the
// command and returns false; the end (with `lastSteps`, copied: they must hold what they use)
// runs from the event loop once the command has ended.
bool endProgramAfter(const std::function<void()>& lastSteps);

// endProgramAfter() with no steps of its own: the exit commands and the close boxes.
bool unloadAllAndEnd();

// Replaces the action run by endProgram() and resets programEnding() and programEnded(); an empty
// function restores the default. Tests install a recorder.
void setProgramEndAction(std::function<void()> action);

}  // namespace quendra
