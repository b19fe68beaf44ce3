#pragma once
// Texts shown by the platform layer itself, character for character.
#include <QString>

namespace quendra::texts {

// Title of every message box that names none.
inline const QString ProgramTitle = QStringLiteral("Quendra");
// A busy clipboard, as every window reports it.
inline const QString ClipboardBusy =
    QStringLiteral("Clipboard temporarily engaged in another operation! ");
// The printer chosen in the print dialog could not be opened for a print job.
inline const QString PrinterNotOpened = QStringLiteral("The printer cannot be opened: ");
// The printer failed while the document was being sent.
inline const QString PrintFailed = QStringLiteral("The document could not be printed.");

}  // namespace quendra::texts
