// The gate's entry points, decoding in this process: the program sends them to its decoding
// process (src/imaging/core/DecoderProcess.cpp), which runs these same in-process readers; the
// fuzz targets fuzz those readers themselves.
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageMetadata.h"
#include "imaging/core/PictureGuard.h"

namespace quendra {

QImage imaging::decodeGuarded(const QByteArray& data, PictureGate* why, int maxSide, PictureBudget* budget)
{
    return decodeGuardedInProcess(data, why, maxSide, budget);
}

QImage imaging::decodeGuardedAs(const QByteArray& data, const QByteArray& format, PictureGate* why,
                                PictureBudget* budget)
{
    return decodeGuardedInProcess(data, why, 0, budget, format);
}

DecodeResult codecs::readBytes(const QByteArray& data, const QString& nameHint, const ProgressFn& progress)
{
    return readBytesInProcess(data, nameHint, progress);
}

metadata::ReadResult metadata::read(const QByteArray& fileBytes)
{
    return readInProcess(fileBytes);
}

// Nothing here shows a box while it decodes, so there is nothing to keep quiet.
imaging::decoder::QuietDecodes::QuietDecodes() = default;
imaging::decoder::QuietDecodes::~QuietDecodes() = default;
// Nor a user waiting on one with its box.
imaging::decoder::UserWaits::UserWaits() = default;
imaging::decoder::UserWaits::~UserWaits() = default;

// No decoding program here: a refusal that names it names none.
QString imaging::decoder::program()
{
    return {};
}

// Nor one that could fail to start.
QString imaging::decoder::notStartedText()
{
    return {};
}

// Nor one that could end while it reads.
QString imaging::decoder::endedText()
{
    return {};
}

}  // namespace quendra
