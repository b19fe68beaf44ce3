#pragma once
// What other subsystems may ask of the tracing subsystem.
// Free functions with no widget types; the composition root connects them to the windows.
#include <QImage>
#include <QString>
#include <QStringList>

namespace quendra::tracing {

// The tracing form on the current patient with this radiograph on its surface (the personal road).
void takeRadiograph(const QImage& radiograph);
// Shows the superimposition form with its partner patient: the finder's entry and the partner's
// ID (empty when the partner cannot be superimposed).
void showPartner(const QString& entry, const QString& partnerId);
// Empties the pictures of the tracing and superimposition forms.
void emptyPictures();

// Shows the tracing form as it stands (nothing repositioned or redrawn).
void showTracing();
// Positions the tracing form's header on the patient with this ID and shows it.
void showTracingOn(qint64 patientId);
// Hides the tracing form when it is loaded.
void hideTracing();
// Hides the superimposition form when it is loaded.
void hideSuperimposition();
// Ends a superimposition in progress: the frozen first tracing and the superimposition form
// (with its record and colour) are dropped; the working tracing stays.
void dropSuperimposition();
// The four letterhead lines as the tracing form shows them (as of its last activation).
QStringList letterheadShown();

// The growth and treatment simulation on this drawing (the drawing editor's "VTO"): the drawing is
// also left on the clipboard, from where the simulation takes it back when its growth period is
// set to none. The drawing is the current patient's, or with `patient` 0 nobody's (begun on the
// free image window's picture): the simulation then names no patient.
void openSimulation(const QImage& drawing, qint64 patient);

}  // namespace quendra::tracing
