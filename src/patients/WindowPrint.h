#pragma once
// Prints a picture of a window on one page, scaled to the printable area with its proportions
// kept. A printer that cannot be opened or that fails while printing is told to the user.
#include <QPixmap>
#include <QPrinter>

namespace quendra::patients {

// False when the picture could not be printed (the user has been told why).
bool printWindowPicture(QPrinter& printer, const QPixmap& image);

}  // namespace quendra::patients
