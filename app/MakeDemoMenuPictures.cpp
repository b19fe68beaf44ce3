// Writes the pictures of the Demos menu (the ball, the logo, the drag mode's background and
// balloon) into the folder given, so that they lie beside the program after every build.
#include <QGuiApplication>
#include <cstdio>

#include "imaging/core/DemoMenuPictures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString failed;
    if (!quendra::imaging::demo::writeDemoPictures(QString::fromLocal8Bit(argv[1]), &failed)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(failed));
        return 1;
    }
    return 0;
}
