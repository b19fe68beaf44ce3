// Compiled as if it were a window of one subsystem (the build names it) that includes a window
// header of another subsystem (QUENDRA_PROBE_WINDOW): that header is private to its own library,
// so this include must not be found.
#include QUENDRA_PROBE_WINDOW
