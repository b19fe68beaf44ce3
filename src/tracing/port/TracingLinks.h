#pragma once
// The links behind TracingPort.h. Only the composition root fills them; everybody else calls the
// port's functions.
#include "common/Link.h"
#include "tracing/port/TracingPort.h"

namespace quendra::tracing::links {
extern Link<void(const QImage&)> takeRadiograph;
extern Link<void(const QString&, const QString&)> showPartner;
extern Link<void()> emptyPictures;
extern Link<void()> showTracing;
extern Link<void(qint64)> showTracingOn;
extern Link<void()> hideTracing;
extern Link<void()> hideSuperimposition;
extern Link<void()> dropSuperimposition;
extern Link<QStringList()> letterheadShown;
extern Link<void(const QImage&, qint64)> openSimulation;
}  // namespace quendra::tracing::links
