#pragma once
// What the program asks of the system's memory around the large buffers of a note of pictures:
// a buffer of tens of megabytes is written right after it is allocated, and on this platform
// touching fresh memory costs a fault for every 4 KB page.
#include <QByteArray>

namespace quendra::platform {

// Asks that a buffer about to be filled be backed by large pages where the system offers them
// (one fault for 2 MB instead of 512). Only the whole large pages inside the buffer are asked
// for; nothing else changes, and where the system does not offer them nothing happens.
void preferLargePages(void* data, qsizetype size);

// Makes SQLite's own buffers of a megabyte or more (a note's value read from its pages, the row
// it writes) prefer large pages the same way, and keeps the last such buffer a write of a record
// let go for the next write (the row of a note stored again is about the same size, and SQLite
// makes it afresh at every store). Takes effect only when called before SQLite is first used in
// the program; later calls do nothing.
void largeSqliteBuffersOnLargePages();

// The most the program's connection keeps of the file's pages in memory, in bytes: the page
// cache grows towards it as a store writes pages it does not hold (see prepareLargeStore).
void pageCacheHolds(qint64 bytes);

// While one lives, the thread writes records: a large buffer SQLite lets go on this thread is
// kept for the next write, and a large one it asks for is the one kept where that has room.
class KeepWrittenRows {
public:
    KeepWrittenRows();
    ~KeepWrittenRows();
    KeepWrittenRows(const KeepWrittenRows&) = delete;
    KeepWrittenRows& operator=(const KeepWrittenRows&) = delete;
};

// An empty buffer with room for a text of `size` bytes written at once and handed on to be
// stored (a note's text): the one kept from the last such text where no copy of it is held any
// more and it has room (memory already touched), else a fresh one with room to grow. The caller
// (on the program's thread) writes into it and hands on a copy, which shares it.
// The buffers kept for stores (this one, SQLite's) go back to the system a minute after a store
// last used them.
QByteArray& largeTextBuffer(qsizetype size);

// Makes the buffers the next store of a text of about `size` bytes (a megabyte or more) takes,
// where they are not kept already, on a worker: the text's buffer, SQLite's row and the blocks
// the page cache grows by while it has room, each written page by page, so that the store itself
// touches no fresh memory. Called when a large stored
// text is first changed (a text only shown costs nothing), on the program's thread. A store waits
// for a preparation still running; what is made is handed back with the kept buffers.
void prepareLargeStore(qsizetype size);
// Returns once no preparation runs (a store waits so itself; tests wait for the buffers).
void awaitLargeStorePrepared();
// How many of the page cache's blocks are made ready and not taken yet (for tests).
qsizetype pageBlocksReadyForTests();
// What the page caches' blocks hold now, in bytes (for tests: a cache full with what it holds).
qint64 pageBlocksHeldBytesForTests();
// Hands the buffers kept for the next store back to the system now, on the program's thread (as
// a minute after the last store does); one still being made is not.
void handBackKeptBuffers();

// Hands the memory freed so far back to the system (the allocator keeps freed blocks for the
// program otherwise).
void handBackFreedMemory();
// The same a moment later on the program's thread (once, however often asked meanwhile): the
// user is not kept waiting for it while the next window comes.
void handBackFreedMemorySoon();

}  // namespace quendra::platform
