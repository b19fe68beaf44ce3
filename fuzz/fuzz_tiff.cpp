// The TIFF path of the general reader: our libtiff reader, then Qt's for other layouts.
#include "FuzzCommon.h"
#include "imaging/core/ImageCodecs.h"

QUENDRA_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // every input is a TIFF as far as the signature goes
    QByteArray file = quendra::fuzz::bytes(data, size);
    if (file.size() < 4)
        return 0;
    if (!file.startsWith(QByteArray("II*\0", 4)) && !file.startsWith(QByteArray("MM\0*", 4)))
        file.replace(0, 4, QByteArray("II*\0", 4));
    const quendra::DecodeResult r = quendra::codecs::readBytesInProcess(file, QStringLiteral("fuzz.tif"));
    if (!r.ok() && !r.error.isSet())
        __builtin_trap();
    return 0;
}
