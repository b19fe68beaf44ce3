// Writes the alpha masks of the Channels menu into the folder given (made when missing), so
// that an AlphaMasks folder lies beside the program after every build.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "imaging/core/AlphaMaskPictures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (const auto& m : quendra::imaging::makeAlphaMaskPictures()) {
        const QString path = folder.filePath(m.fileName);
        if (!m.picture.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
