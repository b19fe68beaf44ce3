#pragma once
// Makes a top-level window translucent: alpha 0 (fully transparent) to 255 (opaque).
// Result: 0 done; 1 alpha outside 0..255 (nothing changed); 2 the window system refused.
class QWidget;

namespace quendra {

int setWindowTranslucency(QWidget* window, int alpha);

}  // namespace quendra
