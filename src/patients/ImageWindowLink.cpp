#include "patients/ImageWindowLink.h"

// The image window is being built elsewhere; until it is here these do nothing, so the card's
// commands run their own steps and leave the window out.
namespace quendra::imagewindow {

void emptyPicture() {}

void showFree() {}

void showForPatient(const QString&, const QString&, const QString&, bool) {}

bool showWithClipboardPicture()
{
    return false;
}

void show() {}

bool isShown()
{
    return false;
}

}  // namespace quendra::imagewindow
