#pragma once
// The pictures of the splash window, the start menu and the patient card, drawn by the program
// itself so that none has to be shipped: the emblem, the start menu's background and side picture,
// its two picture buttons and the card's icon.
#include <QIcon>
#include <QPixmap>

namespace quendra::startpictures {

QPixmap splashEmblem();
QPixmap startBackground(const QSize& size);
QPixmap sidePicture();
QPixmap imageProcessingButton();
QPixmap methodologyButton();
QIcon cardIcon();
// Toolbar pictures of the card, by key ("Schermo", "Camera", ...).
QIcon toolbarIcon(const QString& key);

}  // namespace quendra::startpictures
