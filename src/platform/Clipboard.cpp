#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quendra {

namespace {

bool& busyFlag()
{
    static bool busy = false;
    return busy;
}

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

ClipboardStatus Clipboard::image(QImage& out)
{
    out = QImage();
    QClipboard* cb = board();
    if (!cb)
        return ClipboardStatus::Busy;
    const QMimeData* data = cb->mimeData();
    if (data && data->hasImage())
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
    return data && data->hasImage();
}

void Clipboard::clear()
{
    if (QClipboard* cb = board())
        cb->clear();
}

}  // namespace quendra
