#pragma once
// Connects the tracing port to this subsystem's windows. Called once by the composition root.
namespace quendra::tracing {
void wirePort();
// The working tracing goes now when another patient is current than the one it was made for,
// without waiting for the change to be announced. Called before it is read, drawn or moved.
void syncWorkingTracing();
}
