/*
 * Defines the ten links declared in TracingLinks.h, each registered under a name starting with
 * "tracing.", and the port functions that forward to them. Each function passes its arguments
 * unchanged to the link of the same name, so a caller of the port never touches a link directly.
 * Only letterheadShown hands back a value: the link's string list.
 */
#include "tracing/port/TracingLinks.h"

namespace quendra::tracing {

namespace links {
Link<void(const QImage&)> takeRadiograph{"tracing.takeRadiograph"};
Link<void(const QString&, const QString&)> showPartner{"tracing.showPartner"};
Link<void()> emptyPictures{"tracing.emptyPictures"};
Link<void()> showTracing{"tracing.showTracing"};
Link<void(qint64)> showTracingOn{"tracing.showTracingOn"};
Link<void()> hideTracing{"tracing.hideTracing"};
Link<void()> hideSuperimposition{"tracing.hideSuperimposition"};
Link<void()> dropSuperimposition{"tracing.dropSuperimposition"};
Link<QStringList()> letterheadShown{"tracing.letterheadShown"};
Link<void(const QImage&, qint64)> openSimulation{"tracing.openSimulation"};
}  // namespace links

void takeRadiograph(const QImage& radiograph)
{
    // Returning a void call is valid C++ and behaves like the plain calls in the other forwarders.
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

void showTracing()
{
    links::showTracing();
}

void showTracingOn(qint64 patientId)
{
    links::showTracingOn(patientId);
}

void hideTracing()
{
    links::hideTracing();
}

void hideSuperimposition()
{
    links::hideSuperimposition();
}

void dropSuperimposition()
{
    links::dropSuperimposition();
}

QStringList letterheadShown()
{
    return links::letterheadShown();
}

void openSimulation(const QImage& drawing, qint64 patient)
{
    links::openSimulation(drawing, patient);
}

}  // namespace quendra::tracing
