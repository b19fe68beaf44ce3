#pragma once
// The program's release number, shown by the splash window and the results hub.
#include <QString>

namespace quendra {

inline constexpr int VersionMajor = 5;
inline constexpr int VersionMinor = 0;
inline constexpr int VersionRevision = 0;

// "5.0.0"
inline QString versionText()
{
    return QString::number(VersionMajor) + QLatin1Char('.') + QString::number(VersionMinor)
           + QLatin1Char('.') + QString::number(VersionRevision);
}

}  // namespace quendra
