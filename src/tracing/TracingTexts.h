#pragma once
// Texts of the tracing form and its neighbours that are not written where they are shown, kept
// together. Leading, trailing and double blanks are part of the texts.
#include <QString>

namespace quendra::tracing::texts {

// Our own words: the print command could not make the picture of the form to put on the page
// (the printer's own failures are told by the printer in its words).
inline const QString PrintNoPicture =
    QStringLiteral("The tracing could not be printed: the picture of the window could not be made.");

}  // namespace quendra::tracing::texts
