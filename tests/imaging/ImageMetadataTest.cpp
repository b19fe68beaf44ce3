// The metadata reader on files too short or too odd to hold any tag: it must answer "no metadata"
// and never throw (a throw out of it ends the program).
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageMetadata.h"

using namespace quendra;

namespace {

// The start of a few formats' signatures, so the short inputs reach each format's reader.
QByteArray prefix(int which)
{
    switch (which) {
    case 0: return {};
    case 1: return QByteArray("\xFF\xD8\xFF\xE1", 4);                 // JPEG with an APP1
    case 2: return QByteArray("II*\0", 4);                            // TIFF, little endian
    case 3: return QByteArray("MM\0*", 4);                            // TIFF, big endian
    case 4: return QByteArray("\x89PNG\r\n\x1a\n", 8);                // PNG
    case 5: return QByteArray("GIF89a", 6);
    case 6: return QByteArray("BM", 2);
    case 7: return QByteArray("8BPS", 4);                             // Photoshop
    case 8: return QByteArray("RIFF\0\0\0\0WEBP", 12);
    case 9: return QByteArray("\0\0\0\x0c" "jP  \r\n\x87\n", 12);     // JPEG 2000
    default: return {};
    }
}

TEST(ImageMetadataTest, ShortInputsOfEveryKindGiveNoMetadataAndNoThrow)
{
    for (int kind = 0; kind < 10; ++kind) {
        for (int len = 0; len <= 30; ++len) {
            for (const char fill : {'\0', '\xFF', 'A'}) {
                QByteArray bytes = prefix(kind).left(len);
                bytes.append(QByteArray(len - bytes.size(), fill));
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << len << " bytes, fill "
                                                << int(uchar(fill)));
                metadata::ReadResult r;
                EXPECT_NO_THROW(r = metadata::read(bytes));
                ASSERT_TRUE(r.data);
                EXPECT_TRUE(r.data->exif.isEmpty());
                EXPECT_TRUE(r.data->iptc.isEmpty());
                EXPECT_FALSE(r.data->hasThumbnail());
            }
        }
    }
}

// The smallest pictures the program's own savers write, read back through the file path.
TEST(ImageMetadataTest, TheSmallestSavedPicturesReadBackWithoutMetadata)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage mono(13, 7, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    QImage rgb(1, 1, QImage::Format_RGB32);
    rgb.fill(qRgb(10, 20, 30));
    struct Case {
        const char* name;
        QImage image;
        ImageType type;
        int code;
    } cases[] = {
        {"tiny.wbmp", mono, ImageType::Bilevel, format_codes::Wbmp},
        {"tiny.tga", rgb, ImageType::Rgb24, format_codes::Tga},
        {"tiny.pcx", rgb, ImageType::Rgb24, format_codes::Pcx},
        {"tiny.bmp", mono, ImageType::Bilevel, format_codes::Bmp},
        {"tiny.png", rgb, ImageType::Rgb24, format_codes::Png},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ImagingError err;
        ASSERT_TRUE(codecs::writeFile(c.image, c.type, path, c.code, SaveOptions{}, &err)) << err.description.toStdString();
        metadata::ReadResult r;
        EXPECT_NO_THROW(r = metadata::readFile(path));
        ASSERT_TRUE(r.data);
        EXPECT_TRUE(r.data->exif.isEmpty());
        EXPECT_TRUE(r.data->iptc.isEmpty());
        EXPECT_FALSE(r.data->hasThumbnail());
    }
}

}  // namespace
