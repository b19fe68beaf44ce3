#pragma once
// The results driver on the window side: one run for the current patient, started by the results
// hub (thumbnail, "View Tracing", menu "&Tracing", toolbar "Forward").
//
// A run first checks its input (all 30 landmarks as numbers, both dates, a sex, a working
// calibration factor above zero) and, when something is wrong, says what to fix and changes
// nothing. It then computes everything (constructed points, Eta, norms, the chosen analysis)
// before it writes anything, so a run that meets undefined geometry leaves no partial result,
// trace or constructed point behind: it says so, clears the landmarks and shows the patient card.
// A run that succeeds resets the diagnosis cells of the five reports, unticks the diagnosis
// flags, puts the tracing colour on the tracing surface, writes CF, CC, OCLA, Eta and the norms,
// then the analysis's results and judgements, and draws its trace over the radiograph on the
// tracing form. After the comparative analysis nine of its results are checked for plausibility.
#include <QString>

namespace quendra::intake { class PuntiModel; }

namespace quendra::analyses {

enum class RunOutcome {
    InputRefused,  // an input check failed: a message, nothing changed
    NoAnalysis,    // no built-in analysis chosen: the driver's part only, the hub stays
    Drawn,         // the analysis ran and its trace is on the tracing form
    Incongruent,   // the comparative results are implausible: landmarks cleared, card shown
    ZeroDivisor,   // undefined geometry: nothing written, landmarks cleared, card shown
};

RunOutcome runResults();

// The input check alone: empty when the run may go on, else the message saying what to fix.
QString checkRunInput();

// The landmark record, positioned on the current patient.
intake::PuntiModel& currentLandmarks();

}  // namespace quendra::analyses
