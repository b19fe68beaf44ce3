#pragma once
// Connects the personal port to this subsystem's windows. Called once by the composition root.
namespace quendra::personal {
void wirePort();
}
