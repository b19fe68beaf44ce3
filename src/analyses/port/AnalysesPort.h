#pragma once
// What other subsystems may ask of the analyses subsystem.
// Free functions with no widget types; the composition root connects them to the windows.
#include <QImage>

#include "analyses/core/ReportModels.h"

namespace quendra::analyses {

// Shows the results hub (it takes the patient's name and the radiograph as it comes forward).
void showResultsHub();
// Gives the hub the radiograph afresh; a hub not loaded needs nothing now.
void setHubThumbnail(const QImage& picture);
// Shows one of the four built-in reports, its header on the patient its results belong to (the
// current patient while it holds none).
void showReport(Report report);

}  // namespace quendra::analyses
