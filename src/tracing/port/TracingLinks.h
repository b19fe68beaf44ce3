#pragma once
// The links behind TracingPort.h. Only the composition root fills them; everybody else calls the
// port's functions.
#include "common/Link.h"
#include "tracing/port/TracingPort.h"

namespace quendra::tracing::links {
extern Link<void(const QImage&)> takeRadiograph;
extern Link<void(const QString&, const QString&)> showPartner;
extern Link<void()> emptyPictures;
}  // namespace quendra::tracing::links
