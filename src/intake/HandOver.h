#pragma once
// The image window hands its current picture to tracing: "Start Tracing" stores it as the
// patient's radiograph and opens the methodology dialog; "Download from Clipboard" replaces a
// stored radiograph and goes back to the patient card.
#include <QtGlobal>

class frmMain;

namespace quendra::intake::handover {

void startTracing(frmMain& window);
// A stored radiograph that could not be read is replaced only once the user says so (asked here
// unless `overUnreadAsked`: the caller asked already).
void replaceRadiograph(frmMain& window, bool overUnreadAsked = false);
// What a command of the image window hands on for the current patient.
enum class HandOn {
    Picture,     // the picture shown, the patient's stored radiograph too (tracing, calibration, CAD)
    NewPicture,  // only a picture brought in since, to replace the stored one ("Download from Clipboard")
};
// Run before such a command: true when it goes on. A window standing on another patient is asked
// about first (store / discard / stay). Stay: the command stops, and the user is told whose the
// picture is and how to go on. Stored or discarded: the window follows the current patient in
// his patient mode, labels and road open, holding his stored radiograph when he has one; the
// command goes on with that picture when it hands the picture shown on, else it stops without a
// further message. A window on the current patient, or on nobody, goes on as it is.
bool readyToHandOn(frmMain& window, HandOn what);
// Run before another window hands the image window a picture: true when the window serves the
// current patient (asked about first where it stood on another one); false when it stays on its
// own patient, and the user is told that the picture was not taken in, for whom the window stays
// and how to go on.
bool takesInOrTells(frmMain& window);
// Run before a picture handed in replaces the window's picture for the patient it serves: true
// when the window holds no picture of the user's not stored (its patient's, or nobody's edited
// since it was loaded or shown), or the user stored or discarded it when asked; false when the
// user keeps it ("stay", now or earlier in the same action).
bool mayReplacePicture(frmMain& window);
// Stores the window's picture as this patient's radiograph (the user chose so before the window
// left him); false, and the user told why, when it was not stored.
bool storeFilmFor(frmMain& window, qint64 patient);
// The window's picture is larger than a radiograph may be: storeFilmFor() always refuses it, so
// the question about it offers no store.
bool tooBigToStore(frmMain& window);

}  // namespace quendra::intake::handover
