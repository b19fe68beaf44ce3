// Writes the sample picture of the alpha demonstration (images/girl.jpg) under the folder given,
// so that it lies beside the program after every build.
#include "GeneratorMain.h"
#include "imaging/core/DemoPictures.h"

int main(int argc, char** argv)
{
    return quendra::generator::run(argc, argv, "<program folder>", [](const QString& programFolder) {
        const QString out = QDir(programFolder).filePath(quendra::imaging::demoGirlRelativePath());
        return quendra::imaging::writeDemoGirlPicture(out) ? QString() : quendra::generator::cannotWrite(out);
    });
}
