#pragma once
// What other subsystems may ask of the tracing subsystem.
// Free functions with no widget types; the composition root connects them to the windows.
#include <QImage>
#include <QString>

namespace quendra::tracing {

// The tracing form on the current patient with this radiograph on its surface (the personal road).
void takeRadiograph(const QImage& radiograph);
// Shows the superimposition form with its partner patient: the finder's entry and the partner's
// ID (empty when the partner cannot be superimposed).
void showPartner(const QString& entry, const QString& partnerId);
// Empties the pictures of the tracing and superimposition forms.
void emptyPictures();

}  // namespace quendra::tracing
