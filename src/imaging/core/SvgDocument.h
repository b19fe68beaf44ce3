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
    TooLarge,  // the document, counted unpacked, is larger than maxBytes
    Invalid,   // compressed data that does not unpack, or no well-formed document
};

// For bytes Qt's readers would read as SVG or compressed SVG: the document unpacked (each byte
// unpacked counts against maxBytes), each run of blanks shortened to one (Qt's XML reader takes
// minutes over millions of them), without comments, processing instructions, document type and
// entity references it cannot resolve, and without any reference (href, xlink:href) that is
// neither a fragment of the document ("#...") nor embedded data ("data:...").
// Embedded pictures are prepared or checked in their turn (see SvgDocument.cpp), sharing the cap
// with the text: *taken, when asked for, is what the document and its embedded pictures take of
// it (the unpacked text and the pixels the pictures take once decoded).
SvgPrepared prepareSvg(const QByteArray& data, qint64 maxBytes, QByteArray* out, qint64* taken = nullptr);

}  // namespace quendra::imaging
