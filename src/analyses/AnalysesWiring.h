#pragma once
// Connects the analyses port to this subsystem's windows. Called once by the composition root.
namespace quendra::analyses {
void wirePort();
}
