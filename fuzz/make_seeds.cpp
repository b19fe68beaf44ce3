// Writes the seed corpus of every fuzz target with our own savers: small pictures of each image
// type in each format we write (and the TIFF compressions), so the fuzzers start from files the
// readers know, and stored drawings of the drawing editor written by the drawing itself. Usage:
// make_seeds <folder>; one sub-folder per target.
#include <QBuffer>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <zlib.h>

#include "platform/PictureFile.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageMetadata.h"
#include "patients/core/CanvasDrawing.h"
#include "support/HostilePictures.h"

using namespace quendra;

namespace {

const ImageType kTypes[] = {ImageType::Bilevel, ImageType::Palette8, ImageType::Palette8Alpha, ImageType::Grey8,
                            ImageType::Grey16Alpha, ImageType::Rgb24, ImageType::Rgba32};

QImage picture(ImageType t, int w = 13, int h = 7)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba(x * 19 % 256, y * 37 % 256, (x + y) * 23 % 256, 80 + (x * 13 % 176)));
    return imaging::toType(img, t);
}

QImage picture13x7()
{
    return picture(ImageType::Rgb24);
}

// The bytes compressed as gzip (as a compressed SVG is stored).
QByteArray gzipped(const QByteArray& in)
{
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(int(deflateBound(&zs, uLong(in.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const bool done = deflate(&zs, Z_FINISH) == Z_STREAM_END;
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return done ? out : QByteArray();
}

bool put(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(name));
    return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray saved(const QImage& img, ImageType t, int code, const SaveOptions& opt = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.") + codecs::extensionFor(code));
    if (!codecs::writeFile(img, t, path, code, opt, nullptr))
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stored drawings: one of each kind of object, and one of them all with turned boxes.
bool putDrawings(const QString& folder)
{
    bool ok = true;
    auto write = [&](const QString& name, const patients::CanvasDrawing& d) {
        ok &= put(folder, name + ".svg", d.toSvg());
    };
    patients::CanvasDrawing lines;
    lines.setPen(QColor(0, 0, 255), 2);
    lines.addLine({1.5, 2.25}, {80, 40});
    lines.setPen(QColor(0, 128, 0), 0);
    lines.addRectangle(QRectF(10, 10, 30, 20));
    write("lines", lines);
    patients::CanvasDrawing curve;
    curve.addBezier({0, 60}, {20, 30}, {40, 90}, {70, 60});
    write("bezier", curve);
    patients::CanvasDrawing text;
    text.addText({5, 7}, "Overjet 3 & <4>");
    write("text", text);
    patients::CanvasDrawing picture;
    picture.addPicture(picture13x7());
    write("picture", picture);
    patients::CanvasDrawing all;
    all.setPicture(picture13x7());
    all.addLine({0, 0}, {30, 40});
    all.addBezier({0, 60}, {20, 30}, {40, 90}, {70, 60});
    QPainterPath outline;
    outline.moveTo(10, 10);
    outline.cubicTo(20, 0, 30, 20, 40, 10);
    outline.closeSubpath();
    all.addOutline(outline, Qt::darkGreen, 3);
    all.select(all.addText({50, 50}, "Molar"));
    all.addPicture(picture13x7());
    all.select(all.currentNumber(), true);
    all.rotateSelection(30);
    write("all", all);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    // the drawings' texts need fonts, and fonts a GUI application: offscreen needs no display
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_seeds <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (ImageType t : kTypes) {
        const QImage img = picture(t);
        const QString n = QString::number(int(t));
        ok &= put(out.filePath("pcx"), n + ".pcx", codecs::writePcx(img, t));
        ok &= put(out.filePath("psd"), n + ".psd", codecs::writePsd(img, t));
        ok &= put(out.filePath("tga"), n + ".tga", codecs::writeTga(img, t));
        ok &= put(out.filePath("metafile"), n + "p.wmf", QByteArray(1, '\0') + codecs::writeWmf(img, t, true));
        ok &= put(out.filePath("metafile"), n + ".wmf", QByteArray(1, '\0') + codecs::writeWmf(img, t, false));
        ok &= put(out.filePath("metafile"), n + ".emf", QByteArray(1, '\1') + codecs::writeEmf(img, t));
        for (int c : {int(TiffCompression::None), int(TiffCompression::Lzw), int(TiffCompression::PackBits),
                      int(TiffCompression::Deflate), int(TiffCompression::G4Fax), int(TiffCompression::Jpeg)}) {
            SaveOptions opt;
            opt.tiffCompression = TiffCompression(c);
            const QByteArray tif = saved(img, t, format_codes::Tif, opt);
            if (!tif.isEmpty())
                put(out.filePath("tiff"), n + "-" + QString::number(c) + ".tif", tif);
        }
        // the general open path: every format we write, with its name as the hint
        const int codes[] = {format_codes::Jpg, format_codes::Png, format_codes::Tif, format_codes::Pcx,
                             format_codes::Tga, format_codes::Bmp, format_codes::Wmf, format_codes::Emf,
                             format_codes::Psd, format_codes::Wbmp};
        for (int code : codes) {
            const QByteArray file = saved(img, t, code);
            const char hint = code == format_codes::Tga ? 1 : code == format_codes::Wbmp ? 2 : 0;
            if (!file.isEmpty())
                put(out.filePath("metadata"), n + "." + codecs::extensionFor(code), file);
            if (!file.isEmpty())
                put(out.filePath("open"), n + "." + codecs::extensionFor(code), QByteArray(1, hint) + file);
            if (code == format_codes::Png || code == format_codes::Jpg || code == format_codes::Bmp)
                put(out.filePath("picture_field"), n + "." + codecs::extensionFor(code), file);
        }
    }
    // a JPEG carrying an EXIF block of one tag (the orientation), for the metadata reader
    {
        QByteArray exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x01\0\0\0\0\0\0\0", 32);
        const QByteArray jpeg = saved(picture(ImageType::Rgb24), ImageType::Rgb24, format_codes::Jpg);
        ok &= put(out.filePath("metadata"), "exif.jpg", metadata::withSegments(jpeg, {{1, exif}}, kApp1Only));
    }
    ok &= putDrawings(out.filePath("drawing"));
    // SVG, plain and compressed, with an embedded picture and a reference out of the file
    {
        const QByteArray png = saved(picture(ImageType::Rgb24), ImageType::Rgb24, format_codes::Png);
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                               "width='13' height='7'><rect width='5' height='7' fill='red'/><image x='5' width='8' "
                               "height='7' xlink:href='data:image/png;base64," + png.toBase64() +
                               "'/><image xlink:href='/nonexistent.png' width='3' height='3'/></svg>";
        ok &= put(out.filePath("open"), "plain.svg", QByteArray(1, '\0') + svg);
        ok &= put(out.filePath("open"), "packed.svgz", QByteArray(1, '\0') + gzipped(svg));
        ok &= put(out.filePath("picture_field"), "plain.svg", svg);
    }
    // hostile pictures: SVG embedding SVG that refers to a device, a terminal and a system file,
    // embedded compressed documents that unpack far beyond their size, 16-bit pictures and
    // declared sizes beyond the cap, and nesting deeper than the picture gate follows
    {
        int i = 0;
        for (const test::hostile::Picture& p : test::hostile::pictures("/dev/zero", "/dev/tty", "/etc/passwd")) {
            const QString name = QStringLiteral("hostile%1").arg(++i);
            ok &= put(out.filePath("open"), name, QByteArray(1, '\0') + p.bytes);
            ok &= put(out.filePath("picture_field"), name, p.bytes);
            ok &= put(out.filePath("drawing"), name, p.bytes);
        }
        QByteArray nested = test::hostile::svgDeclaring(10, 10);
        for (int level = 1; level <= 4; ++level)
            nested = test::hostile::svgEmbedding(nested);
        ok &= put(out.filePath("open"), "nested4.svg", QByteArray(1, '\0') + nested);
        ok &= put(out.filePath("picture_field"), "nested4.svg", nested);
        // a kind no dialog offers, a scan flood behind a stray byte, the JPEG of a TIFF's strip,
        // tile and old-style stream, a strip of 32 samples a pixel, whole pages of a TIFF (classic
        // and big) and frames of a GIF for the walks that tell them cut short
        namespace hostile = test::hostile;
        const QByteArray flood = hostile::jpegRepeatingAScan(400);
        const std::pair<const char*, QByteArray> more[] = {
            {"moving.mng", hostile::mngOfOnePicture()},
            {"stray.jpg", hostile::jpegWithStrayBytes(flood, 0, QByteArray(1, '\0'))},
            {"strip.tif", hostile::tiffOfJpeg(flood, hostile::JpegTiff::Strips)},
            {"tile.tif", hostile::tiffOfJpeg(flood, hostile::JpegTiff::Tiles)},
            {"old.tif", hostile::tiffOfJpeg(flood, hostile::JpegTiff::OldStyle)},
            {"wide.tif", hostile::tiffOfWideStrip(64, 64, 32)},
            {"pages.tif", hostile::tiffOfPages(3, 16, 8)},
            {"pages-big.tif", hostile::tiffOfPages(3, 16, 8, true)},
            {"grey.gif", hostile::gifOf(16, 8)},
            {"frames-no-trailer.gif", hostile::gifOf(16, 8, false, 2)},
        };
        for (const auto& [name, bytes] : more) {
            ok &= put(out.filePath("open"), QString::fromLatin1(name), QByteArray(1, '\0') + bytes);
            ok &= put(out.filePath("picture_field"), QString::fromLatin1(name), bytes);
        }
    }
    // the operations: each entry of the registry on a 12 x 9 picture, its values all small
    for (int i = 0; i < 64; ++i)
        ok &= put(out.filePath("operations"), QString::number(i),
                  QByteArray(1, char(i)) + QByteArray("\x05\x0c\x09\x03", 4) + QByteArray(64, char(101 + i % 8)));
    if (!ok) {
        std::fprintf(stderr, "make_seeds: a saver gave no bytes\n");
        return 1;
    }
    return 0;
}
