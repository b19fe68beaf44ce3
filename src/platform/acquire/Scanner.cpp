#include "platform/acquire/Scanner.h"

#include "platform/CommandWait.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <QDir>
#include <QSet>

#include "platform/PictureFile.h"
#include "platform/ProcFiles.h"
#include "platform/acquire/AcquireTexts.h"
#include "platform/acquire/ScanFrames.h"

#ifdef QUENDRA_HAVE_SANE
#include <sane/sane.h>
#include <sane/saneopts.h>
#endif

namespace quendra {

QString ScannerDevice::label() const
{
    QString s = QStringLiteral("%1 %2").arg(vendor, model).trimmed();
    return s.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(s, name);
}

#ifdef QUENDRA_HAVE_SANE

namespace {

namespace proc = platform::proc;

// SANE is one library-wide state: started by the first user, stopped by the last.
std::mutex saneMutex;
int saneUsers = 0;
bool saneStarted = false;

bool saneAcquire()
{
    std::lock_guard lock(saneMutex);
    if (saneUsers == 0) {
        SANE_Int version = 0;
        saneStarted = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        if (!saneStarted)
            return false;
    }
    ++saneUsers;
    return true;
}

void saneRelease()
{
    std::lock_guard lock(saneMutex);
    if (--saneUsers == 0 && saneStarted) {
        sane_exit();
        saneStarted = false;
    }
}

QString statusText(SANE_Status st)
{
    return QString::fromUtf8(sane_strstatus(st));
}

scan::FrameKind kindOf(SANE_Frame f)
{
    switch (f) {
    case SANE_FRAME_RGB: return scan::FrameKind::Rgb;
    case SANE_FRAME_RED: return scan::FrameKind::Red;
    case SANE_FRAME_GREEN: return scan::FrameKind::Green;
    case SANE_FRAME_BLUE: return scan::FrameKind::Blue;
    default: return scan::FrameKind::Gray;
    }
}

// The threads of this process, by id.
QSet<int> processThreads()
{
    QSet<int> ids;
    const QStringList entries = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        ids.insert(e.toInt());
    return ids;
}

// What /proc says of one of our threads: whether it is on a processor (or about to be) rather
// than waiting in the kernel, and how much processor time it has had.
proc::Stat threadStat(int id)
{
    char name[32];
    std::snprintf(name, sizeof name, "task/%d/stat", id);
    return proc::stat(proc::kSelf, name);
}

// Drivers that read the device on a thread of their own stop that thread in sane_cancel(), and
// in the sane_read() that ends a frame, with an asynchronous pthread_cancel (SANE's thread helper
// does so). A thread stopped while it is inside malloc or free leaves the allocator's lock taken
// for good, and the next user of that memory arena, often the stopped thread's own exit, waits
// for ever. So those calls wait, briefly, until the driver's threads are gone or blocked in a
// call (a full pipe, a device that has nothing yet), where stopping them is harmless. The end of
// a frame is the dangerous one: the thread has just handed over its last block and is freeing
// its buffer while the reading catches up with it, and the read that takes that block stops it.
// A thread that stays busy is stopped anyway once it has had half a second of processor time
// more: counted in its own processor time, not the clock's, since on a busy computer a thread
// may wait that long for a processor without moving at all, and stopping it then is no safer.
// A thread that never gets a processor keeps this worker here; its caller's no-answer timeout
// ends the wait.
// Threads found gone are dropped from `threads` (their ids may be given to new threads later).
void letDriverThreadsSettle(QSet<int>& threads)
{
    constexpr qint64 kBusyBudgetMs = 500;
    for (auto it = threads.begin(); it != threads.end();) {
        proc::Stat t = threadStat(*it);
        const qint64 startTicks = t.cpuTicks;
        while (t.state == 'R' && proc::ticksToMs(t.cpuTicks - startTicks) < kBusyBudgetMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            t = threadStat(*it);
        }
        if (!t.read)
            it = threads.erase(it);
        else
            ++it;
    }
}

// One device open at a time. A scan closes its device after its caller has the answer, so the
// next scan (of any scanner) waits here until that close is done; a driver that never closes
// keeps the next scans waiting, which their callers' timeouts end.
std::mutex deviceMutex;
std::condition_variable deviceClosed;
bool deviceOpen = false;

bool claimDevice(const std::atomic<bool>& cancel)
{
    std::unique_lock lock(deviceMutex);
    while (deviceOpen) {
        if (cancel)
            return false;
        deviceClosed.wait_for(lock, std::chrono::milliseconds(20));
    }
    deviceOpen = true;
    return true;
}

void releaseDevice()
{
    {
        std::lock_guard lock(deviceMutex);
        deviceOpen = false;
    }
    deviceClosed.notify_all();
}

// One open device (claimed with claimDevice()), closed and released when it goes.
struct Device {
    SANE_Handle h = nullptr;
    QSet<int> driverThreads;  // threads that appeared while the device started a frame
    ~Device()
    {
        if (h) {
            settle();
            sane_cancel(h);
            sane_close(h);
        }
        releaseDevice();
    }
    // Waits, briefly, until the driver's own threads can be stopped without harm (see
    // letDriverThreadsSettle()).
    void settle() { letDriverThreadsSettle(driverThreads); }
    SANE_Status start()
    {
        const QSet<int> before = processThreads();
        const SANE_Status st = sane_start(h);
        driverThreads += processThreads() - before;
        return st;
    }
    int findOption(const QByteArray& name) const
    {
        SANE_Int count = 0;
        if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
            return -1;
        for (int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
            if (d && d->name && name == d->name)
                return i;
        }
        return -1;
    }
    bool setOption(const QString& name, const QVariant& value)
    {
        const int i = findOption(name.toUtf8());
        if (i < 0)
            return false;
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!SANE_OPTION_IS_SETTABLE(d->cap) || !SANE_OPTION_IS_ACTIVE(d->cap))
            return false;
        SANE_Int info = 0;
        SANE_Status st = SANE_STATUS_INVAL;
        switch (d->type) {
        case SANE_TYPE_BOOL: {
            SANE_Bool v = value.toBool() ? SANE_TRUE : SANE_FALSE;
            st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, &v, &info);
            break;
        }
        case SANE_TYPE_INT:
        case SANE_TYPE_FIXED: {
            // Vector settings take the value in every element.
            const int n = qMax(1, int(d->size / sizeof(SANE_Word)));
            bool okNum = false;
            const double num = value.toDouble(&okNum);
            if (!okNum)
                return false;
            const SANE_Word w = d->type == SANE_TYPE_INT ? SANE_Word(qRound(num)) : SANE_FIX(num);
            QList<SANE_Word> v(n, w);
            st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, v.data(), &info);
            break;
        }
        case SANE_TYPE_STRING: {
            QByteArray buf(qMax<int>(d->size, 1), '\0');
            const QByteArray s = value.toString().toUtf8();
            std::memcpy(buf.data(), s.constData(), size_t(qMin<qsizetype>(s.size(), buf.size() - 1)));
            st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, buf.data(), &info);
            break;
        }
        case SANE_TYPE_BUTTON:
            st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, nullptr, &info);
            break;
        default: return false;
        }
        return st == SANE_STATUS_GOOD;
    }
    QString stringOption(const QByteArray& name) const
    {
        const int i = findOption(name);
        if (i < 0)
            return {};
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (d->type != SANE_TYPE_STRING || !SANE_OPTION_IS_ACTIVE(d->cap) || d->size <= 0)
            return {};
        QByteArray buf(d->size + 1, '\0');
        if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, buf.data(), nullptr) != SANE_STATUS_GOOD)
            return {};
        return QString::fromUtf8(buf.constData());
    }
};

bool isFeeder(const QString& source)
{
    return source.contains(QLatin1String("feeder"), Qt::CaseInsensitive)
           || source.contains(QLatin1String("ADF"), Qt::CaseInsensitive)
           || source.contains(QLatin1String("duplex"), Qt::CaseInsensitive);
}

}  // namespace

// SANE held by one Scanner and its workers: started by the first worker that needs it (never on
// the caller's thread: starting loads every driver), stopped when the last holder goes.
struct Scanner::Session {
    std::mutex m;
    bool started = false;
    bool start()
    {
        std::lock_guard lock(m);
        if (!started)
            started = saneAcquire();
        return started;
    }
    ~Session()
    {
        if (started)
            saneRelease();
    }
};

namespace {

// What a worker shares with the caller waiting for it. Shared, because a caller that stops
// waiting (a cancel, a driver that does not answer) leaves the worker to finish on its own
// whenever SANE returns.
struct Job {
    std::mutex m;
    std::condition_variable handedOver;
    QObject* waker = nullptr;                      // the waiting caller's; null once it left
    std::deque<std::function<void()>> toCaller;   // run on the caller's thread, in order
    quint64 posted = 0;
    quint64 handled = 0;
    bool done = false;
    bool abandoned = false;
    std::atomic<bool> cancel{false};
    std::atomic<qint64> lastAnswer{0};  // steady clock, ms: when SANE last returned

    // What the work found, written before done.
    ScanResult scan;
    // A scan's outcome, known before its device is closed.
    bool outcomeKnown = false;
    qint64 outcomeAt = 0;
    QList<ScannerDevice> found;
    QString error;
    bool ok = false;

    Job() { answered(); }
    static qint64 now()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void answered() { lastAnswer = now(); }
    // The caller's wait looks at the job again. Called with m held.
    void wakeCaller()
    {
        if (waker)
            QMetaObject::invokeMethod(waker, [] {}, Qt::QueuedConnection);
    }
    // Runs fn on the caller's thread and returns once it has run (or the caller left).
    void handOver(std::function<void()> fn)
    {
        std::unique_lock lock(m);
        if (abandoned)
            return;
        toCaller.push_back(std::move(fn));
        const quint64 mine = ++posted;
        wakeCaller();
        handedOver.wait(lock, [&] { return handled >= mine || abandoned; });
    }
    // A scan's outcome, stored before the device is closed: a caller whose driver hangs while
    // it closes takes it after a short wait.
    void knowOutcome(const ScanResult& r)
    {
        std::lock_guard lock(m);
        scan = r;
        outcomeKnown = true;
        outcomeAt = now();
        wakeCaller();
    }
    // Stores the outcome (under the lock) and lets the caller go on.
    template <typename Store>
    void finish(Store store)
    {
        std::lock_guard lock(m);
        store();
        done = true;
        wakeCaller();
    }
};

// How long a cancelled worker gets to stop by itself before the caller stops waiting for it, and
// how long a scan whose outcome is known may take to close its device.
constexpr qint64 kCancelGraceMs = 1500;
constexpr qint64 kCloseGraceMs = 3000;

enum class WaitEnd { Done, OutcomeKnown, Cancelled, NoAnswer };

// Runs `work` on a thread of its own and waits for it in a local event loop, running its
// hand-overs, until it finished, `cancel` was set (and the worker did not stop within the grace)
// or SANE has not answered for `timeoutMs`. A worker still running when the wait ends is left to
// finish alone: it must hold everything it uses (the job, the session) itself.
WaitEnd runAndWait(const std::shared_ptr<Job>& job, std::function<void()> work,
                   const std::atomic<bool>& cancel, int timeoutMs)
{
    QObject waker;
    {
        std::lock_guard lock(job->m);
        job->waker = &waker;
    }
    std::thread(std::move(work)).detach();
    // The clock and the cancel flag are looked at every 50 ms even when nothing else happens; a
    // Stop of the wait (a close box meanwhile) is a cancel.
    CommandWait wait;
    qint64 cancelledAt = -1;
    WaitEnd end = WaitEnd::Done;
    std::unique_lock lock(job->m);
    for (;;) {
        while (!job->toCaller.empty()) {
            std::function<void()> fn = std::move(job->toCaller.front());
            job->toCaller.pop_front();
            lock.unlock();
            fn();
            // A cancel from the handler counts before the worker reads on; time spent in a
            // handler is not the driver's silence.
            if (cancel)
                job->cancel = true;
            job->answered();
            lock.lock();
            ++job->handled;
            job->handedOver.notify_all();
        }
        if (job->done)
            break;
        if (job->outcomeKnown) {
            if (Job::now() - job->outcomeAt > kCloseGraceMs) {
                end = WaitEnd::OutcomeKnown;
                break;
            }
        } else if (cancel || wait.stopped()) {
            job->cancel = true;
            if (cancelledAt < 0)
                cancelledAt = Job::now();
            else if (Job::now() - cancelledAt > kCancelGraceMs) {
                end = WaitEnd::Cancelled;
                break;
            }
        } else if (Job::now() - job->lastAnswer > timeoutMs) {
            end = WaitEnd::NoAnswer;
            break;
        }
        lock.unlock();
        wait.turnWaiting(50);
        lock.lock();
    }
    job->waker = nullptr;
    if (!job->done) {
        job->abandoned = true;
        job->cancel = true;
        job->handedOver.notify_all();
    }
    return end;
}

QString noAnswerText(int timeoutMs)
{
    return platform::texts::ScannerNoAnswer.arg((timeoutMs + 999) / 1000);
}

}  // namespace

bool Scanner::isAvailable()
{
    auto job = std::make_shared<Job>();
    const std::atomic<bool> never{false};
    runAndWait(job, [job] {
        const bool ok = saneAcquire();
        if (ok)
            saneRelease();
        job->finish([&] { job->ok = ok; });
    }, never, defaultTimeoutMs);
    std::lock_guard lock(job->m);
    return job->done && job->ok;
}

QList<ScannerDevice> Scanner::devices(QString* error)
{
    if (searching_) {
        if (error)
            *error = platform::texts::ScannerBusy;
        return {};
    }
    if (!session_)
        session_ = std::make_shared<Session>();
    searching_ = true;
    if (!scanning_)
        cancel_ = false;
    auto job = std::make_shared<Job>();
    auto session = session_;
    const WaitEnd end = runAndWait(job, [job, session]() mutable {
        if (!session->start()) {
            job->finish([&] { job->error = platform::texts::ScannerUnavailable; });
            return;
        }
        job->answered();
        const SANE_Device** list = nullptr;
        const SANE_Status st = sane_get_devices(&list, SANE_FALSE);
        QList<ScannerDevice> out;
        for (int i = 0; st == SANE_STATUS_GOOD && list && list[i]; ++i) {
            const SANE_Device* d = list[i];
            auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
            out.push_back({text(d->name), text(d->vendor), text(d->model), text(d->type)});
        }
        // Let go of SANE before the caller goes on, so a caller that ends its last scanner next
        // really stops SANE.
        session.reset();
        job->finish([&] {
            job->found = out;
            job->ok = st == SANE_STATUS_GOOD;
            if (st != SANE_STATUS_GOOD)
                job->error = platform::texts::ScanFailed + statusText(st);
            else if (out.isEmpty())
                job->error = platform::texts::NoScannerFound;
        });
    }, cancel_, timeoutMs_);
    searching_ = false;
    std::lock_guard lock(job->m);
    if (end != WaitEnd::Done) {
        if (error)
            *error = end == WaitEnd::NoAnswer ? noAnswerText(timeoutMs_) : platform::texts::ScanCancelled;
        return {};
    }
    if (error && !job->error.isEmpty())
        *error = job->error;
    return job->found;
}

namespace {

// The scan itself, on the worker thread. Reports pages through `page` (called on the worker).
template <typename PageFn, typename ProgressFn>
ScanResult runScan(Device& dev, const QByteArray& deviceName,
                   const QList<std::pair<QString, QVariant>>& options, int maxPages, Job& job,
                   PageFn page, ProgressFn progress)
{
    const std::atomic<bool>& cancel = job.cancel;
    ScanResult r;
    auto fail = [&r](ScanStatus s, const QString& message) {
        r.status = s;
        r.message = message;
        return r;
    };
    auto failStatus = [&](SANE_Status st) {
        if (st == SANE_STATUS_CANCELLED || cancel)
            return fail(ScanStatus::Cancelled, platform::texts::ScanCancelled);
        if (st == SANE_STATUS_NO_DOCS)
            return fail(ScanStatus::Failed, platform::texts::ScanFeederEmpty);
        return fail(ScanStatus::Failed, platform::texts::ScanFailed + statusText(st));
    };

    const SANE_Status openSt = sane_open(deviceName.constData(), &dev.h);
    job.answered();
    if (openSt != SANE_STATUS_GOOD) {
        dev.h = nullptr;
        return fail(ScanStatus::Failed, platform::texts::ScannerNotOpened + statusText(openSt));
    }
    for (const auto& [name, value] : options)
        if (!dev.setOption(name, value))
            return fail(ScanStatus::Failed, platform::texts::ScannerSettingFailed + name);
    const bool feeder = isFeeder(dev.stringOption(SANE_NAME_SCAN_SOURCE));

    std::vector<SANE_Byte> buf(256 * 1024);
    for (int pageNo = 0; pageNo < maxPages; ++pageNo) {
        QList<scan::Frame> frames;
        for (;;) {
            if (cancel)
                return fail(ScanStatus::Cancelled, platform::texts::ScanCancelled);
            const SANE_Status st = dev.start();
            job.answered();
            if (st == SANE_STATUS_NO_DOCS && pageNo > 0 && frames.isEmpty()) {
                r.status = ScanStatus::Ok;  // the feeder ran empty after the last page
                return r;
            }
            if (st != SANE_STATUS_GOOD)
                return failStatus(st);
            SANE_Parameters p{};
            const SANE_Status pst = sane_get_parameters(dev.h, &p);
            if (pst != SANE_STATUS_GOOD)
                return failStatus(pst);
            scan::Frame f;
            f.kind = kindOf(p.format);
            f.depth = p.depth;
            f.pixelsPerLine = p.pixels_per_line;
            f.bytesPerLine = p.bytes_per_line;
            if (f.pixelsPerLine <= 0 || f.bytesPerLine <= 0)
                return fail(ScanStatus::Failed, platform::texts::ScanBadData);
            // Expected size of the whole page, for the progress (unknown for hand scanners).
            const int framesPerPage = (f.kind == scan::FrameKind::Gray || f.kind == scan::FrameKind::Rgb) ? 1 : 3;
            const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line * framesPerPage : -1;
            const qint64 before = [&] {
                qint64 n = 0;
                for (const auto& fr : frames)
                    n += fr.data.size();
                return n;
            }();
            if (p.lines > 0) {
                if (qint64(p.lines) * p.pixels_per_line > maxPicturePixels)
                    return fail(ScanStatus::Failed, platform::texts::ScanTooLarge);
                f.data.reserve(qint64(p.lines) * p.bytes_per_line);
            }
            int lastPercent = -1;
            for (;;) {
                if (cancel)
                    return fail(ScanStatus::Cancelled, platform::texts::ScanCancelled);
                // Any read may be the one that takes a frame's last bytes, and drivers that read
                // on a thread of their own stop that thread inside that read, the same way as in
                // sane_cancel(). Their thread may still be finishing after handing over its last
                // block (freeing its buffer, say), so it is given the moment to get there first.
                dev.settle();
                SANE_Int len = 0;
                const SANE_Status rst = sane_read(dev.h, buf.data(), SANE_Int(buf.size()), &len);
                job.answered();
                if (rst == SANE_STATUS_EOF)
                    break;
                if (rst != SANE_STATUS_GOOD)
                    return failStatus(rst);
                if (len > 0)
                    f.data.append(reinterpret_cast<const char*>(buf.data()), len);
                if ((f.data.size() / f.bytesPerLine) * qint64(f.pixelsPerLine) > maxPicturePixels)
                    return fail(ScanStatus::Failed, platform::texts::ScanTooLarge);
                if (expected > 0) {
                    const int pc = int(qMin<qint64>(100, (before + f.data.size()) * 100 / expected));
                    if (pc != lastPercent) {
                        lastPercent = pc;
                        progress(pc);
                    }
                }
            }
            frames.push_back(std::move(f));
            if (p.last_frame)
                break;
            if (frames.size() >= 3)
                return fail(ScanStatus::Failed, platform::texts::ScanBadData);
        }
        QString why;
        QImage img = scan::assemblePage(frames, &why);
        if (img.isNull())
            return fail(ScanStatus::Failed, platform::texts::ScanBadData);
        r.images.push_back(img);
        page(img);
        if (!feeder)
            break;
    }
    r.status = ScanStatus::Ok;
    return r;
}

}  // namespace

ScanResult Scanner::acquire()
{
    ScanResult r;
    if (scanning_) {
        r.message = platform::texts::ScannerBusy;
        return r;
    }
    scanning_ = true;
    cancel_ = false;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{scanning_};

    QString name = source_;
    if (name.isEmpty()) {
        QString error;
        const QList<ScannerDevice> found = devices(&error);
        if (found.isEmpty()) {
            if (error == platform::texts::ScannerUnavailable)
                r.status = ScanStatus::Unavailable;
            else if (error == platform::texts::ScanCancelled)
                r.status = ScanStatus::Cancelled;
            else if (error == platform::texts::NoScannerFound)
                r.status = ScanStatus::NoDevice;
            r.message = error.isEmpty() ? platform::texts::NoScannerFound : error;
            return r;
        }
        name = found.first().name;
    }

    auto job = std::make_shared<Job>();
    auto session = session_ ? session_ : (session_ = std::make_shared<Session>());
    // Pages and progress reach the caller through hand-overs; the pages it has seen stay its own
    // whatever happens to the worker afterwards.
    QList<QImage> delivered;
    auto onPage = [this, &delivered](const QImage& img) {
        delivered.push_back(img);
        emit imageAcquired(img);
    };
    auto onProgress = [this](int pc) { emit progress(pc); };
    const QByteArray dev = name.toUtf8();
    const auto options = options_;
    const int maxPages = maxPages_;
    const WaitEnd end = runAndWait(job, [job, session, dev, options, maxPages, onPage, onProgress]() mutable {
        if (!session->start()) {
            job->finish([&] {
                job->scan.status = ScanStatus::Unavailable;
                job->scan.message = platform::texts::ScannerUnavailable;
            });
            return;
        }
        job->answered();
        if (!claimDevice(job->cancel)) {
            job->finish([&] {
                job->scan.status = ScanStatus::Cancelled;
                job->scan.message = platform::texts::ScanCancelled;
            });
            return;
        }
        ScanResult result;
        {
            Device device;
            result = runScan(
                device, dev, options, maxPages, *job,
                [&](const QImage& img) { job->handOver([onPage, img] { onPage(img); }); },
                [&](int pc) { job->handOver([onProgress, pc] { onProgress(pc); }); });
            // Known before the device is closed: a driver that hangs while it stops keeps only
            // this thread, not the caller.
            job->knowOutcome(result);
        }
        // Let go of SANE before the caller goes on, so a caller that ends its last scanner next
        // really stops SANE (and the next start finds every device as new).
        session.reset();
        job->finish([&] { job->scan = std::move(result); });
    }, cancel_, timeoutMs_);

    std::lock_guard lock(job->m);
    if (end == WaitEnd::Done || end == WaitEnd::OutcomeKnown)
        return job->scan;
    r.images = delivered;
    if (end == WaitEnd::Cancelled) {
        r.status = ScanStatus::Cancelled;
        r.message = platform::texts::ScanCancelled;
    } else {
        r.status = ScanStatus::Failed;
        r.message = noAnswerText(timeoutMs_);
    }
    return r;
}

#else  // no SANE in this build

struct Scanner::Session {};

bool Scanner::isAvailable() { return false; }

QList<ScannerDevice> Scanner::devices(QString* error)
{
    if (error)
        *error = platform::texts::ScannerUnavailable;
    return {};
}

ScanResult Scanner::acquire()
{
    ScanResult r;
    r.status = ScanStatus::Unavailable;
    r.message = platform::texts::ScannerUnavailable;
    return r;
}

#endif

Scanner::Scanner(QObject* parent) : QObject(parent) {}

Scanner::~Scanner() = default;

void Scanner::setOption(const QString& name, const QVariant& value)
{
    for (auto& o : options_)
        if (o.first == name) {
            o.second = value;
            return;
        }
    options_.push_back({name, value});
}

}  // namespace quendra
