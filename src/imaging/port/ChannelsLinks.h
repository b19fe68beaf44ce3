#pragma once
// The links behind ChannelsPort.h. Only the composition root fills them.
#include "common/Link.h"
#include "imaging/port/ChannelsPort.h"

namespace quendra::imaging::links {
extern Link<void(ImagingDocument&, int, const ErrorSink&)> channelsCommand;
extern Link<void(ImagingDocument&, const QString&, const ErrorSink&)> addAlphaMask;
}  // namespace quendra::imaging::links
