/*
 * Window-free slide show rules: delaySeconds turns the typed answer into a positive whole delay,
 * pictureNames filters a folder by attributes, name and header, and centredOffset places a
 * picture; the three share no state.
 */
#include "imaging/core/SlideShow.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "imaging/core/CommandValues.h"
#include "imaging/core/PictureHeader.h"

namespace quendra::imaging::slideshow {

std::optional<int> delaySeconds(const QString& answer)
{
    const auto whole = command::nearestWhole(command::leadingNumber(answer));
    // A rounding with no result, or one of 0 or less, stops the show; "0.4" rounds to 0 and is
    // refused.
    if (!whole || *whole <= 0)
        return std::nullopt;
    return whole;
}

QStringList pictureNames(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    // QDir::Unsorted keeps the order the file system gives.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& f : entries) {
        if (f.isHidden())
            continue;
        if (f.fileName().endsWith(QStringLiteral(".GIF"), Qt::CaseInsensitive))
            continue;
        if (looksLikePicture(f.absoluteFilePath()))
            names << f.fileName();
    }
    return names;
}

int centredOffset(int outer, int inner)
{
    // Halving in double keeps the half: outer 101, inner 50 gives 25.5, which nearbyint's default
    // mode turns into 26, while 99 and 50 give 24.5, which becomes 24.
    return int(std::nearbyint((double(outer) - double(inner)) / 2.0));
}

}  // namespace quendra::imaging::slideshow
