#pragma once
// The automatic diagnosis as the windows run it: on every deactivation of the comparative report
// and every activation of the diagnostic report, each calling it explicitly.
namespace quendra::diagnosis {

// Reads the class flags from the current patient's landmark record and the sentences in place,
// runs the rules on the comparative rows and writes back what they give: the flags into the
// record (stored at once) and the sentences. Does nothing when the rows were computed for another
// patient or are not filled, or the patient has no landmark record. True when the rules ran.
bool runAutomaticDiagnosis();

}  // namespace quendra::diagnosis
