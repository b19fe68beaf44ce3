// The reader of the drawing editor's stored drawings (SVG of our own kept in the database), the
// drawing it fills and its rendering, and the picture loader that shows the same bytes in the
// clinical record and the tracing form.
#include <QGuiApplication>
#include <cmath>

#include "FuzzCommon.h"
#include "patients/core/CanvasDrawing.h"
#include "platform/PictureFile.h"

using namespace quendra;

namespace {

// What the reader promises of an accepted drawing, and what a rendering may allocate.
constexpr double kLargestCoordinate = 65535;
constexpr double kLargestTextSize = 1000;
constexpr int kLargestPictureSide = 65535;
constexpr int kLargestRenderSide = 32767;
constexpr qint64 kLargestPixels = 100'000'000;

bool within(const QRectF& r)
{
    for (double v : {r.left(), r.right(), r.top(), r.bottom()})
        if (!std::isfinite(v) || std::abs(v) > kLargestCoordinate)
            return false;
    return true;
}

bool itemWithinLimits(const patients::DrawingItem& i)
{
    if (!within(i.bounds()) || !std::isfinite(i.angle))
        return false;
    if (i.kind == patients::DrawingItem::Kind::Text &&
        (!std::isfinite(i.textSize) || i.textSize <= 0 || i.textSize > kLargestTextSize))
        return false;
    if (i.kind == patients::DrawingItem::Kind::Picture &&
        (i.picture.isNull() || i.picture.width() > kLargestPictureSide || i.picture.height() > kLargestPictureSide ||
         qint64(i.picture.width()) * i.picture.height() > kLargestPixels))
        return false;
    return true;
}

bool renderWithinLimits(const QImage& img)
{
    return !img.isNull() && img.width() <= kLargestRenderSide && img.height() <= kLargestRenderSide &&
           qint64(img.width()) * img.height() <= kLargestPixels;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialiseGui(argc, argv, fuzz::kFuzzCap);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    std::vector<patients::DrawingItem> items;
    if (!patients::readDrawingSvg(bytes, &items))
        return 0;
    for (const patients::DrawingItem& i : items)
        if (!itemWithinLimits(i))
            __builtin_trap();

    patients::CanvasDrawing drawing;
    if (bool(drawing.addDrawing(bytes)) != !items.empty() || drawing.items().size() != items.size())
        __builtin_trap();
    if (!renderWithinLimits(drawing.render()))
        __builtin_trap();
    // what is read is written back as a drawing that reads again, object for object
    std::vector<patients::DrawingItem> again;
    if (!items.empty() && (!patients::readDrawingSvg(drawing.toSvg(), &again) || again.size() != items.size()))
        __builtin_trap();

    // the picture loader shows an accepted drawing as any other picture, within its caps
    const PictureResult shown = readPictureData(bytes);
    if (shown.ok() && (shown.image.isNull() || shown.image.width() > kMaxPictureSide ||
                       shown.image.height() > kMaxPictureSide ||
                       qint64(shown.image.width()) * shown.image.height() > maxPicturePixels))
        __builtin_trap();
    return 0;
}
