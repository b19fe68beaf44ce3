// Files made to break the decoders: each must be refused with a message, without reading outside
// its buffers and without taking memory the picture it claims could never fill.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QImageWriter>
#include <gtest/gtest.h>
#include <zlib.h>

#include "imaging/ImagingTestPictures.h"
#include "imaging/ImagingTexts.h"
#include "MemoryPeak.h"
#include "imaging/core/PictureGuard.h"
#include "platform/PictureFile.h"
#include "imaging/core/CodecUtil.h"
#include "imaging/core/ChosenFile.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageMetadata.h"
#include "imaging/core/ImagingDocument.h"
#include "imaging/core/PictureHeader.h"
#include "imaging/core/ops/Palette.h"
#include "support/BlockingFiles.h"
#include "support/HostilePictures.h"
#include "support/PictureBytes.h"

using namespace quendra;
using namespace quendra::codecs::detail;
using quendra::test::pngOf;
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
    // 284 bytes: a run-length BMP of 1 x 67,108,897 pixels (272 MB once decoded), whole to its
    // end mark (without it, it would be refused as damaged before its size is looked at)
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
    while (rle.size() + 4 <= 284 - 14 - info.size() - 2) {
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
    ASSERT_EQ(bmp.size(), 284);
    ASSERT_FALSE(imaging::endsBeforeItsPixels(bmp));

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

    // run-length bitmap data: whole; its rows all drawn without its end mark (a writer may leave
    // it out: every pixel is there); cut after its first row (a metafile's record is whole
    // words: a cut inside the last run would be padded back to it)
    QByteArray rleInfo = dib.info;
    setLe32(rleInfo, 4, 4);
    setLe32(rleInfo, 8, 2);
    rleInfo[14] = 8;
    setLe32(rleInfo, 16, 1);
    setLe32(rleInfo, 32, 2);
    rleInfo.append(QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8));
    const QByteArray rleWhole("\x04\x01\0\0\x04\x00\0\1", 8);
    EXPECT_FALSE(codecs::readWmf(wmfWithDib(rleInfo, rleWhole, 4, 2), nullptr).isNull());
    const QImage withoutMark = codecs::readWmf(wmfWithDib(rleInfo, rleWhole.left(6), 4, 2), nullptr);
    ASSERT_EQ(withoutMark.size(), QSize(4, 2));
    EXPECT_EQ(withoutMark.pixel(3, 1), qRgb(255, 255, 255));  // (the first row stored is the bottom one)
    EXPECT_EQ(withoutMark.pixel(3, 0), qRgb(0, 0, 0));
    EXPECT_TRUE(codecs::readWmf(wmfWithDib(rleInfo, rleWhole.left(4), 4, 2), nullptr).isNull());
}

namespace {
// Restores the picture cap however the test ends.
struct CapGuard {
    qint64 before = imaging::maxPictureBytes();
    ~CapGuard() { imaging::setMaxPictureBytes(before); }
};

}  // namespace

// A 16-bit PNG is decoded with 8 bytes a pixel and brought into a copy of 4 beside it: the cap
// counts those 12 on every road, not 4 or 8.
TEST(HostileFiles, SixteenBitPngsAreMeasuredInTheBytesTheirPixelsTake)
{
    const CapGuard guard;
    QImage deep(400, 400, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 30));
    const QByteArray bytes = pngOf(deep);
    ASSERT_FALSE(bytes.isEmpty());
    // 400 x 400 is 640,000 bytes at 4 bytes a pixel, 1,280,000 at 8 and 1,920,000 at 12
    imaging::setMaxPictureBytes(1'000'000);
    EXPECT_EQ(readPictureData(bytes).status, PictureLoad::TooLarge);
    EXPECT_TRUE(readPicturePreview(bytes, 64).isNull());
    imaging::setMaxPictureBytes(1'300'000);
    EXPECT_EQ(readPictureData(bytes).status, PictureLoad::TooLarge);
    EXPECT_TRUE(readPicturePreview(bytes, 63).isNull());
    imaging::setMaxPictureBytes(1'930'000);
    EXPECT_EQ(readPictureData(bytes).status, PictureLoad::Ok);
    // a preview holds its scaled copy beside the picture: 62 x 62 at 8 bytes, 30,752 more
    EXPECT_TRUE(readPicturePreview(bytes, 62).isNull());
    imaging::setMaxPictureBytes(1'960'000);
    EXPECT_EQ(readPicturePreview(bytes, 62).size(), QSize(62, 62));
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

namespace {

const QByteArray kSvgHead = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                            "width='40' height='20'>";

// The ways a picture's bytes or file reach Qt's readers, each giving the picture it read.
struct PictureRoad {
    const char* name;
    std::function<QImage(const QByteArray& bytes, const QString& file)> read;
};
std::vector<PictureRoad> pictureRoads()
{
    return {
        {"readPictureData", [](const QByteArray& b, const QString&) { return readPictureData(b).image; }},
        {"readPicturePreview", [](const QByteArray& b, const QString&) { return readPicturePreview(b, 40); }},
        {"readPictureFile", [](const QByteArray&, const QString& f) { return readPictureFile(f).image; }},
        {"codecs::readBytes",
         [](const QByteArray& b, const QString&) {
             const DecodeResult r = codecs::readBytes(b, QStringLiteral("x.svg"));
             return r.ok() ? r.pages.first().image : QImage();
         }},
        {"codecs::readFile",
         [](const QByteArray&, const QString& f) {
             const DecodeResult r = codecs::readFile(f);
             return r.ok() ? r.pages.first().image : QImage();
         }},
    };
}

QString writeTo(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

}  // namespace

// An SVG's image elements that name a file, a device or a FIFO (which would block the reader for
// ever) are drawn as nothing on every road a picture takes; embedded data is drawn. The left half
// names a FIFO and a red picture on disk (by path and as a file URL), the right half holds a
// green picture as data.
TEST(HostileFiles, SvgReferencesOutOfTheFileAreNotFollowedAndEmbeddedDataIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(test::makeFifo(fifo));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString redFile = writeTo(dir, QStringLiteral("red.png"), pngOf(red));
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QByteArray svg = kSvgHead + "<image x='0' y='0' width='20' height='20' xlink:href='" +
                           QFile::encodeName(fifo) + "'/><image x='0' y='0' width='20' height='10' href='" +
                           QFile::encodeName(redFile) + "'/><image x='0' y='10' width='20' height='10' xlink:href='file://" +
                           QFile::encodeName(redFile) + "'/><image x='20' y='0' width='20' height='20' "
                           "xlink:href='data:image/png;base64," + pngOf(green).toBase64() + "'/></svg>";
    const QString svgFile = writeTo(dir, QStringLiteral("hostile.svg"), svg);
    for (const PictureRoad& road : pictureRoads()) {
        SCOPED_TRACE(road.name);
        test::FifoWatchdog watchdog(fifo);
        const QImage img = road.read(svg, svgFile).convertToFormat(QImage::Format_ARGB32);
        watchdog.finished();
        EXPECT_FALSE(watchdog.blocked());
        ASSERT_EQ(img.size(), QSize(40, 20));
        for (const QPoint p : {QPoint(5, 5), QPoint(15, 15)})
            EXPECT_NE(img.pixel(p) | 0xFF000000u, qRgb(255, 0, 0)) << p.x() << ',' << p.y();
        EXPECT_EQ(img.pixel(30, 10), qRgb(0, 255, 0));
    }
}

// A compressed SVG counts unpacked against the picture cap: 24 MiB of blanks in 24 KiB is refused
// under a cap of 16 MiB on every road, and read under one of 64 MiB without ever holding the
// blanks (each run of them is one).
TEST(HostileFiles, CompressedSvgIsReadWithinThePictureCapCountedUnpacked)
{
    const CapGuard guard;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray svgz =
        test::hostile::gzipWithBlanks(kSvgHead, qint64(24) * 1024 * 1024, "<rect width='40' height='20' fill='#0000ff'/></svg>");
    ASSERT_LT(svgz.size(), 64 * 1024);
    const QString file = writeTo(dir, QStringLiteral("bomb.svgz"), svgz);
    imaging::setMaxPictureBytes(16 * 1024 * 1024);
    for (const PictureRoad& road : pictureRoads()) {
        SCOPED_TRACE(road.name);
        EXPECT_TRUE(road.read(svgz, file).isNull());
    }
    EXPECT_EQ(readPictureData(svgz).status, PictureLoad::TooLarge);
    EXPECT_EQ(codecs::readBytes(svgz, QStringLiteral("bomb.svgz")).error.number, imaging_errors::OutOfMemory);

    imaging::setMaxPictureBytes(64 * 1024 * 1024);
    MemoryPeak peak;
    const PictureResult r = readPictureData(svgz);
    ASSERT_EQ(r.status, PictureLoad::Ok);
    EXPECT_EQ(r.image.convertToFormat(QImage::Format_ARGB32).pixel(20, 10), qRgb(0, 0, 255));
    if (peak.supported()) {
        EXPECT_LT(peak.riseBytes(), 16 * 1024 * 1024);
    }
}

namespace {
void putChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    putBe32(png, uint32_t(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    png.append(body);
    putBe32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}
}  // namespace

// The image window opens a 16-bit picture by decoding it with 8 bytes a pixel and keeping a copy
// of 4: a PNG claiming 9999 x 9999 at 16 bits takes 9999 x 9999 x 12 = 1,199,760,012 bytes,
// beyond the cap of 1 GiB (1,073,741,824), where 4 (399,920,004) or 8 (799,840,008) would not be.
// It is refused before anything is decoded.
TEST(HostileFiles, TheImageWindowCountsTheBytesASixteenBitPictureTakesToOpen)
{
    const CapGuard guard;
    imaging::setMaxPictureBytes(qint64(1024) * 1024 * 1024);
    auto claiming = [](char depth) {
        QByteArray png("\x89PNG\r\n\x1a\n", 8);
        QByteArray ihdr;
        putBe32(ihdr, 9999);
        putBe32(ihdr, 9999);
        ihdr.append(depth).append(char(6)).append('\0').append('\0').append('\0');
        putChunk(png, "IHDR", ihdr);
        putChunk(png, "IDAT", qCompress(QByteArray(64, 0)).mid(4));  // one short row of data
        putChunk(png, "IEND", {});
        return png;
    };
    MemoryPeak peak;
    const DecodeResult deep = codecs::readBytes(claiming(16), QStringLiteral("deep.png"));
    EXPECT_EQ(deep.error.number, imaging_errors::OutOfMemory);
    if (peak.supported()) {
        EXPECT_LT(peak.riseBytes(), qint64(64) * 1024 * 1024);
    }
}

// A file a user names is read only when it is a regular file within the reader's cap, judged on
// what was opened: a FIFO, a device, a folder (also behind a link) and a file beyond the cap are
// refused without a byte read or a wait. Every reader of a chosen file goes that way, also the
// JPEG whose markers are copied, the tags of an opened picture and a palette file.
TEST(HostileFiles, OnlyRegularFilesWithinTheCapAreReadWhenAUserNamesThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(test::makeFifo(fifo));
    const QString link = dir.filePath(QStringLiteral("zero.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    const QString sparse = dir.filePath(QStringLiteral("sparse.jpg"));
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(64) * 1024 * 1024));
    }
    const QString small = writeTo(dir, QStringLiteral("small.bin"), QByteArray(100, 'x'));
    const QString empty = writeTo(dir, QStringLiteral("empty.bin"), QByteArray());
    using C = imaging::ChosenFile;
    const std::pair<QString, C> cases[] = {
        {small, C::Ok},         {empty, C::Empty},          {dir.filePath("none"), C::NotFound},
        {dir.path(), C::NotRegular}, {fifo, C::NotRegular}, {QStringLiteral("/dev/zero"), C::NotRegular},
        {link, C::NotRegular},  {sparse, C::TooLarge},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file.toStdString());
        test::FifoWatchdog watchdog(fifo);
        QByteArray bytes("left over");
        MemoryPeak peak;
        EXPECT_EQ(imaging::readChosenFile(file, 1024 * 1024, &bytes), expected);
        watchdog.finished();
        EXPECT_FALSE(watchdog.blocked());
        EXPECT_EQ(bytes.size(), expected == C::Ok ? 100 : 0);
        if (peak.supported()) {
            EXPECT_LT(peak.riseBytes(), 16 * 1024 * 1024);
        }
    }

    ImagingDocument doc;
    ASSERT_TRUE(doc.importImage(testPicture(ImageType::Rgb24, 8, 8), QString()));
    const std::pair<const char*, std::function<bool(const QString&)>> readers[] = {
        {"copy markers", [&](const QString& f) { return doc.copyMarkersTo(f, dir.filePath("copy.jpg")); }},
        {"tags", [](const QString& f) { return metadata::readFile(f).ok(); }},
        {"palette", [](const QString& f) { return ops::readPaletteFile(f).status == ops::PaletteFile::Ok; }},
        {"picture", [](const QString& f) { return readPictureFile(f).ok(); }},
        {"image window", [](const QString& f) { return codecs::readFile(f).ok(); }},
    };
    for (const auto& [name, read] : readers)
        for (const QString& file : {fifo, link}) {
            SCOPED_TRACE(testing::Message() << name << ' ' << file.toStdString());
            test::FifoWatchdog watchdog(fifo);
            EXPECT_FALSE(read(file));
            watchdog.finished();
            EXPECT_FALSE(watchdog.blocked());
        }
}

// The slide show judges a file of its folder by the header alone: "is it a picture" and "how large
// is it" never read an SVG whole, so an image element naming a FIFO cannot hold the show, and a
// FIFO or a link to a device in the folder is no picture.
TEST(HostileFiles, TheSlideShowsHeaderJudgementsNeverFollowAReference)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(test::makeFifo(fifo));
    const QByteArray svg = kSvgHead + "<image x='0' y='0' width='20' height='20' xlink:href='" +
                           QFile::encodeName(fifo) + "'/></svg>";
    const QString svgFile = writeTo(dir, QStringLiteral("hostile.svg"), svg);
    const QString link = dir.filePath(QStringLiteral("tty.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    {
        test::FifoWatchdog watchdog(fifo, std::chrono::seconds(5));
        EXPECT_TRUE(imaging::looksLikePicture(svgFile));
        EXPECT_FALSE(imaging::pictureSizeFromHeader(svgFile).isValid());  // known only by the safe reader
        watchdog.finished();
        EXPECT_FALSE(watchdog.blocked());
    }
    for (const QString& file : {fifo, link}) {
        SCOPED_TRACE(file.toStdString());
        test::FifoWatchdog watchdog(fifo, std::chrono::seconds(5));
        EXPECT_FALSE(imaging::looksLikePicture(file));
        EXPECT_FALSE(imaging::pictureSizeFromHeader(file).isValid());
        watchdog.finished();
        EXPECT_FALSE(watchdog.blocked());
    }
}

// A TIFF of 13 x 63879 pixels (3.3 MB at 4 bytes) whose 32769 samples a pixel make one strip of
// 27 GB: libtiff sizes the strip buffer from the tags, so Qt's TIFF reader (which our own reader
// leaves such a layout to) would ask for the 27 GB. It never gets the bytes on any road; under
// the sanitizers the allocation alone would stop the program.
TEST(HostileFiles, ATiffWhoseStripIsBeyondTheCapNeverReachesQtsReader)
{
    QByteArray tif("II*\0", 4);
    putLe32(tif, 8);
    const std::pair<quint16, quint32> tags[] = {
        {256, 13}, {257, 63879}, {258, 8}, {259, 5 /* LZW */}, {262, 3 /* palette */}, {273, 0 /* strip */},
        {277, 32769},
    };
    putLe16(tif, uint32_t(std::size(tags)));
    for (const auto& [tag, value] : tags) {
        putLe16(tif, tag);
        putLe16(tif, tag == 273 ? 4 : 3);  // LONG for the offset, SHORT for the rest
        putLe32(tif, 1);
        putLe32(tif, value);
    }
    putLe32(tif, 0);
    setLe32(tif, 8 + 2 + 5 * 12 + 8, uint32_t(tif.size()));  // the strip: what follows
    tif.append(QByteArray("\x80\x00\x00\x00", 4));          // LZW's clear code, then nothing
    ASSERT_FALSE(codecs::detail::tiffDirectoriesWithinCap(tif));
    EXPECT_FALSE(readPictureData(tif).ok());
    EXPECT_TRUE(readPicturePreview(tif, 32).isNull());
    EXPECT_FALSE(codecs::readBytes(tif, QStringLiteral("x.tif")).ok());

    // the same directory with one sample a pixel (a strip of 830,427 bytes) passes
    setLe32(tif, 8 + 2 + 6 * 12 + 8, 1);
    EXPECT_TRUE(codecs::detail::tiffDirectoriesWithinCap(tif));
}

// An RGB TIFF of 512 x 512 pixels (1 MiB at 4 bytes) with 16 samples a pixel in one strip: the
// strip, as the tags size it, is 4 MiB, and libtiff decodes a whole strip at a time. Under a cap
// of 2 MiB it is refused on every road by the strip check itself, though Qt's reader would decode
// it; the same picture with 4 samples a pixel (a strip of 1 MiB) reads.
TEST(HostileFiles, ATiffWhoseStripIsBeyondTheCapIsRefusedThoughItsPixelsFit)
{
    const CapGuard guard;
    imaging::setMaxPictureBytes(2 * 1024 * 1024);
    auto stripped = [](quint32 samples) {
        const QByteArray data = test::hostile::deflateRepeating(MAX_WBITS, {}, QByteArray(1, '\0'),
                                                                qint64(512) * 512 * samples, {});
        QByteArray tif("II*\0", 4);
        putLe32(tif, 8);
        const quint32 dataAt = 8 + 2 + 9 * 12 + 4;
        const std::pair<quint16, quint32> tags[] = {
            {256, 512}, {257, 512}, {258, 8}, {259, 8 /* deflate */}, {262, 2 /* RGB */}, {273, dataAt},
            {277, samples}, {278, 512 /* rows a strip */}, {279, quint32(data.size())},
        };
        putLe16(tif, uint32_t(std::size(tags)));
        for (const auto& [tag, value] : tags) {
            putLe16(tif, tag);
            putLe16(tif, tag == 273 || tag == 279 ? 4 : 3);  // LONG for the strip's place and size
            putLe32(tif, 1);
            putLe32(tif, value);
        }
        putLe32(tif, 0);
        return tif + data;
    };
    const QByteArray wide = stripped(16);
    EXPECT_FALSE(codecs::detail::tiffDirectoriesWithinCap(wide));
    EXPECT_FALSE(readPictureData(wide).ok());
    EXPECT_TRUE(readPicturePreview(wide, 8).isNull());
    EXPECT_FALSE(codecs::readBytes(wide, QStringLiteral("x.tif")).ok());
    // refused for its size, and told so: not called damaged
    EXPECT_EQ(codecs::detail::checkTiff(wide), codecs::detail::TiffCheck::TooLarge);
    EXPECT_EQ(readPictureData(wide).status, PictureLoad::TooLarge);
    const DecodeResult refused = codecs::readBytes(wide, QStringLiteral("x.tif"));
    EXPECT_EQ(refused.error.number, imaging_errors::OutOfMemory);
    EXPECT_EQ(refused.error.description, imaging::texts::tooLarge());

    const QByteArray plain = stripped(4);
    EXPECT_TRUE(codecs::detail::tiffDirectoriesWithinCap(plain));
    EXPECT_EQ(readPictureData(plain).image.size(), QSize(512, 512));
    const DecodeResult read = codecs::readBytes(plain, QStringLiteral("x.tif"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.pages.first().image.size(), QSize(512, 512));
}
