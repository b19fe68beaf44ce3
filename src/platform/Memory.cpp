#include "platform/Memory.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// SQLite's allocator as its default one is (the size in 8 bytes before each block), but with
// the large-page advice on large blocks.
constexpr int kHeader = 8;
constexpr int kLargeBlock = 1024 * 1024;

void* withSize(void* block, int size)
{
    if (!block)
        return nullptr;
    const sqlite3_int64 n = size;
    std::memcpy(block, &n, sizeof n);
    return static_cast<char*>(block) + kHeader;
}

void* sqliteMalloc(int size)
{
    void* block = std::malloc(size_t(size) + kHeader);
    if (block && size >= kLargeBlock)
        preferLargePages(block, qsizetype(size) + kHeader);
    return withSize(block, size);
}

void sqliteFree(void* p)
{
    if (p)
        std::free(static_cast<char*>(p) - kHeader);
}

int sqliteSize(void* p)
{
    if (!p)
        return 0;
    sqlite3_int64 n = 0;
    std::memcpy(&n, static_cast<char*>(p) - kHeader, sizeof n);
    return int(n);
}

void* sqliteRealloc(void* p, int size)
{
    if (!p)
        return sqliteMalloc(size);
    const int before = sqliteSize(p);
    void* block = std::realloc(static_cast<char*>(p) - kHeader, size_t(size) + kHeader);
    if (block && size >= kLargeBlock && size > before)
        preferLargePages(block, qsizetype(size) + kHeader);  // (the part grown is not touched yet)
    return withSize(block, size);
}

int sqliteRoundup(int size)
{
    return (size + 7) & ~7;
}

int sqliteInit(void*) { return SQLITE_OK; }
void sqliteShutdown(void*) {}

}  // namespace

void largeSqliteBuffersOnLargePages()
{
    static const bool once = [] {
        static const sqlite3_mem_methods methods{sqliteMalloc, sqliteFree,   sqliteRealloc, sqliteSize,
                                                 sqliteRoundup, sqliteInit, sqliteShutdown, nullptr};
        // (refused once SQLite has started: then it keeps its own, which works the same)
        return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    }();
    Q_UNUSED(once);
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
