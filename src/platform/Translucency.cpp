/*
 * Sets a window's opacity to alpha/255; returns 1 for alpha outside 0..255, 2 for a null window.
 */
#include "platform/Translucency.h"

#include <QWidget>

namespace quendra {

int setWindowTranslucency(QWidget* window, int alpha)
{
    if (alpha < 0 || alpha > 255)
        return 1;
    if (!window)
        return 2;
    window->setWindowOpacity(alpha / 255.0);
    return 0;
}

}  // namespace quendra
