#pragma once
// The sample picture of the alpha demonstration, drawn here rather than shipped: a head and
// shoulders on pure white, 240 x 300 pixels. The figure holds one small pure-white patch (the
// teeth of its smile) that a match on white takes for background; the demonstration paints it
// back with a thick line from (108, 126) to (125, 145).
#include <QImage>
#include <QRect>
#include <QString>

namespace quendra::imaging {

QImage makeDemoGirlPicture();
// Where the white patch lies in that picture.
QRect demoGirlWhitePatch();

// The sample picture's path under a folder: "images/girl.jpg".
QString demoGirlRelativePath();
// Writes the picture as a JPEG to `path` (its folder is made); false when it cannot be written.
bool writeDemoGirlPicture(const QString& path);

}  // namespace quendra::imaging
