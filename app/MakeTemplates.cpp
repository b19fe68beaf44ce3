// Writes the curve tool's template picture (Templates75DPI.BMP) to the path given, so that it
// lies beside the program after every build.
#include <QGuiApplication>
#include <cstdio>

#include "imaging/core/TemplatePicture.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.bmp>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!quendra::imaging::makeTemplatePicture().save(out, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
