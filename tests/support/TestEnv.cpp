/*
 * Keeps each temporary data folder alive in one static list until removeDataFolders clears it,
 * which deletes the folders; the other helpers return values fixed when the tests are built.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace quendra::test {

namespace {
std::vector<std::unique_ptr<QTemporaryDir>>& dataFolders()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    return dirs;
}
}  // namespace

void removeDataFolders()
{
    dataFolders().clear();
}

QString useFreshDataFolder()
{
    auto& dirs = dataFolders();
    // Earlier folders stay in the list, so a path returned before stays on disk until the next
    // clear.
    dirs.push_back(std::make_unique<QTemporaryDir>());
    const QString path = dirs.back()->path();
    qputenv("XDG_DATA_HOME", path.toLocal8Bit());
    return path;
}

QString decoderProgram()
{
    return QStringLiteral(QUENDRA_DECODER_PROGRAM);
}

QString testDataDir()
{
    return QStringLiteral(QUENDRA_TEST_DATA_DIR);
}

bool librariesAssert()
{
    return QUENDRA_LIBRARIES_ASSERT != 0;
}

bool sanitized()
{
    return QUENDRA_SANITIZED != 0;
}

}  // namespace quendra::test
