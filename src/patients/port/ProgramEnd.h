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

// Before the program ends, every window holding work the user has not stored and must decide
// about (the drawing editor's drawing, the image window's picture) asks, one after the other:
// store it for its patient, discard it, or do not end. Work of nobody's (the free window's edited
// picture, a record the card refuses to store) is asked about without the store. False when the
// user chose not to end: the
// program goes on with its windows as they were; true: the program is ending from now on
// (programEnding()). A way out that does more before it ends (parks the pictures) asks this
// first.
bool mayEndProgram();

// Unloads every window (the program is ending meanwhile) and ends the program: the exit commands
// and the start menu's close box. Asks mayEndProgram() first; false (nothing unloaded, nothing
// ended) when the user chose not to end.
bool unloadAllAndEnd();

// Replaces the action run by endProgram() and resets programEnding() and programEnded(); an empty
// function restores the default. Tests install a recorder.
void setProgramEndAction(std::function<void()> action);

}  // namespace quendra
