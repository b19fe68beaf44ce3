#pragma once
// Downloads one picture over http or https, waiting in a local event loop, with a size cap, an
// inactivity timeout and progress with cancel. Addresses of any other scheme are refused.
#include <QByteArray>
#include <QString>

#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/ImagingError.h"

namespace quendra {

struct FetchOptions {
    qint64 maxBytes = qint64(64) * 1024 * 1024;
    int timeoutMs = 30000;   // without any data for this long, the download stops
    ProgressFn progress;     // percent 0 first, 100 last (also after a failure)
};

struct FetchResult {
    QByteArray data;
    QString fileName;  // last part of the address's path, a hint for the format
    ImagingError error;
    bool ok() const { return !error.isSet(); }
};

FetchResult fetchUrl(const QString& address, const FetchOptions& options);

}  // namespace quendra
