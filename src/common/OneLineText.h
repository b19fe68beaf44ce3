#pragma once
// What a one-line field (a name, a code, a value) takes of what the user types or pastes into it.
// A one-line field holds no control characters and no direction overrides: stored, they would
// break the one-line rows of the lists that show the field, or turn the text around it.
//
// Refused: the control characters U+0000-U+001F, U+007F and U+0080-U+009F, the line and paragraph
// separators U+2028/U+2029, and the direction embeddings, overrides and isolates U+202A-U+202E and
// U+2066-U+2069. The direction marks U+200E/U+200F (and U+061C) stay: they only settle the side of
// the characters next to them and reorder nothing else, and names written right to left may need
// them.
#include <QString>

namespace quendra {

// True for a character a one-line field never takes.
bool refusedInOneLine(QChar c);

// `text` as a one-line field takes it: each run of tabs and line breaks (LF, CR, VT, FF, U+0085,
// U+2028, U+2029) becomes one blank, every other refused character is dropped.
QString oneLineText(const QString& text);

}  // namespace quendra
