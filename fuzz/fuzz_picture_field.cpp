// The loader of pictures kept in patient records (picture fields).
#include "FuzzCommon.h"
#include "platform/PictureFile.h"

QUENDRA_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const quendra::PictureResult r = quendra::readPictureData(quendra::fuzz::bytes(data, size));
    if (r.ok() && (r.image.isNull() || qint64(r.image.width()) * r.image.height() > quendra::maxPicturePixels))
        __builtin_trap();
    return 0;
}
