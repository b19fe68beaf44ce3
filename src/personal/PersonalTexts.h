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

// The measure editor.
namespace measures {
inline const QString Caption = QStringLiteral("Variable");
inline const QString PickerText = QStringLiteral("Lista delle variabili  (Punti costruiti, misure e titoli)");
inline const QString IdLabel = QStringLiteral("ID:");
inline const QString NormLabel = QStringLiteral("Normal value:");
inline const QString DeviationLabel = QStringLiteral("\u00B1 :");
inline const QString DescriptionLabel = QStringLiteral("Description:");
inline const QString EditFrame = QStringLiteral("Edit result:");
inline const QString Multiply = QStringLiteral("x ");
inline const QString Divide = QStringLiteral(":");
inline const QString Add = QStringLiteral("+ ");
inline const QString Subtract = QStringLiteral("- ");
inline const QString ValueLabel = QStringLiteral("Value:");
inline const QString DrawNothing = QStringLiteral("Do not draw enything:");
inline const QString NoLine1 = QStringLiteral("Do not draw line 1:");
inline const QString NoLine2 = QStringLiteral("Do not draw line 2:");
inline const QString NoLabel = QStringLiteral("Do not draw label  %1:");
inline const QString PointLabel = QStringLiteral("Point%1:");
inline const QString FunctionLabel = QStringLiteral("Function:");
inline const QString ConstructionLabel = QStringLiteral("Kind constructed landmark:");
inline const QString ConstructedLabel = QStringLiteral("Name constructed landmark:");
inline const QString ColourLabel = QStringLiteral("Tracing color:");
inline const QString NormalTextLabel = QStringLiteral("Normal value:");
inline const QString OverTextLabel = QStringLiteral("Over normal value:");
inline const QString UnderTextLabel = QStringLiteral("Under normal value:");
inline const QString New = QStringLiteral("&New");
inline const QString Delete = QStringLiteral("&Delete");
inline const QString DoNotSave = QStringLiteral("&Do not save");
inline const QString Analysis = QStringLiteral("> Analysis >");
// The checks when the focus enters the first three points (the second and third with a leading
// blank).
inline const QString NeedFunction = QStringLiteral("You must have  the function selected!");
inline const QString NeedDescription = QStringLiteral("You must write the description");
inline const QString NeedFunction2 = QStringLiteral(" You must have  the function selected!");
inline const QString NeedDescription2 = QStringLiteral(" You must write the description");
inline const QString CompleteFields = QStringLiteral("You must complete all necessary fields!");
}  // namespace measures

// The method editor.
namespace methods {
inline const QString Caption = QStringLiteral("Methods creators");
inline const QString Scroll = QStringLiteral("Scroll methods");
inline const QString Add = QStringLiteral(">>>>");
inline const QString Remove = QStringLiteral("<<<<");
inline const QString New = QStringLiteral("&New");
inline const QString Delete = QStringLiteral("&Delete");
inline const QString Load = QStringLiteral("&Load");
inline const QString Ok = QStringLiteral("&OK");
inline const QString ListLabel = QStringLiteral("List:");
inline const QString NameLabel = QStringLiteral("Methodology name:");
inline const QString Run = QStringLiteral("Run Cephalometric analysis");
inline const QString NoSelection = QStringLiteral(" No selection made!");
inline const QString NeedName = QStringLiteral(" You must indicate a name for the new method!");
// Followed by two blanks and the method's name.
inline const QString NoMeasuresFor = QStringLiteral("No measures for:");
inline const QString NoSuchMethod = QStringLiteral("There is no method of this name:");
}  // namespace methods

// Method names and method files.
inline const QString MethodNameEmpty = QStringLiteral("The method needs a name.");
inline const QString MethodNameNotAFileName =
    QStringLiteral("A method name cannot be \".\" or \"..\" nor contain \"/\", \"\\\" or control characters.");
inline const QString MethodNameTaken = QStringLiteral("Another method already has this name.");
inline const QString MethodFileNotWritten = QStringLiteral("The method file could not be written:");

}  // namespace quendra::personal::texts
