/*
 * Builds the program's version text and a comma-joined list of the libraries it uses with their
 * versions: Qt, libtiff only when built with it, and the entry labelled exiv2.
 */
#include "imaging/core/ImagingVersion.h"

#include <QStringList>

#include "imaging/core/ImageMetadata.h"

#ifdef QUENDRA_HAVE_TIFF
#include <tiffio.h>
#endif

namespace quendra::imaging {

QString versionText()
{
    return QStringLiteral("Quendra imaging 5.0");
}

QString libraryVersionText()
{
    QStringList parts;
    parts << QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
#ifdef QUENDRA_HAVE_TIFF
    // the first line of libtiff's text reads "LIBTIFF, Version x.y.z"
    const QString tiff = QString::fromLatin1(TIFFGetVersion()).section(QLatin1Char('\n'), 0, 0);
    // Keeps only what follows "Version ", trimmed. A text without that word gives an empty version
    // after "libtiff ".
    parts << QStringLiteral("libtiff ") + tiff.section(QStringLiteral("Version "), 1).trimmed();
#endif
    parts << QStringLiteral("exiv2 ") + metadata::libraryVersion();
    return QStringLiteral("v. ") + parts.join(QStringLiteral(", "));
}

}  // namespace quendra::imaging
