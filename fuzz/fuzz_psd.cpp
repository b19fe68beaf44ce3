// PSD reader (flattened composite).
#include "FuzzCommon.h"
#include "imaging/core/ImageCodecs.h"

QUENDRA_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quendra::ImagingError err;
    const QImage img = quendra::codecs::readPsd(quendra::fuzz::bytes(data, size), &err);
    if (img.isNull() && !err.isSet())
        __builtin_trap();  // a refusal always says why
    return 0;
}
