#include "imaging/core/ops/Operation.h"

#include "imaging/ImagingTexts.h"

namespace quendra::ops {

Result failure(long number, const QString& description, const QString& source)
{
    Result r;
    r.error = ImagingError{number, description, source};
    return r;
}

Result success(QImage image, ImageType type)
{
    Result r;
    r.picture = Picture{std::move(image), type};
    return r;
}

Result cancelled(const QString& source)
{
    return failure(imaging_errors::Cancelled, imaging::texts::cancelled(), source);
}

bool sizeAllowed(qint64 width, qint64 height)
{
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

ImagingError checkEditSize(qint64 width, qint64 height, const QString& source)
{
    if (!sizeAllowed(width, height))
        return ImagingError{imaging_errors::InvalidArgument, imaging::texts::badEditSize(), source};
    ImagingError err;
    if (!imaging::checkSize(width, height, &err, source))
        return err;
    return {};
}

QImage allocate(int width, int height, QImage::Format format, ImagingError& err, const QString& source)
{
    err = checkEditSize(width, height, source);
    if (err.isSet())
        return {};
    QImage img(width, height, format);
    if (img.isNull())
        err = ImagingError{imaging_errors::OutOfMemory, imaging::texts::outOfMemory(), source};
    return img;
}

QImage working32(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

ImageType promote(ImageType from, bool colour, bool alpha)
{
    switch (from) {
    case ImageType::Grey8:
        if (colour)
            return alpha ? ImageType::Rgba32 : ImageType::Rgb24;
        return alpha ? ImageType::Grey16Alpha : ImageType::Grey8;
    case ImageType::Grey16Alpha:
        return colour ? ImageType::Rgba32 : ImageType::Grey16Alpha;
    case ImageType::Rgba32:
    case ImageType::Palette8Alpha:
        return ImageType::Rgba32;
    case ImageType::Bilevel:
    case ImageType::Palette8:
    case ImageType::Rgb24:
        break;
    }
    return alpha ? ImageType::Rgba32 : ImageType::Rgb24;
}

}  // namespace quendra::ops
