#pragma once
// The program's data folder (QStandardPaths::AppDataLocation; XDG_DATA_HOME moves it), where the
// patient database, the lock of the running instance and the files the program writes live.
#include <QString>

namespace quendra {

// The folder, created when it does not exist yet. Evaluated on every call, so a test that points
// XDG_DATA_HOME elsewhere gets the new folder.
QString dataFolder();

// A resource the program ships (`relative` to its folder): the one installed beside the program
// when it is there, else the same path in the data folder, where the generator may put it.
QString installedResource(const QString& relative);

}  // namespace quendra
