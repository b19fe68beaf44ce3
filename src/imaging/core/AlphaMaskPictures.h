#pragma once
// The alpha masks that come with the program, drawn afresh at build time into the AlphaMasks
// folder beside it: 8-bit grey pictures whose white stays opaque and whose black becomes
// transparent when a mask is laid on a picture's alpha.
#include <QImage>
#include <QString>
#include <vector>

namespace quendra::imaging {

struct AlphaMaskPicture {
    QString fileName;  // with its extension
    QImage picture;    // QImage::Format_Grayscale8
};

std::vector<AlphaMaskPicture> makeAlphaMaskPictures();

}  // namespace quendra::imaging
