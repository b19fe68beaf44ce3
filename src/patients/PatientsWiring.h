#pragma once
// Connects the patients port (patients/port) to this subsystem's windows. Called once by the
// composition root.
namespace quendra::patients {
void wirePort();
}
