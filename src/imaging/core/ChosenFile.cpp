#include "imaging/core/ChosenFile.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quendra::imaging {

ChosenFile readChosenFile(const QString& fileName, qint64 maxBytes, QByteArray* bytes)
{
    bytes->clear();
    if (fileName.isEmpty())
        return ChosenFile::Empty;
    // Opened without waiting (a FIFO with no writer would hold the open for ever) and without
    // becoming a terminal's controlling process; the kind is judged on what was opened, so a
    // name swapped for a device after a look at it changes nothing.
    const QByteArray native = QFile::encodeName(fileName);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return ChosenFile::NotFound;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return ChosenFile::NotFound;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return ChosenFile::NotRegular;
    }
    if (qint64(st.st_size) > maxBytes) {
        ::close(fd);
        return ChosenFile::TooLarge;
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ChosenFile::NotFound;
    }
    // one byte more than measured tells a file that grew since (read by its size, never by the cap)
    *bytes = f.read(qint64(st.st_size) + 1);
    if (bytes->size() > qint64(st.st_size)) {  // still being written: not what was measured
        bytes->clear();
        return ChosenFile::NotFound;
    }
    return bytes->isEmpty() ? ChosenFile::Empty : ChosenFile::Ok;
}

}  // namespace quendra::imaging
