// Writes the pictures of the Demos menu (the ball, the logo, the drag mode's background and
// balloon) into the folder given, so that they lie beside the program after every build.
#include "GeneratorMain.h"
#include "imaging/core/DemoMenuPictures.h"

int main(int argc, char** argv)
{
    return quendra::generator::run(argc, argv, "<folder>", [](const QString& folder) {
        QString failed;
        if (!quendra::imaging::demo::writeDemoPictures(folder, &failed))
            return quendra::generator::cannotWrite(failed);
        return QString();
    });
}
