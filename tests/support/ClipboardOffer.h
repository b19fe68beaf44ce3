#pragma once
// Another program's picture on the clipboard, offered in several forms in that program's order
// (each form the bytes of a file of its kind, as a program puts them there).
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <vector>

namespace quendra::test {

struct OfferedForm {
    const char* type;  // "image/png"
    QByteArray bytes;
};

inline void offerOnClipboard(const std::vector<OfferedForm>& forms)
{
    auto* data = new QMimeData;
    for (const OfferedForm& f : forms)
        data->setData(QString::fromLatin1(f.type), f.bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace quendra::test
