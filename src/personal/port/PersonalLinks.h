#pragma once
// The links behind PersonalPort.h. Only the composition root fills them; everybody else calls the
// port's functions.
#include "common/Link.h"
#include "personal/port/PersonalPort.h"

namespace quendra::personal::links {
extern Link<void()> hideDigitising;
extern Link<void()> showLandmarkLibrary;
extern Link<void(const QImage&)> enterRunMode;
extern Link<intake::PointStoreRows&()> pointStore;
extern Link<void(const std::function<void()>&)> erasePersonalPointsAndEnd;
extern Link<void()> emptyPictures;
}  // namespace quendra::personal::links
