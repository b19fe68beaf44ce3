#include "imaging/port/ImagingLinks.h"

namespace quendra::imaging {

namespace links {
Link<std::optional<QList<QVariant>>(const QString&, const QList<ParameterRow>&)> askParameters{
    "imaging.askParameters"};
Link<void(const QImage&)> setCurveToolPicture{"imaging.setCurveToolPicture"};
}  // namespace links

void setCurveToolPicture(const QImage& picture)
{
    links::setCurveToolPicture(picture);
}

std::optional<QList<QVariant>> askParameters(const QString& title, const QList<ParameterRow>& rows)
{
    return links::askParameters(title, rows);
}

}  // namespace quendra::imaging
