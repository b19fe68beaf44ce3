#pragma once
// What the program asks of the system's memory around the large buffers of a note of pictures:
// a buffer of tens of megabytes is written right after it is allocated, and on this platform
// touching fresh memory costs a fault for every 4 KB page.
#include <QtGlobal>

namespace quendra::platform {

// Asks that a buffer about to be filled be backed by large pages where the system offers them
// (one fault for 2 MB instead of 512). Only the whole large pages inside the buffer are asked
// for; nothing else changes, and where the system does not offer them nothing happens.
void preferLargePages(void* data, qsizetype size);

// Makes SQLite's own buffers of a megabyte or more (a note's value read from its pages, the row
// it writes) prefer large pages the same way. Takes effect only when called before SQLite is
// first used in the program; later calls do nothing.
void largeSqliteBuffersOnLargePages();

// Hands the memory freed so far back to the system (the allocator keeps freed blocks for the
// program otherwise).
void handBackFreedMemory();
// The same a moment later on the program's thread (once, however often asked meanwhile): the
// user is not kept waiting for it while the next window comes.
void handBackFreedMemorySoon();

}  // namespace quendra::platform
