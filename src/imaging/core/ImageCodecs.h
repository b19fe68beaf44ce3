#pragma once
// Reading and writing picture files. Qt's readers do most formats; libtiff writes TIFF (with its
// compressions and appended pages); small codecs of our own handle PCX, PSD (the flattened
// composite), TGA and metafiles that wrap one bitmap (WMF and EMF).
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>

#include "imaging/core/ImageTypes.h"
#include "imaging/core/ImagingError.h"

namespace quendra {

// File-format codes, as the save dialog orders and the images carry them.
namespace format_codes {
constexpr int None = 0;
constexpr int Jpg = 1;
constexpr int Png = 2;
constexpr int Tif = 3;
constexpr int Pcx = 4;
constexpr int Tga = 5;
constexpr int Bmp = 6;
constexpr int Wmf = 7;
constexpr int Emf = 8;
constexpr int Psd = 9;
constexpr int Wbmp = 10;
constexpr int Gif = 11;
constexpr int Ico = 12;
}  // namespace format_codes

// TIFF compressions by the index of the save settings' list.
enum class TiffCompression : int { None = 0, G3Fax = 1, G4Fax = 2, Jpeg = 3, PackBits = 4, Deflate = 5, Lzw = 6 };

struct SaveOptions {
    int jpegQuality = 75;       // 1..100
    int jpegSmoothing = 0;      // kept for the settings dialog; the JPEG writer has no smoothing
    bool jpegProgressive = false;
    TiffCompression tiffCompression = TiffCompression::None;
    bool bmpRle = false;        // kept for the settings dialog; BMP files are written uncompressed
    bool wmfPlaceable = true;   // WMF files get the placeable header
    bool flattenAlpha = false;  // alpha is laid over alphaBackground before writing
    QColor alphaBackground = QColor(255, 255, 255);
};

struct DecodedPage {
    QImage image;  // in the storage format of its type
    ImageType type = ImageType::Rgb24;
};

struct DecodeResult {
    QList<DecodedPage> pages;
    int formatCode = format_codes::None;
    ImagingError error;
    bool ok() const { return !error.isSet() && !pages.isEmpty(); }
};

// Called between pages and rows of long operations: percent 0..100; set cancel to stop.
using ProgressFn = std::function<void(int percent, const QString& text, bool& cancel)>;

namespace codecs {

QString extensionFor(int formatCode);           // "jpg", ... ; empty for codes without a writer
int formatCodeForExtension(const QString& ext);  // by extension, case-insensitive; 0 when unknown
bool canWrite(int formatCode);

// All pages of a picture file, decoded and brought into their types' storage formats.
DecodeResult readFile(const QString& path, const ProgressFn& progress = {});
// The same for bytes in memory (a download); nameHint's extension helps formats without a signature.
// Both decode in the decoding process (imaging/core/DecoderProcess.h), which runs readBytesInProcess.
DecodeResult readBytes(const QByteArray& data, const QString& nameHint = {}, const ProgressFn& progress = {});
// The decode in this process: only the decoding process (and the fuzz targets) call it.
DecodeResult readBytesInProcess(const QByteArray& data, const QString& nameHint = {}, const ProgressFn& progress = {});

// Writes one picture in the format of the code. The picture is in the storage format of type t.
bool writeFile(const QImage& img, ImageType t, const QString& path, int formatCode, const SaveOptions& opt,
               ImagingError* err);
// Appends the picture as a new page to a TIFF file (which is created when missing).
bool appendTiffPage(const QImage& img, ImageType t, const QString& path, const SaveOptions& opt, ImagingError* err);

// Our own codecs, on bytes. Readers return a null picture and fill err on failure.
QImage readPcx(const QByteArray& data, ImagingError* err);
QByteArray writePcx(const QImage& img, ImageType t);
QImage readPsd(const QByteArray& data, ImagingError* err);
QByteArray writePsd(const QImage& img, ImageType t);
QImage readTga(const QByteArray& data, ImagingError* err);
QByteArray writeTga(const QImage& img, ImageType t);
QImage readWmf(const QByteArray& data, ImagingError* err);
QByteArray writeWmf(const QImage& img, ImageType t, bool placeable);
QImage readEmf(const QByteArray& data, ImagingError* err);
QByteArray writeEmf(const QImage& img, ImageType t);

// Signatures, for telling formats apart by content.
bool looksLikePcx(const QByteArray& d);
bool looksLikePsd(const QByteArray& d);
bool looksLikeWmf(const QByteArray& d);
bool looksLikeEmf(const QByteArray& d);
bool looksLikeTiff(const QByteArray& d);
// TGA has no signature: a header as writers fill it, or the footer of TGA 2.0.
bool looksLikeTga(const QByteArray& d);
bool hasTgaFooter(const QByteArray& d);

// The kinds our own codecs read, by the names imaging::offeredFormat gives them: "psd", "pcx",
// "tga", "wmf" and "emf". Every road reads them through readOwnKind.
bool isOwnKind(const QByteArray& kind);
QImage readOwnKind(const QByteArray& data, const QByteArray& kind, ImagingError* err);
// The file-format code of a kind as imaging::offeredFormat names it (format_codes::None for others).
int formatCodeForKind(const QByteArray& kind);

}  // namespace codecs
}  // namespace quendra
