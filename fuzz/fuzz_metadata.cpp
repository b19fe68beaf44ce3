// The metadata reader (EXIF, IPTC, thumbnail, JPEG markers) on any bytes: nothing may escape it.
#include "FuzzCommon.h"
#include "imaging/core/ImageMetadata.h"

QUENDRA_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // read() promises never to throw: an exception reaching here fails the run as a crash
    try {
        const quendra::metadata::ReadResult r = quendra::metadata::readInProcess(quendra::fuzz::bytes(data, size));
        if (!r.data)
            __builtin_trap();
        if (qsizetype(size) < quendra::metadata::kMinMetadataBytes && !r.data->exif.isEmpty())
            __builtin_trap();
        // what the saver does with the markers it read must hold for any header as well
        (void)quendra::metadata::withSegments(quendra::fuzz::bytes(data, size), r.data->markers,
                                              quendra::kAllAppMarkers);
    } catch (...) {
        __builtin_trap();
    }
    return 0;
}
