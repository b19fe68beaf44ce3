#pragma once
// Connects the intake ports (intake/port: the digitising and landmark windows, the image window)
// to this subsystem's windows. Called once by the composition root.
namespace quendra::intake {
void wirePort();
}
