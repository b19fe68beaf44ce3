// Our own readers of metafiles and PSD, and the icon reader's road, decode a picture that fits the
// cap within the decoding process's limit (the cap and the decoder's margin), and tell one that
// does not as too large, before it is decoded; an icon whose directory lies about its pictures is
// judged by the pictures themselves, and one whose entry is not within its bytes is damaged.
#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

#include "MemoryPeak.h"
#include "imaging/ImagingTexts.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/PictureGuard.h"
#include "platform/PictureFile.h"
#include "support/HostilePictures.h"

using namespace quendra;
namespace hostile = quendra::test::hostile;
namespace decoder = quendra::imaging::decoder;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The cap and the decoder's limits as they were, however the test ends; the processes that
// decoded these pictures are not kept for the next test.
struct LimitsGuard {
    qint64 cap = imaging::maxPictureBytes();
    decoder::Limits limits = decoder::limits();
    ~LimitsGuard()
    {
        imaging::setMaxPictureBytes(cap);
        decoder::setLimits(limits);
        decoder::endIdle();
    }
};

// The decoder's own memory beside the picture (where a sanitizer keeps freed memory and its
// shadow resident, the decoder itself takes more).
const qint64 kMargin = (test::kFreedMemoryStaysResident ? 256 : 16) * kMiB;

// w x h: the left half red, the right half blue.
QImage redBlue(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(row, row + w / 2, qRgb(255, 0, 0));
    }
    return img;
}

// PackBits of a row made of runs of equal bytes (each run of 2 to 128 one packet).
QByteArray packRuns(const QByteArray& row)
{
    QByteArray out;
    for (qsizetype i = 0; i < row.size();) {
        qsizetype n = 1;
        while (i + n < row.size() && n < 128 && row[i + n] == row[i])
            ++n;
        if (n == 1)
            out.append('\0').append(row[i]);
        else
            out.append(char(1 - n)).append(row[i]);
        i += n;
    }
    return out;
}

// An RGB PSD of 16 bits a sample with an alpha channel, w x h: the left half red, the right half
// blue, alpha 0x8080 (every sample's bytes equal, so that rows pack into runs); raw or packed.
QByteArray psd16(int w, int h, bool packed)
{
    QByteArray psd("8BPS\0\1\0\0\0\0\0\0", 12);
    psd.append('\0').append(char(4));  // channels
    hostile::putBe32(psd, quint32(h));
    hostile::putBe32(psd, quint32(w));
    psd.append('\0').append(char(16));  // depth
    psd.append('\0').append(char(3));   // RGB
    for (int i = 0; i < 3; ++i)
        hostile::putBe32(psd, 0);  // colour mode data, resources, layers
    psd.append('\0').append(char(packed ? 1 : 0));
    std::vector<QByteArray> rows;  // one row of each channel, every row of a channel alike
    for (const auto& [left, right] : {std::pair{0xFF, 0x00}, std::pair{0x00, 0x00}, std::pair{0x00, 0xFF},
                                      std::pair{0x80, 0x80}})
        rows.push_back(QByteArray(w, char(left)) + QByteArray(w, char(right)));  // w / 2 samples of 2 bytes each
    if (!packed) {
        for (const QByteArray& row : rows)
            psd += row.repeated(h);
        return psd;
    }
    QByteArray lengths, data;
    for (const QByteArray& row : rows) {
        const QByteArray p = packRuns(row);
        for (int y = 0; y < h; ++y) {
            lengths.append(char(p.size() >> 8)).append(char(p.size() & 0xFF));
        }
        data += p.repeated(h);
    }
    return psd + lengths + data;
}

// An icon directory of one entry claiming 16 x 16, followed by the entry's bytes.
QByteArray icoOf(const QByteArray& entry, quint32 offset = 22)
{
    QByteArray ico;
    hostile::putLe16(ico, 0);
    hostile::putLe16(ico, 1);
    hostile::putLe16(ico, 1);
    ico.append(char(16)).append(char(16)).append('\0').append('\0');
    hostile::putLe16(ico, 1);
    hostile::putLe16(ico, 32);
    hostile::putLe32(ico, quint32(entry.size()));
    hostile::putLe32(ico, offset);
    return ico + entry;
}

// A bitmap entry's header saying w x h (twice h: the mask's rows), 32 bits, and no pixels after it.
QByteArray bitmapEntryHeader(quint32 w, quint32 h)
{
    QByteArray b;
    hostile::putLe32(b, 40);
    hostile::putLe32(b, w);
    hostile::putLe32(b, 2 * h);
    hostile::putLe16(b, 1);
    hostile::putLe16(b, 32);
    for (int i = 0; i < 6; ++i)
        hostile::putLe32(b, 0);
    return b;
}

QByteArray qtIcon(int w, int h)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "ico");
    return writer.write(redBlue(w, h)) ? out : QByteArray();
}

}  // namespace

// A metafile holds its bitmap as large as the picture: a 3600 x 2800 picture (40,320,000 bytes at
// four a pixel, its 24-bit bitmap 30,240,000) decodes under a cap of 48 MiB with the decoder held
// to the cap and its 16 MiB margin (64 MiB: the bitmap copied on its way to the reader would take
// it past), and is too large under a cap of 32 MiB; so does a 24-bit PCX of the same picture (its
// three planes unpacked whole beside the picture would take it past). A 16-bit PSD with alpha of 2500 x 2500 (its
// channels 50,000,000 bytes, a file within the cap; the picture 25,000,000) decodes under the same
// cap of 48 MiB, raw or packed (its channels held whole beside the picture would take it past),
// and is too large under 16 MiB.
TEST(CodecsWithinTheCap, AMetafileOrPsdThatFitsTheCapDecodesWithinTheDecodersLimit)
{
    const LimitsGuard guard;
    decoder::setLimits({kMargin, 30, 60'000});
    const QImage metafilePicture = redBlue(3600, 2800);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString fileName;
        qint64 fits;      // a cap it decodes under
        qint64 tooSmall;  // a cap it is too large for
        QSize size;
        QRgb left, right;
    };
    const Case cases[] = {
        {"WMF", codecs::writeWmf(metafilePicture, ImageType::Rgb24, true), QStringLiteral("x.wmf"), 48 * kMiB,
         32 * kMiB, QSize(3600, 2800), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"EMF", codecs::writeEmf(metafilePicture, ImageType::Rgb24), QStringLiteral("x.emf"), 48 * kMiB, 32 * kMiB,
         QSize(3600, 2800), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"24-bit PCX", codecs::writePcx(metafilePicture, ImageType::Rgb24), QStringLiteral("x.pcx"), 48 * kMiB,
         32 * kMiB, QSize(3600, 2800), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"16-bit PSD, raw", psd16(2500, 2500, false), QStringLiteral("x.psd"), 48 * kMiB, 16 * kMiB,
         QSize(2500, 2500), qRgba(255, 0, 0, 128), qRgba(0, 0, 255, 128)},
        {"16-bit PSD, packed", psd16(2500, 2500, true), QStringLiteral("x.psd"), 48 * kMiB, 16 * kMiB,
         QSize(2500, 2500), qRgba(255, 0, 0, 128), qRgba(0, 0, 255, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        // each decode in a process of its own: where a sanitizer keeps freed memory resident, a
        // process that decoded one of these pictures before would hold it still
        decoder::endIdle();
        imaging::setMaxPictureBytes(c.fits);
        const DecodeResult r = codecs::readBytes(c.bytes, c.fileName);
        const decoder::Outcome o = decoder::lastOutcome();
        EXPECT_TRUE(r.ok()) << r.error.description.toStdString();
        EXPECT_EQ(o.ended, decoder::Ended::Answered);
        EXPECT_LE(o.peakBytes - o.sharedBytes, o.limitBytes);
        const QImage img = r.ok() ? r.pages.first().image : QImage();
        EXPECT_EQ(img.size(), c.size);
        if (img.size() == c.size) {
            EXPECT_EQ(img.pixel(10, 10), c.left);
            EXPECT_EQ(img.pixel(c.size.width() - 10, c.size.height() - 10), c.right);
        }
        // a stored field takes the same road
        decoder::endIdle();
        EXPECT_EQ(readPictureData(c.bytes).image.size(), c.size);

        imaging::setMaxPictureBytes(c.tooSmall);
        const DecodeResult refused = codecs::readBytes(c.bytes, c.fileName);
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.error.description, imaging::texts::tooLarge());
        EXPECT_EQ(readPictureData(c.bytes).status, PictureLoad::TooLarge);
    }
}

// An icon's directory gives each picture's size in a byte; the picture decoded is the entry's own.
// Under a cap of 4 MiB: an entry claiming 16 x 16 that holds a PNG of 2000 x 2000, or a bitmap whose
// header says 20000 x 20000, is too large, on every road, before it is decoded; one whose entry
// lies beyond the file's bytes is damaged. Icons as writers make them, a bitmap of 48 x 48 and a
// PNG of 256 x 256 (whose directory says 0), read under a cap just above their pictures.
TEST(CodecsWithinTheCap, AnIconIsJudgedByItsPicturesNotItsDirectory)
{
    const LimitsGuard guard;
    imaging::setMaxPictureBytes(4 * kMiB);
    struct Lying {
        const char* name;
        QByteArray bytes;
        PictureLoad load;
        QString text;
    };
    const Lying lying[] = {
        {"a PNG of 2000 x 2000", icoOf(hostile::written("png", 2000, 2000)), PictureLoad::TooLarge,
         imaging::texts::tooLarge()},
        {"a bitmap of 20000 x 20000", icoOf(bitmapEntryHeader(20000, 20000) + QByteArray(64, '\0')),
         PictureLoad::TooLarge, imaging::texts::tooLarge()},
        {"an entry beyond the bytes", icoOf(hostile::written("png", 16, 16), 4000), PictureLoad::InvalidPicture,
         imaging::texts::notSupported()},
    };
    for (const Lying& c : lying) {
        SCOPED_TRACE(c.name);
        const DecodeResult r = codecs::readBytes(c.bytes, QStringLiteral("x.ico"));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error.description, c.text);
        EXPECT_EQ(readPictureData(c.bytes).status, c.load);
        EXPECT_TRUE(readPicturePreview(c.bytes, 8).isNull());
        EXPECT_EQ(decoder::lastOutcome().ended, decoder::Ended::Answered);
    }

    const QByteArray bitmapIcon = qtIcon(48, 48);
    QByteArray pngIcon = icoOf(hostile::written("png", 256, 256));
    pngIcon[6] = pngIcon[7] = '\0';  // 256 a side, as the directory says it
    struct Legit {
        const char* name;
        QByteArray bytes;
        qint64 cap;
        QSize size;
    };
    const Legit legit[] = {
        {"bitmap of 48 x 48", bitmapIcon, 48 * 48 * 4 + 48 * 4 + 1024, QSize(48, 48)},
        {"PNG of 256 x 256", pngIcon, 256 * 256 * 4 + 1024, QSize(256, 256)},
    };
    for (const Legit& c : legit) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        imaging::setMaxPictureBytes(c.cap);
        const DecodeResult r = codecs::readBytes(c.bytes, QStringLiteral("x.ico"));
        ASSERT_TRUE(r.ok()) << r.error.description.toStdString();
        EXPECT_EQ(r.pages.first().image.size(), c.size);
        EXPECT_EQ(readPictureData(c.bytes).image.size(), c.size);
    }
}
