/*
 * Reads and writes picture files. Reading starts in readFile, which gets the bytes through
 * readChosenFile under the picture-size cap and hands them to readBytes. readBytesInProcess then
 * picks a decoder: TIFF bytes go to readTiff first, this program's own kinds go to readOwnKind,
 * and everything else goes to Qt's reader in readWithQt. Every decoded page passes addPage, which
 * checks the running byte total against maxPictureBytes and converts the page into its type's
 * storage format. Writing goes through writeFile, which can flatten alpha, converts the picture to
 * what each format takes, and uses Qt's writer, writeTiff, or an own encoder whose bytes
 * writeBytes saves.
 */
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/PageProgress.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include "imaging/core/ChosenFile.h"
#include "imaging/core/CodecUtil.h"
#include "imaging/core/PictureGuard.h"
#include "imaging/ImagingTexts.h"

namespace quendra::codecs {

namespace detail {
// When readTiff returns false, readBytesInProcess goes on to try the other readers.
bool writeTiff(const QImage& img, ImageType t, const QString& path, bool append, const SaveOptions& opt,
               ImagingError* err);
bool readTiff(const QByteArray& data, DecodeResult& res, const ProgressFn& progress);
}

using namespace detail;

namespace {
// These source tags go on every ImagingError raised while loading or saving.
const QString kReadSource = QStringLiteral("Imaging.Load");
const QString kWriteSource = QStringLiteral("Imaging.Save");
// This caps both the pages read from one file and the page total given to the progress reporter.
constexpr int kMaxPages = 4096;

struct CodeInfo {
    int code;
    const char* ext;
};
// Only codes listed here have a writer, so Gif and Ico fail canWrite and give an empty extension.
const CodeInfo kCodes[] = {{format_codes::Jpg, "jpg"}, {format_codes::Png, "png"},  {format_codes::Tif, "tif"},
                           {format_codes::Pcx, "pcx"}, {format_codes::Tga, "tga"},  {format_codes::Bmp, "bmp"},
                           {format_codes::Wmf, "wmf"}, {format_codes::Emf, "emf"},  {format_codes::Psd, "psd"},
                           {format_codes::Wbmp, "wbmp"}};

// The name is lower-cased first, so both "JPEG" and "jpg" map to Jpg. Names not listed give None.
int codeForQtFormat(const QByteArray& f)
{
    const QByteArray l = f.toLower();
    if (l == "jpeg" || l == "jpg")
        return format_codes::Jpg;
    if (l == "png")
        return format_codes::Png;
    if (l == "tiff" || l == "tif")
        return format_codes::Tif;
    if (l == "tga")
        return format_codes::Tga;
    if (l == "bmp" || l == "dib")
        return format_codes::Bmp;
    if (l == "wbmp")
        return format_codes::Wbmp;
    if (l == "gif")
        return format_codes::Gif;
    if (l == "ico" || l == "cur")
        return format_codes::Ico;
    return format_codes::None;
}

void syncReaderLimit()
{
    // Qt's limit is in whole megabytes. Adding 1 rounds up: a cap of exactly 100 MiB becomes 101.
    // The result is clamped to fit an int.
    const qint64 mb = imaging::maxPictureBytes() / (1024 * 1024) + 1;
    QImageReader::setAllocationLimit(int(std::min<qint64>(mb, 1 << 30)));
}

// On failure this sets res.error and returns false, but it keeps the pages already added; the
// callers clear them.
bool addPage(DecodeResult& res, const QImage& raw, const QString& source)
{
    if (raw.isNull()) {
        res.error = corrupt(source);
        return false;
    }
    qint64 total = 0;
    for (const auto& p : res.pages)
        total += p.image.sizeInBytes();
    // The new page is costed at 4 bytes a pixel on top of the stored pages. A 1000 x 1000 page
    // adds 4,000,000 bytes. qint64 keeps the product from overflowing an int.
    if (total + qint64(raw.width()) * raw.height() * 4 > imaging::maxPictureBytes()) {
        res.error = ImagingError{imaging_errors::OutOfMemory, imaging::texts::tooLarge(), source};
        return false;
    }
    DecodedPage page;
    // normalise also sets page.type. A null result means the converted copy could not be
    // allocated.
    page.image = imaging::normalise(raw, &page.type);
    if (page.image.isNull()) {
        res.error = ImagingError{imaging_errors::OutOfMemory, imaging::texts::outOfMemory(), source};
        return false;
    }
    res.pages.push_back(page);
    return true;
}

DecodeResult readWithQt(const QByteArray& data, const QByteArray& formatHint, const ProgressFn& progress)
{
    DecodeResult res;
    // the pages of one file share one cap: each is judged beside those read before it
    imaging::PictureBudget budget;
    imaging::GuardedReader guarded(data, formatHint, &budget);
    if (guarded.gate() == imaging::PictureGate::TooLarge) {
        res.error = ImagingError{imaging_errors::OutOfMemory, imaging::texts::tooLarge(), kReadSource};
        return res;
    }
    if (guarded.gate() == imaging::PictureGate::TooComplex) {
        res.error = ImagingError{imaging_errors::OutOfMemory, imaging::texts::tooComplex(), kReadSource};
        return res;
    }
    if (guarded.gate() == imaging::PictureGate::NotSupported) {
        res.error = ImagingError{imaging_errors::NotSupported, imaging::texts::notOfferedKind(), kReadSource};
        return res;
    }
    QImageReader& rd = guarded.reader();
    // Any gate result other than Ok, or a reader that cannot read, is reported as a corrupt file.
    if (guarded.gate() != imaging::PictureGate::Ok || !rd.canRead()) {
        res.error = corrupt(kReadSource);
        return res;
    }
    res.formatCode = formatCodeForKind(rd.format());
    // For animated formats only the first frame is read. imageCount can be 0 or negative, so at
    // least one page is read.
    const int count = rd.supportsAnimation() ? 1 : std::max(1, rd.imageCount());
    detail::PageProgress pageProgress(progress, std::min(count, kMaxPages));
    if (!pageProgress.start()) {
        res.error = ImagingError{imaging_errors::Cancelled, imaging::texts::cancelled(), kReadSource};
        return res;
    }
    for (int i = 0; i < count && i < kMaxPages; ++i) {
        const QSize s = rd.size();
        // a page decoded with more than 4 bytes a pixel (16-bit channels) is held beside its copy
        // in the storage format while it is brought into it: both count
        const qint64 perPixel = imaging::openingBytesPerPixel(static_cast<int>(rd.imageFormat()));
        // The size the header claims is checked before decoding. When the size is invalid this
        // check is skipped, and readPage's gate applies.
        if (s.isValid() && !imaging::checkClaimedSize(s.width(), s.height(), &res.error, kReadSource, perPixel))
            return res;
        imaging::PictureGate why = imaging::PictureGate::Ok;
        const QImage img = guarded.readPage(&why);
        if (img.isNull()) {
            if (why == imaging::PictureGate::TooLarge) {
                // A page that is too large throws away the pages already read. Any other failed
                // page ends the loop but keeps the earlier pages, and is an error only when no
                // page was read yet.
                res.pages.clear();
                res.error = ImagingError{imaging_errors::OutOfMemory, imaging::texts::tooLarge(), kReadSource};
                return res;
            }
            if (res.pages.isEmpty())
                res.error = corrupt(kReadSource);
            break;
        }
        if (!addPage(res, img, kReadSource)) {
            res.pages.clear();
            return res;
        }
        // what the page keeps is its copy in the storage format
        budget.giveBack(img.sizeInBytes());
        budget.take(res.pages.last().image.sizeInBytes());
        // pagesDone returns false when the user cancels; the partial result is then dropped.
        if (!pageProgress.pagesDone(i + 1)) {
            res.pages.clear();
            res.error = ImagingError{imaging_errors::Cancelled, imaging::texts::cancelled(), kReadSource};
            return res;
        }
        // If the reader cannot reach the next image, reading stops quietly with the pages read so
        // far.
        if (i + 1 < count && !rd.jumpToNextImage())
            break;
    }
    // Reaching this point with no page and no error (for example a zero page count) still counts
    // as a corrupt file.
    if (res.pages.isEmpty() && !res.error.isSet())
        res.error = corrupt(kReadSource);
    return res;
}

// Paints the picture over an opaque background. The ARGB32 copy makes the painter blend by alpha.
// A null picture is returned when the output cannot be allocated.
QImage flatten(const QImage& img, const QColor& background)
{
    QImage out(img.size(), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, img.convertToFormat(QImage::Format_ARGB32));
    p.end();
    return out;
}

bool writeBytes(const QString& path, const QByteArray& bytes, ImagingError* err)
{
    // Empty bytes from an own encoder are reported as a bad size, not written.
    if (bytes.isEmpty()) {
        if (err)
            *err = ImagingError{imaging_errors::InvalidArgument, imaging::texts::badSize(), kWriteSource};
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (err)
            *err = ImagingError{imaging_errors::FileAccess, imaging::texts::cannotWrite(), kWriteSource};
        return false;
    }
    return true;
}

bool writeWithQt(const QImage& img, const QString& path, const char* format, const SaveOptions& opt, ImagingError* err)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (err)
            *err = ImagingError{imaging_errors::FileAccess, imaging::texts::cannotWrite(), kWriteSource};
        return false;
    }
    QImageWriter w(&f, format);
    // Only JPEG takes quality and progressive settings. Quality is clamped, so 0 becomes 1 and 150
    // becomes 100.
    if (qstrcmp(format, "jpeg") == 0) {
        w.setQuality(std::clamp(opt.jpegQuality, 1, 100));
        w.setProgressiveScanWrite(opt.jpegProgressive);
    }
    // An uncommitted QSaveFile is discarded when it is destroyed.
    if (!w.write(img) || !f.commit()) {
        if (err)
            *err = ImagingError{imaging_errors::FileAccess, imaging::texts::cannotWrite(), kWriteSource};
        return false;
    }
    return true;
}
}  // namespace

QString extensionFor(int formatCode)
{
    for (const auto& c : kCodes)
        if (c.code == formatCode)
            return QString::fromLatin1(c.ext);
    return {};
}

// A leading dot is dropped, so ".JPE" becomes "jpe" and maps to Jpg. The aliases are checked
// before kCodes. "gif" and "ico" get codes even though canWrite rejects them.
int formatCodeForExtension(const QString& ext)
{
    QString e = ext.toLower();
    if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    if (e == QLatin1String("jpeg") || e == QLatin1String("jpe"))
        return format_codes::Jpg;
    if (e == QLatin1String("tiff"))
        return format_codes::Tif;
    if (e == QLatin1String("gif"))
        return format_codes::Gif;
    if (e == QLatin1String("ico"))
        return format_codes::Ico;
    for (const auto& c : kCodes)
        if (e == QLatin1String(c.ext))
            return c.code;
    return format_codes::None;
}

bool canWrite(int formatCode) { return !extensionFor(formatCode).isEmpty(); }

bool isOwnKind(const QByteArray& kind)
{
    return kind == "psd" || kind == "pcx" || kind == "tga" || kind == "wmf" || kind == "emf";
}

// A kind not named here fills err as corrupt and returns a null picture.
QImage readOwnKind(const QByteArray& data, const QByteArray& kind, ImagingError* err)
{
    if (kind == "psd")
        return readPsd(data, err);
    if (kind == "pcx")
        return readPcx(data, err);
    if (kind == "tga")
        return readTga(data, err);
    if (kind == "wmf")
        return readWmf(data, err);
    if (kind == "emf")
        return readEmf(data, err);
    if (err)
        *err = corrupt(kReadSource);
    return {};
}

// "tga" is not tested here; it falls through to codeForQtFormat, which maps it to Tga.
int formatCodeForKind(const QByteArray& kind)
{
    if (kind == "psd")
        return format_codes::Psd;
    if (kind == "pcx")
        return format_codes::Pcx;
    if (kind == "wmf")
        return format_codes::Wmf;
    if (kind == "emf")
        return format_codes::Emf;
    return codeForQtFormat(kind);
}

// The order is: empty bytes, then the TIFF signature, then own kinds, then Qt. The Qt allocation
// limit is synced first.
DecodeResult readBytesInProcess(const QByteArray& data, const QString& nameHint, const ProgressFn& progress)
{
    syncReaderLimit();
    DecodeResult res;
    if (data.isEmpty()) {
        res.error = corrupt(kReadSource);
        return res;
    }
    // the kind by content, as every road that reads a picture judges it; the extension only
    // tells the kinds without a signature apart (TGA, WBMP) where their headers cannot
    const QByteArray hint = QFileInfo(nameHint).suffix().toLower().toLatin1();
    const QByteArray kind = imaging::offeredFormat(data, hint);
    // These are the little-endian ("II") and big-endian ("MM") TIFF headers.
    if (data.startsWith(QByteArray("II*\0", 4)) || data.startsWith(QByteArray("MM\0*", 4))) {
        // our own reader keeps alpha exact and tells grey with alpha; Qt's takes other layouts
        if (readTiff(data, res, progress))
            return res;
    }
    if (isOwnKind(kind)) {
        ImagingError e;
        const QImage img = readOwnKind(data, kind, &e);
        // The format code is set even when decoding failed.
        res.formatCode = formatCodeForKind(kind);
        if (e.isSet())
            res.error = e;
        else
            addPage(res, img, kReadSource);
        return res;
    }
    // SVG reaches Qt's reader only through the picture gate, as every other type does
    return readWithQt(data, hint, progress);
}

DecodeResult readFile(const QString& path, const ProgressFn& progress)
{
    DecodeResult res;
    // A compressed file is never larger than its picture by much; refuse files beyond the cap,
    // and anything that is no regular file, before a byte is read.
    QByteArray data;
    switch (imaging::readChosenFile(path, imaging::maxPictureBytes(), &data)) {
    case imaging::ChosenFile::Ok:
        return readBytes(data, QFileInfo(path).fileName(), progress);
    case imaging::ChosenFile::NotFound:
        // A path that exists but could not be opened is reported as unreadable, not as missing.
        if (QFileInfo::exists(path)) {  // there, but not to be opened
            res.error = ImagingError{imaging_errors::FileAccess, imaging::texts::cannotRead(), kReadSource};
            return res;
        }
        [[fallthrough]];
    case imaging::ChosenFile::NotRegular:
        res.error = ImagingError{imaging_errors::FileNotFound, imaging::texts::fileNotFound(), kReadSource};
        return res;
    case imaging::ChosenFile::TooLarge:
        res.error = ImagingError{imaging_errors::OutOfMemory, imaging::texts::tooLarge(), kReadSource};
        return res;
    // An empty file is reported as corrupt below.
    case imaging::ChosenFile::Empty:
        break;
    }
    res.error = corrupt(kReadSource);
    return res;
}

bool writeFile(const QImage& in, ImageType t, const QString& path, int formatCode, const SaveOptions& opt,
               ImagingError* err)
{
    if (in.isNull()) {
        if (err)
            *err = ImagingError{imaging_errors::NoImage, imaging::texts::noImage(), kWriteSource};
        return false;
    }
    QImage img = in;
    if (opt.flattenAlpha && imaging::typeHasAlpha(t)) {
        // Grey16Alpha flattens to Grey8, and every other alpha type flattens to Rgb24. t follows,
        // so the format branches below see the flat type.
        const ImageType flatType = t == ImageType::Grey16Alpha ? ImageType::Grey8 : ImageType::Rgb24;
        img = imaging::toType(flatten(img, opt.alphaBackground), flatType);
        t = flatType;
        if (img.isNull()) {
            if (err)
                *err = ImagingError{imaging_errors::OutOfMemory, imaging::texts::outOfMemory(), kWriteSource};
            return false;
        }
    }
    switch (formatCode) {
    case format_codes::Jpg: {
        QImage j;
        // JPEG has no alpha. Grey types become Grayscale8, which drops alpha when flattening was
        // off; all other types become Rgb24.
        if (t == ImageType::Grey8 || t == ImageType::Grey16Alpha)
            j = img.convertToFormat(QImage::Format_Grayscale8);
        else
            j = imaging::toType(img, ImageType::Rgb24);
        return writeWithQt(j, path, "jpeg", opt, err);
    }
    case format_codes::Png: return writeWithQt(img, path, "png", opt, err);
    case format_codes::Tif: return writeTiff(img, t, path, false, opt, err);
    case format_codes::Pcx: return writeBytes(path, writePcx(img, t), err);
    case format_codes::Tga: return writeBytes(path, writeTga(img, t), err);
    case format_codes::Bmp: {
        QImage b = img;
        // For BMP only Grey16Alpha is converted (to Rgba32); other types are written as stored.
        if (t == ImageType::Grey16Alpha)
            b = imaging::toType(img, ImageType::Rgba32);
        return writeWithQt(b, path, "bmp", opt, err);
    }
    case format_codes::Wmf: {
        const QByteArray bytes = writeWmf(img, t, opt.wmfPlaceable);
        return writeBytes(path, bytes, err);
    }
    case format_codes::Emf: return writeBytes(path, writeEmf(img, t), err);
    case format_codes::Psd: return writeBytes(path, writePsd(img, t), err);
    case format_codes::Wbmp: return writeWithQt(imaging::toType(img, ImageType::Bilevel), path, "wbmp", opt, err);
    // Codes with no branch here, such as Gif, Ico and None, are reported as a bad format code.
    default: break;
    }
    if (err)
        *err = ImagingError{imaging_errors::InvalidArgument, imaging::texts::badFormatCode(), kWriteSource};
    return false;
}

bool appendTiffPage(const QImage& img, ImageType t, const QString& path, const SaveOptions& opt, ImagingError* err)
{
    if (img.isNull()) {
        if (err)
            *err = ImagingError{imaging_errors::NoImage, imaging::texts::noImage(), kWriteSource};
        return false;
    }
    // The append flag makes writeTiff add a page instead of replacing the file.
    return writeTiff(img, t, path, true, opt, err);
}

}  // namespace quendra::codecs
