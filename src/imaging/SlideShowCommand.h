#pragma once
// The Demos menu's slide show, plain and fading, on the full-screen show window.
#include <QImage>
#include <QString>
#include <functional>

#include "imaging/port/ImagingPort.h"

namespace quendra::imaging {

void runSlideShow(ImagingDocument& doc, bool fading, const ErrorSink& raise);

// Called after every frame drawn on the show window (the caption, or empty for the frames of a
// fade, which draw none) and when the show ends; for tests. Empty by default.
struct SlideShowWatch {
    std::function<void(const QString& caption, const QImage& screen)> frame;
    std::function<void()> started;  // the show window has just been shown
};
void setSlideShowWatch(SlideShowWatch watch);

}  // namespace quendra::imaging
