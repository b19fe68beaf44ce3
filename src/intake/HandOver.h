#pragma once
// The image window hands its current picture to tracing: "Start Tracing" stores it as the
// patient's radiograph and opens the methodology dialog; "Download from Clipboard" replaces a
// stored radiograph and goes back to the patient card.
class frmMain;

namespace quendra::intake::handover {

void startTracing(frmMain& window);
void replaceRadiograph(frmMain& window);

}  // namespace quendra::intake::handover
