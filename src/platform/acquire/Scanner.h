#pragma once
// Scanners, through SANE. The image window's Import menu uses it:
//
//   "Select Twain Source...":  list devices() in a choice dialog, then setSource(chosen.name).
//   "Acquire Twain Image" / "Scanner" button:
//       connect(&scanner, &Scanner::imageAcquired, ...add the image at the end of the list...);
//       connect(&scanner, &Scanner::progress, ...progress box; its cancel calls cancel()...);
//       ScanResult r = scanner.acquire();
//       if (r.status != ScanStatus::Ok && r.status != ScanStatus::Cancelled) show r.message;
//
// Every SANE call runs on a worker thread of its own while the caller waits in a local event loop
// (the window stays painted and the progress box's cancel works): acquire(), devices() and
// isAvailable() return when the work is done, when cancel() is called, or when SANE has not
// answered for timeout() milliseconds. In the last two cases a SANE call that still hangs is
// left to its thread, which finishes on its own whenever the driver returns; the caller is never
// kept waiting for it. Every finished page is announced by imageAcquired() as soon as it is
// complete, in the caller's thread, and is also in ScanResult::images; pages delivered before a
// failure or a cancel stay delivered, the page being read when it happened is dropped. The
// reading waits while a handler of imageAcquired() or progress() runs, so a cancel() from such a
// handler stops the scan before the next block of data or the next page. A flatbed gives one page
// per acquire(); a document feeder (its "source" setting names a feeder, ADF or duplex) gives
// pages until it is empty.
//
// SANE is started when the first Scanner needs it and stopped when the last Scanner (and the last
// of their workers) goes, so Scanner objects can live anywhere (the image window keeps one for
// its life). Do not delete a Scanner from a slot called during its own acquire(); use
// deleteLater().
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>
#include <utility>

namespace quendra {

struct ScannerDevice {
    QString name;    // what setSource() takes, e.g. "test:0"
    QString vendor;
    QString model;
    QString type;    // "flatbed scanner", "virtual device", ...
    // "vendor model (name)", for a choice list.
    QString label() const;
};

enum class ScanStatus {
    Ok,           // every page read (images holds at least one)
    Unavailable,  // no scanner service on this computer (message says so)
    NoDevice,     // no scanner found
    Cancelled,    // cancel() was called; images holds the pages finished before it
    Failed,       // the device reported an error or stopped answering; images holds the pages
                  // finished before it
};

struct ScanResult {
    ScanStatus status = ScanStatus::Failed;
    QList<QImage> images;  // one per page, in order
    QString message;       // empty when Ok; texts of AcquireTexts.h otherwise
    bool ok() const { return status == ScanStatus::Ok; }
};

class Scanner : public QObject {
    Q_OBJECT
public:
    explicit Scanner(QObject* parent = nullptr);
    ~Scanner() override;

    // True when this build has SANE and SANE starts (starting it loads every scanner driver:
    // ask once, not on every menu opening). False too when SANE does not answer within the
    // default timeout.
    static bool isAvailable();

    // The scanners SANE can see (for "Select source"). Empty when none, when SANE is missing, when
    // cancel() was called or when SANE did not answer in time; `error` then gets the reason.
    // Looking for network scanners can take a few seconds.
    QList<ScannerDevice> devices(QString* error = nullptr);

    // How long a SANE call may go without an answer before the wait ends with
    // platform::texts::ScannerNoAnswer (a scan's lamp warm-up counts as one call). Default two minutes.
    static constexpr int defaultTimeoutMs = 120000;
    void setTimeout(int ms) { timeoutMs_ = ms > 0 ? ms : defaultTimeoutMs; }
    int timeout() const { return timeoutMs_; }

    // The device acquire() reads. Empty (the default) means the first device found.
    void setSource(const QString& deviceName) { source_ = deviceName; }
    QString source() const { return source_; }

    // A device setting applied, in the order given, each time acquire() opens the device
    // ("mode" = "Color", "resolution" = 300, "source" = "Automatic Document Feeder"). Setting a
    // name again replaces its value in place. A setting the device refuses fails the acquire.
    void setOption(const QString& name, const QVariant& value);
    void clearOptions() { options_.clear(); }

    // Most pages one acquire() takes from a feeder (a stuck feeder cannot loop for ever).
    void setMaxPages(int pages) { maxPages_ = pages > 0 ? pages : 1; }

    ScanResult acquire();
    bool isScanning() const { return scanning_; }

public slots:
    // Stops a running acquire() at the next block of data, or ends a devices() search; a SANE call
    // that does not return is left behind. Harmless when none runs.
    void cancel() { cancel_ = true; }

signals:
    void imageAcquired(const QImage& image);
    // 0..100 over the current page; not sent when the page's length is unknown (hand scanners).
    void progress(int percent);

private:
    QString source_;
    QList<std::pair<QString, QVariant>> options_;
    int maxPages_ = 500;
    int timeoutMs_ = defaultTimeoutMs;
    std::atomic<bool> cancel_{false};
    bool scanning_ = false;
    bool searching_ = false;
    // This scanner's hold on SANE, shared with its workers: SANE stops when the scanner and
    // every worker still inside a call are gone.
    struct Session;
    std::shared_ptr<Session> session_;
};

}  // namespace quendra
