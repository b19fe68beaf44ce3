#pragma once
// The program's data folder (QStandardPaths::AppDataLocation; XDG_DATA_HOME moves it), where the
// patient database, the lock of the running instance and the files the program writes live.
#include <QString>

namespace quendra {

// The folder, created when it does not exist yet. Evaluated on every call, so a test that points
// XDG_DATA_HOME elsewhere gets the new folder.
QString dataFolder();

}  // namespace quendra
