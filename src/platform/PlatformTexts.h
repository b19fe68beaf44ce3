#pragma once
// Texts shown by the platform layer itself, character for character.
#include <QString>

namespace quendra::platform::texts {

// Title of every message box that names none.
inline const QString ProgramTitle = QStringLiteral("Quendra");
// A busy clipboard, as every window reports it.
inline const QString ClipboardBusy =
    QStringLiteral("Clipboard temporarily engaged in another operation! ");
// The printer chosen in the print dialog could not be opened for a print job.
inline const QString PrinterNotOpened = QStringLiteral("The printer cannot be opened: ");
// What follows it when no printer and no file was chosen and the system has no printer.
inline const QString NoPrinterSetUp =
    QStringLiteral("no printer is set up on this computer. Choose a printer or a PDF file in the print setup.");
// The printer failed while the document was being sent.
inline const QString PrintFailed = QStringLiteral("The document could not be printed.");

// Errors of the data control (DataControl::Error, lastError()).
inline const QString DataNoSource = QStringLiteral("No record source.");
inline const QString DataNoSuchSource = QStringLiteral("The record source '%1' does not exist.");
inline const QString DataActionCancelled =
    QStringLiteral("This action was cancelled by an associated object.");
inline const QString DataNotADate = QStringLiteral("'%1' is not a date: the field '%2' was not saved.");
inline const QString DataRecordGone = QStringLiteral("The record was deleted by another window.");
inline const QString DataFieldUnread =
    QStringLiteral("The field '%1' could not be read from the database: the record was not saved.");
inline const QString DataNoCurrentRecord = QStringLiteral("No current record.");
inline const QString DataOtherRecord =
    QStringLiteral("This window belongs to the record ID %1, not to the record ID %2 it stands on: nothing was written.");
inline const QString DataNotTable =
    QStringLiteral("Operation is not supported for this type of object.");
inline const QString DataNoSuchIndex = QStringLiteral("'%1' isn't an index in this table.");
inline const QString DataOnlyEquality = QStringLiteral("Only the comparison \"=\" is supported.");
inline const QString DataNoSuchField = QStringLiteral("Item not found in this collection.");
inline const QString DataReadOnly = QStringLiteral("Cannot update. Database or object is read-only.");

// The question about a window's unsaved work (%1: the window's caption, %2: the patient).
inline const QString UnsavedTitle = QStringLiteral("%1 \u2013 %2");
inline const QString UnsavedStore = QStringLiteral("Store it for %1");
inline const QString UnsavedDiscard = QStringLiteral("Discard it");
inline const QString UnsavedStay = QStringLiteral("Keep it and stay with %1");
inline const QString UnsavedDoNotEnd = QStringLiteral("Do not end Quendra");
// The stay of work that belongs to no patient.
inline const QString UnsavedKeep = QStringLiteral("Keep it");
// The keys of such a question, which has no store.
inline const QString UnsavedKeysHintNoStore = QStringLiteral(
    "Click a button to answer, or press Alt+D to discard; Enter and Escape choose the last one.");
inline const QString UnsavedProgramEnds = QStringLiteral("\n\nQuendra is about to end.");
inline const QString UnsavedKeysHint = QStringLiteral(
    "Click a button to answer, or press Alt+S to store, Alt+D to discard; Enter and Escape choose "
    "the last one.");

// A window's change that could not be saved while the program ends (%1: the window, %2: why).
inline const QString UnsavedAtEnd = QStringLiteral(
    "A change in the window \"%1\" could not be saved:\n\n%2\n\nSave it again now? Answer No "
    "to end Quendra without this change.");

// The patient database file itself.
inline const QString DataLocked = QStringLiteral(
    "The patient database is locked by another program, so it could not be read or written. "
    "Nothing you typed is lost: try again when the other program has finished.");
inline const QString DataNewerSchema = QStringLiteral(
    "The patient database was written by a later version of this program (data version %1; this "
    "version knows up to %2). It was not opened, so nothing in it has been changed.");
// A statement that failed on a file that was open: the file itself cannot take the write.
inline const QString DataFileReadOnly = QStringLiteral(
    "The patient database %1 can only be read (the file or its folder is write-protected), so "
    "this change was not saved. Make the file writable, then try again.");
inline const QString DataDiskFull = QStringLiteral(
    "There is no room left on the disk of the patient database %1, so this change was not saved. "
    "Make room on the disk, then try again.");
inline const QString DataDamagedInUse = QStringLiteral(
    "The patient database %1 is damaged, so this could not be read or saved. Close Quendra and "
    "restore the file from a backup.");
inline const QString DataSchemaUnreadable = QStringLiteral(
    "The data version of the patient database %1 cannot be read. It was not opened, so nothing in "
    "it has been changed.");
// An action refused because the database could not be opened a moment before (%1: why).
inline const QString DataStillUnavailable = QStringLiteral(
    "This was not done: the patient database could not be opened a moment ago.\n\n%1\n\nTry "
    "again in a few seconds.");
inline const QString DataDamaged = QStringLiteral(
    "The patient database %1 is damaged or is not a database. It was not opened and has been left "
    "as it is; restore it from a backup.");
// A stored picture a window shows in its place when it cannot be shown (%1: why, below).
inline const QString StoredPictureNotShown =
    QStringLiteral("The stored picture cannot be shown: %1 It stays stored as it is.");
inline const QString StoredPictureTooLarge = QStringLiteral("it is larger than the memory allowed for one picture.");
inline const QString StoredPictureTooComplex = QStringLiteral("it has far more parts than a picture needs.");
inline const QString StoredPictureDamaged = QStringLiteral("it is damaged.");
inline const QString StoredPictureNoPicture = QStringLiteral("it is no picture the program can read.");
inline const QString StoredPictureStopped = QStringLiteral("its decoding was stopped.");
inline const QString StoredPictureTookTooLong = QStringLiteral("it took too long to read.");
inline const QString StoredPictureNoDecoder = QStringLiteral("the picture decoder cannot be started.");
inline const QString StoredPictureDecoderNotWorking = QStringLiteral("the picture decoder does not work.");
// (%1: what became of the decoder, imaging's texts: "it was ended by signal 9, Killed")
inline const QString StoredPictureDecoderEnded = QStringLiteral("the picture decoder ended while it read it (%1).");
// A paste that finds nothing on the clipboard it can read (the image window's words).
inline const QString ClipboardNoPicture = QStringLiteral("The clipboard holds no picture.");
inline const QString ClipboardPictureDamaged = QStringLiteral("The picture on the clipboard is damaged.");
// A picture pasted into a note that the pictures shown with the notes leave no room for.
inline const QString NotePictureBeyondBudget = QStringLiteral(
    "The picture was not pasted: beside the pictures the notes already show, it would take more "
    "memory than is allowed for the pictures of one record.");

}  // namespace quendra::platform::texts
