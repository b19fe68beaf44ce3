/*
 * Maps pictures onto palettes of 2 to 256 colours, and builds those palettes: fixed standard
 * lists, 768-byte palette files, and median-cut palettes taken from a picture's own colours.
 * applyPalette and dither both end in mapOnto. mapOnto takes the working copy from working32 and
 * finds each pixel's nearest entry through a cached Nearest search. When asked, it also spreads
 * each pixel's error onto pixels not yet visited, walking the rows in serpentine order. dither
 * checks its input, then builds its palette with medianCut before mapping. greyAsPalette and
 * paletteSwatches stand apart: one turns a grey picture into an indexed one, the other draws a
 * palette as a grid.
 */
#include "imaging/core/ops/Palette.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "imaging/ImagingTexts.h"
#include "imaging/core/ChosenFile.h"

namespace quendra::ops {

namespace {
namespace E = imaging_errors;
namespace T = imaging::texts;

// Error sources for the two public operations; they equal the sources that Registry.cpp lists for
// ApplyPalette and Dither.
const QString kPalette = QStringLiteral("Imaging.Effects.ApplyPalette");
const QString kDither = QStringLiteral("Imaging.Effects.Dither");

QString badColourCount() { return QStringLiteral("The number of colors must lie between 2 and 256."); }

const QRgb kBasic16[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Appends the 216 colours of a 6x6x6 cube, with levels 0, 51, ..., 255 per channel (5 x 51 = 255)
// and blue varying fastest.
void addCube(QVector<QRgb>& p)
{
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.append(qRgb(r * 51, g * 51, b * 51));
}

// Nearest palette entry by weighted squared distance, remembered per colour at 6 bits a channel
// (palette files hold 6 bits a channel, so their entries are told apart exactly).
class Nearest {
public:
    // One cache slot per 18-bit key (2^18 = 262144), where -1 means not searched yet. pal_ is a
    // reference, so the palette must outlive this object; mapOnto keeps both as locals of the same
    // call.
    explicit Nearest(const QVector<QRgb>& pal) : pal_(pal), cache_(262144, -1) {}
    int operator()(int r, int g, int b)
    {
        // Six bits a channel, red in bits 12..17: r = 255 gives 63. Every colour sharing a key
        // gets the answer found for the first colour that reached it.
        const int key = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
        int& c = cache_[size_t(key)];
        if (c < 0)
            c = search(r, g, b);
        return c;
    }
    int search(int r, int g, int b) const
    {
        int best = 0, bestD = INT_MAX;
        for (int i = 0; i < pal_.size(); ++i) {
            const int dr = qRed(pal_[i]) - r, dg = qGreen(pal_[i]) - g, db = qBlue(pal_[i]) - b;
            // Green weighs 4, red 3, blue 2. Example: pixel (100,100,100) against entry
            // (128,128,128) gives 28^2 x (3+4+2) = 7056.
            const int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
            // Strict less-than keeps the lowest index among equally near entries, so repeated
            // colours in a palette (the system palette has some) resolve to their first entry.
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        return best;
    }

private:
    const QVector<QRgb>& pal_;
    std::vector<int> cache_;
};

Result mapOnto(const Picture& in, const QVector<QRgb>& palette, bool diffuse, const QString& source,
               const Progress& progress)
{
    // Checked before any allocation. The index is written as a uchar, so the palette must hold no
    // more than 256 entries.
    if (in.image.isNull())
        return failure(E::NoImage, T::noImage(), source);
    if (palette.size() < 2 || palette.size() > 256)
        return failure(E::InvalidArgument, badColourCount(), source);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    ImagingError err;
    // Indexed output holds one byte per pixel naming a table entry; on failure allocate fills err,
    // which is returned as is.
    QImage out = allocate(w, h, QImage::Format_Indexed8, err, source);
    if (out.isNull())
        return Result{{}, err};
    QVector<QRgb> table = palette;
    // The table is forced opaque; the search compares only red, green and blue, so alpha in the
    // given palette has no other effect.
    for (QRgb& c : table)
        c |= 0xFF000000u;
    out.setColorTable(table);
    Nearest nearest(table);
    RowProgress rp(progress, h);
    // error rows of the diffusion: this one and the next, with a pixel of margin at both ends
    std::vector<int> cur(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
    for (int y = 0; y < h; ++y) {
        if (!rp.row(y))
            return cancelled(source);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* d = out.scanLine(y);
        // Cleared before this row adds to it; since the previous swap put the spent row here, this
        // also discards errors already used.
        std::fill(next.begin(), next.end(), 0);
        const bool ltr = (y & 1) == 0;  // serpentine, so the error does not drift one way
        for (int i = 0; i < w; ++i) {
            // On odd rows x runs from w-1 down to 0, and `ahead` flips with it, so the 7/16 share
            // always goes to the next pixel visited.
            const int x = ltr ? i : w - 1 - i;
            int c[3] = {qRed(s[x]), qGreen(s[x]), qBlue(s[x])};
            if (diffuse)
                for (int k = 0; k < 3; ++k)
                    c[k] = std::clamp(c[k] + cur[size_t(x + 1) * 3 + k] / 16, 0, 255);
            const int idx = nearest(c[0], c[1], c[2]);
            d[x] = uchar(idx);
            if (!diffuse)
                continue;
            const QRgb p = table[idx];
            const int e[3] = {c[0] - qRed(p), c[1] - qGreen(p), c[2] - qBlue(p)};
            const int ahead = ltr ? 1 : -1;
            for (int k = 0; k < 3; ++k) {
                cur[size_t(x + 1 + ahead) * 3 + k] += e[k] * 7;
                next[size_t(x + 1 - ahead) * 3 + k] += e[k] * 3;
                next[size_t(x + 1) * 3 + k] += e[k] * 5;
                // The four shares add to 16: 7 to the next pixel in this row, and 3 behind, 5
                // below and 1 ahead in the next row. Example: an error of 32 stores 224, 96, 160
                // and 32, which the later division turns into 14, 6, 10 and 2.
                next[size_t(x + 1 + ahead) * 3 + k] += e[k];
            }
        }
        std::swap(cur, next);
    }
    // A final progress check; cancelling here still discards the finished picture.
    if (!rp.done())
        return cancelled(source);
    return success(out, ImageType::Palette8);
}

struct Box {
    std::vector<QRgb> colours;  // distinct colours with their counts in `counts`
    std::vector<quint32> counts;
};

// Median cut over the picture's colours (at 5 bits a channel): the box with the widest channel
// range is split at its median until there are enough boxes; each box gives its mean colour.
QVector<QRgb> medianCut(const QImage& src, int colours)
{
    // Histogram over 15-bit keys, 5 bits a channel (2^15 = 32768), red highest.
    std::vector<quint32> hist(32768, 0);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            ++hist[size_t(((qRed(s[x]) >> 3) << 10) | ((qGreen(s[x]) >> 3) << 5) | (qBlue(s[x]) >> 3))];
    }
    struct Entry {
        int c[3];
        quint32 n;
    };
    // Only colours present enter `all`. Boxes are half-open index ranges into it, so sorting one
    // range reorders its entries without touching other boxes.
    std::vector<Entry> all;
    for (int k = 0; k < 32768; ++k)
        if (hist[size_t(k)])
            all.push_back({{(k >> 10) & 31, (k >> 5) & 31, k & 31}, hist[size_t(k)]});
    std::vector<std::pair<size_t, size_t>> boxes{{0, all.size()}};
    // Returns the largest max-min range among the three channels and sets `channel` to that
    // channel. On a tie the earlier channel wins: red, then green, then blue.
    auto spread = [&](const std::pair<size_t, size_t>& b, int& channel) {
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 31, hi = 0;
            for (size_t i = b.first; i < b.second; ++i) {
                lo = std::min(lo, all[i].c[ch]);
                hi = std::max(hi, all[i].c[ch]);
            }
            if (hi - lo > best) {
                best = hi - lo;
                channel = ch;
            }
        }
        return best;
    };
    while (int(boxes.size()) < colours) {
        int pick = -1, pickSpread = 0, pickChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int ch = 0;
            // A box of one colour scores 0 and is never picked; distinct colours differ in some
            // channel, so any larger box scores at least 1.
            const int s = boxes[i].second - boxes[i].first > 1 ? spread(boxes[i], ch) : 0;
            if (s > pickSpread) {
                pickSpread = s;
                pick = int(i);
                pickChannel = ch;
            }
        }
        if (pick < 0)
            break;  // every box holds one colour
        auto [first, end] = boxes[size_t(pick)];
        std::sort(all.begin() + qsizetype(first), all.begin() + qsizetype(end),
                  [pickChannel](const Entry& a, const Entry& b) { return a.c[pickChannel] < b.c[pickChannel]; });
        quint64 total = 0;
        for (size_t i = first; i < end; ++i)
            total += all[i].n;
        quint64 run = 0;
        // The split falls at the first index where the counts so far reach half the box's pixels,
        // kept within first+1..end-1 so both halves are non-empty. Example: counts 1, 1, 10 give
        // running sums 1 and 2, neither reaching half of 12, so mid = first+2 and the heavy colour
        // stands alone.
        size_t mid = first + 1;
        for (size_t i = first; i < end - 1; ++i) {
            run += all[i].n;
            mid = i + 1;
            if (run * 2 >= total)
                break;
        }
        boxes[size_t(pick)] = {first, mid};
        boxes.push_back({mid, end});
    }
    QVector<QRgb> pal;
    for (const auto& b : boxes) {
        quint64 sum[3] = {0, 0, 0}, n = 0;
        for (size_t i = b.first; i < b.second; ++i) {
            for (int k = 0; k < 3; ++k)
                sum[k] += quint64((all[i].c[k] << 3) | (all[i].c[k] >> 2)) * all[i].n;
            n += all[i].n;
        }
        // A picture with no pixels leaves `all` empty and one box 0..0 with n = 0, which adds
        // nothing; the loop below then supplies two colours.
        if (n)
            pal.append(qRgb(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)));
    }
    while (pal.size() < 2)  // a picture of one colour still gets a palette of two
        pal.append(pal.isEmpty() ? qRgb(0, 0, 0) : (pal[0] == qRgb(0, 0, 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0)));
    return pal;
}

}  // namespace

QVector<QRgb> standardPalette(int number)
{
    QVector<QRgb> p;
    switch (number) {
    // 16 basic colours and 216 cube colours make 232, so 24 greys follow, from 8 to 238 in steps
    // of 10.
    case 1:
        p = QVector<QRgb>(std::begin(kBasic16), std::end(kBasic16));
        addCube(p);
        for (int i = 0; p.size() < 256; ++i)
            p.append(qRgb(8 + i * 10, 8 + i * 10, 8 + i * 10));
        break;
    case 2:
        addCube(p);
        break;
    case 3:
        p = QVector<QRgb>(std::begin(kBasic16), std::end(kBasic16));
        break;
    case 4:
        p = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        break;
    default:
        break;
    }
    return p;
}

PaletteFile parsePalette(const QByteArray& bytes)
{
    PaletteFile f;
    // Anything but 768 bytes (256 entries x 3) leaves status NotValid and no colours.
    if (bytes.size() != 768)
        return f;
    QVector<QRgb> colours;
    colours.reserve(256);
    for (int i = 0; i < 256; ++i) {
        const int r = uchar(bytes[3 * i]), g = uchar(bytes[3 * i + 1]), b = uchar(bytes[3 * i + 2]);
        // One byte of 64 or more rejects the whole file; accepted values 0..63 scale to 0..252.
        if (r >= 64 || g >= 64 || b >= 64)
            return f;
        colours.append(qRgb(4 * r, 4 * g, 4 * b));
    }
    f.status = PaletteFile::Ok;
    f.colours = colours;
    return f;
}

PaletteFile readPaletteFile(const QString& path)
{
    PaletteFile f;
    const QFileInfo info(path);
    // The size comes from the file system, so a file of the wrong length is NotValid without being
    // opened.
    if (!info.isFile() || info.size() != 768)
        return f;  // NotValid: the length is checked first
    QByteArray bytes;
    switch (imaging::readChosenFile(path, 768, &bytes)) {
    case imaging::ChosenFile::Ok:
        break;
    case imaging::ChosenFile::NotFound: {
        QFile file(path);  // not opened a moment ago: the system's words for why
        f.status = PaletteFile::CannotOpen;
        // If the reopen now succeeds, there is no system reason to report, so the generic read
        // text is used.
        f.error = file.open(QIODevice::ReadOnly) ? T::cannotRead() : file.errorString();
        return f;
    }
    default:  // changed since it was measured
        return f;
    }
    // The bytes read are checked again, since they need not match the measured size.
    if (bytes.size() != 768)
        return f;
    return parsePalette(bytes);
}

Picture greyAsPalette(const Picture& in)
{
    // Only Grey8 is rebuilt; every other type, an indexed picture included, comes back unchanged.
    if (in.type != ImageType::Grey8)
        return in;
    // Grayscale8 holds one byte per pixel, and that byte serves directly as the index into the
    // identity grey ramp.
    const QImage grey = in.image.convertToFormat(QImage::Format_Grayscale8);
    QImage img(grey.size(), QImage::Format_Indexed8);
    if (img.isNull())
        return Picture{};
    QVector<QRgb> ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[i] = qRgb(i, i, i);
    img.setColorTable(ramp);
    // Copied row by row because the two images may pad their lines differently; width bytes is
    // exactly one row of indices.
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(img.scanLine(y), grey.constScanLine(y), size_t(grey.width()));
    // The new image does not take the source's resolution on its own, so it is copied across.
    img.setDotsPerMeterX(grey.dotsPerMeterX());
    img.setDotsPerMeterY(grey.dotsPerMeterY());
    return Picture{img, ImageType::Palette8};
}

Result applyPalette(const Picture& in, const QVector<QRgb>& palette, bool diffuse, const Progress& progress)
{
    return mapOnto(in, palette, diffuse, kPalette, progress);
}

Result dither(const Picture& in, int colours, const Progress& progress)
{
    // Same checks as in mapOnto, made before medianCut so a bad count never builds a histogram.
    if (in.image.isNull())
        return failure(E::NoImage, T::noImage(), kDither);
    if (colours < 2 || colours > 256)
        return failure(E::InvalidArgument, badColourCount(), kDither);
    // medianCut can return fewer than `colours` entries, when the picture has fewer distinct 5-bit
    // colours, but never fewer than 2.
    const QVector<QRgb> pal = medianCut(working32(in.image), colours);
    return mapOnto(in, pal, true, kDither, progress);
}

QImage paletteSwatches(const QVector<QRgb>& palette)
{
    QImage img(256, 128, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 128; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < 256; ++x) {
            // 16 columns of 16 pixels by 16 rows of 8 pixels. Example: x = 40, y = 20 gives
            // (20/8)*16 + 40/16 = 32 + 2 = entry 34. Cells past the palette's end stay black.
            const int entry = (y / 8) * 16 + x / 16;
            if (entry < palette.size())
                row[x] = palette[entry] | 0xFF000000u;
        }
    }
    return img;
}

}  // namespace quendra::ops
