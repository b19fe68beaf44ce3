#pragma once
// The rule of every one-line field of the program (every QLineEdit, the edit of an editable combo
// box and of an input box included), in one place: it takes no control characters and no
// direction overrides (common/OneLineText.h says which). A typed one is refused as the box
// refuses other keys that insert nothing; a pasted, dropped or composed text comes in with its
// tabs and line breaks as one blank and the rest of them left out. Text set by the program (a
// stored value loaded into its box) is shown as it is.
//
// The text is cleaned before the box takes it (the paste keys, the box's menu, the middle
// button, a drop, an input method): the box never holds the raw text, so every handler of its
// change is told the cleaned one, its limit counts the cleaned text, and a cleaned paste is one
// step of its undo history. What no event shows (the program's own call of paste()) is cleaned
// once the box has it.
namespace quendra {

// Installs the rule on the application (once; later calls do nothing). Needs the QApplication.
void installOneLineFieldRule();

}  // namespace quendra
