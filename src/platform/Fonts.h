#pragma once
// The fonts the windows name (Windows families) mapped to installed families of the same kind,
// so a casual face stays casual and a serif stays a serif on Linux. Called once at start-up.
namespace quendra {

void installFontSubstitutes();

}  // namespace quendra
