/*
 * Finds the program's writable data folder, creating it when needed, and resolves a shipped
 * resource by preferring the copy beside the executable over the one in that folder.
 */
#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quendra {

QString dataFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(path);
    return path;
}

QString installedResource(const QString& relative)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(relative);
    if (QFileInfo::exists(beside))
        return beside;
    // This path is returned even when no file exists there, so callers must check that it exists.
    return QDir(dataFolder()).filePath(relative);
}

}  // namespace quendra
