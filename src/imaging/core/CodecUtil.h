#pragma once
// Small helpers shared by our own codecs: bounded readers and writers of little- and big-endian
// numbers, PackBits, and DIB (device-independent bitmap) packing.
#include <QByteArray>
#include <QImage>
#include <cstdint>

#include "imaging/core/ImageTypes.h"
#include "imaging/core/ImagingError.h"

namespace quendra::codecs::detail {

// Reads numbers from a byte array; reading past the end sets the failed flag and gives 0, so a
// truncated file can never make a codec read outside its buffer.
class Reader {
public:
    explicit Reader(const QByteArray& d, qsizetype pos = 0) : d_(d), pos_(pos) {}
    bool failed() const { return failed_; }
    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return pos_ <= d_.size() ? d_.size() - pos_ : 0; }
    void seek(qsizetype p)
    {
        if (p < 0 || p > d_.size())
            failed_ = true;
        else
            pos_ = p;
    }
    void skip(qsizetype n) { seek(pos_ + n); }
    bool has(qsizetype n) const { return n >= 0 && pos_ + n <= d_.size(); }
    uint8_t u8()
    {
        if (!has(1)) {
            failed_ = true;
            return 0;
        }
        return uint8_t(d_[pos_++]);
    }
    uint16_t le16() { const uint16_t a = u8(); return uint16_t(a | (u8() << 8)); }
    uint32_t le32() { const uint32_t a = le16(); return a | (uint32_t(le16()) << 16); }
    uint16_t be16() { const uint16_t a = u8(); return uint16_t((a << 8) | u8()); }
    uint32_t be32() { const uint32_t a = be16(); return (a << 16) | be16(); }
    const char* ptr() const { return d_.constData() + pos_; }
    QByteArray bytes(qsizetype n)
    {
        if (!has(n)) {
            failed_ = true;
            return {};
        }
        QByteArray b = d_.mid(pos_, n);
        pos_ += n;
        return b;
    }

private:
    const QByteArray& d_;
    qsizetype pos_ = 0;
    bool failed_ = false;
};

inline void putLe16(QByteArray& b, uint32_t v) { b.append(char(v & 0xff)); b.append(char((v >> 8) & 0xff)); }
inline void putLe32(QByteArray& b, uint32_t v) { putLe16(b, v & 0xffff); putLe16(b, v >> 16); }
inline void putBe16(QByteArray& b, uint32_t v) { b.append(char((v >> 8) & 0xff)); b.append(char(v & 0xff)); }
inline void putBe32(QByteArray& b, uint32_t v) { putBe16(b, v >> 16); putBe16(b, v & 0xffff); }
inline void setLe32(QByteArray& b, qsizetype at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

// What zlib data (windowBits as zlib's inflateInit2 takes them: 15 for a zlib stream, 16 + 15 for
// gzip) unpacks to, counted up to `limit` and a byte past it: nothing past that is unpacked, and
// only a small buffer is used. Data that is damaged or cut short counts what unpacked before.
qint64 inflatedUpTo(QByteArrayView data, int windowBits, qint64 limit);

// PackBits (as in PSD and TIFF). Decoding stops at the end of input or when out is full; it
// returns false when the input ran out first.
QByteArray packBits(const uchar* data, int n);
bool unpackBits(Reader& in, uchar* out, int n);

// A DIB (BITMAPINFOHEADER, colour table, bottom-up rows) of a picture: 1 or 8 bits with a palette
// for the palette and grey types, 24 bits for RGB, 32 bits (alpha in the fourth byte) otherwise.
struct Dib {
    QByteArray info;  // header and colour table
    QByteArray bits;
};
Dib makeDib(const QImage& img, ImageType t);
// Decodes a DIB from its info and bits; checks its size against the picture limit first.
QImage decodeDib(const QByteArray& info, const QByteArray& bits, ImagingError* err, const QString& source);
// True when bits hold every row the DIB header announces (for run-length data: the stream
// reaches its end mark, or draws its last row before its bytes end); a truncated bitmap is not a
// whole picture.
bool dibBitsComplete(const QByteArray& info, const QByteArray& bits, qint64 w, qint64 h);
// Size of the info part (header and colour table) that a DIB header at the start of d announces,
// or -1 when it is not a DIB header.
qsizetype dibInfoSize(const QByteArray& d);

ImagingError corrupt(const QString& source);

// What TIFF bytes would make libtiff do when a reader decodes them, judged page by page from the
// directories alone: Unreadable when libtiff cannot read a directory with its buffers (tag
// arrays, strip tables) held to the picture cap, TooLarge when a strip or tile (the unit libtiff
// decodes at a time, sized from the tags whatever the picture's own size) is larger than the cap,
// TooComplex when the JPEG in its strips or tiles (new style, and the old style's interchange
// stream) has more scans than one JPEG of the page's pixels may have (imaging::jpegScanLimit).
// Ok for any bytes that are no TIFF.
enum class TiffCheck { Ok, Unreadable, TooLarge, TooComplex };
TiffCheck checkTiff(const QByteArray& data);

// True unless the bytes are TIFF whose directories libtiff cannot read with its buffers (tag
// arrays, strip tables) held to the picture cap, or whose strips or tiles are larger than the cap.
// Qt's TIFF reader opens and decodes the same directories with no such limit, so TIFF reaches it
// only when this holds (TiffCodec.cpp).
bool tiffDirectoriesWithinCap(const QByteArray& data);

}  // namespace quendra::codecs::detail
