#pragma once
// Texts of the personal analyses, character for character.
#include <QString>

namespace quendra::personaltexts {

inline const QString RunAgain = QStringLiteral("Deleting all the landmarks means running again this application!");

}  // namespace quendra::personaltexts
