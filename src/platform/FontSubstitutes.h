#pragma once
// The fonts the windows and drawings name (Windows families) mapped to installed families of the
// same kind, so a casual face stays casual and a serif stays a serif on Linux. Widget-free: the
// decoding process lays out an SVG's text with the same families as the program.

namespace quendra {

void installFontSubstitutes();

}  // namespace quendra
