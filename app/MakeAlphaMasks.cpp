// Writes the alpha masks of the Channels menu into the folder given (made when missing), so
// that an AlphaMasks folder lies beside the program after every build.
#include "GeneratorMain.h"
#include "imaging/core/AlphaMaskPictures.h"

int main(int argc, char** argv)
{
    return quendra::generator::run(argc, argv, "<folder>", [](const QString& folder) {
        std::vector<std::pair<QString, QImage>> pictures;
        for (const auto& m : quendra::imaging::makeAlphaMaskPictures())
            pictures.emplace_back(m.fileName, m.picture);
        return quendra::generator::writePictures(folder, pictures, "PNG");
    });
}
