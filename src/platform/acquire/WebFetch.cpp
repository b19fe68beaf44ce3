#include "platform/acquire/WebFetch.h"

#include <QEventLoop>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "platform/acquire/AcquireTexts.h"

namespace quendra {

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
        r.message = texts::UrlBusy;
        return r;
    }
    const QUrl url = acceptedUrl(address);
    if (!url.isValid()) {
        r.status = WebFetchStatus::BadAddress;
        r.message = address.trimmed().isEmpty() ? texts::UrlEmpty
                                                : texts::UrlBadScheme + address.trimmed();
        return r;
    }

    QNetworkRequest req(url);
    // Redirects are followed, but never from https down to http (nor to any other scheme).
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(10);

    cancelled_ = false;
    bool tooLarge = false;
    bool timedOut = false;
    QByteArray body;
    QNetworkReply* reply = net_->get(req);
    reply_ = reply;

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(timeoutMs_);
    auto stop = [reply](bool& why) {
        why = true;
        reply->abort();
    };
    connect(&idle, &QTimer::timeout, reply, [&] { stop(timedOut); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
        // A body announced too large is refused before any of it is read.
        bool known = false;
        const qint64 len = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (known && len > maxBytes_ && code < 300)
            stop(tooLarge);
    });
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        idle.start();
        body += reply->readAll();
        if (body.size() > maxBytes_)
            stop(tooLarge);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 received, qint64 total) {
        idle.start();
        if (!reply->isFinished())
            emit progress(received, total);
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    idle.start();
    emit progress(0, -1);
    if (!reply->isFinished())
        loop.exec();
    idle.stop();
    reply->disconnect(this);
    reply_ = nullptr;
    if (!tooLarge && !cancelled_ && !timedOut)
        body += reply->readAll();
    reply->deleteLater();

    r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (cancelled_) {
        r.status = WebFetchStatus::Cancelled;
        r.message = texts::UrlCancelled;
    } else if (tooLarge || body.size() > maxBytes_) {
        r.status = WebFetchStatus::TooLarge;
        r.message = texts::UrlTooLarge.arg(QLocale::c().formattedDataSize(maxBytes_));
    } else if (timedOut) {
        r.status = WebFetchStatus::Timeout;
        r.message = texts::UrlTimeout;
    } else if (r.httpStatus >= 400) {
        r.status = WebFetchStatus::HttpError;
        r.message = texts::UrlHttpError.arg(r.httpStatus).arg(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (reply->error() != QNetworkReply::NoError) {
        r.status = WebFetchStatus::Failed;
        r.message = texts::UrlFailed + reply->errorString();
    } else if (body.isEmpty()) {
        r.status = WebFetchStatus::NoData;
        r.message = texts::UrlNoData;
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
