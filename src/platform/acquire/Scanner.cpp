#include "platform/acquire/Scanner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <QMetaObject>
#include <mutex>
#include <thread>

#include "platform/PictureFile.h"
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

// One open device, closed when it goes.
struct Device {
    SANE_Handle h = nullptr;
    ~Device()
    {
        if (h) {
            sane_cancel(h);
            sane_close(h);
        }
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

struct Scanner::Session {
    ~Session() { saneRelease(); }
};

bool Scanner::startSession(QString* error)
{
    if (!session_) {
        if (!saneAcquire()) {
            if (error)
                *error = texts::ScannerUnavailable;
            return false;
        }
        session_ = std::make_unique<Session>();
    }
    return true;
}

bool Scanner::isAvailable()
{
    if (!saneAcquire())
        return false;
    saneRelease();
    return true;
}

QList<ScannerDevice> Scanner::devices(QString* error)
{
    QList<ScannerDevice> out;
    if (!startSession(error))
        return out;
    const SANE_Device** list = nullptr;
    const SANE_Status st = sane_get_devices(&list, SANE_FALSE);
    if (st != SANE_STATUS_GOOD) {
        if (error)
            *error = texts::ScanFailed + statusText(st);
        return out;
    }
    for (int i = 0; list && list[i]; ++i) {
        const SANE_Device* d = list[i];
        auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
        out.push_back({text(d->name), text(d->vendor), text(d->model), text(d->type)});
    }
    if (out.isEmpty() && error)
        *error = texts::NoScannerFound;
    return out;
}

namespace {

// The scan itself, on the worker thread. Reports pages through `page` (called on the worker).
template <typename PageFn, typename ProgressFn>
ScanResult runScan(const QByteArray& deviceName, const QList<std::pair<QString, QVariant>>& options,
                   int maxPages, const std::atomic<bool>& cancel, PageFn page,
                   ProgressFn progress)
{
    ScanResult r;
    auto fail = [&r](ScanStatus s, const QString& message) {
        r.status = s;
        r.message = message;
        return r;
    };
    auto failStatus = [&](SANE_Status st) {
        if (st == SANE_STATUS_CANCELLED || cancel)
            return fail(ScanStatus::Cancelled, texts::ScanCancelled);
        if (st == SANE_STATUS_NO_DOCS)
            return fail(ScanStatus::Failed, texts::ScanFeederEmpty);
        return fail(ScanStatus::Failed, texts::ScanFailed + statusText(st));
    };

    Device dev;
    const SANE_Status openSt = sane_open(deviceName.constData(), &dev.h);
    if (openSt != SANE_STATUS_GOOD) {
        dev.h = nullptr;
        return fail(ScanStatus::Failed, texts::ScannerNotOpened + statusText(openSt));
    }
    for (const auto& [name, value] : options)
        if (!dev.setOption(name, value))
            return fail(ScanStatus::Failed, texts::ScannerSettingFailed + name);
    const bool feeder = isFeeder(dev.stringOption(SANE_NAME_SCAN_SOURCE));

    std::vector<SANE_Byte> buf(256 * 1024);
    for (int pageNo = 0; pageNo < maxPages; ++pageNo) {
        QList<scan::Frame> frames;
        for (;;) {
            if (cancel)
                return fail(ScanStatus::Cancelled, texts::ScanCancelled);
            const SANE_Status st = sane_start(dev.h);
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
                return fail(ScanStatus::Failed, texts::ScanBadData);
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
                    return fail(ScanStatus::Failed, texts::ScanTooLarge);
                f.data.reserve(qint64(p.lines) * p.bytes_per_line);
            }
            int lastPercent = -1;
            for (;;) {
                if (cancel)
                    return fail(ScanStatus::Cancelled, texts::ScanCancelled);
                SANE_Int len = 0;
                const SANE_Status rst = sane_read(dev.h, buf.data(), SANE_Int(buf.size()), &len);
                if (rst == SANE_STATUS_EOF)
                    break;
                if (rst != SANE_STATUS_GOOD)
                    return failStatus(rst);
                if (len > 0)
                    f.data.append(reinterpret_cast<const char*>(buf.data()), len);
                if ((f.data.size() / f.bytesPerLine) * qint64(f.pixelsPerLine) > maxPicturePixels)
                    return fail(ScanStatus::Failed, texts::ScanTooLarge);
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
                return fail(ScanStatus::Failed, texts::ScanBadData);
        }
        QString why;
        QImage img = scan::assemblePage(frames, &why);
        if (img.isNull())
            return fail(ScanStatus::Failed, texts::ScanBadData);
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
        r.message = texts::ScannerBusy;
        return r;
    }
    QString error;
    if (!startSession(&error)) {
        r.status = ScanStatus::Unavailable;
        r.message = error;
        return r;
    }
    QString name = source_;
    if (name.isEmpty()) {
        const QList<ScannerDevice> found = devices(&error);
        if (found.isEmpty()) {
            r.status = ScanStatus::NoDevice;
            r.message = texts::NoScannerFound;
            return r;
        }
        name = found.first().name;
    }

    scanning_ = true;
    cancel_ = false;
    QEventLoop loop;
    std::atomic<bool> finished{false};
    const QByteArray dev = name.toUtf8();
    const auto options = options_;
    const int maxPages = maxPages_;
    std::thread worker([&] {
        r = runScan(
            dev, options, maxPages, cancel_,
            // The worker waits until the caller's thread has seen each signal, so a cancel()
            // from a handler takes effect before the next block of data or the next page.
            [this](const QImage& img) {
                QMetaObject::invokeMethod(this, [this, img] { emit imageAcquired(img); },
                                          Qt::BlockingQueuedConnection);
            },
            [this](int pc) {
                QMetaObject::invokeMethod(this, [this, pc] { emit progress(pc); },
                                          Qt::BlockingQueuedConnection);
            });
        finished = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    // exec() returns at once when the application is already leaving its event loop; the worker
    // may then still wait on a blocking hand-over to this thread, so keep serving those until it
    // is done, or join() would wait for ever.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.join();
    scanning_ = false;
    return r;
}

#else  // no SANE in this build

struct Scanner::Session {};

bool Scanner::startSession(QString* error)
{
    if (error)
        *error = texts::ScannerUnavailable;
    return false;
}

bool Scanner::isAvailable() { return false; }

QList<ScannerDevice> Scanner::devices(QString* error)
{
    startSession(error);
    return {};
}

ScanResult Scanner::acquire()
{
    ScanResult r;
    r.status = ScanStatus::Unavailable;
    r.message = texts::ScannerUnavailable;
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
