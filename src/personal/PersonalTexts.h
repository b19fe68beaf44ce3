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
// A box holding what the run cannot use: the box's label and its text.
inline const QString NotAKind = QStringLiteral("%1 \"%2\" is none of the eleven kinds of measure.");
inline const QString NotALandmark = QStringLiteral("%1 \"%2\" is no landmark of the library.");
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
// A name typed while the window shows no method.
inline const QString NeedNew = QStringLiteral("Press \"New\" to make a new method, then type its name.");
// A measure of the method's list that is no longer in the table; followed by two blanks and the entry.
inline const QString NoSuchMeasure = QStringLiteral("This measure is no longer in the table:");
// A line of a method file that ends in no measure number; followed by two blanks and the line.
inline const QString NoMeasureId = QStringLiteral("This line of the method file names no measure:");
// The progress of a run, followed by two blanks and the method's name, and its stop button.
inline const QString Running = QStringLiteral("Running the method:");
inline const QString Stop = QStringLiteral("&Stop");
}  // namespace methods

// Method names and method files.
inline const QString MethodNameEmpty = QStringLiteral("The method needs a name.");
inline const QString MethodNameNotAFileName =
    QStringLiteral("A method name cannot be \".\" or \"..\" nor contain \"/\", \"\\\" or control characters.");
inline const QString MethodNameTaken = QStringLiteral("Another method already has this name.");
inline const QString MethodNameTooLong = QStringLiteral("The method name is too long to be the name of its file.");
inline const QString MethodFileNotWritten = QStringLiteral("The method file could not be written:");
inline const QString MethodFileShort = QStringLiteral("The disk took only part of the file.");
// Followed by a line with the file's path.
inline const QString MethodFileNotRegular = QStringLiteral("The method file is not a regular file:");
inline const QString MethodFileTooLarge = QStringLiteral("The method file is larger than 1 MB:");
inline const QString MethodsFolderLink = QStringLiteral("The methods folder is a link, which is not followed:");

// The asking window of a run.
namespace asking {
inline const QString Caption = QStringLiteral("Quendra");
inline const QString DeleteMenu = QStringLiteral("&Delete");
inline const QString DeleteItem = QStringLiteral("Delete");
inline const QString ModifyAtTheEnd = QStringLiteral("At the end you can modify every point!");
inline const QString ZoomMenu = QStringLiteral("&Zoom");
inline const QString ZoomShow = QStringLiteral("&Show");
inline const QString ZoomRemove = QStringLiteral("&Remove");
inline const QString EndMenu = QStringLiteral("&End");
// A code the library does not have.
inline const QString UnknownLandmark = QStringLiteral("Landmark %1");
}  // namespace asking

// The report sheet of a run.
namespace report {
inline const QString Caption = QStringLiteral("Report");
inline const QString Tracing = QStringLiteral("&Tracing");
inline const QString Print = QStringLiteral("&Print");
inline const QString Diagnostic = QStringLiteral("&Diagnostic report");
inline const QString PatientForm = QStringLiteral("&Patient form");
inline const QString NeedComparative = QStringLiteral("You must have Comparative analyses selected for this option!");
inline const QString Methodology = QStringLiteral(" Metodology:  ");
inline const QString RxDate = QStringLiteral("RX Date:  ");
inline const QString Patient = QStringLiteral(" Patient:  ");
inline const QString Age = QStringLiteral("Age: ");
inline const QString Years = QStringLiteral(" years,  ");
inline const QString Months = QStringLiteral("  months");
inline const QString Measurement = QStringLiteral("  Measurement");
inline const QString Normal = QStringLiteral("Normal");
inline const QString Result = QStringLiteral("Result");
inline const QString Diagnosis = QStringLiteral("Diagnosis based on single value");
inline const QString PrintFailed = QStringLiteral("The report could not be printed: ");
}  // namespace report

// The tracing window of a run.
namespace tracing {
inline const QString Caption = QStringLiteral("Tracing");
inline const QString Methodology = QStringLiteral("Methodology:");
inline const QString BirthDate = QStringLiteral("Birth date:");
inline const QString RxDate = QStringLiteral("RX date:");
inline const QString Product = QStringLiteral("Quendra");
inline const QString Age = QStringLiteral("Age:");
inline const QString Years = QStringLiteral("years   ");
inline const QString Months = QStringLiteral("months");
// the tracing form's method label for a built-in analysis chosen on the methodology dialog
inline const QString MethodRicketts = QStringLiteral("Ricketts");
inline const QString MethodDowns = QStringLiteral("Downs");
inline const QString MethodSteiner = QStringLiteral("Steiner");
inline const QString MethodMcNamara = QStringLiteral("McNamara");
inline const QString ToolReport = QStringLiteral("Report");
inline const QString ToolPrint = QStringLiteral("Print");
inline const QString ToolInputForm = QStringLiteral("Input form");
inline const QString ToolHistory = QStringLiteral("history case");
inline const QString ToolTracingOnly = QStringLiteral("Tracing only");
inline const QString File = QStringLiteral("&File");
inline const QString Find = QStringLiteral("&Find");
inline const QString List = QStringLiteral("&List");
inline const QString Menu = QStringLiteral("&Menu");
inline const QString Images = QStringLiteral("&Images");
inline const QString InputForm = QStringLiteral("&Imput form");
inline const QString Report = QStringLiteral("&Report");
inline const QString EditPoint = QStringLiteral("&Edit point");
inline const QString Delete = QStringLiteral("&Delete");
inline const QString DeleteAll = QStringLiteral("Delete all the landmarks");
inline const QString Edit = QStringLiteral("&Edit");
inline const QString NeedComparative = QStringLiteral("You must have Comparative analyses selected for this option!");
inline const QString AskDeleteAll = QStringLiteral("Do you want to delete all the landmarks?");
inline const QString PickError = QStringLiteral("Error!");
}  // namespace tracing

}  // namespace quendra::personal::texts
