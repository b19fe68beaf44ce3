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

// Whether the libraries under test stop at a failed Q_ASSERT (a debug build). The test code itself
// is compiled alike in every build, so its own QT_NO_DEBUG does not tell.
bool librariesAssert();

// Whether the libraries and programs under test are built with AddressSanitizer (the sanitized
// build). The test code itself is not instrumented, so its own __SANITIZE_ADDRESS__ does not tell.
bool sanitized();

}  // namespace quendra::test
