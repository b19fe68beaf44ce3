#pragma once
// Connects the personal port to this subsystem's windows. Called once by the composition root.
namespace quendra::personal {
void wirePort();
// Fills the links to the windows that are not built yet (the landmark library, the method list in
// run mode) with the least windows that stand for them today. The program never calls it: their
// commands stay disabled. Tests of the roads that lead there call it.
void wireStandIns();
}
