// Writes the sample picture of the alpha demonstration (images/girl.jpg) under the folder given,
// so that it lies beside the program after every build.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "imaging/core/DemoPictures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).filePath(quendra::imaging::demoGirlRelativePath());
    if (!quendra::imaging::writeDemoGirlPicture(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
