#include "platform/acquire/WebFetch.h"

#include "platform/CommandWait.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>

#include "platform/acquire/AcquireTexts.h"

namespace quendra {

namespace {
QString seconds(int ms)
{
    return QLocale().toString(ms / 1000.0, 'g', 4);
}
}  // namespace

WebFetch::WebFetch(QObject* parent) : QObject(parent), net_(new QNetworkAccessManager(this)) {}

WebFetch::~WebFetch()
{
    if (reply_)
        reply_->abort();
}

QUrl WebFetch::acceptedUrl(const QString& address)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        return {};
    const QUrl u = QUrl::fromUserInput(a);
    if (!u.isValid() || u.host().isEmpty())
        return {};
    const QString scheme = u.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return u;
}

void WebFetch::cancel()
{
    if (!reply_)
        return;
    cancelled_ = true;
    reply_->abort();
}

WebFetchResult WebFetch::fetch(const QString& address)
{
    WebFetchResult r;
    if (reply_) {
        r.message = platform::texts::UrlBusy;
        return r;
    }
    const QUrl url = acceptedUrl(address);
    if (!url.isValid()) {
        r.status = WebFetchStatus::BadAddress;
        r.message = address.trimmed().isEmpty() ? platform::texts::UrlEmpty
                                                : platform::texts::UrlBadScheme + address.trimmed();
        return r;
    }

    QNetworkRequest req(url);
    // Redirects are followed, but never from https down to http (nor to any other scheme).
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(10);
    // A compressed body is unpacked as it is read, into the same pieces and under the same cap as
    // any other: a small body that unpacks to more than the cap (a decompression bomb) is too
    // large like any other, instead of a failure of the network layer's own ratio check.
    req.setDecompressedSafetyCheckThreshold(-1);

    cancelled_ = false;
    bool tooLarge = false;
    bool timedOut = false;
    bool pastDeadline = false;
    bool answered = false;
    bool refusedByServer = false;  // an error status: its body is not wanted
    QByteArray body;
    QNetworkReply* reply = net_->get(req);
    reply_ = reply;
    // The network layer stops reading the socket once this much waits unread, so an endless or
    // very fast body is never buffered behind our back.
    reply->setReadBufferSize(readBufferBytes);

    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(timeoutMs_);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setInterval(deadlineMs_);
    auto stop = [reply](bool& why) {
        why = true;
        reply->abort();
    };
    // Takes what has arrived, piece by piece, and stops one byte past the cap.
    auto drain = [&] {
        while (!tooLarge && reply->bytesAvailable() > 0) {
            const qint64 room = maxBytes_ + 1 - body.size();
            const QByteArray piece = reply->read(std::min<qint64>(std::min(reply->bytesAvailable(), room),
                                                                  readBufferBytes));
            if (piece.isEmpty())
                break;
            const qint64 needed = body.size() + piece.size();
            if (needed > body.capacity())
                body.reserve(qsizetype(std::min(std::max<qint64>(needed, body.capacity() * 2), maxBytes_ + 1)));
            body += piece;
            if (body.size() > maxBytes_)
                stop(tooLarge);
        }
    };
    connect(&idle, &QTimer::timeout, reply, [&] { stop(timedOut); });
    connect(&deadline, &QTimer::timeout, reply, [&] { stop(pastDeadline); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
        answered = true;
        idle.start();
        // A body announced too large is refused before any of it is read.
        bool known = false;
        const qint64 len = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An error status is the answer: what the server sends with it is not read, however long.
        if (code >= 400)
            stop(refusedByServer);
        else if (known && len > maxBytes_ && code < 300)
            stop(tooLarge);
        else if (known && len > 0 && code < 300)
            body.reserve(qsizetype(len));
    });
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        answered = true;
        idle.start();
        drain();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 received, qint64 total) {
        idle.start();
        if (!reply->isFinished())
            emit progress(std::min(received, body.size() + reply->bytesAvailable()), total);
    });

    idle.start();
    deadline.start();
    emit progress(0, -1);
    if (!reply->isFinished()) {
        // a Stop of the wait (a close box meanwhile) is the user's cancel
        CommandWait wait(nullptr, [this] { cancel(); });
        wait.turnUntil([reply] { return reply->isFinished(); });
    }
    idle.stop();
    deadline.stop();
    reply->disconnect(this);
    reply_ = nullptr;
    if (!tooLarge && !cancelled_ && !timedOut && !pastDeadline && !refusedByServer)
        drain();
    reply->deleteLater();

    r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (cancelled_) {
        r.status = WebFetchStatus::Cancelled;
        r.message = platform::texts::UrlCancelled;
    } else if (refusedByServer || (r.httpStatus >= 400 && !pastDeadline && !timedOut)) {
        r.status = WebFetchStatus::HttpError;
        r.message = platform::texts::UrlHttpError.arg(r.httpStatus).arg(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (tooLarge || body.size() > maxBytes_) {
        r.status = WebFetchStatus::TooLarge;
        r.message = platform::texts::UrlTooLarge.arg(QLocale::c().formattedDataSize(maxBytes_));
    } else if (pastDeadline) {
        r.status = WebFetchStatus::Deadline;
        r.message = platform::texts::UrlDeadline.arg(seconds(deadlineMs_));
    } else if (timedOut) {
        r.status = WebFetchStatus::Timeout;
        r.message = answered ? platform::texts::UrlStalled.arg(seconds(timeoutMs_)) : platform::texts::UrlTimeout;
    } else if (r.httpStatus >= 400) {
        r.status = WebFetchStatus::HttpError;
        r.message = platform::texts::UrlHttpError.arg(r.httpStatus).arg(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (reply->error() != QNetworkReply::NoError) {
        r.status = WebFetchStatus::Failed;
        r.message = platform::texts::UrlFailed + reply->errorString();
    } else if (body.isEmpty()) {
        r.status = WebFetchStatus::NoData;
        r.message = platform::texts::UrlNoData;
    } else {
        r.status = WebFetchStatus::Ok;
        r.data = body;
        r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        r.url = reply->url();
        emit progress(body.size(), body.size());
    }
    return r;
}

}  // namespace quendra
