/*
 * Downloads one address over http or https and hands back its body or one ImagingError. The
 * address is trimmed and parsed, and anything but http or https with a host is refused before any
 * network access. The GET runs in a local event loop, and the body is gathered through readyRead.
 * Content-Length, the bytes received, the cancel of the progress callback and a deadline timer can
 * each abort the reply and set their own flag. After the loop, the flags and the reply's error map
 * to a single message, in a fixed order of precedence.
 */
#include "platform/imaging/UrlFetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "platform/imaging/ImagingTexts.h"

namespace quendra {

namespace {
const QString kSource = QStringLiteral("Imaging.FromURL");
}

FetchResult fetchUrl(const QString& address, const FetchOptions& options)
{
    FetchResult res;
    auto fail = [&](long n, const QString& d) {
        res.data.clear();
        res.error = ImagingError{n, d, kSource};
        return res;
    };
    const QString text = address.trimmed();
    const QUrl url = QUrl::fromUserInput(text);
    // fromUserInput reads "example.com/a.png" as http. A text that parses but has no host and has
    // some other scheme, such as file:, gets the scheme message rather than the unreadable-address
    // one.
    if (text.isEmpty() || !url.isValid() || url.host().isEmpty()) {
        if (url.isValid() && !url.scheme().isEmpty() && url.scheme() != QLatin1String("http") &&
            url.scheme() != QLatin1String("https"))
            return fail(imaging_errors::Download, imaging_texts::badScheme());
        return fail(imaging_errors::Download, imaging_texts::badUrl());
    }
    // Catches an address that has a host but another scheme, such as ftp.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return fail(imaging_errors::Download, imaging_texts::badScheme());
    res.fileName = url.fileName();

    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    // Follows up to five redirects, but never one from https to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(5);
    req.setTransferTimeout(options.timeoutMs);
    QNetworkReply* reply = nam.get(req);
    reply->setReadBufferSize(1024 * 1024);

    bool cancelled = false;
    bool tooLarge = false;
    bool timedOut = false;
    QByteArray data;
    QEventLoop loop;
    auto report = [&](int percent) {
        if (!options.progress)
            return;
        bool cancel = false;
        options.progress(percent, imaging_texts::downloadText(), cancel);
        // A cancel asked for at 100 (after the loop) is ignored, and only the first request aborts
        // the reply.
        if (cancel && percent < 100 && !cancelled) {
            cancelled = true;
            reply->abort();
        }
    };
    // Aborts at most once. The flag it sets makes the readyRead and progress handlers stop
    // collecting bytes, so data never grows much past the cap.
    auto overCap = [&](qint64 n) {
        if (n > options.maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    // A timer of our own stops a server that answers too slowly even while it trickles data.
    QTimer deadline;
    deadline.setSingleShot(true);
    // The reply is the connection's context, so this handler goes away with the reply.
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant len = reply->header(QNetworkRequest::ContentLengthHeader);
        if (len.isValid())
            overCap(len.toLongLong());
    });
    QObject::connect(reply, &QIODevice::readyRead, reply, [&] {
        if (tooLarge || cancelled)
            return;
        data.append(reply->readAll());
        overCap(data.size());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 got, qint64 total) {
        if (tooLarge || cancelled)
            return;
        overCap(got);
        if (total > 0)
            report(int(std::clamp<qint64>(got * 100 / total, 1, 99)));
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    report(0);
    // the overall limit: ten inactivity periods, at least the period itself
    deadline.start(std::max(options.timeoutMs, 1) * 10);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    // Bytes still buffered after finished are read only on success, and they are checked against
    // the cap once more.
    if (!tooLarge && !cancelled && reply->error() == QNetworkReply::NoError) {
        data.append(reply->readAll());
        overCap(data.size());
    }
    const QNetworkReply::NetworkError netError = reply->error();
    const QString netText = reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The error, its text and the status are read first, because the reply is only scheduled for
    // deletion.
    reply->deleteLater();
    report(100);

    if (tooLarge)
        return fail(imaging_errors::Download, imaging_texts::downloadTooLarge(options.maxBytes));
    if (cancelled)
        return fail(imaging_errors::Cancelled, imaging_texts::cancelled());
    // The deadline's abort shows up as OperationCanceledError, so it is reported as a timeout.
    // Cancel and the size cap are tested before this, so their aborts never reach this branch.
    if (timedOut || netError == QNetworkReply::TimeoutError || netError == QNetworkReply::OperationCanceledError)
        return fail(imaging_errors::Download, imaging_texts::downloadTimeout());
    if (netError != QNetworkReply::NoError)
        return fail(imaging_errors::Download, imaging_texts::downloadFailed(netText));
    // A status of 400 or above fails the download even when the network layer reported no error.
    if (status >= 400)
        return fail(imaging_errors::Download, imaging_texts::downloadFailed(QStringLiteral("HTTP %1").arg(status)));
    res.data = data;
    return res;
}

}  // namespace quendra
