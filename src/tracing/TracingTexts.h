#pragma once
// The texts of the tracing form's plain-background work and of the superimposition form.
// Leading, trailing and double blanks are part of the texts.
#include <QString>

namespace quendra::tracing::texts {

// The registration on S.
inline const QString AnalysisCaption = QStringLiteral("Analisi comparate");
// A tracing whose points cannot all be read is not placed (our own words; %1 names the point).
inline const QString CannotRegister = QStringLiteral(
    "This tracing cannot be placed on S: the point %1 is missing or is not a number. Compute the "
    "patient's analysis first, then try again.");
// The record chosen for the tracing is no longer in the database (our own words).
inline const QString RecordNotFound = QStringLiteral(
    "The patient chosen for this tracing is no longer in the database. Find another tracing.");

// The superimposition form.
inline const QString SovrappCaption = QStringLiteral("Superimposition");
inline const QString SelectColour = QStringLiteral("&Select colour");
inline const QString FindTracing = QStringLiteral("&Find tracing");
inline const QString ShowTracing = QStringLiteral("Show &Tracing");
inline const QString SaveFirstTracing = QStringLiteral("Sa&ve first tracing");
inline const QString Cancel = QStringLiteral("C&ancel");
inline const QString InfoMenu = QStringLiteral("&?");
inline const QString SovrappHelp = QStringLiteral(
    "To view the first tracing, if you want it from the currently selected record, click the "
    "'Show tracing' button and double-click with the right mouse button to place it in line with "
    "the S point in the desired position. To change the first tracing or select the next one, use "
    "the 'Find tracing' button to display the window that lets you select the tracing to be "
    "positioned. The tracing colour can be selected with the 'Select colour' button. Once the "
    "first tracing is in the correct position, before proceeding to the second one, you must "
    "first save it with the 'Save first tracing' button. To freely move the tracings around the "
    "screen and to superimpose them on any plane required, use the buttons at the top left of the "
    "screen. ");

// The six buttons on the plain background.
inline const QString MoveTip = QStringLiteral("Muove il tracciato nella direzione della freccia");

}  // namespace quendra::tracing::texts
