// Every road that reads a picture reads every kind the image window's open dialog offers, judged by
// the bytes as the image window judges them: the pictures the program writes itself (TGA, PCX,
// PSD and the metafiles among them), a TGA without its footer whatever it is named, and the first
// picture of a kind the program reads among those another program puts on the clipboard.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "imaging/ImagingTexts.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImagingDocument.h"
#include "imaging/core/PictureGuard.h"
#include "platform/PictureFile.h"
#include "support/ClipboardOffer.h"
#include "support/HostilePictures.h"

using namespace quendra;
namespace hostile = quendra::test::hostile;

namespace {

// 16 x 8: the left half black, the right half white, which every kind keeps (WBMP has two colours).
QImage halves()
{
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

// Black on the left, white on the right (JPEG within a few steps).
void expectHalves(const QImage& img, const std::string& road)
{
    SCOPED_TRACE(road);
    ASSERT_EQ(img.size(), QSize(16, 8));
    for (const QPoint at : {QPoint(1, 1), QPoint(6, 6)})
        EXPECT_LE(qGray(img.pixel(at)), 24) << at.x() << "," << at.y();
    for (const QPoint at : {QPoint(9, 1), QPoint(14, 6)})
        EXPECT_GE(qGray(img.pixel(at)), 231) << at.x() << "," << at.y();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

constexpr qsizetype kTgaFooter = 26;  // extension and developer offsets, the signature

}  // namespace

// Each kind the program writes, each written from a colour, a grey and a palette picture by the
// program's own writer, is read whole on every road: "Load Picture", a chosen file (the template
// window, the drawing editor, setup), a stored field, its preview, a note's embedded picture.
TEST(PictureKinds, EveryKindTheProgramWritesIsReadOnEveryRoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int kinds = 0;
    for (int code = format_codes::Jpg; code <= format_codes::Ico; ++code) {
        if (!codecs::canWrite(code))
            continue;
        ++kinds;
        for (const ImageType type : {ImageType::Rgb24, ImageType::Grey8, ImageType::Palette8}) {
            SCOPED_TRACE(codecs::extensionFor(code).toStdString() + " of type " + std::to_string(int(type)));
            const QString path =
                dir.filePath(QStringLiteral("picture%1.%2").arg(int(type)).arg(codecs::extensionFor(code)));
            ImagingError err;
            ASSERT_TRUE(codecs::writeFile(imaging::toType(halves(), type), type, path, code, {}, &err))
                << err.description.toStdString();
            const QByteArray bytes = fileBytes(path);
            const DecodeResult loaded = codecs::readFile(path);
            ASSERT_TRUE(loaded.ok()) << loaded.error.description.toStdString();
            expectHalves(loaded.pages.first().image, "Load Picture");
            expectHalves(readPictureFile(path).image, "a chosen file");
            expectHalves(readPictureData(bytes).image, "a stored field");
            EXPECT_EQ(readPicturePreview(bytes, 8).size(), QSize(8, 4));
            const QUrl embedded(QStringLiteral("data:image/x;base64,") + QString::fromLatin1(bytes.toBase64()));
            expectHalves(imaging::textPicture(embedded), "a note's picture");
        }
    }
    EXPECT_EQ(kinds, 10);
}

// TGA has no signature: a TGA without its footer, of each kind the program writes and packed
// (run-length encoded), named *.tla (an extension the open dialog lists) or *.jpg, is told by its
// header on "Load Picture" and every other road.
TEST(PictureKinds, ATgaWithoutItsFooterIsToldByItsHeaderWhateverItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::pair<std::string, QByteArray>> tgas;
    for (const ImageType type : {ImageType::Rgb24, ImageType::Grey8, ImageType::Palette8, ImageType::Rgba32}) {
        const QByteArray written = codecs::writeTga(imaging::toType(halves(), type), type);
        ASSERT_TRUE(written.endsWith(QByteArray("TRUEVISION-XFILE.\0", 18)));
        tgas.emplace_back("type " + std::to_string(int(type)), written.chopped(kTgaFooter));
    }
    // packed true colour, bottom-up: each row a run of 8 black pixels and one of 8 white ones
    QByteArray packed("\0\0\x0A\0\0\0\0\0\0\0\0\0", 12);
    hostile::putLe16(packed, 16);
    hostile::putLe16(packed, 8);
    packed.append(char(24)).append(char(0));
    for (int y = 0; y < 8; ++y)
        packed.append("\x87\0\0\0\x87\xFF\xFF\xFF", 8);
    tgas.emplace_back("packed", packed);
    for (const auto& [name, bytes] : tgas) {
        for (const QString& fileName : {QStringLiteral("picture.tla"), QStringLiteral("picture.jpg")}) {
            SCOPED_TRACE(name + " named " + fileName.toStdString());
            const QString path = writeBytes(dir, fileName, bytes);
            const DecodeResult loaded = codecs::readFile(path);
            ASSERT_TRUE(loaded.ok()) << loaded.error.description.toStdString();
            EXPECT_EQ(loaded.formatCode, format_codes::Tga);
            expectHalves(loaded.pages.first().image, "Load Picture");
            expectHalves(readPictureFile(path).image, "a chosen file");
        }
        expectHalves(readPictureData(bytes).image, "a stored field");
    }
}

// Another program offers its picture in several forms, in its own order: the first of a kind the
// program reads is pasted, whatever comes before it; with none of them, nothing is, with the
// message. (Each form holds a picture of its own size, so the one taken shows.)
TEST(PictureKinds, PasteTakesTheFirstFormOfAKindTheProgramReads)
{
    const QByteArray webp = hostile::written("webp", 5, 5);
    const QByteArray ppm = hostile::written("ppm", 9, 9);
    const QByteArray png = hostile::written("png", 7, 3);
    const QByteArray bmp = hostile::written("bmp", 6, 4);
    for (const QByteArray& b : {webp, ppm, png, bmp})
        ASSERT_FALSE(b.isEmpty());
    struct Case {
        const char* name;
        std::vector<test::OfferedForm> offered;
        QSize pasted;  // invalid: nothing
    };
    const Case cases[] = {
        {"WebP, then PNG", {{"image/webp", webp}, {"image/png", png}}, QSize(7, 3)},
        {"PPM, then BMP", {{"image/x-portable-pixmap", ppm}, {"image/bmp", bmp}}, QSize(6, 4)},
        {"PNG, then WebP", {{"image/png", png}, {"image/webp", webp}}, QSize(7, 3)},
        {"WebP alone", {{"image/webp", webp}}, QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::offerOnClipboard(c.offered);
        ImagingDocument doc;
        ASSERT_TRUE(doc.importFromNew(3, 3, qRgb(0, 0, 255), ImageType::Rgb24, QString()));
        const bool pasted = doc.importFromClipboard(QString());
        EXPECT_EQ(pasted, c.pasted.isValid());
        if (c.pasted.isValid()) {
            EXPECT_EQ(doc.picture().size(), c.pasted);
        } else {
            EXPECT_EQ(doc.lastError().description, imaging::texts::clipboardEmpty());
            EXPECT_EQ(doc.picture().size(), QSize(3, 3));
        }
    }
    // a PNG or a GIF cut to half: damaged, said so, nothing pasted
    for (const auto& [type, bytes] : {std::pair{"image/png", hostile::written("png", 64, 48)},
                                      std::pair{"image/gif", hostile::gifOf(64, 48)}}) {
        SCOPED_TRACE(type);
        test::offerOnClipboard({{type, bytes.left(bytes.size() / 2)}});
        ImagingDocument doc;
        ASSERT_TRUE(doc.importFromNew(3, 3, qRgb(0, 0, 255), ImageType::Rgb24, QString()));
        EXPECT_FALSE(doc.importFromClipboard(QString()));
        EXPECT_EQ(doc.lastError().description, imaging::texts::clipboardDamaged());
        EXPECT_EQ(doc.picture().size(), QSize(3, 3));
    }
    QGuiApplication::clipboard()->clear();
}
