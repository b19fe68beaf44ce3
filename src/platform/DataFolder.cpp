#include "platform/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace quendra {

QString dataFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(path);
    return path;
}

}  // namespace quendra
