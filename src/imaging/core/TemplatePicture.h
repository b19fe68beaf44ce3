#pragma once
// The curve tool's default template, drawn here rather than shipped: a white 75-DPI picture
// with a millimetre ruler (numbered every centimetre), a protractor arc numbered every 10
// degrees and a few generic tooth outlines to trace against.
#include <QImage>

namespace quendra::imaging {

// Needs a running QGuiApplication (text is drawn).
QImage makeTemplatePicture();

}  // namespace quendra::imaging
