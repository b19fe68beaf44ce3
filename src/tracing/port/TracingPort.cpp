#include "tracing/port/TracingLinks.h"

namespace quendra::tracing {

namespace links {
Link<void(const QImage&)> takeRadiograph{"tracing.takeRadiograph"};
Link<void()> emptyPictures{"tracing.emptyPictures"};
}  // namespace links

void takeRadiograph(const QImage& radiograph)
{
    return links::takeRadiograph(radiograph);
}

void emptyPictures()
{
    return links::emptyPictures();
}

}  // namespace quendra::tracing
