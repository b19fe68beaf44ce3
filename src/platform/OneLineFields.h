#pragma once
// The rule of every one-line field of the program (every QLineEdit, the edit of an editable combo
// box and of an input box included), in one place: it takes no control characters and no
// direction overrides (common/OneLineText.h says which). A typed one is refused as the box
// refuses other keys that insert nothing; a pasted, dropped or composed text comes in with its
// tabs and line breaks as one blank and the rest of them left out. Text set by the program (a
// stored value loaded into its box) is shown as it is.
namespace quendra {

// Installs the rule on the application (once; later calls do nothing). Needs the QApplication.
void installOneLineFieldRule();

}  // namespace quendra
