#pragma once
// SVG pictures without reaching out of their bytes. Qt's SVG reader follows an image element's
// reference to a local file (a device or a FIFO named there blocks it for ever) and unpacks a
// compressed document whole; both are kept from it: it is only ever handed a plain document,
// unpacked within the picture cap, whose only references are into itself or embedded data.
#include <QByteArray>

namespace quendra::imaging {

enum class SvgPrepared {
    NotSvg,    // no SVG (plain or compressed) for Qt's reader: read the bytes as they are
    Ok,        // *out holds the document to give Qt's SVG reader (format "svg")
    TooLarge,    // the document, counted unpacked, is larger than maxBytes
    TooComplex,  // more text (kMaxSvgText) or elements (kMaxSvgElements) than any drawing needs
    Invalid,     // compressed data that does not unpack, or no well-formed document
};

// However large the cap, a document (with the documents embedded in it) is read only up to this
// much text, counted unpacked, and this many elements: beyond them a document is refused, so
// that its parsing, its copy written again and Qt's tree of its elements stay within a small
// multiple of the text and a few seconds.
inline constexpr qint64 kMaxSvgText = 32 * 1024 * 1024;
inline constexpr qint64 kMaxSvgElements = 50'000;

// For bytes Qt's readers would read as SVG or compressed SVG: the document unpacked as it is
// parsed (each byte unpacked counts against maxBytes, and so does the document written; a
// compressed one is first unpacked only as far as maxBytes and kMaxSvgText allow, and refused
// there before any of it is parsed), each run of blanks shortened to one (Qt's XML reader takes
// minutes over millions of them), without comments, processing instructions, document type and
// entity references it cannot resolve, and without any reference (href, xlink:href) that is
// neither a fragment of the document ("#...") nor embedded data ("data:...").
// Embedded pictures are prepared or checked in their turn (see SvgDocument.cpp), sharing the cap
// with the text: *taken, when asked for, is what the document and its embedded pictures take of
// it (the unpacked text, the document written and the pixels the pictures take once decoded).
SvgPrepared prepareSvg(const QByteArray& data, qint64 maxBytes, QByteArray* out, qint64* taken = nullptr);

namespace testing {
// The bytes the XML parser was made to read again by the documents prepared on this thread so far:
// a piece given while a token is open has the parser read the token again from its start, so each
// piece counts the bytes given since the last token ended.
qint64 svgBytesReadAgain();
}  // namespace testing

}  // namespace quendra::imaging
