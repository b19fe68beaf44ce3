/*
 * Defines the three named links behind the analyses port, and the port functions that pass their
 * argument unchanged to the link the composition root fills.
 */
#include "analyses/port/AnalysesLinks.h"

namespace quendra::analyses {

namespace links {
Link<void()> showResultsHub{"analyses.showResultsHub"};
Link<void(const QImage&)> setHubThumbnail{"analyses.setHubThumbnail"};
Link<void(Report)> showReport{"analyses.showReport"};
}  // namespace links

void showResultsHub()
{
    return links::showResultsHub();
}

void setHubThumbnail(const QImage& picture)
{
    return links::setHubThumbnail(picture);
}

void showReport(Report report)
{
    links::showReport(report);
}

}  // namespace quendra::analyses
