// Compiled with the include roots of one library (the build names it) and including a header that
// library may not see (QUENDRA_PROBE_WINDOW): another subsystem's window for a window library, an
// undeclared core for a core, a widget header of the platform for a port. The include must not
// be found.
#include QUENDRA_PROBE_WINDOW
