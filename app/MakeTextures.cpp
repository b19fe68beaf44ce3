// Writes the Draw menu's example textures (1TEXTURE.png .. 3TEXTURE.png) into the folder given,
// so that they lie beside the program after every build.
#include "GeneratorMain.h"
#include "imaging/core/DrawMenu.h"
#include "imaging/core/ExampleTextures.h"

int main(int argc, char** argv)
{
    return quendra::generator::run(argc, argv, "<folder>", [](const QString& folder) {
        std::vector<std::pair<QString, QImage>> pictures;
        for (int k = 0; k < quendra::imaging::kExampleTextureCount; ++k)
            pictures.emplace_back(quendra::imaging::draw::exampleTextureFile(k),
                                  quendra::imaging::makeExampleTexture(k));
        return quendra::generator::writePictures(folder, pictures, "PNG");
    });
}
