#pragma once
// The image window hands its current picture to tracing: "Start Tracing" stores it as the
// patient's radiograph and opens the methodology dialog; "Download from Clipboard" replaces a
// stored radiograph and goes back to the patient card.
#include <QtGlobal>

class frmMain;

namespace quendra::intake::handover {

void startTracing(frmMain& window);
void replaceRadiograph(frmMain& window);
// Stores the window's picture as this patient's radiograph (the user chose so before the window
// left him); false, and the user told why, when it was not stored.
bool storeFilmFor(frmMain& window, qint64 patient);

}  // namespace quendra::intake::handover
