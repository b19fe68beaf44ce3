// Every editing operation of the registry (imaging/core/ops) on a small picture of any type, with
// parameters taken from the input: whole numbers and reals at their extremes, reals that are no
// number or infinite, colours, points, rectangles, texts, small second pictures. An operation
// gives a picture within the size guard of the editing frame or an error with a description;
// it never crashes, reads outside its buffers, computes with a value that is no number where a
// whole one is needed, or allocates beyond the picture cap.
#include <QGuiApplication>
#include <QPolygon>
#include <cmath>
#include <cstring>
#include <limits>

#include "FuzzCommon.h"
#include "imaging/core/ops/Artistic.h"
#include "imaging/core/ops/ChannelTables.h"
#include "imaging/core/ops/Channels.h"
#include "imaging/core/ops/Colorize.h"
#include "imaging/core/ops/Demos.h"
#include "imaging/core/ops/Draw.h"
#include "imaging/core/ops/Filters.h"
#include "imaging/core/ops/Geometry.h"
#include "imaging/core/ops/Palette.h"
#include "imaging/core/ops/Registry.h"
#include "imaging/core/ops/Resample.h"
#include "imaging/core/ops/Shadow.h"
#include "imaging/core/ops/Stylize.h"
#include "imaging/core/ops/Texture.h"
#include "imaging/core/ops/Tone.h"
#include "imaging/core/ops/Transforms.h"

using namespace quendra;
using namespace quendra::ops;

namespace {

// A lower cap than the other targets: a picture an operation may make is at most 4 M pixels,
// so every accepted size is worked through in well under the time one input may take, and
// -malloc_limit_mb still catches any allocation that escaped the size guard.
constexpr qint64 kOperationsCap = qint64(16) * 1024 * 1024;

// Values read from the input, each kind led by a byte that picks one of the extremes or a
// value spelt out in the bytes that follow. An input that runs out reads zeros.
class Values {
public:
    // Keeps a pointer into the fuzzer's input rather than a copy, so a Values must not outlive the
    // data it was given; reading starts at the first byte.
    Values(const uint8_t* data, size_t size) : d_(data), n_(size) {}

    // Past the end it returns 0 without moving the index, so an exhausted input reads zeros from
    // then on. Every other reader here is built on this one, so it never reads out of bounds.
    uint8_t byte() { return i_ < n_ ? d_[i_++] : 0; }
    bool flag() { return byte() & 1; }
    // Reads sizeof(T) bytes in turn and copies them into a T with memcpy, which needs no alignment
    // of the input. The bytes land in host order, so on a little-endian machine the bytes 01 00 00
    // 00 read as the int 1.
    template <class T>
    T raw()
    {
        T v{};
        uint8_t b[sizeof(T)] = {};
        for (uint8_t& x : b)
            x = byte();
        std::memcpy(&v, b, sizeof v);
        return v;
    }
    int whole()
    {
        // Twenty edges, so a selector byte k of 0 to 19 picks an edge. A k of 20 to 199 gives k -
        // 100, that is -80 to 99: for example k = 101 gives 1. A k of 200 or more reads the next
        // four bytes as a raw int.
        static constexpr int kEdges[] = {0, 1, -1, 2, 3, 7, 8, 16, 100, 255, 256, 1000, 32767, 32768, 65535, 1000000,
                                         1000000000, -1000000000, std::numeric_limits<int>::max(),
                                         std::numeric_limits<int>::min()};
        const uint8_t k = byte();
        if (k < std::size(kEdges))
            return kEdges[k];
        if (k < 200)
            return int(k) - 100;
        return raw<int>();
    }
    double real()
    {
        // Twenty-four edges, so a selector k of 0 to 23 picks one. A k of 24 to 199 gives (k -
        // 100) / 4, from -19 to 24.75 in quarter steps: for example k = 101 gives 0.25. A larger k
        // reads eight raw bytes, which may hold any bit pattern, NaNs with payloads included.
        static const double kEdges[] = {0, -0.0, 1, -1, 0.5, 100, 255, 1000, 1e8, -1e8, 1e9, -1e9, 1e30, -1e30,
                                        1e300, -1e300, 1e-300, std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::lowest(), std::numeric_limits<double>::min(),
                                        std::numeric_limits<double>::denorm_min(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN()};
        const uint8_t k = byte();
        if (k < std::size(kEdges))
            return kEdges[k];
        if (k < 200)
            return (int(k) - 100) / 4.0;
        return raw<double>();
    }
    // Four raw bytes, so the alpha can be anything from fully clear to opaque.
    QRgb colour() { return raw<QRgb>(); }
    // A braced list evaluates its elements left to right, so x always takes its bytes before y.
    // The same holds for pointF, rect, quad and the parameter structs built with braces below.
    QPoint point() { return {whole(), whole()}; }
    QPointF pointF() { return {real(), real()}; }
    QRect rect() { return {point(), point()}; }  // by corners: no arithmetic on the values here
    QString text()
    {
        QString t;
        // Up to 23 characters, each from U+0020 to U+007F. For example the byte 0x65 gives 0x20 +
        // 0x65 % 0x60 = 0x25.
        for (int n = byte() % 24; n > 0; --n)
            t.append(QChar(char16_t(0x20 + byte() % 0x60)));
        return t;
    }
    QPolygon polygon()
    {
        QPolygon p;
        // Zero to five points, so empty and one-point polygons reach the draw operations.
        for (int n = byte() % 6; n > 0; --n)
            p << point();
        return p;
    }
    ByteTable table()
    {
        ByteTable t{};
        // Mode 0 is the inverted ramp (0 maps to 255), mode 1 is the identity, and mode 2 takes
        // all 256 entries from the input.
        const int mode = byte() % 3;
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = mode == 0 ? quint8(255 - i) : mode == 1 ? quint8(i) : byte();
        return t;
    }
    // A small picture of any type, its pixels a pattern of its place.
    Picture picture(int largestSide)
    {
        // The byte is taken modulo the type count, so the type is always one of the enumeration.
        // The bytes are consumed in this order: type, width, height, then seed.
        const ImageType t = ImageType(byte() % kImageTypeCount);
        // Each side runs from 1 to largestSide, so the picture is never empty. With largestSide
        // 24, a width byte of 12 gives 1 + 12 % 24 = 13.
        const int w = 1 + byte() % largestSide, h = 1 + byte() % largestSide;
        const uint8_t seed = byte();
        QImage img(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, qRgba((x * 29 + seed) & 255, (y * 53 + seed) & 255, ((x ^ y) * 17) & 255,
                                         (x * y * 11 + seed) & 255));
        // The ARGB pattern is converted to the chosen type. That conversion can give a null image,
        // which the caller tests for before running anything.
        return {imaging::toType(img, t), t};
    }
    Quad quad() { return {pointF(), pointF(), pointF(), pointF()}; }

private:
    const uint8_t* d_;
    size_t n_;
    // The index of the next unread byte; byte() never lets it pass n_.
    size_t i_ = 0;
};

// Every field comes from the full range of its reader. Enumerations are cast from arbitrary ints,
// so values outside the named ones occur; the caller sends the result through checkDrawSettings
// before any draw.
DrawSettings drawSettings(Values& v)
{
    DrawSettings s;
    s.colour = v.colour();
    s.antialias = v.whole();
    s.thickness = v.whole();
    s.lineStyle = LineStyle(v.whole());
    s.fillStyle = v.whole();
    if (v.flag())
        s.texture = v.picture(8).image;
    s.textureStyle = TextureStyle(v.whole());
    s.font.size = v.real();
    s.font.italic = v.flag();
    s.font.underline = v.flag();
    s.font.weight = v.whole();
    if (v.flag())
        s.textBackground = v.colour();
    s.alphaMergeType = v.whole();
    return s;
}

Result filter(const Picture& in, Values& v)
{
    // Thirty cases: 0 to 28 are listed, and 29 falls to drawImage under default.
    switch (v.byte() % 30) {
    case 0: {
        ConvolutionParams p;
        p.width = v.whole();
        p.height = v.whole();
        // The kernel length (0 to 49) is read independently of width and height, so kernels that
        // do not match the declared size reach convolve.
        for (int n = v.byte() % 50; n > 0; --n)
            p.kernel.push_back(v.real());
        p.divisor = v.real();
        p.offset = v.real();
        p.edges = Edges(v.whole());
        p.includeAlpha = v.flag();
        p.channels = v.whole();
        return convolve(in, p);
    }
    case 1: return gaussianBlur(in, {v.real(), v.flag()});
    case 2: return orderStatistic(in, {v.whole(), Rank(v.whole()), v.flag()});
    case 3: {
        MorphologyParams p;
        // Whatever MorphologyParams holds in element by default is dropped, so the element is
        // exactly the 0 to 49 values read here, the empty one included.
        p.element.clear();
        for (int n = v.byte() % 50; n > 0; --n)
            p.element.push_back(v.whole());
        p.width = v.whole();
        p.height = v.whole();
        p.operation = Morphology(v.whole());
        return morphology(in, p);
    }
    case 4: return threshold(in, {v.whole(), v.whole()});
    case 5: return posterize(in, {v.whole()});
    case 6: return solarize(in, {v.whole()});
    case 7: return intensity(in, {v.whole()});
    case 8: return colourNegative(in, {v.colour()});
    case 9: return mosaic(in, {v.whole(), v.whole(), v.whole()});
    // OR-ing in 1 keeps the seed odd and never zero: a whole of 0 gives seed 1, and a whole of -1
    // stays all ones.
    case 10: return noise(in, {v.whole(), v.real(), v.flag(), v.flag(), quint32(v.whole()) | 1u});
    case 11: return highPass(in, {v.real()});
    case 12: return unsharpMask(in, {v.whole(), v.real(), v.real()});
    case 13: return normalizedDifference(in);
    case 14: return redEye(in, {v.rect(), v.whole(), v.whole()});
    case 15: return emboss(in, {v.whole(), v.whole(), v.whole(), v.flag()});
    case 16: return vibration(in, {v.whole(), quint32(v.whole()) | 1u});
    case 17: return windowMean(in, {v.whole(), MeanKind(v.whole()), v.flag(), v.flag()});
    case 18: return saturation(in, {v.real()});
    case 19: return tint(in, {v.whole()});
    case 20: return brightnessContrast(in, {v.whole(), v.whole()});
    case 21: return colorize(in, {v.colour(), v.flag(), v.flag(), v.flag()});
    case 22: return canny(in, {v.whole(), v.whole(), v.whole()});
    case 23: return duotone(in, {v.colour()});
    case 24: return halftone(in, {v.whole(), v.flag()});
    case 25: return charcoal(in);
    case 26: return flakyPaint(in);
    case 27: return replaceRgb(in, v.table());
    case 28: return drawImageWithMergeOptions(in, v.picture(16).image, v.whole(), v.whole(), v.whole(), v.real());
    default: return drawImage(in, v.picture(16).image, v.whole(), v.whole(),
                              v.flag() ? std::optional<QRgb>(v.colour()) : std::nullopt, v.whole());
    }
}

// One operation by its registry entry, its parameters read from v. Draw operations take their
// settings only as the document's setters let them through.
std::optional<Result> run(OpId id, const Picture& in, Values& v)
{
    // An empty optional means the input was one the program refuses before the operation is
    // reached, so the caller skips it without a verdict.
    switch (id) {
    case OpId::Flip: return flip(in, {v.whole()});
    case OpId::Rotate: return rotate(in, {v.real(), v.colour()});
    case OpId::Negative: return negative(in);
    case OpId::Gamma: return gamma(in, {v.real()});
    case OpId::Resize: return resize(in, {v.whole(), v.whole(), v.whole()});
    case OpId::Crop: return crop(in, {v.rect()});
    case OpId::ConstantAlpha: return constantAlpha(in, {v.whole(), v.whole()});
    case OpId::Canvas: return canvas(in, {v.whole(), v.whole(), v.colour(), v.whole(), v.whole()});
    case OpId::Skew: return skew(in, {v.whole(), v.whole(), v.colour(), v.flag()});
    case OpId::ReplaceColour: return replaceColour(in, {v.colour(), v.colour(), v.real(), v.flag()});
    case OpId::AutoCrop: return autoCrop(in, {v.real(), v.flag(), v.colour()});
    case OpId::Bevel: return bevel(in, {v.whole(), v.whole(), v.whole(), v.whole(), v.whole(), v.real()});
    case OpId::Crackle: return crackle(in, {v.whole(), v.whole()});
    case OpId::HistogramStretch: return histogramStretch(in, {v.whole(), v.whole(), v.whole()});
    case OpId::HistogramEqualize: return histogramEqualize(in, {v.whole(), v.whole(), v.whole()});
    case OpId::MotionBlur: return motionBlur(in, {v.real(), v.whole(), v.real(), v.whole()});
    case OpId::EmbossShape: return embossShape(in, {v.whole(), v.whole(), v.whole(), v.colour(), v.colour()});
    case OpId::HugoNoise: return hugoNoise(in, {v.whole(), v.whole(), v.whole(), v.whole(), v.whole()});
    case OpId::PerlinNoise: return perlinNoise(in, {v.whole(), v.whole(), v.whole()});
    case OpId::LineWarp: return lineWarp(in, {v.whole(), v.whole(), v.whole(), v.whole()});
    case OpId::ImageType: {
        const int t = v.whole();
        // The int is checked before the cast, so toType only ever sees a real type.
        if (!imaging::isValidType(t))
            return std::nullopt;  // the document refuses it before converting
        const QImage out = imaging::toType(in.image, ImageType(t));
        // A conversion that gives no image becomes an out-of-memory failure with a description, as
        // the checks in LLVMFuzzerTestOneInput require.
        if (out.isNull())
            return failure(imaging_errors::OutOfMemory, QStringLiteral("out of memory"), QString());
        return success(out, ImageType(t));
    }
    case OpId::DrawPicture:
        return drawImage(in, v.picture(16).image, v.whole(), v.whole(),
                         v.flag() ? std::optional<QRgb>(v.colour()) : std::nullopt, v.whole());
    case OpId::Transform: {
        TransformParams p;
        // Modulo 16, so the kind is always from 0 to 15.
        p.kind = TransformKind(v.byte() % 16);
        p.style = v.whole();
        p.radius = v.real();
        p.angle = v.real();
        p.period = v.real();
        p.amount = v.real();
        p.sizeX = v.real();
        p.sizeY = v.real();
        p.offsetX = v.whole();
        p.offsetY = v.whole();
        if (v.flag())
            p.bumpMap = v.picture(16).image;
        return transform(in, p);
    }
    case OpId::Perspective: return perspective(in, v.quad());
    case OpId::PolygonWarp: {
        // The source is read in its own statement so it takes its bytes before the destination.
        // The two arguments of a call have no fixed evaluation order.
        const Quad source = v.quad();
        return polygonWarp(in, source, v.quad());
    }
    case OpId::ApplyPalette: {
        QVector<QRgb> palette;
        // From 0 to 39 colours, so an empty palette is tried too.
        for (int n = v.byte() % 40; n > 0; --n)
            palette << v.colour();
        return applyPalette(in, palette, v.flag());
    }
    case OpId::Dither: return dither(in, v.whole());
    case OpId::Deskew: return deskew(in, {v.rect()});
    case OpId::DropShadow: return dropShadow(in, {v.whole(), v.whole(), v.colour(), v.real(), v.flag()});
    case OpId::Gauzy: return gauzy(in, {v.whole(), v.whole(), v.whole(), v.whole()});
    case OpId::Scribble: return scribble(in, {v.whole(), ScribbleFilter(v.whole()), v.flag()});
    case OpId::Stipple: return stipple(in, {v.whole(), StippleFilter(v.whole()), v.flag()});
    case OpId::Filter: return filter(in, v);
    case OpId::DrawLine:
    case OpId::DrawLines:
    case OpId::DrawFreehand:
    case OpId::DrawRectangle:
    case OpId::DrawEllipse:
    case OpId::FloodFill:
    case OpId::DrawImageWithAlpha:
    case OpId::DrawText: {
        // The settings are read once, before the operation's own values. That keeps the byte order
        // the same for every draw operation.
        const DrawSettings s = drawSettings(v);
        if (checkDrawSettings(s, QString()).isSet())
            return std::nullopt;  // the document's setters refuse such settings
        // Every draw id except DrawText returns from this inner switch. DrawText breaks out and
        // continues below.
        switch (id) {
        case OpId::DrawLine: return drawLine(in, s, v.point(), v.point());
        case OpId::DrawLines: return drawLines(in, s, v.polygon());
        case OpId::DrawFreehand: return drawFreehand(in, s, v.polygon());
        case OpId::DrawRectangle: return drawRectangle(in, s, v.point(), v.point(), v.whole(), v.whole());
        case OpId::DrawEllipse: return drawEllipse(in, s, v.point(), v.point());
        case OpId::FloodFill: return floodFill(in, s, v.whole(), v.whole(), v.whole(), v.flag());
        case OpId::DrawImageWithAlpha: return drawImageWithAlpha(in, s, v.picture(16).image, v.whole(), v.whole());
        default: break;
        }
        // One flag picks between plain text at a point and text in a box.
        if (v.flag())
            return drawText(in, s, v.whole(), v.whole(), v.text());
        // width comes from the input and height starts at 0, both as named variables passed to
        // drawTextBox.
        int width = v.whole(), height = 0;
        return drawTextBox(in, s, v.whole(), v.whole(), width, height, v.text(), v.whole());
    }
    case OpId::GradientLinear: {
        GradientLinearParams p;
        p.width = v.whole();
        p.height = v.whole();
        p.type = ImageType(v.whole());
        p.start = v.pointF();
        p.end = v.pointF();
        for (int n = v.byte() % 6; n > 0; --n)
            p.colours.push_back({v.colour(), v.flag() ? std::optional<double>(v.real()) : std::nullopt});
        p.length = v.real();
        p.repeat = v.whole();
        return gradientLinear(p);
    }
    case OpId::AlphaMask: return alphaFromMask(in, v.picture(16).image, v.flag(), v.whole());
    case OpId::AlphaByColour: return alphaByColour(in, v.colour(), v.real(), v.whole(), v.whole(), v.whole());
    case OpId::ReplaceAlpha: return replaceAlpha(in, v.table());
    case OpId::FlattenAlpha: return flattenOnto(in, v.colour());
    case OpId::AntialiasAlpha: return antialiasAlpha(in, {v.real()});
    case OpId::ClearAlpha: return clearAlphaChannel(in);
    case OpId::SwapChannels: return swapChannels(in, {{v.whole(), v.whole(), v.whole(), v.whole()}});
    case OpId::AdjustRgb: return adjustRgb(in, {v.real(), v.real(), v.real(), v.real(), v.flag()});
    case OpId::AdjustHsl: return adjustHsl(in, {v.real(), v.real(), v.real(), v.flag()});
    case OpId::ShiftChannels: return shiftChannels(in, {v.whole(), v.whole(), v.whole()});
    case OpId::ColourGrid: return colourGrid(in);
    case OpId::FlipLines: return flipAlternateLines(in, {v.whole()});
    case OpId::Encrypt:
    case OpId::Decrypt: {
        QString key = v.text();
        // An empty key is swapped for a fixed one-character key, so scramble only gets keys the
        // command would accept.
        if (key.isEmpty())
            key = QStringLiteral("k");  // the command refuses an empty key
        return scramble(in, {key, id == OpId::Decrypt});
    }
    case OpId::RandomPalette: {
        RandomPaletteParams p;
        // From 0 to 299 colours, beyond what an 8-bit palette holds.
        for (int n = v.byte() % 300; n > 0; --n)
            p.colours << v.colour();
        return replacePalette(in, p);
    }
    }
    // Reached only for an id no case above names, which is treated like a refused input.
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Sets up the GUI with the operations cap, which is lower than the one the other targets get
    // from their shared init.
    fuzz::initialiseGui(argc, argv, kOperationsCap);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Values v(data, size);
    const std::vector<OpInfo>& all = registry();
    // The first byte picks the registry entry. The next four bytes build the picture, and all
    // later bytes feed the operation's parameters.
    const OpInfo& op = all[v.byte() % all.size()];
    const Picture in = v.picture(24);
    // A conversion that failed leaves nothing to operate on, so the input is skipped.
    if (in.image.isNull())
        return 0;
    const std::optional<Result> r = run(op.id, in, v);
    if (!r)
        return 0;
    // A result is either a picture or an error, and each side has its own check below.
    if (r->ok()) {
        // a picture the editing frame can take: a size it allows, a type that is one
        const QImage& out = r->picture.image;
        // A null image, a size that sizeAllowed refuses, or a type outside the enumeration all
        // fail the run.
        if (out.isNull() || !sizeAllowed(out.width(), out.height()) || !imaging::isValidType(int(r->picture.type)))
            __builtin_trap();
    } else if (r->error.description.isEmpty()) {
        __builtin_trap();
    }
    // Dropped after each operation that ran, so buffers pooled for one input are not carried into
    // the next.
    releasePooledBuffers();
    return 0;
}
