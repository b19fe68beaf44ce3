#pragma once
// Downloads what a web address holds, for the image window's File "Open from URL...":
//
//   WebFetch fetch;
//   connect(&fetch, &WebFetch::progress, ...progress box "Downloading Image"; its cancel
//           calls fetch.cancel()...);
//   WebFetchResult r = fetch.fetch(address);
//   if (r.ok()) decode r.data with the imaging core; else show r.message.
//
// Only http and https are fetched; an address typed without a scheme ("example.com/x.png") is
// taken as http. Anything else (file:, ftp:, data:, a local path) is refused without any
// access. fetch() waits in a local event loop, so the window stays painted and the progress
// box's cancel works. A download that fails, is cancelled, stalls for longer than the timeout,
// runs past the overall deadline or grows beyond the size cap gives no data at all: the caller
// has nothing to add. The body is read in pieces as it comes and never held beyond the cap
// (plus one piece of the network layer's buffer), whatever the server sends. Do not delete a
// WebFetch from a slot called during its own fetch(); use deleteLater().
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QNetworkReply>

class QNetworkAccessManager;

namespace quendra {

enum class WebFetchStatus {
    Ok,         // data holds the whole body (at least one byte)
    BadAddress, // empty, unreadable, or not http/https
    TooLarge,   // announced or grew beyond maxBytes()
    HttpError,  // the server answered with an error code (404, 500, ...)
    Timeout,    // no data for timeoutMs()
    Deadline,   // still running after deadlineMs()
    Cancelled,  // cancel() was called
    NoData,     // the server answered with an empty body
    Failed,     // the connection failed (refused, name not found, TLS error, ...)
};

struct WebFetchResult {
    WebFetchStatus status = WebFetchStatus::Failed;
    QByteArray data;      // empty unless ok()
    QString contentType;  // the server's Content-Type, when ok()
    QUrl url;             // the address fetched (after redirects)
    int httpStatus = 0;   // the server's status code, when it answered
    QString message;      // empty when ok(); texts of AcquireTexts.h otherwise
    bool ok() const { return status == WebFetchStatus::Ok; }
};

class WebFetch : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 defaultMaxBytes = qint64(64) * 1024 * 1024;
    static constexpr int defaultTimeoutMs = 30000;
    static constexpr int defaultDeadlineMs = 180000;
    // Bytes the network layer may hold for this download before it stops reading the socket.
    static constexpr qint64 readBufferBytes = 256 * 1024;

    explicit WebFetch(QObject* parent = nullptr);
    ~WebFetch() override;

    void setMaxBytes(qint64 bytes) { maxBytes_ = bytes; }
    qint64 maxBytes() const { return maxBytes_; }
    // Longest wait for the next piece of data (not for the whole download), in milliseconds.
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    int timeoutMs() const { return timeoutMs_; }
    // Longest time for the whole download, however steadily data arrives, in milliseconds.
    void setDeadlineMs(int ms) { deadlineMs_ = ms; }
    int deadlineMs() const { return deadlineMs_; }

    // The address as fetch() would use it, or an invalid QUrl when it would be refused.
    static QUrl acceptedUrl(const QString& address);

    WebFetchResult fetch(const QString& address);
    bool isFetching() const { return reply_ != nullptr; }

public slots:
    // Ends a running fetch() with WebFetchStatus::Cancelled. Harmless when none runs.
    void cancel();

signals:
    // Bytes received so far and the total (-1 while unknown). First (0, ...) when the download
    // starts; a last signal with received == total when it completed.
    void progress(qint64 received, qint64 total);

private:
    QNetworkAccessManager* net_ = nullptr;
    QPointer<QNetworkReply> reply_;
    qint64 maxBytes_ = defaultMaxBytes;
    int timeoutMs_ = defaultTimeoutMs;
    int deadlineMs_ = defaultDeadlineMs;
    bool cancelled_ = false;
};

}  // namespace quendra
