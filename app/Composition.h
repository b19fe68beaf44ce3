#pragma once
// The composition root: the one place that knows the windows of every subsystem. It fills every
// port's links and the image window's links, eagerly, before any window is shown. The program's
// main() and the test programs' main() both call it.
#include <QStringList>

namespace quendra {

void wireProgram();

// The names of the links that are still unset after wireProgram() (none, or the wiring has a
// gap that a test reports).
QStringList unsetLinksAfterWiring();

}  // namespace quendra
