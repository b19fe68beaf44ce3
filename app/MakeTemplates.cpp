// Writes the curve tool's template picture (Templates75DPI.BMP) to the path given, so that it
// lies beside the program after every build.
#include "GeneratorMain.h"
#include "imaging/core/TemplatePicture.h"

int main(int argc, char** argv)
{
    return quendra::generator::run(argc, argv, "<output.bmp>", [](const QString& out) {
        return quendra::imaging::makeTemplatePicture().save(out, "BMP") ? QString()
                                                                         : quendra::generator::cannotWrite(out);
    });
}
