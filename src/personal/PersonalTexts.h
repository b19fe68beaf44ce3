#pragma once
// Texts of the personal analyses, character for character.
#include <QString>

namespace quendra::personal::texts {

inline const QString RunAgain = QStringLiteral("Deleting all the landmarks means running again this application!");

}  // namespace quendra::personal::texts
