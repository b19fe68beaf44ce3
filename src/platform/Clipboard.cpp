#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

namespace quendra {

namespace {

bool& busyFlag()
{
    static bool busy = false;
    return busy;
}

// A format that carries the bytes of a picture file.
bool isFileBytes(const QString& format) { return format.startsWith(QLatin1String("image/")); }

QClipboard* board()
{
    if (busyFlag())
        return nullptr;
    return QGuiApplication::clipboard();
}

}  // namespace

void Clipboard::simulateBusy(bool busy)
{
    busyFlag() = busy;
}

ClipboardStatus Clipboard::setImage(const QImage& image)
{
    QClipboard* cb = board();
    if (!cb)
        return ClipboardStatus::Busy;
    cb->setImage(image);
    const QMimeData* data = cb->mimeData();
    if (!image.isNull() && (!data || !data->hasImage()))
        return ClipboardStatus::Busy;
    return ClipboardStatus::Ok;
}

ClipboardStatus Clipboard::setText(const QString& text)
{
    QClipboard* cb = board();
    if (!cb)
        return ClipboardStatus::Busy;
    cb->setText(text);
    return cb->text() == text ? ClipboardStatus::Ok : ClipboardStatus::Busy;
}

ClipboardStatus Clipboard::image(QImage& out, QByteArray* fileBytes,
                                 const std::function<bool(const QByteArray&)>& readable)
{
    out = QImage();
    if (fileBytes)
        fileBytes->clear();
    QClipboard* cb = board();
    if (!cb)
        return ClipboardStatus::Busy;
    const QMimeData* data = cb->mimeData();
    if (!data)
        return ClipboardStatus::Ok;
    // A picture another program put there comes as the bytes of a file, which Qt's own
    // conversion would decode unchecked: they are handed over undecoded. Only a picture handed
    // over within this program, with no such bytes, is taken as it is.
    const QStringList formats = data->formats();
    if (!cb->ownsClipboard() && std::any_of(formats.cbegin(), formats.cend(), isFileBytes)) {
        // a program may offer kinds this one does not read before the one it does
        for (const QString& format : formats) {
            if (!isFileBytes(format) || !fileBytes)
                continue;
            *fileBytes = data->data(format);
            if (!fileBytes->isEmpty() && (!readable || readable(*fileBytes)))
                break;
            fileBytes->clear();
        }
        return ClipboardStatus::Ok;
    }
    if (data->hasImage())
        out = qvariant_cast<QImage>(data->imageData());
    return ClipboardStatus::Ok;
}

QImage Clipboard::image()
{
    QImage img;
    image(img);
    return img;
}

bool Clipboard::hasImage()
{
    QClipboard* cb = board();
    if (!cb)
        return false;
    const QMimeData* data = cb->mimeData();
    if (!data)
        return false;
    const QStringList formats = data->formats();
    return data->hasImage() || std::any_of(formats.cbegin(), formats.cend(), isFileBytes);
}

void Clipboard::clear()
{
    if (QClipboard* cb = board())
        cb->clear();
}

}  // namespace quendra
