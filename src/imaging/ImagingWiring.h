#pragma once
// Connects the imaging port to this subsystem's windows. Called once by the composition root.
namespace quendra::imaging {
void wirePort();
}
