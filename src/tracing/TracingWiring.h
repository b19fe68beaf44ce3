#pragma once
// Connects the tracing port to this subsystem's windows. Called once by the composition root.
namespace quendra::tracing {
void wirePort();
}
