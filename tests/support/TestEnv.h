#pragma once
// Helpers shared by every test program.
#include <QString>

namespace quendra::test {

// Points XDG_DATA_HOME at a new empty temporary folder, so the program's data folder (and the
// patient database in it) is fresh. Returns the folder. Call before anything opens the database;
// the folder is removed when the test program ends.
QString useFreshDataFolder();

// Removes every folder useFreshDataFolder made.
void removeDataFolders();

// The decoding process the program builds (quendra-decoder), which every test program uses.
QString decoderProgram();

// Folder of the test data files kept in tests/data.
QString testDataDir();

}  // namespace quendra::test
