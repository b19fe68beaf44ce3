/*
 * Writes pictures of every image type through the codecs layer, reads them back, and checks what
 * returns: size, format code, page count, stored type, and pixels wherever the format can hold
 * them. Each test gets its own temporary folder from the fixture, so no written file reaches
 * another test. The two tables at the top drive the round-trip loops, and keepsColours and
 * keepsAlpha decide for each format and type whether comparing pixels is fair. Later tests feed
 * readFile and readBytes hand-built, cut-down or oversized byte streams, where only a set error
 * and no picture counts as a pass. The extension table and the PackBits helpers are checked last.
 */
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "imaging/core/CodecUtil.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/ImagingTexts.h"

using namespace quendra;
using quendra::test::samePixels;
using quendra::test::testPicture;

namespace {

// Every ImageType the loops write; each one must survive every writable format at least in size.
const ImageType kAllTypes[] = {ImageType::Bilevel, ImageType::Palette8,    ImageType::Palette8Alpha,
                               ImageType::Grey8,   ImageType::Grey16Alpha, ImageType::Rgb24,
                               ImageType::Rgba32};
// The formats writeFile must produce; readFile must recognise the output of each one and report
// the same code back in formatCode.
const int kWritable[] = {format_codes::Jpg, format_codes::Png, format_codes::Psd, format_codes::Tif,
                         format_codes::Pcx, format_codes::Tga, format_codes::Wbmp, format_codes::Bmp,
                         format_codes::Wmf, format_codes::Emf};

// An empty array comes back when the file cannot be opened, so a missing file never equals
// non-empty expected content.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open is reported but the
// calling test goes on.
void writeBytes(const QString& path, const QByteArray& b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// Whether a format keeps every colour of a picture of type t (alpha aside).
bool keepsColours(int code, ImageType t)
{
    // JPEG is lossy, so it is never compared. WBMP keeps colours only for a bilevel picture. Every
    // other writable format is expected to keep them.
    switch (code) {
    case format_codes::Jpg: return false;
    case format_codes::Wbmp: return t == ImageType::Bilevel;
    default: return true;
    }
}

// Whether a format keeps alpha.
bool keepsAlpha(int code, ImageType t)
{
    // A type without alpha has no alpha to lose, so only types that carry alpha reach the
    // per-format switch.
    if (!imaging::typeHasAlpha(t))
        return true;
    switch (code) {
    case format_codes::Png:
    case format_codes::Psd:
    case format_codes::Tga:
    case format_codes::Tif: return true;
    // PCX keeps alpha only for Rgba32. Palette8Alpha and Grey16Alpha written to PCX lose it.
    case format_codes::Pcx: return t == ImageType::Rgba32;
    default: return false;
    }
}

// The temporary folder lives as long as the fixture, and path() names files inside it, so each
// test starts with an empty folder.
class ImageCodecsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace

TEST_F(ImageCodecsTest, EveryWritableFormatReadsBackEveryTypeWithItsSize)
{
    for (int code : kWritable) {
        for (ImageType t : kAllTypes) {
            // The trace names the format code and type number, so a failure inside the nested
            // loops shows which pair caused it.
            SCOPED_TRACE(QStringLiteral("format %1, type %2").arg(code).arg(int(t)).toStdString());
            const QImage pic = testPicture(t);
            // Code and type are both in the file name, so each pair writes its own file, and the
            // extension matches the format being written.
            const QString file = path(QStringLiteral("pic%1_%2.%3").arg(code).arg(int(t)).arg(codecs::extensionFor(code)));
            ImagingError err;
            ASSERT_TRUE(codecs::writeFile(pic, t, file, code, SaveOptions{}, &err)) << err.description.toStdString();
            const DecodeResult back = codecs::readFile(file);
            ASSERT_TRUE(back.ok()) << back.error.description.toStdString();
            // One written picture must read back as exactly one page in every writable format.
            ASSERT_EQ(back.pages.size(), 1);
            EXPECT_EQ(back.formatCode, code);
            EXPECT_EQ(back.pages[0].image.size(), pic.size());
            if (keepsColours(code, t)) {
                // Example: Rgba32 to BMP compares colours but leaves alpha out, because keepsAlpha
                // returns false for BMP when the type has alpha.
                EXPECT_TRUE(samePixels(back.pages[0].image, pic, keepsAlpha(code, t)));
            }
        }
    }
}

TEST_F(ImageCodecsTest, OwnCodecsKeepTheTypeWhereTheFormatCanHoldIt)
{
    struct Case {
        int code;
        ImageType written;
        ImageType read;
    };
    // Each case pairs the type written with the type the reader must report; only the format and
    // type pairs listed are required to keep their type.
    const Case cases[] = {
        {format_codes::Pcx, ImageType::Bilevel, ImageType::Bilevel},
        {format_codes::Pcx, ImageType::Palette8, ImageType::Palette8},
        {format_codes::Pcx, ImageType::Grey8, ImageType::Grey8},
        {format_codes::Pcx, ImageType::Rgb24, ImageType::Rgb24},
        {format_codes::Pcx, ImageType::Rgba32, ImageType::Rgba32},
        {format_codes::Psd, ImageType::Bilevel, ImageType::Bilevel},
        {format_codes::Psd, ImageType::Palette8, ImageType::Palette8},
        {format_codes::Psd, ImageType::Grey8, ImageType::Grey8},
        {format_codes::Psd, ImageType::Rgb24, ImageType::Rgb24},
        {format_codes::Psd, ImageType::Rgba32, ImageType::Rgba32},
        {format_codes::Tga, ImageType::Palette8, ImageType::Palette8},
        {format_codes::Tga, ImageType::Palette8Alpha, ImageType::Palette8Alpha},
        {format_codes::Tga, ImageType::Grey8, ImageType::Grey8},
        {format_codes::Tga, ImageType::Rgb24, ImageType::Rgb24},
        {format_codes::Tga, ImageType::Rgba32, ImageType::Rgba32},
        {format_codes::Tif, ImageType::Bilevel, ImageType::Bilevel},
        {format_codes::Tif, ImageType::Palette8, ImageType::Palette8},
        {format_codes::Tif, ImageType::Grey8, ImageType::Grey8},
        {format_codes::Wmf, ImageType::Palette8, ImageType::Palette8},
        {format_codes::Emf, ImageType::Rgb24, ImageType::Rgb24},
        {format_codes::Emf, ImageType::Bilevel, ImageType::Bilevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("format %1, type %2").arg(c.code).arg(int(c.written)).toStdString());
        // One file name per extension is reused, so each case overwrites the file the previous
        // case of that format wrote.
        const QString file = path(QStringLiteral("t.%1").arg(codecs::extensionFor(c.code)));
        ASSERT_TRUE(codecs::writeFile(testPicture(c.written), c.written, file, c.code, SaveOptions{}, nullptr));
        const DecodeResult back = codecs::readFile(file);
        ASSERT_TRUE(back.ok());
        // Both types are compared as int, so a failure prints plain numbers.
        EXPECT_EQ(int(back.pages[0].type), int(c.read));
    }
}

TEST_F(ImageCodecsTest, TiffPagesAreAppendedAndAllRead)
{
    const QString file = path(QStringLiteral("pages.tif"));
    // The first page is written normally and the next two are appended. Each page has its own size
    // and type, so the page order can be checked by size alone.
    ASSERT_TRUE(codecs::writeFile(testPicture(ImageType::Rgb24, 40, 30), ImageType::Rgb24, file, format_codes::Tif,
                                  SaveOptions{}, nullptr));
    ImagingError err;
    ASSERT_TRUE(codecs::appendTiffPage(testPicture(ImageType::Grey8, 20, 10), ImageType::Grey8, file, SaveOptions{}, &err))
        << err.description.toStdString();
    ASSERT_TRUE(codecs::appendTiffPage(testPicture(ImageType::Bilevel, 9, 7), ImageType::Bilevel, file, SaveOptions{}, &err));
    const DecodeResult back = codecs::readFile(file);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.pages.size(), 3);
    EXPECT_EQ(back.pages[0].image.size(), QSize(40, 30));
    EXPECT_EQ(back.pages[1].image.size(), QSize(20, 10));
    EXPECT_EQ(back.pages[2].image.size(), QSize(9, 7));
    // Only the grey page is compared pixel for pixel, without alpha, as Grey8 has none.
    EXPECT_TRUE(samePixels(back.pages[1].image, testPicture(ImageType::Grey8, 20, 10), false));

    // appending to a missing file creates it; to a file that is not TIFF fails and leaves it alone
    const QString fresh = path(QStringLiteral("fresh.tif"));
    // With no file at the path, appendTiffPage writes a one-page TIFF.
    EXPECT_TRUE(codecs::appendTiffPage(testPicture(ImageType::Rgb24), ImageType::Rgb24, fresh, SaveOptions{}, nullptr));
    EXPECT_EQ(codecs::readFile(fresh).pages.size(), 1);
    const QString png = path(QStringLiteral("not.tif"));
    writeBytes(png, "this is not a TIFF file");
    EXPECT_FALSE(codecs::appendTiffPage(testPicture(ImageType::Rgb24), ImageType::Rgb24, png, SaveOptions{}, &err));
    // The refused append must leave the non-TIFF file byte for byte as it was.
    EXPECT_EQ(fileBytes(png), QByteArray("this is not a TIFF file"));
}

TEST_F(ImageCodecsTest, TiffCompressionsReadBack)
{
    // Each compression value from 0 to 6 is cast straight into TiffCompression and tried with four
    // types, including a bilevel and an alpha type.
    for (int c = 0; c <= 6; ++c) {
        for (ImageType t : {ImageType::Bilevel, ImageType::Grey8, ImageType::Rgb24, ImageType::Rgba32}) {
            SCOPED_TRACE(QStringLiteral("compression %1, type %2").arg(c).arg(int(t)).toStdString());
            SaveOptions opt;
            opt.tiffCompression = TiffCompression(c);
            const QString file = path(QStringLiteral("c%1_%2.tif").arg(c).arg(int(t)));
            ImagingError err;
            ASSERT_TRUE(codecs::writeFile(testPicture(t), t, file, format_codes::Tif, opt, &err))
                << err.description.toStdString();
            const DecodeResult back = codecs::readFile(file);
            ASSERT_TRUE(back.ok());
            EXPECT_EQ(back.pages[0].image.size(), testPicture(t).size());
            // JPEG compression is lossy, so only the size is checked; every other compression must
            // give the same pixels, alpha included.
            if (TiffCompression(c) != TiffCompression::Jpeg) {
                EXPECT_TRUE(samePixels(back.pages[0].image, testPicture(t), true));
            }
        }
    }
}

TEST_F(ImageCodecsTest, FilesThatAreNoPictureAreRefusedWithTheInvalidImageText)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // a metafile that only draws (a rectangle), without a bitmap
    QByteArray vectorWmf;
    // The header is written little-endian. The total size 9 + 7 + 3 counts 16-bit words: a 9-word
    // header, a 7-word rectangle record (a 2-word size, a 1-word function and 4 parameters) and a
    // 3-word end record.
    codecs::detail::putLe16(vectorWmf, 1);
    codecs::detail::putLe16(vectorWmf, 9);
    codecs::detail::putLe16(vectorWmf, 0x0300);
    codecs::detail::putLe32(vectorWmf, 9 + 7 + 3);
    codecs::detail::putLe16(vectorWmf, 0);
    codecs::detail::putLe32(vectorWmf, 7);
    codecs::detail::putLe16(vectorWmf, 0);
    codecs::detail::putLe32(vectorWmf, 7);
    codecs::detail::putLe16(vectorWmf, 0x041B);  // META_RECTANGLE
    for (int v : {10, 10, 0, 0})
        codecs::detail::putLe16(vectorWmf, uint32_t(v));
    codecs::detail::putLe32(vectorWmf, 3);
    codecs::detail::putLe16(vectorWmf, 0);
    // None of these is a decodable picture of the format its extension names. They include an
    // empty file and a PSD signature followed by garbage.
    const Case cases[] = {
        {"text.jpg", "This is a plain text file, not a picture.\n"},
        {"text.png", "Hello"},
        {"empty.bmp", ""},
        {"text.tga", "just text in a tga"},
        {"text.wbmp", "text"},
        {"vector.wmf", vectorWmf},
        {"text.emf", "EMF? no"},
        {"noise.psd", QByteArray("8BPS\x00\x01garbage", 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        writeBytes(file, c.bytes);
        const DecodeResult r = codecs::readFile(file);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.pages.isEmpty());
        // Every refusal carries the same error number and user-facing text, whatever the format.
        EXPECT_EQ(r.error.number, imaging_errors::InvalidPicture);
        EXPECT_EQ(r.error.description, QStringLiteral("The image you selected is corrupt or not supported."));
    }
}

TEST_F(ImageCodecsTest, TruncatedFilesOfOurFormatsNeverReadPastTheEnd)
{
    for (int code : {format_codes::Pcx, format_codes::Psd, format_codes::Tga, format_codes::Wmf, format_codes::Emf}) {
        for (ImageType t : {ImageType::Palette8, ImageType::Rgb24, ImageType::Rgba32}) {
            const QString file = path(QStringLiteral("full.%1").arg(codecs::extensionFor(code)));
            ASSERT_TRUE(codecs::writeFile(testPicture(t), t, file, code, SaveOptions{}, nullptr));
            const QByteArray full = fileBytes(file);
            // The small fixed cuts land in headers; the fractions and the cuts measured from the
            // end land in pixel data and trailing parts. For a 900-byte file, size - 800 is 100
            // and size - 30 is 870. A cut that is not positive, or not below the size, is skipped
            // by the check below.
            for (qsizetype cut : {qsizetype(1), qsizetype(17), qsizetype(60), full.size() / 3, full.size() / 2,
                                  full.size() - 800, full.size() - 30}) {
                if (cut <= 0 || cut >= full.size())
                    continue;
                SCOPED_TRACE(QStringLiteral("format %1 type %2 cut at %3").arg(code).arg(int(t)).arg(cut).toStdString());
                // The cut bytes are decoded from memory, with the original path passed alongside.
                const DecodeResult r = codecs::readBytes(full.left(cut), file);
                // either refused, or (for formats that end with optional data) a picture of the right size
                if (r.ok())
                    EXPECT_EQ(r.pages[0].image.size(), testPicture(t).size());
                else
                    EXPECT_TRUE(r.error.isSet());
            }
        }
    }
}

TEST_F(ImageCodecsTest, DeclaredSizesBeyondTheLimitAreRefusedBeforeAllocating)
{
    // headers that announce 60000 x 60000 pictures (14 GB at 4 bytes a pixel)
    QByteArray psd("8BPS", 4);
    // The header fields are written big-endian with the codec's own helpers, and the two 60000
    // values are the announced dimensions.
    codecs::detail::putBe16(psd, 1);
    psd.append(QByteArray(6, 0));
    codecs::detail::putBe16(psd, 3);
    codecs::detail::putBe32(psd, 60000);
    codecs::detail::putBe32(psd, 60000);
    codecs::detail::putBe16(psd, 8);
    codecs::detail::putBe16(psd, 3);
    psd.append(QByteArray(16, 0));

    QByteArray pcx(128, 0);
    pcx[0] = 0x0A;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = char(0x5F);  // xmax = 59999
    pcx[9] = char(0xEA);
    pcx[10] = char(0x5F);
    pcx[11] = char(0xEA);
    pcx[65] = 3;
    pcx[66] = char(0x60);
    pcx[67] = char(0xEA);

    QByteArray tga(18, 0);
    tga[2] = 2;
    tga[12] = char(0x60);
    tga[13] = char(0xEA);
    tga[14] = char(0x60);
    tga[15] = char(0xEA);
    tga[16] = 32;

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // None of the three headers carries pixel data, yet the expected error is OutOfMemory and not
    // a truncation error.
    for (const Case& c : {Case{"huge.psd", psd}, Case{"huge.pcx", pcx}, Case{"huge.tga", tga}}) {
        SCOPED_TRACE(c.name);
        const DecodeResult r = codecs::readBytes(c.bytes, QString::fromLatin1(c.name));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error.number, imaging_errors::OutOfMemory);
    }

    // a real PNG larger than a lowered limit
    const qint64 before = imaging::maxPictureBytes();
    // The limit is 1,048,576 bytes. An 800 x 600 picture is 1,440,000 bytes at 3 bytes a pixel or
    // 1,920,000 at 4, so it is over the limit either way.
    imaging::setMaxPictureBytes(1024 * 1024);
    const QString file = path(QStringLiteral("big.png"));
    // The file is saved with QImage::save and not with writeFile, so the PNG comes from Qt's own
    // writer.
    ASSERT_TRUE(testPicture(ImageType::Rgb24, 800, 600).save(file, "PNG"));
    const DecodeResult r = codecs::readFile(file);
    // The limit is restored right after the read and before any check, so the lowered value
    // reaches no later test.
    imaging::setMaxPictureBytes(before);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error.number, imaging_errors::OutOfMemory);
    // With the limit back, the same file reads, so the refusal came from the limit alone.
    EXPECT_TRUE(codecs::readFile(file).ok());
}

TEST(ImageCodecsTable, FormatCodesAndExtensions)
{
    // The codes are written as numbers, so the test pins their numeric values and not just the
    // names.
    const std::pair<int, const char*> table[] = {{1, "jpg"}, {2, "png"}, {9, "psd"}, {3, "tif"}, {4, "pcx"},
                                                 {5, "tga"}, {10, "wbmp"}, {6, "bmp"}, {7, "wmf"}, {8, "emf"}};
    for (const auto& [code, ext] : table) {
        EXPECT_EQ(codecs::extensionFor(code), QString::fromLatin1(ext));
        // The extension is upper-cased here, so the lookup must ignore case.
        EXPECT_EQ(codecs::formatCodeForExtension(QString::fromLatin1(ext).toUpper()), code);
    }
    // Codes outside 1 to 10 have no extension and give an empty string.
    EXPECT_EQ(codecs::extensionFor(0), QString());
    EXPECT_EQ(codecs::extensionFor(11), QString());
    // A leading dot and the four-letter tiff spelling map to Tif as well.
    EXPECT_EQ(codecs::formatCodeForExtension(QStringLiteral(".tiff")), format_codes::Tif);
}

TEST(PackBits, RoundTripsRunsAndLiterals)
{
    // The inputs are empty, one byte, a 300-byte run, a pattern with no runs, mixed short runs and
    // literals, and a 129-byte run followed by one literal. The long runs pass the 128-byte packet
    // limit of PackBits.
    const QByteArray inputs[] = {QByteArray(), QByteArray("a"), QByteArray(300, 'x'), QByteArray("abcabcabc"),
                                 QByteArray("aaabbbcccdefgggggggggh"), QByteArray(129, 'z') + QByteArray("q")};
    for (const QByteArray& in : inputs) {
        const QByteArray packed =
            codecs::detail::packBits(reinterpret_cast<const uchar*>(in.constData()), int(in.size()));
        // The output is sized to the input, so unpackBits must fill exactly that many bytes from
        // the packed stream.
        QByteArray out(in.size(), 0);
        codecs::detail::Reader r(packed);
        ASSERT_TRUE(codecs::detail::unpackBits(r, reinterpret_cast<uchar*>(out.data()), int(out.size())));
        EXPECT_EQ(out, in);
    }
}
