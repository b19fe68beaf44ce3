#pragma once
// The pictures the demonstrations use, drawn by us: the ball of the transparent balls (49 x 49,
// 8-bit palette, black around it), the logo of the floating overlay (71 x 34, 24-bit), and the
// drag mode's background and balloon. A small program writes them beside the program at build
// time; the program reads them from there (or from the data folder) and draws them itself when
// neither holds them.
#include <QImage>
#include <QString>
#include <QStringList>

namespace quendra::imaging::demo {

QImage makeBallPicture();
QImage makeLogoPicture();
QImage makeDragBackground();
QImage makeBalloonPicture();

// The file names, in the folder "demos" beside the program.
QString ballFileName();        // "ball.bmp"
QString logoFileName();        // "logo.bmp"
QString backgroundFileName();  // "background.png"
QString balloonFileName();     // "balloon.png"
QString picturesFolderName();  // "demos"

// Writes every demonstration picture into `folder` (created when missing); false with `error`
// naming the file that could not be written.
bool writeDemoPictures(const QString& folder, QString* error);

// The picture `fileName` from the first of `folders` that holds a readable one; `drawn` when none.
QImage loadDemoPicture(const QStringList& folders, const QString& fileName, const QImage& drawn);

}  // namespace quendra::imaging::demo
