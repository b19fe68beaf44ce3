#include "platform/Memory.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#include <sqlite3.h>
#include <sys/mman.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quendra::platform {

void preferLargePages(void* data, qsizetype size)
{
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLarge = 2 * 1024 * 1024;
    const auto from = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (from + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t end = (from + std::uintptr_t(size)) & ~(kLarge - 1);
    if (size > 0 && end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);  // (advice: may be refused)
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

namespace {

// SQLite's allocator as its default one is, but with the large-page advice on large blocks, and
// the last large block it freed kept for its next large one. Storing a note makes the row it
// writes (the note's size) afresh at every store: a block kept is memory already touched, where
// a fresh one is zeroed by the kernel page by page. Each block carries its capacity and the size
// asked for in the 16 bytes before it.
constexpr int kHeader = 16;
constexpr qint64 kLargeBlock = 1024 * 1024;
constexpr qint64 kLargePage = 2 * 1024 * 1024;

struct Header {
    qint64 capacity;
    qint64 size;
};

Header headerOf(void* p)
{
    Header h;
    std::memcpy(&h, static_cast<char*>(p) - kHeader, sizeof h);
    return h;
}

void* withHeader(void* block, qint64 capacity, qint64 size)
{
    const Header h{capacity, size};
    std::memcpy(block, &h, sizeof h);
    return static_cast<char*>(block) + kHeader;
}

// The large block kept from the writes of records (its start as malloc gave it), guarded:
// SQLite allocates on every thread that uses it. Only a thread that writes a record keeps or
// takes it (see KeepWrittenRows), so blocks read elsewhere (a picture shown, a cache's first
// pages on the log's thread) neither push it out nor take it.
std::mutex keptLock;
void* keptBlock = nullptr;
qint64 keptCapacity = 0;
thread_local int writingRecords = 0;
thread_local bool largeRowWritten = false;  // (by the write this thread is in)

// The page cache's blocks: one page of the file and SQLite's header for it, each asked for
// alone. The connection's first store of a large note grows the cache by the note's pages (a
// 33 MB note: some 500 blocks of 64 KB, 16 faults each); later stores of it find them cached.
// Blocks made ready on a worker (see prepareLargeStore) are handed to the write that asks for
// them; what it leaves is let go when it ends. The header's size SQLite tells before it starts.
int pageHeader = -1;
std::atomic<int> pageBlockSize{0};  // the last asked for: the file's page and its header
std::atomic<qint64> pageBlocksHeld{0};  // by the page caches of every connection
std::atomic<qint64> pageCacheBytes{0};  // the most the program's connection's may hold
std::vector<void*> keptPages;       // touched, each with room for `keptPageSize` (guarded by keptLock)
int keptPageSize = 0;

bool isPageBlock(int size)
{
    if (pageHeader < 0 || size <= pageHeader)
        return false;
    const auto page = unsigned(size - pageHeader);
    return page >= 512 && page <= 65536 && std::has_single_bit(page);
}

void letKeptPagesGo()
{
    std::vector<void*> pages;
    {
        const std::lock_guard<std::mutex> hold(keptLock);
        pages.swap(keptPages);
    }
    for (void* block : pages)
        std::free(block);
}

void* sqliteMalloc(int size)
{
    if (size < kLargeBlock && isPageBlock(size)) {
        pageBlockSize.store(size, std::memory_order_relaxed);
        pageBlocksHeld.fetch_add(1, std::memory_order_relaxed);
        if (writingRecords > 0) {
            const std::lock_guard<std::mutex> hold(keptLock);
            if (keptPageSize == size && !keptPages.empty()) {
                void* block = keptPages.back();
                keptPages.pop_back();
                return withHeader(block, size, size);
            }
        }
    }
    if (size >= kLargeBlock && writingRecords > 0) {
        largeRowWritten = true;
        {
            const std::lock_guard<std::mutex> hold(keptLock);
            // (a block of more than twice the size stays for the large row it was made for)
            if (keptBlock && keptCapacity >= size && keptCapacity / 2 <= size) {
                void* block = std::exchange(keptBlock, nullptr);
                return withHeader(block, std::exchange(keptCapacity, 0), size);
            }
        }
        // Room for the same row grown by what is typed before the next write, in whole large
        // pages (memory never touched costs nothing).
        const qint64 capacity = (qint64(size) + size / 16 + kLargePage - 1) / kLargePage * kLargePage;
        void* block = std::malloc(size_t(capacity + kHeader));
        if (!block)
            return nullptr;
        preferLargePages(block, capacity + kHeader);
        return withHeader(block, capacity, size);
    }
    void* block = std::malloc(size_t(size) + kHeader);
    if (block && size >= kLargeBlock)
        preferLargePages(block, qint64(size) + kHeader);
    return block ? withHeader(block, size, size) : nullptr;
}

void sqliteFree(void* p)
{
    if (!p)
        return;
    void* block = static_cast<char*>(p) - kHeader;
    const qint64 capacity = headerOf(p).capacity;
    if (capacity < kLargeBlock && isPageBlock(int(headerOf(p).size)))
        pageBlocksHeld.fetch_sub(1, std::memory_order_relaxed);
    if (capacity >= kLargeBlock && writingRecords > 0) {
        // kept in place of the one kept before
        const std::lock_guard<std::mutex> hold(keptLock);
        std::swap(block, keptBlock);
        keptCapacity = capacity;
    }
    std::free(block);
}

int sqliteSize(void* p)
{
    return p ? int(headerOf(p).size) : 0;
}

void* sqliteRealloc(void* p, int size)
{
    if (!p)
        return sqliteMalloc(size);
    void* block = static_cast<char*>(p) - kHeader;
    const Header h = headerOf(p);
    // (a block that becomes or stops being a page's keeps the count of the cache's blocks)
    const auto countedAs = [](qint64 capacity, int asked) {
        return capacity < kLargeBlock && isPageBlock(asked) ? 1 : 0;
    };
    if (size <= h.capacity && (h.capacity < kLargeBlock || h.capacity / 2 <= size)) {
        pageBlocksHeld.fetch_add(countedAs(h.capacity, size) - countedAs(h.capacity, int(h.size)),
                                 std::memory_order_relaxed);
        return withHeader(block, h.capacity, size);  // (in place)
    }
    if (size >= kLargeBlock && writingRecords > 0) {
        void* moved = sqliteMalloc(size);
        if (moved) {
            std::memcpy(moved, p, size_t(std::min<qint64>(h.size, size)));
            sqliteFree(p);
        }
        return moved;
    }
    block = std::realloc(block, size_t(size) + kHeader);
    if (!block)
        return nullptr;
    if (size >= kLargeBlock && size > h.size)
        preferLargePages(block, qint64(size) + kHeader);  // (the part grown is not touched yet)
    pageBlocksHeld.fetch_add(countedAs(size, size) - countedAs(h.capacity, int(h.size)), std::memory_order_relaxed);
    return withHeader(block, size, size);
}

int sqliteRoundup(int size)
{
    return (size + 7) & ~7;
}

int sqliteInit(void*) { return SQLITE_OK; }
void sqliteShutdown(void*) {}

}  // namespace

void pageCacheHolds(qint64 bytes)
{
    pageCacheBytes.store(bytes, std::memory_order_relaxed);
}

void largeSqliteBuffersOnLargePages()
{
    static const bool once = [] {
        static const sqlite3_mem_methods methods{sqliteMalloc, sqliteFree,   sqliteRealloc, sqliteSize,
                                                 sqliteRoundup, sqliteInit, sqliteShutdown, nullptr};
        // (refused once SQLite has started: then it keeps its own, which works the same)
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK)
            return false;
        int header = 0;
        if (sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header) == SQLITE_OK && header > 0)
            pageHeader = header;
        return true;
    }();
    Q_UNUSED(once);
}

namespace {

// The large buffers kept for the next store go back to the system a while after the last store
// used them: kept, a store costs no fresh memory, while a program that stores nothing more keeps
// nothing for it.
constexpr int kKeptForMs = 60'000;

QByteArray& keptText()
{
    static QByteArray kept;
    return kept;
}

// The buffers of the next store made on a worker when a large text is first changed (see
// prepareLargeStore): the text's buffer waits here for the program's thread to take it, SQLite's
// block goes where the allocator keeps its own. One preparation at a time; a store waits for one
// still running, and the program's end for its thread.
struct Preparation {
    std::mutex lock;
    std::condition_variable finished;
    bool running = false;
    QByteArray text;  // made ready and touched, empty (guarded by `lock`)
    std::thread worker;

    Preparation() = default;
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;
    ~Preparation()
    {
        if (worker.joinable())
            worker.join();
    }
};

Preparation& preparation()
{
    static Preparation p;
    return p;
}

// The size of the buffers made for a text of `size` bytes to store, with the room for what is
// typed before the store that a buffer made at the store is given: the text's, and the row's
// SQLite writes (the text and the record's other fields, in whole large pages).
qint64 textRoomFor(qint64 size)
{
    return size + size / 16;
}

qint64 rowRoomFor(qint64 size)
{
    constexpr qint64 kOtherFields = 64 * 1024;
    return (size + size / 16 + kOtherFields + kLargePage - 1) / kLargePage * kLargePage;
}

// Writes a byte in every page: the system gives each its memory now, not at the store.
void touchPages(char* data, qint64 size)
{
    for (qint64 at = 0; at < size; at += 4096)
        data[at] = 0;
}

}  // namespace

void handBackKeptBuffers()
{
    Preparation& p = preparation();
    {
        const std::lock_guard<std::mutex> hold(p.lock);
        p.text = QByteArray();
    }
    keptText() = QByteArray();
    letKeptPagesGo();
    void* block = nullptr;
    {
        const std::lock_guard<std::mutex> hold(keptLock);
        block = std::exchange(keptBlock, nullptr);
        keptCapacity = 0;
    }
    std::free(block);
}

namespace {

void keepBuffersAWhile()
{
    static std::atomic<quint64> lastUse{0};  // (a record may be written on any thread)
    const quint64 use = ++lastUse;
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(kKeptForMs, app, [use] {
            if (use != lastUse)
                return;
            bool preparing = false;
            {
                Preparation& p = preparation();
                const std::lock_guard<std::mutex> hold(p.lock);
                preparing = p.running;
            }
            if (preparing)
                keepBuffersAWhile();  // (what is being made is handed back a minute after it is ready)
            else
                handBackKeptBuffers();
        });
}

}  // namespace

void prepareLargeStore(qsizetype size)
{
    if (size < kLargeBlock)
        return;
    const qint64 textRoom = textRoomFor(size), rowRoom = rowRoomFor(size);
    Preparation& p = preparation();
    const std::lock_guard<std::mutex> hold(p.lock);
    if (p.running)
        return;
    if (p.worker.joinable())
        p.worker.join();  // (ended: its result is in place)
    // What the next store would not find kept: a text's buffer with room for the text as it is
    // now (one held by a copy of the text stored before is let go by then), SQLite's block.
    const bool text = keptText().capacity() < size && p.text.capacity() < size;
    bool row = false;
    {
        const std::lock_guard<std::mutex> holdKept(keptLock);
        row = keptCapacity < size || keptCapacity / 2 > size;
    }
    // The page cache's blocks for the row's pages, where the cache would have to grow by them
    // (as many as the row's pages; the write lets go of what it did not take).
    const int pageBlock = pageBlockSize.load(std::memory_order_relaxed);
    qint64 pages = 0;
    if (pageBlock > 0) {
        // (a cache full already takes its blocks from the pages it holds)
        const qint64 room = pageCacheBytes.load(std::memory_order_relaxed) / pageBlock -
                            pageBlocksHeld.load(std::memory_order_relaxed);
        pages = std::min(rowRoom / (pageBlock - pageHeader) + 4, room);
        const std::lock_guard<std::mutex> holdKept(keptLock);
        if (keptPageSize == pageBlock)
            pages -= qint64(keptPages.size());
    }
    if (!text && !row && pages <= 0)
        return;
    p.running = true;
    keepBuffersAWhile();
    p.worker = std::thread([&p, textRoom = text ? textRoom : 0, rowRoom = row ? rowRoom : 0, pages,
                            pageBlock] {
        QByteArray made;
        if (textRoom > 0) {
            made.reserve(textRoom);
            preferLargePages(made.data(), made.capacity());
            made.resize(made.capacity());
            touchPages(made.data(), made.size());
            made.truncate(0);
        }
        if (rowRoom > 0) {
            void* block = std::malloc(size_t(rowRoom + kHeader));
            if (block) {
                preferLargePages(block, rowRoom + kHeader);
                touchPages(static_cast<char*>(block), rowRoom + kHeader);
                {
                    const std::lock_guard<std::mutex> holdKept(keptLock);
                    std::swap(block, keptBlock);
                    keptCapacity = rowRoom;
                }
                std::free(block);  // (the one kept before, too small)
            }
        }
        if (pages > 0) {
            std::vector<void*> blocks;
            blocks.reserve(size_t(pages));
            for (qint64 i = 0; i < pages; ++i) {
                void* block = std::malloc(size_t(pageBlock + kHeader));
                if (!block)
                    break;
                touchPages(static_cast<char*>(block), pageBlock + kHeader);
                blocks.push_back(block);
            }
            {
                const std::lock_guard<std::mutex> holdKept(keptLock);
                if (keptPageSize != pageBlock) {
                    blocks.swap(keptPages);  // (those made for another file's pages go)
                    keptPageSize = pageBlock;
                } else {
                    keptPages.insert(keptPages.end(), blocks.begin(), blocks.end());
                    blocks.clear();
                }
            }
            for (void* block : blocks)
                std::free(block);
        }
        {
            const std::lock_guard<std::mutex> holdDone(p.lock);
            if (made.capacity() > p.text.capacity())
                p.text = std::move(made);
            p.running = false;
        }
        p.finished.notify_all();
    });
}

qsizetype pageBlocksReadyForTests()
{
    const std::lock_guard<std::mutex> hold(keptLock);
    return qsizetype(keptPages.size());
}

qint64 pageBlocksHeldBytesForTests()
{
    return pageBlocksHeld.load(std::memory_order_relaxed) * pageBlockSize.load(std::memory_order_relaxed);
}

void awaitLargeStorePrepared()
{
    Preparation& p = preparation();
    std::unique_lock<std::mutex> hold(p.lock);
    p.finished.wait(hold, [&p] { return !p.running; });
}

KeepWrittenRows::KeepWrittenRows()
{
    if (++writingRecords == 1) {
        largeRowWritten = false;
        awaitLargeStorePrepared();  // (the block being made is the one this write should take)
        keepBuffersAWhile();
    }
}

KeepWrittenRows::~KeepWrittenRows()
{
    if (--writingRecords == 0 && std::exchange(largeRowWritten, false))
        letKeptPagesGo();  // (the large row's pages are in the cache now, or never will be)
}

QByteArray& largeTextBuffer(qsizetype size)
{
    awaitLargeStorePrepared();
    QByteArray& kept = keptText();
    if (!kept.isDetached() || kept.capacity() < size) {
        QByteArray prepared;
        {
            Preparation& p = preparation();
            const std::lock_guard<std::mutex> hold(p.lock);
            prepared = std::exchange(p.text, QByteArray());
        }
        if (prepared.capacity() >= size) {
            kept = std::move(prepared);  // (made ready on the worker when the text was first changed)
        } else {
            kept = QByteArray();  // (the one too small, or still held by a store, let go first)
            kept.reserve(textRoomFor(size));  // (and room for what is typed before the next store)
            preferLargePages(kept.data(), kept.capacity());
        }
    }
    kept.truncate(0);
    keepBuffersAWhile();
    return kept;
}

void handBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void handBackFreedMemorySoon()
{
    static bool asked = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        handBackFreedMemory();
        return;
    }
    if (asked)
        return;
    asked = true;
    QTimer::singleShot(500, app, [] {
        asked = false;
        handBackFreedMemory();
    });
}

}  // namespace quendra::platform
