#pragma once
// The one gate between bytes from outside (a chosen file, a stored field, an embedded picture,
// the clipboard, a download) and Qt's picture readers. The type is judged by content, an SVG is
// handed on only as a document that refers to nothing outside its bytes (SvgDocument.h: nested
// SVG pictures pass the same gate, compressed ones are capped while they are unpacked), and a
// picture is decoded only when the size its header tells, counted in the bytes its pixels take
// once opened, fits the caps, and a JPEG only when its scans are as few as writers make them.
// Only the kinds of picture the program's file dialogs offer (and SVG, the form its drawings are
// stored in) are handed on, each to its own reader: bytes another installed reader would take
// (an animation, an icon set, a portable pixmap...) are refused before any decoding.
// Nothing decodes outside bytes but through it.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <memory>

#include "imaging/core/ImageTypes.h"
#include "imaging/core/ImagingError.h"
#include "platform/Clipboard.h"

namespace quendra::imaging {

enum class PictureGate {
    Ok,
    TooLarge,    // beyond a side of 65535, 10^8 pixels or the picture cap (maxPictureBytes)
    TooComplex,  // far more parts than any writer makes (SVG text or elements, JPEG scans, PNG text): its
                 // decode would take time or memory its size does not tell
    Invalid,     // no picture, a damaged one, or one whose size is known only by decoding it
    NotSupported,  // a picture of a kind the program does not offer, which no reader is given
    Stopped,     // the user stopped its decode (the progress box's Stop)
    TookTooLong,  // its decode went past its time (the decoding process's CPU or wall-clock limit)
    NoDecoder,    // the decoding process cannot be started, or reads no picture at all: none can be decoded
    DecoderEnded,  // the decoding process ended while it read this picture, on a fresh process too, for
                   // no cause of the program's own (ended from outside, a crash); it reads others
};

// The title of the box that tells why a picture was not opened (ImagingTexts.h), by its reason;
// empty for a damaged picture or none, which the window titles itself.
QString refusalTitle(PictureGate why);
// The words that tell why a picture was not opened, by its reason; empty for a damaged picture,
// none or one the user stopped, which the window tells (or not) in its own words.
QString refusalText(PictureGate why);
QString refusalTitle(const ImagingError& e);

// The Qt format name of bytes of a kind the program offers, judged by their content: JPEG, PNG,
// GIF, BMP, TIFF and ICO by their signatures, TGA and WBMP (which have none) by their headers, as
// their readers check them, or by `hint` ("tga", "wbmp": the file's extension). SVG is not judged
// here (prepareSvg). Empty for anything else; *otherKind, when asked, tells whether some installed
// reader would have taken the bytes (a picture of another kind, not just no picture).
QByteArray offeredFormat(const QByteArray& data, const QByteArray& hint = {}, bool* otherKind = nullptr);

// The format the first of Qt's installed readers that takes the bytes names, offered or not; empty
// when none does. Only the readers' quick checks of the start run: nothing is decoded.
QByteArray installedReaderFormat(const QByteArray& data);

// What may be judged of bytes that are no SVG before any reader is given them: their kind
// (offeredFormat, into *format), a TIFF's directories, strips and the JPEG in them
// (codecs::detail::checkTiff), a JPEG's scans, the texts of a PNG and of an icon's PNG pictures
// (pngTextBytes), and that they do not end before their pixels (endsBeforeItsPixels; an icon's
// directory and where each picture begins within its bytes, a PNG among them whole within the
// bytes its entry claims and the file holds): such bytes are damaged. Ok when the reader of *format
// may decode them. textsLeft: what the texts of a document's pictures may still unpack to, which
// this picture's take from (kMaxPngTextBytes for the picture alone when none).
PictureGate judgeContent(const QByteArray& data, const QByteArray& hint, QByteArray* format,
                         qint64* textsLeft = nullptr);

// What one document may still take of the picture cap: the pictures of one note (or of the notes
// shown together), of one drawing, the pages of one file, a preview and its scaled copy. Each
// decode for the document is judged against what is left, beside what the earlier ones keep, and
// takes what its picture keeps; a picture beyond what is left is refused.
class PictureBudget {
public:
    PictureBudget() = default;  // the picture cap (maxPictureBytes) as it is at each decode
    explicit PictureBudget(qint64 cap) : cap_(cap) {}
    qint64 cap() const { return cap_ >= 0 ? cap_ : maxPictureBytes(); }
    qint64 taken() const { return taken_; }
    qint64 left() const { return std::max<qint64>(0, cap() - taken_); }
    void take(qint64 bytes) { taken_ += std::max<qint64>(0, bytes); }
    void giveBack(qint64 bytes) { taken_ = std::max<qint64>(0, taken_ - std::max<qint64>(0, bytes)); }

private:
    qint64 cap_ = -1;
    qint64 taken_ = 0;
};

// A reader over guarded bytes. For formats with several pages, read each through readPage.
class GuardedReader {
public:
    // formatHint: a Qt format name for bytes without a signature ("wbmp"); empty to judge by content.
    // budget: the document's, which each page read takes from (the reader's own when none).
    explicit GuardedReader(const QByteArray& data, const QByteArray& formatHint = {},
                           PictureBudget* budget = nullptr);
    GuardedReader(const GuardedReader&) = delete;
    GuardedReader& operator=(const GuardedReader&) = delete;

    // Ok when the bytes may be given to a reader at all (then reader() may be asked questions).
    PictureGate gate() const { return gate_; }
    QImageReader& reader() { return *reader_; }
    // The current page's size and opening cost (and with maxSide > 0 its scaled copy) against what
    // is left of the budget beside an SVG's text and embedded pictures.
    PictureGate pageFits(int maxSide = 0);
    // The current page, decoded after pageFits and taken from the budget; a null picture with the
    // reason otherwise. maxSide > 0 asks for a copy of at most maxSide pixels a side (decoded at
    // that size where the format can, scaled down after the checked decode where it cannot).
    QImage readPage(PictureGate* why, int maxSide = 0);

private:
    // The current page through the Qt reader of its kind into *out (within room).
    PictureGate readWithQt(QImage* out, int maxSide, qint64 room);

    QByteArray bytes_;
    QByteArray ownKind_;  // the kind, when our own codec reads it (codecs::isOwnKind)
    QBuffer buffer_;
    std::unique_ptr<QImageReader> reader_;
    PictureGate gate_ = PictureGate::Invalid;
    PictureBudget own_;
    PictureBudget* budget_;
    qint64 taken_ = 0;  // of the budget while the page is read, by an SVG's text and embedded pictures
};

// Where a page read through the gate is decoded into, for the readers that take a picture of the
// right size and format as it is (the decoding process gives one in a memory file the program
// then maps, so the pixels are never copied): null for Qt's own allocation. Not for scaled reads.
using PageAllocator = std::function<QImage(QSize size, QImage::Format format)>;
void setPageAllocator(PageAllocator allocator);
// Loads every installed picture reader now (Qt loads each plugin at its first use): the decoding
// process does it before it locks itself out of the plugins' folder's neighbours.
void loadEveryReader();

// One picture from bytes through the gate (its first page); null with the reason when refused.
// With a budget it is one picture of that document, and takes what it keeps from it. Decoded in
// the decoding process (DecoderProcess.h), which runs decodeGuardedInProcess.
QImage decodeGuarded(const QByteArray& data, PictureGate* why = nullptr, int maxSide = 0,
                     PictureBudget* budget = nullptr);
// The same for bytes read as the given Qt format only (a drawing's embedded PNG).
QImage decodeGuardedAs(const QByteArray& data, const QByteArray& format, PictureGate* why = nullptr,
                       PictureBudget* budget = nullptr);
// The gate and the decode in this process: only the decoding process (and the fuzz targets) call it.
QImage decodeGuardedInProcess(const QByteArray& data, PictureGate* why = nullptr, int maxSide = 0,
                              PictureBudget* budget = nullptr, const QByteArray& formatHint = {});

// A picture rich text asks for (a stored note of the clinical record, text pasted into it):
// embedded data ("data:...") through the gate. Anything else, and a picture the gate refuses, is
// one transparent pixel: never null, since Qt's rich text then loads the name itself as a file.
// budget: the text's, shared by all its pictures (one of its own when none).
QImage textPicture(const QUrl& url, PictureBudget* budget = nullptr);
// The bytes of a picture embedded in rich text ("data:..."); empty for any other name.
QByteArray embeddedPictureBytes(const QUrl& url);
// The same for the name as the text writes it, or as its UTF-8 bytes.
QByteArray embeddedPictureBytes(QStringView name);
QByteArray embeddedPictureBytes(QByteArrayView name);

// The picture on the clipboard into `out`: one this program put there as it is; of the forms
// another program put there, in its order, the first of a kind the program reads (its bytes
// judged as offeredFormat judges them, or SVG), through the gate (null when refused or none).
ClipboardStatus clipboardPicture(QImage& out);
// The same, with the bytes another program offered it in (empty for this program's own picture,
// or when none was read) and why those bytes were refused.
ClipboardStatus clipboardPicture(QImage& out, QByteArray* fileBytes, PictureGate* why);

// Encoders write about ten scans to a progressive JPEG, and each scan is decoded over the whole
// picture (about a nanosecond a pixel here): a JPEG is refused before it is decoded when its scans
// are more than any picture needs (kMaxJpegScans), or when they would take more than
// kJpegScanPixelWork pixel-scans (a couple of seconds), but never for kJpegScansAnyEncoderWrites
// or fewer, whatever its size.
inline constexpr int kMaxJpegScans = 300;
inline constexpr int kJpegScansAnyEncoderWrites = 16;
inline constexpr qint64 kJpegScanPixelWork = 2'000'000'000;

// The start-of-scan markers of JPEG bytes, counted by walking the segments and stepping over
// the coded data (a cheap pass over the bytes); stops counting past `stopAfter`. `pixels`, when
// given, gets the width times the height of the frame header (0 when there is none);
// `firstScanAt` where the first scan's coded data begins (-1 when there is none); `reachedEnd`
// whether the walk came to the end marker (within the scans counted).
int jpegScanCount(const QByteArray& data, int stopAfter = kMaxJpegScans, qint64* pixels = nullptr,
                  qsizetype* firstScanAt = nullptr, bool* reachedEnd = nullptr);
// The scans a JPEG of this many pixels may have.
int jpegScanLimit(qint64 pixels);
// JPEG bytes (any other bytes: false) with more scans than their picture may have.
bool jpegHasTooManyScans(const QByteArray& data);

// BMP, PNG, JPEG, GIF or TIFF bytes (any other bytes: false) that end before their pixels do, as
// a file cut short leaves them: a BMP shorter than its rows or, run-length encoded, whose runs stop
// before its last row without its end mark (as a metafile's bitmap is judged), a PNG whose chunks
// stop before its end chunk (one that runs on past the bytes among them), a JPEG whose segments
// and scans stop before its end marker, a GIF whose blocks stop inside one (an image's data
// before its last sub-block) or before its first image, a TIFF a directory or a strip or tile of
// which lies past the end (any page's). Qt's readers show such a picture whole, its missing part
// black or grey (a TIFF as its pages before the cut), and the PNG library takes the memory a
// chunk claims before it finds its bytes missing; judged from the bytes, nothing decoded. A
// picture whose every pixel is there is whole, whatever end mark its writer left out. The gate
// (judgeContent) refuses them as damaged on every road.
bool endsBeforeItsPixels(const QByteArray& data);

// A PNG's text chunks (tEXt, zTXt, iTXt): a writer puts a few, and its PNG library keeps at most
// 1000 ancillary chunks of a file; each compressed one unpacks to up to 8 MB as the file is read.
// A PNG of more is a flood of text, refused as too complex before it is decoded, whatever its
// pixels.
inline constexpr int kMaxPngTexts = 1000;
// The text chunks of PNG bytes, counted by walking the chunks; stops counting past `stopAfter`.
int pngTextChunkCount(const QByteArray& data, int stopAfter = kMaxPngTexts);

// What a picture's texts may take once unpacked, all together (the PNG texts of a picture, of
// the pictures of an icon, of the pictures an SVG embeds). The PNG library unpacks every text as
// the picture is read, twice for a compressed one (once to measure it, once to keep it), and keeps
// one of up to 8,000,000 bytes; Qt's reader keeps each again as UTF-16 twice over (its text() and
// its description), some 6 bytes a byte. The metadata reader reads at most 128 KiB of each and
// shows 1 MiB of tags in all, and writers put kilobytes (an editor's XMP packet, a comment). So
// the texts of one picture may take as much as the largest single text the PNG library keeps:
// some 50 MB of the decoder and tens of milliseconds of unpacking at most, where 1000 texts of
// 8 MB each would cost seconds and gigabytes. Beyond it the picture is too complex; the
// judgement unpacks no text past it.
inline constexpr qint64 kMaxPngTextBytes = 8'000'000;
// What the text chunks of PNG bytes take once unpacked (zTXt and compressed iTXt as zlib unpacks
// them, the others as they stand), counted up to `stopAfter` and a byte past it (nothing is
// unpacked beyond that); 0 for bytes that are no PNG.
qint64 pngTextBytes(QByteArrayView data, qint64 stopAfter = kMaxPngTextBytes);

}  // namespace quendra::imaging
