#pragma once
// Version texts of the imaging core and of the libraries it rests on, for the About box.
#include <QString>

namespace quendra::imaging {

// The imaging core's own version.
QString versionText();
// The picture libraries: "v. " followed by Qt's, libtiff's and exiv2's versions.
QString libraryVersionText();

}  // namespace quendra::imaging
