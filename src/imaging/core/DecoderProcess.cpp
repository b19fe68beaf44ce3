#include "imaging/core/DecoderProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstring>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "imaging/core/CodecUtil.h"
#include "imaging/core/DecoderSandbox.h"
#include "imaging/core/DecoderWire.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/ImagingTexts.h"
#include "platform/ProcFiles.h"
#include "platform/ProgramEnding.h"

namespace quendra::imaging::decoder {

namespace proc = platform::proc;

namespace {

// Under AddressSanitizer the process maps terabytes of shadow memory it never touches: no data
// limit can be set, and the watchdog's reading of its resident memory is the bound.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSystemMemoryLimit = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSystemMemoryLimit = false;
#else
constexpr bool kSystemMemoryLimit = true;
#endif
#else
constexpr bool kSystemMemoryLimit = true;
#endif

constexpr qint64 kMb = 1024 * 1024;
// How often the watchdog looks at the working process, and the progress function is called once
// the box is up (a Stop is seen within this).
constexpr int kWatchMs = 5;
constexpr int kProgressEveryMs = 50;
// What the decoder's stack may take beside its data (the data limit leaves it this room).
constexpr qint64 kStackRoom = 1 * kMb;
// Where the watchdog is the bound, it ends the process this far under the figure: what it may
// take between two looks.
constexpr qint64 kWatchRoom = kSystemMemoryLimit ? 0 : 32 * kMb;
using sandbox::kCouldNotLockDown;
// Idle processes kept for the next decodes.
constexpr size_t kIdleKept = 2;
// The decoder's standard error goes to /dev/null, but in a sanitized build, whose decoder's
// reports belong in the test's log.
constexpr bool kDecoderStderr = !kSystemMemoryLimit;
// A process whose end of the socket closed is given this long to end on its own (so that its own
// end is told), before it is taken for one that broke the protocol and ended here.
constexpr int kOwnEndMs = 1000;
// The picture the decoder is checked with when it ended twice on one: a PNG of one grey pixel.
constexpr char kOnePixelPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x00"
    "\x00\x00\x00\x3a\x7e\x9b\x55\x00\x00\x00\x0a\x49\x44\x41\x54\x78\x9c\x63\x68\x00\x00\x00\x82\x00\x81\x77"
    "\xcd\x72\xb6\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

struct Worker {
    pid_t pid = -1;  // -1 once it is reaped: from then on the number may be another process's
    int sock = -1;
    qint64 hardData = 0;  // the data limit it was started with, which its per-decode limit stays under
    QString program;      // the program it runs: kept idle only while that is still the one set
    bool ready = false;   // it said it had loaded and locked itself down (its first message)
    qint64 freshOwnBytes = -1;  // its own memory then, read here: what a fresh process holds
    qint64 codeBytes = 0;       // its code and libraries' files resident then
};

// The idle processes' sockets for the starting thread to watch (false when the pool's lock is held
// elsewhere: it looks again in a moment), and the reaping of those that ended (false likewise).
bool idleSockets(std::vector<pollfd>* fds);
bool reapIdle();

// Every process is started from this one thread, which lives as long as the program: the kernel
// ends a process with the thread that started it (PR_SET_PDEATHSIG), not with the program, and
// the threads that ask for pictures (a pool's workers) come and go. Between starts it watches the
// idle processes' sockets: one that ends (ended from outside) is reaped as it ends, not left a
// zombie until the next picture.
class Starter {
public:
    Starter() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    Starter(const Starter&) = delete;
    Starter& operator=(const Starter&) = delete;
    ~Starter()
    {
        stop();
        if (wakeFd_ >= 0)
            ::close(wakeFd_);
    }
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            signal();
        }
        if (thread_.joinable())
            thread_.join();
    }
    // Runs `job` on the starting thread and returns once it is done.
    void call(const std::function<void()>& job)
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable())
            thread_ = std::thread([this] { loop(); });
        const quint64 mine = ++queued_;
        jobs_.push_back(&job);
        signal();
        done_.wait(lock, [&] { return finished_ >= mine; });
    }
    // The idle processes changed: the thread watches them afresh (started when it is not yet).
    void idleChanged()
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable() && !stop_)
            thread_ = std::thread([this] { loop(); });
        signal();
    }

private:
    void signal()
    {
        if (wakeFd_ >= 0) {
            const quint64 one = 1;
            (void)!::write(wakeFd_, &one, sizeof one);
        }
    }
    void loop()
    {
        // it takes none of the program's signals (they are for the threads that handle them): a
        // process started here gets an empty mask of its own all the same (spawn)
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        std::vector<pollfd> fds;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                while (!jobs_.empty()) {
                    const std::function<void()>* job = jobs_.front();
                    jobs_.pop_front();
                    lock.unlock();
                    (*job)();
                    lock.lock();
                    ++finished_;
                    done_.notify_all();
                }
                if (stop_)
                    return;
            }
            fds.assign(1, pollfd{wakeFd_, POLLIN, 0});
            const bool looked = idleSockets(&fds);
            // (without its wake, or with the pool's lock held elsewhere, it looks again soon)
            const int timeout = looked && wakeFd_ >= 0 ? -1 : 10;
            if (poll(fds.data(), nfds_t(fds.size()), timeout) < 0)
                continue;
            if ((fds.front().revents & POLLIN) != 0) {
                quint64 count = 0;
                (void)!::read(wakeFd_, &count, sizeof count);
            }
            if (std::any_of(fds.begin() + 1, fds.end(), [](const pollfd& f) { return f.revents != 0; }))
                reapIdle();
        }
    }

    int wakeFd_ = -1;
    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<const std::function<void()>*> jobs_;
    quint64 queued_ = 0, finished_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

// What a test watches of the processes (testing::Hooks), apart from the pool's lock: the pool
// signals with its lock held.
std::mutex g_hooksMutex;
testing::Hooks g_hooks;
testing::ListsFn g_lists;

testing::Hooks hooks()
{
    std::lock_guard lock(g_hooksMutex);
    return g_hooks;
}

// Ends a process and reaps it; *status tells how it ended. The only place that signals one: a
// process already reaped (pid -1) is never signalled, its number may be another's by now.
void endWorker(Worker& w, int* status = nullptr)
{
    if (w.sock >= 0)
        ::close(w.sock);
    w.sock = -1;
    if (w.pid > 0) {
        if (const testing::Hooks h = hooks(); h.signalled)
            h.signalled(w.pid);
        ::kill(w.pid, SIGKILL);
        int got = 0;
        while (waitpid(w.pid, &got, 0) < 0 && errno == EINTR) {
        }
        if (status)
            *status = got;
    }
    w.pid = -1;
}

struct Pool {
    std::mutex mutex;
    std::vector<Worker> idle;
    std::vector<qint64> busy;
    QString program;
    Limits limits = defaultLimits();
    ProgressFn defaultProgress;
    NoticeFn notStartedNotice;
    bool toldMissing = false;
    QString noticePending;  // the decoder that could not be started, not yet told in the box
    QString notStartedWhy;  // what became of it, when it started and ended before it was ready
    bool broken = false;    // it started, and ended on the picture of one pixel: it does not work
    QString endedHow;       // how the last process that ended while it read a picture ended
    bool withoutFileRule = false;  // (a test's: the processes started skip the file rule)
    Starter starter;

    ~Pool()
    {
        starter.stop();  // (it watches the idle processes)
        for (Worker& w : idle)
            endWorker(w);
    }
};

Pool& pool()
{
    static Pool p;
    return p;
}

// Shows a test (testing::watchLists) what the lists hold after a change of who is at work or
// idle; called with the pool's lock held, as the change leaves them.
void listed(const Pool& p)
{
    testing::ListsFn fn;
    {
        std::lock_guard lock(g_hooksMutex);
        if (!g_lists)
            return;
        fn = g_lists;
    }
    std::vector<qint64> idle;
    for (const Worker& w : p.idle)
        idle.push_back(w.pid);
    fn(p.busy, idle);
}

thread_local Outcome t_last;
thread_local int t_quiet = 0;  // QuietDecodes alive on this thread
thread_local int t_userWaits = 0;  // UserWaits alive on this thread
thread_local std::shared_ptr<const std::atomic<bool>> t_abandon;  // AbandonWhen's flag on this thread

bool abandoned()
{
    return t_abandon && t_abandon->load(std::memory_order_relaxed);
}

QString locateProgram()
{
    Pool& p = pool();
    if (!p.program.isEmpty())
        return p.program;
    const QString env = qEnvironmentVariable("QUENDRA_DECODER");
    if (!env.isEmpty())
        return env;
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(self).absolutePath() + QStringLiteral("/quendra-decoder");
}

// Why no picture can be decoded, naming the program. Called with the pool's lock held.
QString noticeText(const Pool& p, const QString& program)
{
    return p.broken ? texts::decoderNotWorking(program, p.notStartedWhy) : texts::noDecoder(program, p.notStartedWhy);
}

// The decoder cannot be started (or, `broken`, does not work): said once on the standard error,
// and once in the box (at the next decode that is told so). Called with the pool's lock held.
void noteNotStarted(const QString& program, const QString& why, const char* detail = nullptr, bool broken = false)
{
    Pool& p = pool();
    p.broken = broken;
    p.notStartedWhy = why;
    if (!p.toldMissing) {
        const QString text = noticeText(p, program);
        if (detail)
            qCritical("%s (%s)", qPrintable(text), detail);
        else
            qCritical("%s", qPrintable(text));
        p.noticePending = program;
    }
    p.toldMissing = true;
}

// Starts a process whose data limit may be set up to hardData (none while the program ends).
// Called with the pool's lock held.
bool spawn(Worker* w, qint64 hardData)
{
    Pool& p = pool();
    if (platform::programIsEnding())
        return false;
    const QByteArray path = QFile::encodeName(locateProgram());
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0)
        return false;
    // the process's end becomes its descriptor 3 (kept above 3 here, so the copy always happens
    // and clears close-on-exec)
    const int child = fcntl(sv[1], F_DUPFD_CLOEXEC, 10);
    ::close(sv[1]);
    // nothing of the program's but its socket: no terminal, no log, none of the user's variables,
    // no signal blocked by whichever thread asked
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!kDecoderStderr)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, child, 3);
    // (a descriptor of the program's left open across exec, the database's among them, goes)
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    QByteArray withoutFileRule(sandbox::kWithoutFileRule);
    std::vector<char*> argv{const_cast<char*>(path.constData())};
    if (p.withoutFileRule)
        argv.push_back(withoutFileRule.data());
    argv.push_back(nullptr);
    QList<QByteArray> environment = sandbox::environment();
    std::vector<char*> envp;
    for (QByteArray& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    sandbox::warnWhereMissing();
    pid_t pid = -1;
    int failed = EBADF;
    if (child >= 0)
        p.starter.call([&] { failed = posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(), envp.data()); });
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (child >= 0)
        ::close(child);
    if (failed != 0) {
        ::close(sv[0]);
        noteNotStarted(QFile::decodeName(path), QString(), strerror(failed));
        return false;
    }
    // no core file when a limit ends it; the data limit's ceiling, which only lowers from here
    const rlimit noCore{0, 0};
    prlimit(pid, RLIMIT_CORE, &noCore, nullptr);
    // its pages are written into memory files: no file-size limit the program may have lowered
    rlimit fileSize{};
    if (getrlimit(RLIMIT_FSIZE, &fileSize) == 0) {
        fileSize.rlim_cur = fileSize.rlim_max;
        prlimit(pid, RLIMIT_FSIZE, &fileSize, nullptr);
    }
    if (kSystemMemoryLimit) {
        const rlimit data{rlim_t(hardData), rlim_t(hardData)};
        prlimit(pid, RLIMIT_DATA, &data, nullptr);
    }
    *w = Worker{};
    w->pid = pid;
    w->sock = sv[0];
    w->hardData = hardData;
    w->program = locateProgram();
    return true;
}

// Whether an idle process may be given a request: still running, and its end of the socket quiet
// (an idle process says nothing but, once, that it is ready; one that is going has closed it).
// One that has ended is reaped here and its number forgotten.
bool alive(Worker& w)
{
    int status = 0;
    const pid_t waited = waitpid(w.pid, &status, WNOHANG);
    if (waited != 0) {  // ended and reaped now, or not ours to wait for any more
        w.pid = -1;
        return false;
    }
    pollfd pfd{w.sock, POLLIN, 0};
    if (poll(&pfd, 1, 0) < 0 || (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        return false;
    return !(w.ready && (pfd.revents & POLLIN) != 0);
}

// A process for one decode whose limit is `need`: an idle one that can be held to it, or (and
// always when `fresh`) a new one, which none is while the program ends.
enum class Took { Taken, NotStarted, Ending };
Took take(Worker* w, qint64 need, bool fresh)
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    while (!fresh && !p.idle.empty()) {
        Worker got = p.idle.back();
        p.idle.pop_back();
        if ((!kSystemMemoryLimit || got.hardData >= need) && alive(got)) {
            *w = got;
            p.busy.push_back(w->pid);
            listed(p);
            return Took::Taken;
        }
        endWorker(got);
    }
    if (platform::programIsEnding())
        return Took::Ending;
    if (!spawn(w, std::max(need, maxPictureBytes() + p.limits.marginBytes)))
        return Took::NotStarted;
    p.busy.push_back(w->pid);
    listed(p);
    return Took::Taken;
}

bool idleSockets(std::vector<pollfd>* fds)
{
    Pool& p = pool();
    std::unique_lock lock(p.mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    // (one not ready yet says so once, and is looked at for its end alone until a decode takes it)
    for (const Worker& w : p.idle)
        fds->push_back(pollfd{w.sock, short(w.ready ? POLLIN : 0), 0});
    return true;
}

bool reapIdle()
{
    Pool& p = pool();
    std::unique_lock lock(p.mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    for (auto it = p.idle.begin(); it != p.idle.end();) {
        if (alive(*it)) {
            ++it;
            continue;
        }
        endWorker(*it);  // (reaped by alive when it ended: only its socket is left to close)
        it = p.idle.erase(it);
    }
    return true;
}

// The process no longer decodes for anybody (before it is ended, so that nobody looks it up by a
// number that may become another's).
void forgetBusy(qint64 pid)
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    p.busy.erase(std::remove(p.busy.begin(), p.busy.end(), pid), p.busy.end());
    listed(p);
}

// An answered process, kept idle for the next decode or ended. ownBytes: the most memory it took of
// its own for the request (its peak, less its code, the file it mapped and the pages it handed
// over). False when it was ended for what it grew.
bool giveBack(Worker& w, qint64 ownBytes)
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    // no longer at work and kept idle in one step: whoever looks finds it at work or idle, never
    // between (a wait for the processes at work, then an end of the idle ones, would miss it)
    p.busy.erase(std::remove(p.busy.begin(), p.busy.end(), qint64(w.pid)), p.busy.end());
    // a process that grew far past its size when it was fresh may keep what it grew (its
    // allocator's heap): it is ended, and the next decode gets a fresh one
    if (w.freshOwnBytes >= 0 && ownBytes > w.freshOwnBytes + p.limits.idleGrowthBytes) {
        endWorker(w);
        listed(p);
        return false;
    }
    // (a decode that began before another program was set ends in a process no decode may take)
    if (p.idle.size() < kIdleKept && w.program == locateProgram()) {
        p.idle.push_back(w);
        p.starter.idleChanged();
        listed(p);
        return true;
    }
    endWorker(w);
    listed(p);
    return true;
}

struct Mapping {
    void* address;
    size_t length;
};

void unmapPixels(void* info)
{
    auto* m = static_cast<Mapping*>(info);
    munmap(m->address, m->length);
    delete m;
}

// A page the process sent: its pixels mapped from the memory file, no copy made. The file must be
// sealed (the process can change none of the pixels accepted here) and is mapped read-only: the
// picture is one of read-only pixels, which Qt copies before its first change.
QImage mapPage(const wire::PageHead& p, int fd)
{
    if (fd < 0 || p.width <= 0 || p.height <= 0 || p.format <= int(QImage::Format_Invalid) ||
        p.format >= int(QImage::NImageFormats) || p.bytesPerLine <= 0 || p.bytesPerLine % 4 != 0 ||
        p.colorTable.size() > 256)
        return {};
    const qint64 length = p.bytesPerLine * p.height;
    if (length / p.height != p.bytesPerLine)
        return {};
    const void* address = wire::mapSealed(fd, length);
    if (!address)
        return {};
    auto* mapping = new Mapping{const_cast<void*>(address), size_t(length)};
    QImage img(static_cast<const uchar*>(address), p.width, p.height, p.bytesPerLine, QImage::Format(p.format),
               unmapPixels, mapping);
    if (img.isNull()) {  // (a line shorter than its pixels)
        unmapPixels(mapping);
        return {};
    }
    // (its description only: read-only pixels stay where they are)
    if (!p.colorTable.isEmpty())
        img.setColorTable(QList<QRgb>(p.colorTable.begin(), p.colorTable.end()));
    img.setDotsPerMeterX(p.dotsPerMeterX);
    img.setDotsPerMeterY(p.dotsPerMeterY);
    return img;
}

// The progress of one wait: shown once the decode has taken progressAfterMs (or when the process
// reports its first page), then called every kProgressEveryMs so a Stop is seen; ended with 100.
class WaitProgress {
public:
    explicit WaitProgress(const ProgressFn& fn) : fn_(fn) {}
    ~WaitProgress()
    {
        if (shown_) {
            bool ignored = false;
            fn_(100, texts::loadingText(), ignored);
        }
    }
    WaitProgress(const WaitProgress&) = delete;
    WaitProgress& operator=(const WaitProgress&) = delete;

    bool cancelled() const { return cancelled_; }
    void fromProcess(int percent)
    {
        if (percent <= 0)
            show();
        else if (percent < 100) {
            percent_ = percent;
            call(percent_);
        }
    }
    void tick(qint64 elapsedMs, int afterMs)
    {
        if (!fn_ || elapsedMs < afterMs || elapsedMs - lastMs_ < kProgressEveryMs)
            return;
        lastMs_ = elapsedMs;
        if (!shown_)
            show();
        else
            call(percent_);
    }

private:
    void show()
    {
        if (!fn_ || shown_)
            return;
        shown_ = true;
        call(0);
    }
    void call(int percent)
    {
        if (!fn_ || cancelled_)
            return;
        show();  // a report before the box is up puts it up first
        bool cancel = false;
        fn_(percent, texts::loadingText(), cancel);
        cancelled_ = cancelled_ || cancel;
    }

    ProgressFn fn_;
    bool shown_ = false;
    bool cancelled_ = false;
    int percent_ = 1;
    qint64 lastMs_ = -kProgressEveryMs;
};

struct Answer {
    Ended ended = Ended::NotStarted;
    wire::DoneHead done;
    QList<QImage> pages;
    QList<int> types;
    QByteArray blob;  // a Metadata answer, mapped
    qint64 blobMost = 0;  // the most such an answer may hold (wire::mostAnswered)
    QString endedHow;     // Crashed: how its process ended (whatEnded)
};

// A Metadata answer: refused, before anything of it is copied, when it is larger than any the
// request can have.
bool mapBlob(const QByteArray& head, int fd, qint64 most, QByteArray* blob)
{
    QDataStream s(head.mid(1));
    s.setVersion(QDataStream::Qt_6_0);
    qint64 size = 0;
    s >> size;
    if (s.status() != QDataStream::Ok || fd < 0 || size < 0 || size > most || !wire::sealed(fd))
        return false;
    if (size == 0)
        return true;
    const void* address = wire::mapSealed(fd, size);
    if (!address)
        return false;
    *blob = QByteArray(static_cast<const char*>(address), qsizetype(size));
    munmap(const_cast<void*>(address), size_t(size));
    return true;
}

// Reads one message of the answer; false when the answer is over (done) or broken (process gone).
bool readReply(Worker& w, Answer& a, WaitProgress& progress, bool* done)
{
    QByteArray head;
    int fd = -1;
    if (!wire::receive(w.sock, &head, &fd))
        return false;
    bool ok = true;
    QDataStream s(head.mid(1));
    s.setVersion(QDataStream::Qt_6_0);
    switch (wire::Reply(head.at(0))) {
    case wire::Reply::Progress: {
        qint32 percent = 0;
        QString text;
        s >> percent >> text;
        progress.fromProcess(percent);
        break;
    }
    case wire::Reply::Page: {
        wire::PageHead p;
        s >> p;
        QImage img = s.status() == QDataStream::Ok ? mapPage(p, fd) : QImage();
        ok = !img.isNull();
        a.pages.append(img);
        a.types.append(p.imageType);
        break;
    }
    case wire::Reply::Metadata: ok = mapBlob(head, fd, a.blobMost, &a.blob); break;
    case wire::Reply::Done:
        s >> a.done;
        ok = s.status() == QDataStream::Ok;
        *done = ok;
        break;
    default: ok = false; break;
    }
    if (fd >= 0)
        ::close(fd);
    return ok;
}

bool onApplicationThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The first decode after the decoder could not be started tells it, once, in the windows' box.
void tellNotStarted()
{
    NoticeFn notice;
    QString text;
    {
        Pool& p = pool();
        std::lock_guard lock(p.mutex);
        if (p.noticePending.isEmpty() || !p.notStartedNotice)
            return;
        notice = p.notStartedNotice;
        text = noticeText(p, p.noticePending);
        p.noticePending.clear();
    }
    if (onApplicationThread())
        notice(text);
    else if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [notice, text] { notice(text); }, Qt::QueuedConnection);
}

// What became of a process that ended on its own before it was ready, in the user's words.
QString whatEnded(int status)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCouldNotLockDown)
        return texts::decoderUnprotected();
    if (WIFEXITED(status))
        return texts::decoderExited(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return texts::decoderSignalled(WTERMSIG(status), QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
    return {};
}

// Its first message, once it has loaded what it decodes with and locked itself down: what it
// holds now is a fresh process's size, read here while it waits for its first request.
bool becomeReady(Worker& w)
{
    QByteArray head;
    int fd = -1;
    const bool got = wire::receive(w.sock, &head, &fd);
    if (fd >= 0)
        ::close(fd);
    if (!got || head.size() != 1 || wire::Reply(head.at(0)) != wire::Reply::Ready)
        return false;
    const auto [anon, file] = proc::statusBytes<2>(w.pid, {"RssAnon", "RssFile"});
    w.ready = true;
    w.freshOwnBytes = anon;
    w.codeBytes = file;
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    if (!p.broken) {  // (a decoder that could not be started before can be now)
        p.toldMissing = false;
        p.noticePending.clear();
        p.notStartedWhy.clear();
    }
    return true;
}

// A decode was answered: a decoder taken for one that does not work works again.
void answeredAgain()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    if (!p.broken)
        return;
    p.broken = false;
    p.toldMissing = false;
    p.noticePending.clear();
    p.notStartedWhy.clear();
}

// Whether a process the program did not end ended on its own: its end of the socket is closed and
// it is gone within a moment; it is reaped here then, and *status is its own. One still there with
// its socket open broke the protocol, and is ended by the caller.
bool endedOnItsOwn(Worker& w, int* status)
{
    if (w.pid <= 0 || w.sock < 0)
        return false;
    pollfd pfd{w.sock, 0, 0};
    if (poll(&pfd, 1, 0) <= 0 || (pfd.revents & (POLLHUP | POLLERR)) == 0)
        return false;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const pid_t got = waitpid(w.pid, status, WNOHANG);
        if (got == w.pid) {
            w.pid = -1;
            return true;
        }
        if ((got < 0 && errno != EINTR) || waited.elapsed() > kOwnEndMs)
            return false;
        ::usleep(1000);
    }
}

// One request as it goes to a process and is watched, whichever process takes it.
struct Job {
    QByteArray head;  // the request
    int input = -1;   // its bytes, in a memory file
    qint64 inputBytes = 0;
    qint64 limitBytes = 0;
    int cpuAllowed = 0;   // the picture's CPU time (twice that on the clock, from its request)
    int progressAfterMs = 0;
    QElapsedTimer clock;  // the wait's, over every process it takes
    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job()
    {
        if (input >= 0)
            ::close(input);
    }
};

// How one process's part of a decode ended.
struct Watched {
    Ended ended = Ended::Crashed;
    bool weKilled = false;  // ended here (a limit, a Stop), not by itself
    bool sent = false;      // the request went to it
    qint64 peak = 0;        // VmHWM, RssFile + RssShmem and RssFile as last seen
    qint64 shared = 0;
    qint64 code = 0;
};

// This decode's memory limit on the process: its data, less the pages it decoded into shared memory.
void holdData(const Worker& w, const Job& j, qint64 pages)
{
    if (kSystemMemoryLimit) {
        // its data a little under the figure: its stack is resident memory of its own too
        const rlimit dataLimit{rlim_t(std::max(kMb, j.limitBytes - kStackRoom - pages)), rlim_t(w.hardData)};
        prlimit(w.pid, RLIMIT_DATA, &dataLimit, nullptr);
    }
}

// This decode's limits on the process: its memory, and `cpuSeconds` of CPU time from what it has
// used so far. Returns that CPU time.
double holdTo(const Worker& w, const Job& j, int cpuSeconds)
{
    holdData(w, j, 0);
    const double cpuStart = proc::cpuSeconds(w.pid);
    const rlimit cpuLimit{rlim_t(std::ceil(cpuStart) + cpuSeconds), RLIM_INFINITY};
    prlimit(w.pid, RLIMIT_CPU, &cpuLimit, nullptr);
    return cpuStart;
}

bool sendTo(const Worker& w, const Job& j)
{
    const testing::Hooks h = hooks();
    if (h.beforeSend)
        h.beforeSend(w.pid);
    const bool sent = wire::send(w.sock, j.head, j.input);
    if (sent && h.afterSend)
        h.afterSend(w.pid);
    return sent;
}

// Sends the request (once the process is ready) and watches the process until it answers or is
// ended: the same figures as the system's limits, also where those cannot be set, and the wait's
// own ends (its clock, a Stop, the window that asked going).
Watched watch(Worker& w, const Job& j, Answer& a, WaitProgress& progress)
{
    Watched e;
    // one that is not ready yet is held while it loads, to limits of its own: loading what it
    // decodes with is not the picture's time
    int allowed = w.ready ? j.cpuAllowed : std::max(j.cpuAllowed, kLoadingCpuSeconds);
    double cpuStart = holdTo(w, j, allowed);
    QElapsedTimer clock;  // (twice the CPU time allowed, on the clock)
    clock.start();
    if (w.ready && !(e.sent = sendTo(w, j)))
        return e;
    qint64 pagesSeen = 0;  // of its shared memory, the pages it decodes into (beyond the file's bytes)
    bool done = false;
    for (;;) {
        pollfd pfd{w.sock, POLLIN, 0};
        const int ready = poll(&pfd, 1, kWatchMs);
        if (abandoned()) {
            e.ended = Ended::Stopped;
            e.weKilled = true;
            break;
        }
        if (ready > 0 && !w.ready) {
            // the picture's CPU time from now: loading what it decodes with is not the picture's
            if (!becomeReady(w))
                break;  // it ended (or broke the protocol) before it was ready
            allowed = j.cpuAllowed;
            cpuStart = holdTo(w, j, allowed);
            clock.restart();
            if (!(e.sent = sendTo(w, j)))
                break;
            continue;
        }
        if (ready > 0) {
            if (!readReply(w, a, progress, &done))
                break;  // the process is gone (or broke the protocol, and goes)
            if (progress.cancelled()) {  // at a page's progress: what came after it is not taken
                e.ended = Ended::Stopped;
                e.weKilled = true;
                break;
            }
            if (done) {
                e.ended = Ended::Answered;
                break;
            }
            continue;
        }
        // the watchdog (its own memory: the file's bytes it maps are the program's, and not counted)
        const auto [anon, file, shmem, hwm] =
            proc::statusBytes<4>(w.pid, {"RssAnon", "RssFile", "RssShmem", "VmHWM"});
        e.peak = std::max(e.peak, hwm);
        e.shared = std::max(e.shared, file + shmem);
        e.code = std::max(e.code, file);
        // a page it decodes straight into shared memory is part of what it holds: counted here,
        // and taken off the room its data limit leaves it from now on
        const qint64 pages = std::max<qint64>(0, shmem - (e.sent ? j.inputBytes : 0));
        if (pages > pagesSeen)
            holdData(w, j, pages);
        pagesSeen = std::max(pagesSeen, pages);
        if (anon + pages > j.limitBytes - kWatchRoom) {
            e.ended = Ended::MemoryLimit;
            e.weKilled = true;
            break;
        }
        if (proc::cpuSeconds(w.pid) - cpuStart > allowed + 0.5) {
            e.ended = Ended::CpuLimit;
            e.weKilled = true;
            break;
        }
        // a process that does not answer without spending CPU (stopped, blocked, thrashing)
        if (clock.elapsed() > 2 * qint64(allowed) * 1000) {
            e.ended = Ended::TimedOut;
            e.weKilled = true;
            break;
        }
        progress.tick(j.clock.elapsed(), j.progressAfterMs);
        if (progress.cancelled()) {
            e.ended = Ended::Stopped;
            e.weKilled = true;
            break;
        }
    }
    return e;
}

// How a request is run: a picture's (a process that ends on it is replaced once, and the decoder
// checked when that one ends too), or the check itself: the picture of one pixel, in one fresh
// process, without a box.
enum class Mode { Picture, Check };

Answer run(const wire::Request& request, const QByteArray& data, qint64 memoryFor, const ProgressFn& callerProgress,
           Mode mode = Mode::Picture);

// Whether the decoder reads the picture of one pixel (it answers, in a fresh process): how that
// ended, and *how how its process ended when it ended on it. This thread's outcome is left as it was.
Ended checkDecoder(QString* how)
{
    const Outcome outer = t_last;
    const QByteArray png = QByteArray::fromRawData(kOnePixelPng, sizeof kOnePixelPng - 1);
    wire::Request r;
    r.kind = wire::Kind::Picture;
    r.cap = maxPictureBytes();
    r.budgetLeft = r.cap;
    r.size = png.size();
    const Answer a = run(r, png, 0, {}, Mode::Check);
    *how = a.endedHow;
    t_last = outer;
    return a.ended;
}

// One request through a process of its own: taken (an idle one or a fresh one), watched, and kept
// or ended by how it answered. An idle process that went between its check and the request is
// replaced, once; a process that ends on its own before it is ready is started once more, and
// a second that does so means the decoder cannot be started; one that ends on its own while it
// reads the request is replaced by a fresh one, once (see DecoderProcess.h for what follows).
Answer run(const wire::Request& request, const QByteArray& data, qint64 memoryFor, const ProgressFn& callerProgress,
           Mode mode)
{
    Answer a;
    a.blobMost = wire::mostAnswered(request);
    t_last = Outcome{};
    const Limits lim = limits();
    Job j;
    j.limitBytes = std::max<qint64>(0, memoryFor) + lim.marginBytes;
    if (abandoned()) {
        a.ended = t_last.ended = Ended::Stopped;
        return a;
    }
    ProgressFn fn = callerProgress;
    if (!fn && mode == Mode::Picture && t_quiet == 0 && t_userWaits > 0 && onApplicationThread()) {
        std::lock_guard lock(pool().mutex);
        fn = pool().defaultProgress;
    }
    // where the user has Stop, the user decides: the CPU bound is generous there
    j.cpuAllowed = fn ? lim.cpuSecondsWithStop : lim.cpuSeconds;
    j.progressAfterMs = lim.progressAfterMs;
    j.input = wire::memoryFile(data.constData(), data.size());
    j.inputBytes = data.size();
    {
        QDataStream s(&j.head, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        s << request;
    }
    t_last.limitBytes = j.limitBytes;
    if (j.input < 0) {  // (no memory file for the bytes: no process is troubled)
        a.ended = t_last.ended = Ended::Refused;
        return a;
    }

    WaitProgress progress(fn);
    j.clock.start();
    int endedUnready = 0;
    int endedReading = 0;  // processes that ended on their own while they read it
    bool resent = false;
    for (;;) {
        Worker w;
        switch (take(&w, j.limitBytes, mode == Mode::Check || endedReading > 0)) {
        case Took::Taken: break;
        case Took::Ending:  // (the program ends: nobody waits for the picture)
            a.ended = t_last.ended = Ended::Stopped;
            return a;
        case Took::NotStarted:
            tellNotStarted();
            a.ended = t_last.ended = Ended::NotStarted;
            return a;
        }
        Watched e = watch(w, j, a, progress);
        t_last.pid = w.pid;
        if (e.ended == Ended::Answered) {
            // what it held at its peak (the mark starts afresh with each request), the pages it
            // decoded into included, its code and the file's bytes (the program's) left out: the
            // watchdog looks between messages, this once more at the end. Its code as the most
            // seen resident: pages of it the system dropped meanwhile were held at the peak.
            const auto [hwm, file] = proc::statusBytes<2>(w.pid, {"VmHWM", "RssFile"});
            const qint64 code = std::max({file, e.code, w.codeBytes});
            t_last.codeBytes = code;
            if (hwm - code - j.inputBytes <= j.limitBytes - kWatchRoom) {
                t_last.peakBytes = hwm;
                t_last.sharedBytes = a.done.sharedBytes;
                t_last.ended = a.ended = Ended::Answered;
                answeredAgain();
                if (!giveBack(w, std::max<qint64>(0, hwm - a.done.sharedBytes)))
                    warmUp();  // a fresh one in its place, started now
                return a;
            }
            e.ended = Ended::MemoryLimit;
            e.weKilled = true;
            e.peak = std::max(e.peak, hwm);
        }
        // it ends here whatever it was doing; how it ended is what the system tells (one whose
        // socket closed is given a moment to end on its own, so that its own end is told)
        forgetBusy(w.pid);
        int status = 0;
        const bool own = !e.weKilled && endedOnItsOwn(w, &status);
        endWorker(w, own ? nullptr : &status);
        if (!e.weKilled && WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
            e.ended = Ended::CpuLimit;
        // (the peak mark as last seen: the exit's maximum resident size would be the program's,
        // which the process shared until it started the decoder)
        t_last.peakBytes = e.peak;
        t_last.sharedBytes = e.shared;
        t_last.codeBytes = std::max(e.code, w.codeBytes);
        a.pages.clear();
        a.types.clear();
        a.blob.clear();
        if (e.ended == Ended::Crashed && !w.ready) {
            if (++endedUnready < 2)
                continue;  // once more: a process may fail to start for a passing reason
            {
                std::lock_guard lock(pool().mutex);
                noteNotStarted(locateProgram(), whatEnded(status));
            }
            tellNotStarted();
            a.ended = t_last.ended = Ended::NotStarted;
            return a;
        }
        if (e.ended == Ended::Crashed && !e.sent && !resent) {
            resent = true;
            continue;
        }
        if (e.ended == Ended::Crashed && !own)
            e.ended = Ended::Refused;  // it broke the protocol, and was ended here
        if (e.ended == Ended::Crashed) {
            // it ended on its own while it read the request (ended from outside, or it crashed)
            a.endedHow = whatEnded(status);
            if (mode == Mode::Check) {
                a.ended = t_last.ended = Ended::Crashed;
                return a;
            }
            bool broken = false;
            {
                std::lock_guard lock(pool().mutex);
                broken = pool().broken;
            }
            if (!broken && ++endedReading < 2)
                continue;  // once more, on a fresh process
            QString checkHow;
            const Ended check = broken ? Ended::Crashed : checkDecoder(&checkHow);
            if (check == Ended::Crashed) {  // it does not read a picture of one pixel either
                if (!broken) {
                    std::lock_guard lock(pool().mutex);
                    noteNotStarted(locateProgram(), checkHow, nullptr, /*broken=*/true);
                }
                tellNotStarted();
                a.ended = t_last.ended = Ended::NotStarted;
                return a;
            }
            if (check == Ended::NotStarted || check == Ended::Stopped) {
                a.ended = t_last.ended = check;  // (told by the check; stopped: nobody waits)
                return a;
            }
            std::lock_guard lock(pool().mutex);
            pool().endedHow = a.endedHow;
        }
        a.ended = t_last.ended = e.ended;
        warmUp();
        return a;
    }
}

ImagingError errorOf(Ended e)
{
    const QString source = QStringLiteral("Imaging.Load");
    switch (e) {
    case Ended::MemoryLimit: return ImagingError{imaging_errors::OutOfMemory, texts::tooLarge(), source};
    case Ended::CpuLimit:
    case Ended::TimedOut: return ImagingError{imaging_errors::TookTooLong, texts::tookTooLong(), source};
    case Ended::Stopped: return ImagingError{imaging_errors::Cancelled, texts::cancelled(), source};
    case Ended::NotStarted: return ImagingError{imaging_errors::NoDecoder, notStartedText(), source};
    case Ended::Crashed: return ImagingError{imaging_errors::DecoderEnded, endedText(), source};
    case Ended::Answered:
    case Ended::Refused: break;
    }
    return codecs::detail::corrupt(source);
}

PictureGate gateOf(Ended e)
{
    switch (e) {
    case Ended::MemoryLimit: return PictureGate::TooLarge;
    case Ended::CpuLimit:
    case Ended::TimedOut: return PictureGate::TookTooLong;
    case Ended::Stopped: return PictureGate::Stopped;
    case Ended::NotStarted: return PictureGate::NoDecoder;
    case Ended::Crashed: return PictureGate::DecoderEnded;
    case Ended::Answered:
    case Ended::Refused: break;
    }
    return PictureGate::Invalid;
}

}  // namespace

Limits defaultLimits()
{
    // the decoder's own code, Qt's and the libraries' data and a few threads' stacks; more where a
    // sanitizer keeps freed memory and its shadow resident
    return Limits{kSystemMemoryLimit ? 256 * kMb : 768 * kMb, 30, 500};
}

Limits limits()
{
    std::lock_guard lock(pool().mutex);
    return pool().limits;
}

void setLimits(const Limits& l)
{
    std::lock_guard lock(pool().mutex);
    pool().limits = l;
}

void setProgram(const QString& path)
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    if (p.program == path)
        return;
    p.program = path;
    // the idle processes are the other program's; whether this one starts is told afresh
    for (Worker& w : p.idle)
        endWorker(w);
    p.idle.clear();
    p.toldMissing = false;
    p.noticePending.clear();
    p.notStartedWhy.clear();
    p.broken = false;
}

QString notStartedText()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return noticeText(p, locateProgram());
}

bool notWorking()
{
    std::lock_guard lock(pool().mutex);
    return pool().broken;
}

QString endedHow()
{
    std::lock_guard lock(pool().mutex);
    return pool().endedHow;
}

QString endedText()
{
    return texts::decoderEnded(endedHow());
}

void setNotStartedNotice(NoticeFn fn)
{
    std::lock_guard lock(pool().mutex);
    pool().notStartedNotice = std::move(fn);
}

QString program()
{
    std::lock_guard lock(pool().mutex);
    return locateProgram();
}

void warmUp()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    if (!p.idle.empty())
        return;
    Worker w;
    if (spawn(&w, maxPictureBytes() + p.limits.marginBytes)) {  // (none while the program ends)
        p.idle.push_back(w);
        p.starter.idleChanged();
        listed(p);
    }
}

void endIdle()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    for (Worker& w : p.idle)
        endWorker(w);
    p.idle.clear();
    listed(p);
}

ProgressFn defaultProgress()
{
    std::lock_guard lock(pool().mutex);
    return pool().defaultProgress;
}

AbandonWhen::AbandonWhen(std::shared_ptr<const std::atomic<bool>> flag) : previous_(std::move(t_abandon))
{
    t_abandon = std::move(flag);
}
AbandonWhen::~AbandonWhen() { t_abandon = std::move(previous_); }

QuietDecodes::QuietDecodes() { ++t_quiet; }
QuietDecodes::~QuietDecodes() { --t_quiet; }
UserWaits::UserWaits() { ++t_userWaits; }
UserWaits::~UserWaits() { --t_userWaits; }

void setDefaultProgress(ProgressFn fn)
{
    std::lock_guard lock(pool().mutex);
    pool().defaultProgress = std::move(fn);
}

Outcome lastOutcome() { return t_last; }

void testing::setHooks(Hooks h)
{
    std::lock_guard lock(g_hooksMutex);
    g_hooks = std::move(h);
}

void testing::watchLists(ListsFn fn)
{
    std::lock_guard lock(g_hooksMutex);
    g_lists = std::move(fn);
}

void testing::startWithoutFileRule(bool without)
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    if (p.withoutFileRule == without)
        return;
    p.withoutFileRule = without;
    for (Worker& w : p.idle)  // (started under the other rule)
        endWorker(w);
    p.idle.clear();
}

std::vector<qint64> busyProcesses()
{
    std::lock_guard lock(pool().mutex);
    return pool().busy;
}

QImage decodePicture(const QByteArray& data, const QByteArray& formatHint, int maxSide, PictureBudget* budget,
                     PictureGate* why, const ProgressFn& progress)
{
    auto refuse = [why](PictureGate g) {
        if (why)
            *why = g;
        return QImage();
    };
    if (data.isEmpty())
        return refuse(PictureGate::Invalid);
    wire::Request r;
    r.kind = wire::Kind::Picture;
    r.cap = maxPictureBytes();
    r.budgetLeft = budget ? budget->left() : maxPictureBytes();
    r.maxSide = maxSide;
    r.formatHint = formatHint;
    r.size = data.size();
    const Answer a = run(r, data, r.budgetLeft, progress);
    if (a.ended != Ended::Answered)
        return refuse(gateOf(a.ended));
    const auto gate = PictureGate(a.done.gate);
    if (gate != PictureGate::Ok)
        return refuse(gate);
    if (a.pages.size() != 1 || a.pages.front().sizeInBytes() > r.budgetLeft)
        return refuse(PictureGate::Invalid);
    if (budget)
        budget->take(a.pages.front().sizeInBytes());
    if (why)
        *why = PictureGate::Ok;
    return a.pages.front();
}

DecodeResult decodePages(const QByteArray& data, const QString& nameHint, const ProgressFn& progress)
{
    wire::Request r;
    r.kind = wire::Kind::Pages;
    r.cap = maxPictureBytes();
    r.nameHint = nameHint;
    r.progress = bool(progress);
    r.size = data.size();
    DecodeResult res;
    if (data.isEmpty()) {
        res.error = codecs::detail::corrupt(QStringLiteral("Imaging.Load"));
        return res;
    }
    const Answer a = run(r, data, r.cap, progress);
    if (a.ended != Ended::Answered) {
        res.error = errorOf(a.ended);
        return res;
    }
    res.formatCode = a.done.formatCode;
    res.error = ImagingError{long(a.done.errorNumber), a.done.errorDescription, a.done.errorSource};
    qint64 total = 0;
    for (qsizetype i = 0; i < a.pages.size(); ++i) {
        const int type = a.types.at(i);
        total += a.pages.at(i).sizeInBytes();
        if (a.pages.at(i).isNull() || type < 0 || type >= kImageTypeCount || total > r.cap) {
            res.pages.clear();
            res.error = codecs::detail::corrupt(QStringLiteral("Imaging.Load"));
            return res;
        }
        res.pages.append(DecodedPage{a.pages.at(i), ImageType(type)});
    }
    return res;
}

metadata::ReadResult readMetadata(const QByteArray& data)
{
    metadata::ReadResult res;
    auto m = std::make_shared<ImageMetadata>();
    res.data = m;
    if (data.size() < metadata::kMinMetadataBytes)
        return metadata::readInProcess(data);  // the markers only: nothing of the library runs
    wire::Request r;
    r.kind = wire::Kind::Metadata;
    r.cap = maxPictureBytes();
    r.size = data.size();
    const Answer a = run(r, data, r.cap, {});
    if (a.ended != Ended::Answered) {
        res.error = errorOf(a.ended).description;
        return res;
    }
    QDataStream s(a.blob);
    s.setVersion(QDataStream::Qt_6_0);
    qint32 markers = 0;
    s >> res.error >> m->exif >> m->iptc >> m->thumbnail >> markers;
    for (qint32 i = 0; i < markers && s.status() == QDataStream::Ok; ++i) {
        JpegSegment seg;
        qint32 app = 0;
        s >> app >> seg.payload;
        seg.app = app;
        m->markers.append(seg);
    }
    if (s.status() != QDataStream::Ok) {
        res.data = std::make_shared<ImageMetadata>();
        res.error = codecs::detail::corrupt(QString()).description;
    }
    return res;
}

sandbox::SelfCheck checkSandbox(const sandbox::SelfCheckTargets& targets)
{
    const QByteArray data = sandbox::encode(targets);
    wire::Request r;
    r.kind = wire::Kind::SelfCheck;
    r.cap = maxPictureBytes();
    r.size = data.size();
    const Answer a = run(r, data, 0, {});
    if (a.ended != Ended::Answered)
        return {};
    return sandbox::decode(a.blob);
}

}  // namespace quendra::imaging::decoder

namespace quendra {

QImage imaging::decodeGuarded(const QByteArray& data, PictureGate* why, int maxSide, PictureBudget* budget)
{
    return decoder::decodePicture(data, {}, maxSide, budget, why);
}

QImage imaging::decodeGuardedAs(const QByteArray& data, const QByteArray& format, PictureGate* why,
                                PictureBudget* budget)
{
    return decoder::decodePicture(data, format, 0, budget, why);
}

DecodeResult codecs::readBytes(const QByteArray& data, const QString& nameHint, const ProgressFn& progress)
{
    return imaging::decoder::decodePages(data, nameHint, progress);
}

metadata::ReadResult metadata::read(const QByteArray& fileBytes)
{
    return imaging::decoder::readMetadata(fileBytes);
}

}  // namespace quendra
