#pragma once
// What other subsystems may ask of the diagnosis subsystem (the comparative report and the
// diagnostic report). Its shared state, the comparative rows and the diagnosis sentences, are
// models in diagnosis/core. Free functions with no widget types; the composition root connects
// them to the windows.

namespace quendra::diagnosis {

// Hides the diagnostic report when it is loaded.
void hideDiagnosticReport();
// Shows the comparative report positioned on the current patient.
void showComparativeReport();

}  // namespace quendra::diagnosis
