#pragma once
// Files that block whoever reads them: a FIFO with no writer holds an open (and a read) for ever,
// as a terminal device does. A test that offers one to a reader stays bounded: a watchdog lets
// the reader go after a while (it opens the FIFO's other end and closes it, so the reader's open
// completes and its read meets the end) and tells that it had to.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quendra::test {

// Makes a FIFO at path; false when the system cannot.
inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Watches a FIFO while a reader is given it on this thread: if finished() is not called within
// the time, a reader that holds the FIFO open is let go, again and again until finished() is
// called, and blocked() turns true. Work that is only slow (a loaded machine) with nobody on the
// FIFO is not taken for a block.
class FifoWatchdog {
public:
    explicit FifoWatchdog(const QString& fifo, std::chrono::seconds patience = std::chrono::seconds(20))
        : path_(QFile::encodeName(fifo)), thread_([this, patience] { watch(patience); })
    {
    }
    ~FifoWatchdog() { finished(); }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    void finished()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    bool blocked() const { return blocked_; }

private:
    void watch(std::chrono::seconds patience)
    {
        std::unique_lock<std::mutex> lock(m_);
        if (cv_.wait_for(lock, patience, [this] { return done_; }))
            return;
        // let a reader go until the watched work says it is done (a writer's open without waiting
        // succeeds only while somebody has the FIFO open for reading)
        while (!cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; })) {
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                blocked_ = true;
                ::close(fd);
            }
        }
    }

    QByteArray path_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::atomic<bool> blocked_{false};
    std::thread thread_;
};

// Tells whether a file was opened or read since it was last asked (inotify: only the test
// touches the file, in its own temporary folder). A FIFO's open is told once it has completed.
class OpenWatch {
public:
    explicit OpenWatch(const QString& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            wd_ = inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool watching() const { return fd_ >= 0 && wd_ >= 0; }
    bool touched()
    {
        char events[4096];
        bool any = false;
        while (::read(fd_, events, sizeof events) > 0)
            any = true;
        return any;
    }

private:
    int fd_;
    int wd_ = -1;
};

// A folder of its own with the two files a hostile text names: a FIFO ("p") and a small red
// picture ("a.png"). A folder template keeps the paths short where a test needs it.
struct NamedFiles {
    explicit NamedFiles(const QString& folderTemplate = {})
        : dir(folderTemplate.isEmpty() ? QTemporaryDir() : QTemporaryDir(folderTemplate))
    {
        if (!dir.isValid())
            return;
        fifo = dir.filePath(QStringLiteral("p"));
        picture = dir.filePath(QStringLiteral("a.png"));
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        ready = makeFifo(fifo) && red.save(picture, "PNG");
    }
    QTemporaryDir dir;
    QString fifo, picture;
    bool ready = false;
};

}  // namespace quendra::test
