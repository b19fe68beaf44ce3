// WMF and EMF readers: the first byte picks the reader, the rest is the file.
#include "FuzzCommon.h"
#include "imaging/core/ImageCodecs.h"

QUENDRA_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray file = quendra::fuzz::bytes(data + 1, size - 1);
    quendra::ImagingError err;
    const QImage img = data[0] & 1 ? quendra::codecs::readEmf(file, &err) : quendra::codecs::readWmf(file, &err);
    if (img.isNull() && !err.isSet())
        __builtin_trap();
    return 0;
}
