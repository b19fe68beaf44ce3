#pragma once
// Texts of the personal analyses, character for character.
#include <QString>

namespace quendra::personal::texts {

inline const QString RunAgain = QStringLiteral("Deleting all the landmarks means running again this application!");

// Messages of the editors of the library, the measures and the methods.
inline const QString AskDelete = QStringLiteral("Do you want to delete?");
inline const QString AttentionTitle = QStringLiteral("Attention!");
inline const QString NotDeletable = QStringLiteral("It is not possible deleting this record");
inline const QString EmptyTable = QStringLiteral(" Empty table.");
inline const QString EmptyTableTitle = QStringLiteral("Tabella vuota");

// The landmark library.
namespace library {
inline const QString Caption = QStringLiteral("Edit landmarks");
inline const QString PickerText = QStringLiteral("Lista punti");
inline const QString IdLabel = QStringLiteral("ID:");
inline const QString NameLabel = QStringLiteral("Name:");
inline const QString DefinitionLabel = QStringLiteral("Definition:");
inline const QString New = QStringLiteral("&New");
inline const QString Delete = QStringLiteral("&Delete");
inline const QString DoNotSave = QStringLiteral("Do not &save");
inline const QString LoadPicture = QStringLiteral("Load picture");
inline const QString DeletePicture = QStringLiteral("Delete picture");
inline const QString Variables = QStringLiteral("> Variables >");
inline const QString PictureFilter = QStringLiteral("Bitmap|*.BMP|JPG|*.JPG|Tutti i file|*.*");
inline const QString ImpossibleToDelete = QStringLiteral("Impossible to delete this point!");
// A landmark that measures use: the message names them, one per line after this text.
inline const QString UsedByMeasures = QStringLiteral("Impossible to delete this point! It is used by:");
inline const QString AskDeletePicture = QStringLiteral("Do you really want to delete the picture?");
inline const QString RecordCaption = QStringLiteral("Record: ");
}  // namespace library

// The measure editor (as far as it is built).
namespace measures {
inline const QString Caption = QStringLiteral("Variables");
inline const QString NotBuilt = QStringLiteral("The variables editor is not available yet.");
}  // namespace measures

// Method names and method files.
inline const QString MethodNameEmpty = QStringLiteral("The method needs a name.");
inline const QString MethodNameNotAFileName =
    QStringLiteral("A method name cannot be \".\" or \"..\" nor contain \"/\", \"\\\" or control characters.");
inline const QString MethodNameTaken = QStringLiteral("Another method already has this name.");
inline const QString MethodFileNotWritten = QStringLiteral("The method file could not be written:");

}  // namespace quendra::personal::texts
