#pragma once
// The links behind AnalysesPort.h. Only the composition root fills them; everybody else calls the
// port's functions.
#include "common/Link.h"
#include "analyses/port/AnalysesPort.h"

namespace quendra::analyses::links {
extern Link<void()> showResultsHub;
extern Link<void(const QImage&)> setHubThumbnail;
extern Link<void(Report)> showReport;
}  // namespace quendra::analyses::links
