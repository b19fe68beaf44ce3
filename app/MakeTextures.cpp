// Writes the Draw menu's example textures (1TEXTURE.png .. 3TEXTURE.png) into the folder given,
// so that they lie beside the program after every build.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "imaging/core/DrawMenu.h"
#include "imaging/core/ExampleTextures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (int k = 0; k < quendra::imaging::kExampleTextureCount; ++k) {
        const QString out = QDir(folder).filePath(quendra::imaging::draw::exampleTextureFile(k));
        if (!quendra::imaging::makeExampleTexture(k).save(out, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
