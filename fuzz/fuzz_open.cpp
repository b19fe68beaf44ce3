// The general open path (File > Open, Open from URL): format told by content, every reader.
#include "FuzzCommon.h"
#include "imaging/core/ImageCodecs.h"

QUENDRA_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // the first byte picks the name the bytes came with, as an extension hint
    static const char* const names[] = {"x.bin", "x.tga", "x.wbmp", "x.wmf", "x.emf", "x.pcx", "x.psd", "x.png"};
    if (size < 1)
        return 0;
    const QString name = QString::fromLatin1(names[data[0] % 8]);
    const quendra::DecodeResult r = quendra::codecs::readBytesInProcess(quendra::fuzz::bytes(data + 1, size - 1), name);
    if (!r.ok() && !r.error.isSet())
        __builtin_trap();
    return 0;
}
