#include "platform/PictureFile.h"

#include <QBuffer>
#include <algorithm>
#include <deque>

#include "imaging/core/ChosenFile.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/core/PictureGuard.h"

namespace quendra {

namespace {

PictureLoad loadOf(imaging::PictureGate g)
{
    switch (g) {
    case imaging::PictureGate::Ok: return PictureLoad::Ok;
    case imaging::PictureGate::TooLarge:
    case imaging::PictureGate::TooComplex:
    case imaging::PictureGate::TookTooLong: return PictureLoad::TooLarge;  // refused for what it would take
    case imaging::PictureGate::Stopped: return PictureLoad::Stopped;
    case imaging::PictureGate::Invalid:
    case imaging::PictureGate::NotSupported:  // a kind the program does not read
    case imaging::PictureGate::NoDecoder:  // (told once, in a box of its own)
    case imaging::PictureGate::DecoderEnded: break;  // (its gate tells why)
    }
    return PictureLoad::InvalidPicture;
}

}  // namespace

PictureResult readPictureFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    QByteArray bytes;
    const PictureLoad read = readPictureFileBytes(fileName, &bytes);
    if (read == PictureLoad::Empty)  // a file of no bytes is no picture
        return {PictureLoad::InvalidPicture, {}, {}};
    if (read != PictureLoad::Ok)
        return {read, {}, {}};
    return readPictureData(bytes);
}

PictureLoad readPictureFileBytes(const QString& fileName, QByteArray* bytes)
{
    // a compressed picture is never much larger than its pixels: a file beyond the cap is
    // refused before it is read, and only a regular file is read at all
    switch (imaging::readChosenFile(fileName, imaging::maxPictureBytes(), bytes)) {
    case imaging::ChosenFile::Ok: return PictureLoad::Ok;
    case imaging::ChosenFile::Empty: return PictureLoad::Empty;
    case imaging::ChosenFile::TooLarge: return PictureLoad::TooLarge;
    case imaging::ChosenFile::NotFound:
    case imaging::ChosenFile::NotRegular: break;
    }
    return PictureLoad::NotFound;
}

PictureResult readPictureData(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    PictureResult r;
    r.image = imaging::decodeGuarded(data, &why);
    r.status = loadOf(why);
    r.gate = why;
    if (r.ok())
        r.bytes = data;
    return r;
}

namespace {
thread_local StoredPictureReadAhead* t_readAhead = nullptr;  // the innermost alive on this thread
}  // namespace

StoredPictureReadAhead::StoredPictureReadAhead(const QByteArray& data, const QImage& decoded)
    : m_outer(t_readAhead)
{
    if (!decoded.isNull() && !data.isEmpty())
        m_result = {PictureLoad::Ok, decoded, data, imaging::PictureGate::Ok};
    else
        m_result = readStoredPicture(data);
    m_data = data;  // (set after the read: the read itself must not find this one)
    t_readAhead = this;
}

StoredPictureReadAhead::~StoredPictureReadAhead() { t_readAhead = m_outer; }

PictureResult readStoredPicture(const QByteArray& data, int maxSide)
{
    if (maxSide <= 0 && !data.isEmpty()) {
        for (const StoredPictureReadAhead* a = t_readAhead; a; a = a->m_outer)
            if (a->m_data == data)
                return a->m_result;
    }
    // the command goes on with the picture only: the user waits, with Stop once it is long
    const imaging::decoder::UserWaits waits;
    if (maxSide <= 0)
        return readPictureData(data);
    PictureResult r;
    if (data.isEmpty())
        return r;
    r.image = readPicturePreview(data, maxSide, &r.gate);
    r.status = r.image.isNull() ? loadOf(r.gate == imaging::PictureGate::Ok ? imaging::PictureGate::Invalid : r.gate)
                                : PictureLoad::Ok;
    if (r.ok())
        r.bytes = data;
    return r;
}

namespace {

// The copies of the last pictures shown. A hit is the same bytes, compared whole: a hash alone
// could be made to match another stored picture, which would then be shown in its place. The
// bytes are shared, not copied.
struct Shown {
    QByteArray bytes;
    int side;
    QImage image;
};
constexpr size_t kKeptPreviews = 8;

std::deque<Shown>& recentPreviews()
{
    static std::deque<Shown> recent;  // most recent first
    return recent;
}

}  // namespace

QImage keptPicturePreview(const QByteArray& data, int maxSide)
{
    auto& recent = recentPreviews();
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->side == maxSide && it->bytes == data) {
            Shown hit = *it;
            recent.erase(it);
            recent.push_front(hit);
            return hit.image;
        }
    }
    return {};
}

void keepPicturePreview(const QByteArray& data, int maxSide, const QImage& image)
{
    if (data.isEmpty() || maxSide <= 0 || image.isNull())
        return;
    auto& recent = recentPreviews();
    recent.push_front({data, maxSide, image});
    if (recent.size() > kKeptPreviews)
        recent.pop_back();
}

void forgetPicturePreviews()
{
    recentPreviews().clear();
}

QImage readPicturePreview(const QByteArray& data, int maxSide, imaging::PictureGate* why)
{
    if (why)
        *why = imaging::PictureGate::Invalid;
    if (data.isEmpty() || maxSide <= 0)
        return {};
    if (const QImage kept = keptPicturePreview(data, maxSide); !kept.isNull()) {
        if (why)
            *why = imaging::PictureGate::Ok;
        return kept;
    }
    const QImage img = imaging::decodeGuarded(data, why, maxSide);
    keepPicturePreview(data, maxSide, img);
    return img;
}

QByteArray encodePng(const QImage& image)
{
    QByteArray out;
    if (image.isNull())
        return out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return out;
}

}  // namespace quendra
