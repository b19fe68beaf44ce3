#pragma once
// A text put together from its parts in one piece, with a single allocation.
#include <QString>
#include <QStringView>
#include <span>

namespace quendra {

inline QString joined(std::span<const QStringView> parts)
{
    qsizetype size = 0;
    for (QStringView p : parts)
        size += p.size();
    QString text;
    text.reserve(size);
    for (QStringView p : parts)
        text.append(p);
    return text;
}

}  // namespace quendra
