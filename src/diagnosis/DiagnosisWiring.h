#pragma once
// Connects the diagnosis port to this subsystem's windows. Called once by the composition root.
namespace quendra::diagnosis {
void wirePort();
}
