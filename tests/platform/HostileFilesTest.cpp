// Files made to break the decoders: each must be refused with a message, without reading outside
// its buffers and without taking memory the picture it claims could never fill.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QImageWriter>
#include <gtest/gtest.h>

#include "imaging/ImagingTestPictures.h"
#include "MemoryPeak.h"
#include "platform/PictureFile.h"
#include "imaging/core/CodecUtil.h"
#include "imaging/core/ImageCodecs.h"

using namespace quendra;
using namespace quendra::codecs::detail;
using quendra::test::MemoryPeak;
using quendra::test::testPicture;

namespace {

constexpr qint64 kCheapBytes = 64 * 1024 * 1024;

// A PSD header of the given mode and depth, up to its compression field.
QByteArray psdHeader(int mode, int channels, int depth, int w, int h, int compression)
{
    QByteArray b("8BPS", 4);
    putBe16(b, 1);
    b.append(QByteArray(6, 0));
    putBe16(b, uint32_t(channels));
    putBe32(b, uint32_t(h));
    putBe32(b, uint32_t(w));
    putBe16(b, uint32_t(depth));
    putBe16(b, uint32_t(mode));
    putBe32(b, 0);  // mode data
    putBe32(b, 0);  // resources
    putBe32(b, 0);  // layers
    putBe16(b, uint32_t(compression));
    return b;
}

// A raw (uncompressed) PSD of the given mode and depth.
QByteArray psd(int mode, int channels, int depth, int w, int h)
{
    QByteArray b = psdHeader(mode, channels, depth, w, h, 0);
    const qsizetype rowBytes = (qsizetype(w) * depth + 7) / 8;
    b.append(QByteArray(rowBytes * h * channels, char(0x5A)));
    return b;
}

// A PCX header of an 8-bit one-plane picture with the given line length, followed by `tail`.
QByteArray pcx(int w, int h, int bytesPerLine, const QByteArray& tail)
{
    QByteArray b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    setLe32(b, 8, uint32_t(w - 1) | (uint32_t(h - 1) << 16));
    b[65] = 1;
    b[66] = char(bytesPerLine & 0xff);
    b[67] = char((bytesPerLine >> 8) & 0xff);
    return b + tail;
}

// A non-placeable WMF holding one META_STRETCHDIB record with the given DIB.
QByteArray wmfWithDib(const QByteArray& info, const QByteArray& bits, int w, int h)
{
    QByteArray p;
    putLe32(p, 0x00CC0020u);
    putLe16(p, 0);
    for (int i = 0; i < 2; ++i) {
        putLe16(p, uint32_t(h));
        putLe16(p, uint32_t(w));
        putLe16(p, 0);
        putLe16(p, 0);
    }
    p.append(info);
    p.append(bits);
    if (p.size() % 2)
        p.append(char(0));
    QByteArray records;
    putLe32(records, uint32_t(3 + p.size() / 2));
    putLe16(records, 0x0F43);
    records.append(p);
    putLe32(records, 3);
    putLe16(records, 0);
    QByteArray out;
    putLe16(out, 1);
    putLe16(out, 9);
    putLe16(out, 0x0300);
    putLe32(out, uint32_t(9 + records.size() / 2));
    putLe16(out, 0);
    putLe32(out, uint32_t(3 + p.size() / 2));
    putLe16(out, 0);
    return out + records;
}

}  // namespace

TEST(HostileFiles, OneBitPsdOutsideBitmapModeIsRefusedWithoutReadingPastItsPlanes)
{
    struct Case {
        const char* name;
        int mode;
        int channels;
    };
    for (const Case& c : {Case{"grey", 1, 1}, Case{"rgb", 3, 3}, Case{"cmyk", 4, 4}, Case{"rgb+alpha", 3, 4}}) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = psd(c.mode, c.channels, 1, 61, 9);
        ImagingError err;
        EXPECT_TRUE(codecs::readPsd(bytes, &err).isNull());
        EXPECT_EQ(err.number, imaging_errors::InvalidPicture);
        const DecodeResult r = codecs::readBytes(bytes, QStringLiteral("x.psd"));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error.number, imaging_errors::InvalidPicture);
    }
    // bitmap mode keeps its 1-bit planes
    const DecodeResult bitmap = codecs::readBytes(psd(0, 1, 1, 61, 9), QStringLiteral("x.psd"));
    ASSERT_TRUE(bitmap.ok());
    EXPECT_EQ(bitmap.pages[0].image.size(), QSize(61, 9));
}

TEST(HostileFiles, PcxClaimingHugeLinesFailsBeforeTakingTheMemory)
{
    // 130 bytes whose header claims 65535-byte lines of an 8-pixel wide picture: 17 GB for 65535
    // lines of four planes (beyond the cap), 1 GB for 16000 lines of one (within the cap, but the
    // file holds two bytes of data)
    QByteArray huge = pcx(8, 65535, 65535, QByteArray("\xC1\x00", 2));
    huge[65] = 4;
    huge[3] = 1;  // 1 bit in 4 planes
    const QByteArray gigabyte = pcx(8, 16000, 65535, QByteArray("\xFF\x01", 2));
    ASSERT_EQ(huge.size(), 130);
    ASSERT_EQ(gigabyte.size(), 130);

    MemoryPeak peak;
    ImagingError err;
    EXPECT_TRUE(codecs::readPcx(huge, &err).isNull());
    EXPECT_EQ(err.number, imaging_errors::OutOfMemory);
    err.clear();
    EXPECT_TRUE(codecs::readPcx(gigabyte, &err).isNull());
    EXPECT_EQ(err.number, imaging_errors::InvalidPicture);
    EXPECT_FALSE(codecs::readBytes(gigabyte, QStringLiteral("x.pcx")).ok());
    if (peak.supported()) {
        EXPECT_LT(peak.riseBytes(), kCheapBytes);
    }

    // a picture of ours still reads
    const QImage pic = testPicture(ImageType::Rgb24);
    EXPECT_FALSE(codecs::readPcx(codecs::writePcx(pic, ImageType::Rgb24), nullptr).isNull());
}

TEST(HostileFiles, ShortFilesOfOtherFormatsClaimingLargePicturesTakeNoMemory)
{
    // 8000 x 8000 (256 MB, within the cap) announced by a few bytes
    QByteArray tga(18, 0);
    tga[2] = 10;  // run-length true colour
    tga[12] = char(0x40);
    tga[13] = char(0x1F);
    tga[14] = char(0x40);
    tga[15] = char(0x1F);
    tga[16] = 32;
    tga.append("\xFF\x01\x02\x03\x04", 5);

    QByteArray packedPsd = psdHeader(3, 3, 8, 8000, 8000, 1);  // PackBits, a table of zero lengths
    packedPsd.append(QByteArray(3 * 8000 * 2, 0));

    MemoryPeak peak;
    for (const auto& [name, bytes] : {std::pair{"x.tga", tga}, std::pair{"x.psd", packedPsd}}) {
        SCOPED_TRACE(name);
        const DecodeResult r = codecs::readBytes(bytes, QString::fromLatin1(name));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error.number, imaging_errors::InvalidPicture);
    }
    if (peak.supported()) {
        EXPECT_LT(peak.riseBytes(), kCheapBytes);
    }
}

TEST(HostileFiles, TinyBmpClaimingOneByManyMillionPixelsIsRefusedByThePictureLoader)
{
    // 285 bytes: a run-length BMP of 1 x 67,108,897 pixels (272 MB once decoded)
    QByteArray info;
    putLe32(info, 40);
    putLe32(info, 1);
    putLe32(info, 67108897u);
    putLe16(info, 1);
    putLe16(info, 8);
    putLe32(info, 1);  // BI_RLE8
    putLe32(info, 0);
    putLe32(info, 0);
    putLe32(info, 0);
    putLe32(info, 2);
    putLe32(info, 0);
    info.append(QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8));
    QByteArray rle;
    while (rle.size() < 285 - 14 - info.size() - 2) {
        rle.append(char(1));  // one pixel of colour 1, then the end of its line
        rle.append(char(1));
        rle.append(char(0));
        rle.append(char(0));
    }
    rle.append(QByteArray("\0\1", 2));
    QByteArray bmp("BM");
    putLe32(bmp, uint32_t(14 + info.size() + rle.size()));
    putLe32(bmp, 0);
    putLe32(bmp, uint32_t(14 + info.size()));
    bmp += info + rle;
    bmp = bmp.left(285);
    ASSERT_EQ(bmp.size(), 285);

    MemoryPeak peak;
    const PictureResult r = readPictureData(bmp);
    EXPECT_EQ(r.status, PictureLoad::TooLarge);
    EXPECT_TRUE(r.image.isNull());
    if (peak.supported()) {
        EXPECT_LT(peak.riseBytes(), kCheapBytes);
    }
    EXPECT_FALSE(codecs::readBytes(bmp, QStringLiteral("x.bmp")).ok());

    // a picture within the caps loads
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(testPicture(ImageType::Rgb24).save(&buf, "PNG"));
    EXPECT_TRUE(readPictureData(png).ok());
}

TEST(HostileFiles, MetafilesWithTruncatedBitmapDataAreNotWholePictures)
{
    const QImage pic = testPicture(ImageType::Rgb24, 40, 30);
    const Dib dib = makeDib(pic, ImageType::Rgb24);
    ImagingError err;
    EXPECT_FALSE(codecs::readWmf(wmfWithDib(dib.info, dib.bits, 40, 30), &err).isNull()) << err.description.toStdString();
    for (qsizetype cut : {qsizetype(1), qsizetype(120), dib.bits.size() / 2, dib.bits.size() - 2}) {
        SCOPED_TRACE(cut);
        err.clear();
        EXPECT_TRUE(codecs::readWmf(wmfWithDib(dib.info, dib.bits.left(cut), 40, 30), &err).isNull());
        EXPECT_EQ(err.number, imaging_errors::InvalidPicture);
    }

    // EMF: a bitmap record whose bits are fewer than its header needs
    QByteArray emf = codecs::writeEmf(pic, ImageType::Rgb24);
    ASSERT_FALSE(codecs::readEmf(emf, nullptr).isNull());
    const qsizetype cbBits = 88 + 48 + 12;
    setLe32(emf, cbBits, uint32_t(dib.bits.size() / 2));
    err.clear();
    EXPECT_TRUE(codecs::readEmf(emf, &err).isNull());
    EXPECT_EQ(err.number, imaging_errors::InvalidPicture);

    // run-length bitmap data without its end mark
    QByteArray rleInfo = dib.info;
    setLe32(rleInfo, 4, 4);
    setLe32(rleInfo, 8, 2);
    rleInfo[14] = 8;
    setLe32(rleInfo, 16, 1);
    setLe32(rleInfo, 32, 2);
    rleInfo.append(QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8));
    const QByteArray rleWhole("\x04\x01\0\0\x04\x00\0\1", 8);
    EXPECT_FALSE(codecs::readWmf(wmfWithDib(rleInfo, rleWhole, 4, 2), nullptr).isNull());
    EXPECT_TRUE(codecs::readWmf(wmfWithDib(rleInfo, rleWhole.left(6), 4, 2), nullptr).isNull());
}

namespace {
// Restores the picture cap however the test ends.
struct CapGuard {
    qint64 before = imaging::maxPictureBytes();
    ~CapGuard() { imaging::setMaxPictureBytes(before); }
};

QByteArray pngOf(const QImage& img)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}
}  // namespace

// A 16-bit PNG is decoded with 8 bytes a pixel: the cap counts those, not 4.
TEST(HostileFiles, SixteenBitPngsAreMeasuredInTheBytesTheirPixelsTake)
{
    const CapGuard guard;
    QImage deep(400, 400, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 30));
    const QByteArray bytes = pngOf(deep);
    ASSERT_FALSE(bytes.isEmpty());
    // 400 x 400 is 640,000 bytes at 4 bytes a pixel and 1,280,000 at 8
    imaging::setMaxPictureBytes(1'000'000);
    EXPECT_EQ(readPictureData(bytes).status, PictureLoad::TooLarge);
    EXPECT_TRUE(readPicturePreview(bytes, 64).isNull());
    imaging::setMaxPictureBytes(1'300'000);
    EXPECT_EQ(readPictureData(bytes).status, PictureLoad::Ok);
    // the same picture at 8 bits a channel fits under the lower cap
    imaging::setMaxPictureBytes(1'000'000);
    EXPECT_EQ(readPictureData(pngOf(deep.convertToFormat(QImage::Format_ARGB32))).status, PictureLoad::Ok);
}

// A file beyond the picture cap is refused from its size, before a byte of it is read.
TEST(HostileFiles, AFileBeyondThePictureCapIsRefusedBeforeItIsRead)
{
    const CapGuard guard;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("huge.jpg"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngOf(testPicture(ImageType::Rgb24, 8, 8)));
        ASSERT_TRUE(f.resize(qint64(64) * 1024 * 1024));  // a sparse tail: no disk taken
    }
    imaging::setMaxPictureBytes(32 * 1024 * 1024);
    MemoryPeak peak;
    QByteArray bytes;
    EXPECT_EQ(readPictureFileBytes(path, &bytes), PictureLoad::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(readPictureFile(path).status, PictureLoad::TooLarge);
    if (peak.supported()) {
        EXPECT_LT(peak.riseBytes(), 16 * 1024 * 1024);  // the file's 64 MiB were never read
    }
    imaging::setMaxPictureBytes(128 * 1024 * 1024);
    EXPECT_EQ(readPictureFileBytes(path, &bytes), PictureLoad::Ok);
    EXPECT_EQ(bytes.size(), qint64(64) * 1024 * 1024);
}

// A JPEG cut after its first marker: the JPEG plugin answers the question for its pixel format
// with a value outside the enumeration. The picture is refused, and that value is never taken
// for a format (clang's undefined-behaviour sanitizer in the fuzz build stops on it).
TEST(HostileFiles, AJpegCutAfterItsFirstMarkerIsRefusedWithoutReadingAFormatThatIsNone)
{
    const QByteArray cut("\xff\xd8M", 3);
    EXPECT_EQ(readPictureData(cut).status, PictureLoad::InvalidPicture);
}
