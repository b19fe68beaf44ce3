#pragma once
// What other subsystems may ask of the personal analyses.
// Free functions with no widget types; the composition root connects them to the windows.
#include <QImage>
#include <functional>

namespace quendra::intake { class PointStoreRows; }

namespace quendra::personal {

// Hides the personal digitising form when it is loaded.
void hideDigitising();
// Shows the landmark library of the personal analyses.
void showLandmarkLibrary();
// The personal road after the methodology dialog: the radiograph to the personal digitising form,
// the method list in run mode with every method name, the age on the personal tracing form.
void enterRunMode(const QImage& radiograph);
// The patient point store, as the copy of the landmarks uses it.
intake::PointStoreRows& pointStore();
// Ends the program, asking first about the windows' unsaved work ("do not end": nothing is done);
// on its way out runs `alongWith` (the caller's own part of the command), deletes the current
// patient's personal points and says the program must be run again.
void erasePersonalPointsAndEnd(const std::function<void()>& alongWith = {});
// Empties the pictures of the personal digitising and tracing forms.
void emptyPictures();

}  // namespace quendra::personal
