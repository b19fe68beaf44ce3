#include "tracing/port/TracingLinks.h"

namespace quendra::tracing {

namespace links {
Link<void(const QImage&)> takeRadiograph{"tracing.takeRadiograph"};
Link<void(const QString&, const QString&)> showPartner{"tracing.showPartner"};
Link<void()> emptyPictures{"tracing.emptyPictures"};
}  // namespace links

void takeRadiograph(const QImage& radiograph)
{
    return links::takeRadiograph(radiograph);
}

void showPartner(const QString& entry, const QString& partnerId)
{
    links::showPartner(entry, partnerId);
}

void emptyPictures()
{
    return links::emptyPictures();
}

}  // namespace quendra::tracing
