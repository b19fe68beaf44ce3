#pragma once
// Reading pictures from files and from stored bytes, safely: the size is checked before the
// picture is decoded, so a huge or broken file cannot exhaust memory, and an SVG picture is read
// without anything it refers to outside its bytes (imaging/core/SvgDocument.h).
#include <QByteArray>
#include <QImage>
#include <QString>

#include "imaging/core/PictureGuard.h"

namespace quendra {

enum class PictureLoad {
    Ok,
    Empty,           // an empty name or no bytes: "no picture" (releases the picture)
    NotFound,        // the file does not exist or cannot be read
    InvalidPicture,  // not a picture, or a damaged one
    TooLarge,        // a side beyond kMaxPictureSide, more than maxPicturePixels pixels, or
                     // more than the imaging core's memory cap (imaging::maxPictureBytes), or
                     // far more parts than any picture needs (imaging::PictureGate::TooComplex)
    Stopped,         // the user stopped its decode: nothing changes
};

// Largest picture accepted, in pixels (width x height).
inline constexpr qint64 maxPicturePixels = 100'000'000;
// Longest side accepted, in pixels.
inline constexpr qint64 kMaxPictureSide = 65535;

struct PictureResult {
    PictureLoad status = PictureLoad::Empty;
    QImage image;      // null unless status == Ok
    QByteArray bytes;  // the file's or the data's own bytes when status == Ok
    imaging::PictureGate gate = imaging::PictureGate::Invalid;  // the decode's own reason
    bool ok() const { return status == PictureLoad::Ok; }
};

PictureResult readPictureFile(const QString& fileName);
// The bytes of a picture file, read only when it is a regular file (a device, a FIFO or a folder
// is NotFound) within the picture cap: a larger file is TooLarge at once, before a byte of it is
// read. Ok with the bytes, else the reason. Every picture a user chooses is read through it.
PictureLoad readPictureFileBytes(const QString& fileName, QByteArray* bytes);
PictureResult readPictureData(const QByteArray& data);
// A stored picture decoded for a command that waits for it (a picture box loading its field, a
// picture a command needs now): as readPictureData, or with maxSide as readPicturePreview. A
// decode that takes more than a moment shows the box with Stop (imaging::decoder::UserWaits);
// a Stop is status Stopped, gate PictureGate::Stopped. Every such wait goes through here.
PictureResult readStoredPicture(const QByteArray& data, int maxSide = 0);

// A stored picture read before a data control moves to the record that holds it. A control's move
// loads its pictures quietly (a box turning the event loop inside the move would let another
// window move the control under it), so a command that waits for the picture reads it here first,
// with the box and Stop, and the move takes that read as its own: while this lives, a full read of
// the same bytes (compared whole) gives its result, a Stop included, and decodes nothing. Where a
// quiet decode is asked for around it, it reads quietly too.
class StoredPictureReadAhead {
public:
    // `decoded`: the picture of these bytes where it is at hand already (then nothing is decoded),
    // else null.
    StoredPictureReadAhead(const QByteArray& data, const QImage& decoded);
    ~StoredPictureReadAhead();
    StoredPictureReadAhead(const StoredPictureReadAhead&) = delete;
    StoredPictureReadAhead& operator=(const StoredPictureReadAhead&) = delete;

private:
    friend PictureResult readStoredPicture(const QByteArray& data, int maxSide);
    QByteArray m_data;
    PictureResult m_result;
    StoredPictureReadAhead* m_outer = nullptr;
};

// A small copy of a stored picture for showing it: at most maxSide pixels a side, decoded at
// that size where the format allows it (JPEG), after the same size checks as readPictureData.
// The copies of the last pictures shown are kept, so showing a picture again decodes nothing.
// Null when the bytes are no picture or one too large.
QImage readPicturePreview(const QByteArray& data, int maxSide, imaging::PictureGate* why = nullptr);
// The kept copy readPicturePreview would give without decoding (null when none is kept), and a
// copy decoded elsewhere (in the background) kept as readPicturePreview keeps its own.
QImage keptPicturePreview(const QByteArray& data, int maxSide);
void keepPicturePreview(const QByteArray& data, int maxSide, const QImage& image);
// Forgets the kept copies.
void forgetPicturePreviews();

// PNG bytes of a picture the program made (empty for a null image): how such pictures are stored.
QByteArray encodePng(const QImage& image);

}  // namespace quendra
