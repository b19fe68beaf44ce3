#pragma once
// Connects the patients port (patients/port) to this subsystem's windows. Called once by the
// composition root.
namespace quendra::patients {
void wirePort();
// Fills the links to the windows that are not built yet (the clinical record, the magnifier)
// with the least windows that stand for them today. The program never calls it: their commands
// stay disabled. Tests of the roads that lead there call it.
void wireStandIns();
}
