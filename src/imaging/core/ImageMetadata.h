#pragma once
// The metadata a picture file carries besides its pixels: EXIF and IPTC tags, the EXIF
// thumbnail, and the JPEG application markers (APP1 to APP14) as they stood in the file, so that
// saving a JPEG can write them again.
//
// Tags are read with exiv2; the markers are copied byte for byte from the file's header. Reading
// never changes the file.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace quendra {

struct JpegSegment {
    int app = 0;         // n of APPn, 1..14
    QByteArray payload;  // the bytes after the length field
};

struct ImageMetadata {
    QList<QPair<QString, QString>> exif;  // tag name, value as shown
    QList<QPair<QString, QString>> iptc;
    QByteArray thumbnail;                 // the EXIF thumbnail as stored (usually a JPEG)
    QList<JpegSegment> markers;           // APP1..APP14 in file order

    bool hasThumbnail() const { return !thumbnail.isEmpty(); }
    bool isEmpty() const { return exif.isEmpty() && iptc.isEmpty() && thumbnail.isEmpty() && markers.isEmpty(); }
};

// Bit i - 1 of a markers mask stands for APPi (i = 1..14).
constexpr quint32 kAllAppMarkers = 0x3FFF;
constexpr quint32 kApp1Only = 0x1;

namespace metadata {

struct ReadResult {
    std::shared_ptr<const ImageMetadata> data;  // never null; empty when the file has none
    QString error;                              // set when the metadata is damaged
    bool ok() const { return error.isEmpty(); }
};

// The smallest file that can hold a tag: a TIFF header and a directory of one entry. Shorter
// files have no metadata and are not handed to the library.
inline constexpr qsizetype kMinMetadataBytes = 26;

// What a window can show of the tags: each value (and name) to kMaxValueChars characters, cut
// with a mark (…) past it, and the tags of both lists together to kMaxTagsBytes as they are sent
// (two bytes a character, eight an entry); past that a list ends with one entry telling that more
// were left out. A thumbnail past kMaxThumbnailBytes is none. A file's tags may all point at the
// same long bytes, so what they would unpack to is no bound of its own.
inline constexpr qsizetype kMaxValueChars = 2000;
inline constexpr qint64 kMaxTagsBytes = 1024 * 1024;
inline constexpr qsizetype kMaxThumbnailBytes = 256 * 1024;

// The metadata of a picture file's bytes. A damaged header gives what could be read and an error.
// Never throws, whatever the bytes. Read in the decoding process (imaging/core/DecoderProcess.h),
// which runs readInProcess (only it and the fuzz targets call that).
ReadResult read(const QByteArray& fileBytes);
ReadResult readInProcess(const QByteArray& fileBytes);
ReadResult readFile(const QString& path);

// The EXIF thumbnail as a picture (null when there is none or it cannot be decoded).
QImage thumbnailImage(const ImageMetadata& m);

// The APP1..APP14 segments of a JPEG stream's header (up to the first scan). ok is false when the
// stream is not a JPEG or its header is cut short.
QList<JpegSegment> appSegments(const QByteArray& jpeg, bool* ok = nullptr);

// A JPEG stream with the segments whose bit is set in mask written after its SOI and APP0
// markers; the stream's own APPn segments of those numbers are dropped first, the others kept.
// Empty when jpeg is not a JPEG stream.
QByteArray withSegments(const QByteArray& jpeg, const QList<JpegSegment>& segments, quint32 mask);

// The version of the metadata library, for the About box.
QString libraryVersion();

}  // namespace metadata
}  // namespace quendra
