/*
 * Holds the program's visible texts as inline QString constants in one namespace: start-up, the
 * splash window, the start menu, the patient card, the patient search windows, the drawing editor,
 * the patient list, the letterhead and calibration. As C++17 inline variables, each name is one
 * object shared by every file that includes the header. Several pairs hold the same words and
 * differ only by a blank, so each constant is kept separate rather than merged. Placeholders %1 to
 * %3 are filled with QString::arg, which replaces the lowest-numbered placeholder first. Some
 * texts are in English and some in Italian.
 */
#pragma once
// Every text the start-up, the start menu, the program end and the patient card show: captions,
// labels, tooltips, menu items and messages, character for character (leading, trailing and
// double blanks are part of the texts).
#include <QString>

namespace quendra::patients::texts {

// --- program and start-up -----------------------------------------------------------------
inline const QString AlreadyRunning = QStringLiteral("Quendra is running!");
// %1: the folder, as the system writes paths
inline const QString DataFolderUnusable = QStringLiteral(
    "Quendra cannot write to its data folder:\n%1\n\nCheck that the folder exists and that you "
    "may write to it, then start Quendra again.");
// %1: the folder, as the system writes paths
inline const QString DataFolderDiskFull = QStringLiteral(
    "There is no room left on the disk of Quendra's data folder:\n%1\n\nMake room on the disk, "
    "then start Quendra again.");

// --- splash window --------------------------------------------------------------------------
inline const QString SplashProduct = QStringLiteral("Quendra");
// One sentence with a closing period, shown under the product name.
inline const QString SplashLine =
    QStringLiteral("Software for cephalometric analysis and clinical treatment of orthodontic patients.");
// Ends in a blank, so a number appended to it reads with one blank after "Version".
inline const QString VersionPrefix = QStringLiteral("Version ");

// --- start menu -----------------------------------------------------------------------------
inline const QString StartCaption = QStringLiteral("Quendra");
// The start menu's entries; AddNewPatient holds the same words as TipAddNew but is a separate
// constant.
inline const QString AddNewPatient = QStringLiteral("Add new patient");
inline const QString ListOfPatients = QStringLiteral("List of patients");
inline const QString FindPatient = QStringLiteral("Find patient");
inline const QString CloseProgram = QStringLiteral("Close");
inline const QString ImageProcessing = QStringLiteral("Image processing");
inline const QString EditMethodology = QStringLiteral("Edit methodology");
// In Qt the ampersand marks the next letter as the menu item's keyboard mnemonic and is not drawn:
// "&Heading" shows as "Heading" with H as its shortcut letter; a literal ampersand would be
// written "&&".
inline const QString MenuHeading = QStringLiteral("&Heading");
inline const QString MenuAbout = QStringLiteral("&About");
inline const QString MenuFirstTime = QStringLiteral("&First time");
// The help starts with a blank and has two blanks before one of its arrows; the arrows are plain
// "->" text.
inline const QString FirstTimeHelp = QStringLiteral(
    " Start clicking on List -> double click on cell ID n.4  -> click on Analysis then Show tracing, click all "
    "the landmarks then click on View -> Tracing then click Report then Diagnosys.");
// Two trailing blanks set it apart from CardError and SearchError, which carry the same words.
inline const QString StartMenuError = QStringLiteral("Quendra has located an error  ");

// --- patient card: captions -----------------------------------------------------------------
inline const QString CardCaption = QStringLiteral("Patient input form");
// Each card label ends in a colon and no blank.
inline const QString LblId = QStringLiteral("ID:");
inline const QString LblLastName = QStringLiteral("Last name:");
inline const QString LblName = QStringLiteral("Name:");
inline const QString LblSex = QStringLiteral("Sex:");
// The sex values are single letters.
inline const QString SexMale = QStringLiteral("M");
inline const QString SexFemale = QStringLiteral("F");
inline const QString LblAddress = QStringLiteral("Address:");
inline const QString LblPhone = QStringLiteral("Phone:");
inline const QString LblBirthDate = QStringLiteral("Birth date:");
inline const QString LblXrayDate = QStringLiteral("X Ray date:");
inline const QString LblTracingDate = QStringLiteral("Date:");
inline const QString LblDoctor = QStringLiteral("Treating Doctor:");
// An Italian tooltip among the English captions.
inline const QString TracingDateTip = QStringLiteral("Doppio click per inserire la data odierna");
inline const QString LblAge = QStringLiteral("Age:");
inline const QString LblYears = QStringLiteral("years");
inline const QString LblMonths = QStringLiteral("monts");
// Ends in a blank, so a record number appended to it follows after one blank.
inline const QString RecordPrefix = QStringLiteral("Record: ");
inline const QString SexMark = QStringLiteral("X");

// toolbar keys and tooltips, in the toolbar's order
inline const QString KeySchermo = QStringLiteral("Schermo");
// There are nine keys and eight tooltips, so the keys and the tooltips do not pair one to one by
// position.
inline const QString KeyCamera = QStringLiteral("Camera");
inline const QString KeyCancella = QStringLiteral("Cancella");
inline const QString KeyCerca = QStringLiteral("Cerca");
inline const QString KeyElenco = QStringLiteral("Elenco");
inline const QString KeyCartellaCl = QStringLiteral("CartellaCl");
inline const QString KeyNuovo = QStringLiteral("Nuovo");
inline const QString KeyMenu = QStringLiteral("Menu");
inline const QString KeyAnalisi = QStringLiteral("Analisi");
inline const QString TipGetImage = QStringLiteral("Get Image");
inline const QString TipDelete = QStringLiteral("Delete");
inline const QString TipFind = QStringLiteral("Find");
inline const QString TipList = QStringLiteral("List");
inline const QString TipCaseHistory = QStringLiteral("Case history");
inline const QString TipAddNew = QStringLiteral("Add new patient");
inline const QString TipMenu = QStringLiteral("Menu");
inline const QString TipAnalysis = QStringLiteral("Analysis");

// side buttons
inline const QString BtnImage = QStringLiteral("Image");
// Plain button captions with no mnemonic ampersand, unlike the menu bar texts below.
inline const QString BtnSearch = QStringLiteral("Search");
inline const QString BtnNew = QStringLiteral("New");
inline const QString BtnEdit = QStringLiteral("Edit");
inline const QString BtnMenu = QStringLiteral("Menu");
inline const QString BtnList = QStringLiteral("List");
inline const QString BtnPhoto = QStringLiteral("Photo");
inline const QString BtnCancel = QStringLiteral("Cancel");
inline const QString BtnDrowProfile = QStringLiteral("Drow/Profile");

// menu bar
inline const QString MenuAnalysis = QStringLiteral("&Analysis");
// The menu bar's mnemonic letters are A, V, C, T, P and E, one per item, so no two items share a
// shortcut.
inline const QString MenuView = QStringLiteral("&View");
inline const QString MenuCaseHistory = QStringLiteral("&Case history");
inline const QString MenuTrace = QStringLiteral("&Trace");
inline const QString MenuPrint = QStringLiteral("&Print");
inline const QString MenuEraseLandmarks = QStringLiteral("&Erase all the landmarks");

// --- patient card: messages -----------------------------------------------------------------
inline const QString ErrorTitle = QStringLiteral("Error");
// Differs from FieldsIncomplete only by its trailing blank.
inline const QString FieldsIncomplete = QStringLiteral("You must complete all necessary fields!");
inline const QString FieldsIncompleteImage = QStringLiteral("You must complete all necessary fields! ");
// Another window would move the card off a record it refuses to store (lacking a required field).
inline const QString IncompleteRecordQuestion = QStringLiteral(
    "The record on the patient card lacks a required field (surname, first name, sex, date of birth or date of "
    "the radiograph), so it cannot be stored: discarded, what was typed in it is lost.");
// A store chosen at the program's end that failed (the store has said why).
inline const QString NotEndedNotStored = QStringLiteral(
    "The work you chose to store was not stored, so Quendra does not end: it stays in its window as it was.");
// Holds the same words as SearchFailed; the two are separate constants.
inline const QString NameIsNumber = QStringLiteral("Error!");
inline const QString BirthDateWrong = QStringLiteral("Incorrect date.");
// Differs from BirthDateWrong only by its trailing blank.
inline const QString OtherDateWrong = QStringLiteral("Incorrect date. ");
// The delete question comes with its own title; DeleteReserved is the refusal text.
inline const QString DeleteAsk = QStringLiteral("Are you sure you wish to delete the case and all of his images?");
inline const QString DeleteAskTitle = QStringLiteral("Attention please!");
inline const QString DeleteReserved = QStringLiteral("Impossible delete this record.");
// Starts with a blank; its title is in Italian.
inline const QString EmptyTable = QStringLiteral(" Empty table.");
inline const QString EmptyTableTitle = QStringLiteral("Tabella vuota");
// Starts with a blank and has two blanks after the record number in its text.
inline const QString ReservedRecord = QStringLiteral(" The record ID n. 1  is not running.");
// Ends with a colon and no blank, so text appended directly follows it: "Error:" and "x" give
// "Error:x".
inline const QString EnginePrefix = QStringLiteral("Error:");
// Holds the same words as SearchError; FindError adds an exclamation mark and StartMenuError adds
// two blanks.
inline const QString CardError = QStringLiteral("Quendra has located an error");

// --- patient card: pictures and the windows it opens ------------------------------------------
inline const QString CmdApriCaption = QStringLiteral("Seleziona immagine");
inline const QString PictureDialogTitle = QStringLiteral("Scegli immagine");
// Pairs of description and pattern separated by "|": Bitmap with *.BMP, JPG with *.JPG and "Tutti
// i file" with *.*. SetupFilter holds the same string.
inline const QString PictureFilter = QStringLiteral("Bitmap|*.BMP|JPG|*.JPG|Tutti i file|*.*");
inline const QString InvalidImage = QStringLiteral("Invalid image");
inline const QString RemoveAsk = QStringLiteral("Will you remove?");
inline const QString RemoveAskTitle = QStringLiteral("Attenzione!");
// Has two blanks after "Max" and a trailing blank; the limit of 50 appears only in the words.
inline const QString LongNames = QStringLiteral("Max  50 letters! ");
inline const QString NoPicture = QStringLiteral("No picture stored! ");
// The question that goes with MenuEraseLandmarks, with its own title.
inline const QString EraseLandmarksAsk = QStringLiteral("Do you really want to delete all the landmarks?");
inline const QString EraseLandmarksTitle = QStringLiteral("Attention!");

// --- patient search ---------------------------------------------------------------------------
inline const QString SearchCaption = QStringLiteral("Search");
// The caption of the search frame, written as one sentence with no closing period.
inline const QString SearchFrame = QStringLiteral(
    "Write the initial letters of the last name or name of the patient whose form you ar looking for");
inline const QString OptLastName = QStringLiteral("Last name");
inline const QString OptName = QStringLiteral("Name");
inline const QString BtnSearchList = QStringLiteral("List");
// PatientSearchForm::searchText shows NoMatchSurname when the searched field is the surname and
// NoMatchName otherwise, with NoMatchTitle as the box's title; the two texts differ only by one
// trailing blank.
inline const QString NoMatchSurname = QStringLiteral("No match! ");
inline const QString NoMatchName = QStringLiteral("No match!  ");
inline const QString NoMatchTitle = QStringLiteral(" No match!");
// Texts named for search failures; PatientSearchForm::searchText shows the failure text its window
// gives with a critical icon, then empties the combo's text and focuses it.
inline const QString SearchFailed = QStringLiteral("Error!");
inline const QString FindSearchFailed = QStringLiteral("No accent!");
inline const QString FindAllFailed = QStringLiteral("No ' !");
// Trailing blank; its title starts with a blank.
inline const QString SelectPatient = QStringLiteral("You must have a selected patient ");
inline const QString SelectPatientTitle = QStringLiteral(" Richiesta dati");
inline const QString SearchError = QStringLiteral("Quendra has located an error");
inline const QString FindError = QStringLiteral("Quendra has located an error!");
inline const QString FindCaption = QStringLiteral("Find");
// FindAll is the English caption; FindAllHidden holds the Italian word.
inline const QString FindAll = QStringLiteral("All");
inline const QString FindAllHidden = QStringLiteral("Tutti");
// A blank stands between the two letters.
inline const QString FindOk = QStringLiteral("O K");
inline const QString FindSamePatient = QStringLiteral("Le due immagini non possono essere coincidenti!");
// Starts with a blank.
inline const QString FindNoDrawing =
    QStringLiteral(" Non risulta archiviata un'immagine da utilizzarsi per sovrapposizione.");
// The Selez texts are the Italian captions of the tracing search window.
inline const QString SelezCaption = QStringLiteral("Cerca tracciato");
inline const QString SelezFrame = QStringLiteral(
    "Scrivi alcune lettere  del cognome o del nome relativo al tracciato che vuoi visualizzare...");
inline const QString SelezSurname = QStringLiteral("Cognome");
inline const QString SelezName = QStringLiteral("Nome");
inline const QString SelezSearch = QStringLiteral("Cerca");
// A partner whose landmark S was never placed has no tracing to lay under the current one.
inline const QString SelezNoS = QStringLiteral(" Error!");
// %1 and %2 are filled in that order and separated by one blank.
inline const QString SelezNoTracing = QStringLiteral(
    "%1 %2 has no tracing yet: place the landmarks of this patient before superimposing.");

// --- tooth sizes ---------------------------------------------------------------------------------
inline const QString ToothSizeNotStored = QStringLiteral(
    "The tooth sizes of %1 were not stored: the examination record cannot be moved to this patient.");

// --- drawing editor -----------------------------------------------------------------------------
inline const QString DrawCaption = QStringLiteral("Draw");
inline const QString DrawLoadPicture = QStringLiteral("Load Picture");
inline const QString DrawRemoveRx = QStringLiteral("Remove Rx");
inline const QString DrawSaveMetafile = QStringLiteral("Save Metafile");
// Trailing blank; its tooltip is DrawRemoveObjectTip.
inline const QString DrawRemoveObject = QStringLiteral("Remove object ");
inline const QString DrawRemoveObjectTip = QStringLiteral("Remove selected object");
inline const QString DrawClear = QStringLiteral("Clear");
inline const QString DrawMainForm = QStringLiteral("Main Form");
inline const QString DrawExit = QStringLiteral("Exit");
inline const QString DrawSetColour = QStringLiteral("Set Color/Thickness");
inline const QString DrawDuplicateVto = QStringLiteral("Duplicate for VTO");
inline const QString DrawStoreSuperimposition = QStringLiteral("Store Superimposition");
inline const QString DrawSave = QStringLiteral("Save Drowing");
inline const QString DrawLoadFirst = QStringLiteral("Load 1\u00b0 Drowing");
inline const QString DrawVto = QStringLiteral("VTO");
inline const QString DrawLoadSuperimposition = QStringLiteral("Load Superimposition");
inline const QString DrawFind = QStringLiteral("Find Drowing");
// Starts with a blank.
inline const QString DrawColourFrame = QStringLiteral(" Color and Thickness");
// The starting thickness is held as text, inside the 0 to 3 range that DrawThicknessRange states.
inline const QString DrawThicknessStart = QStringLiteral("1");
inline const QString DrawLine = QStringLiteral("Line");
inline const QString DrawRectangle = QStringLiteral("Rectangle");
inline const QString DrawBezier = QStringLiteral("Bezier Curve");
inline const QString DrawRotate = QStringLiteral("Rotate");
inline const QString DrawPointer = QStringLiteral("Select");
inline const QString DrawTileTip = QStringLiteral("Drag");
inline const QString DrawTextTileTip = QStringLiteral("Drag Text");
inline const QString DrawZoomTip = QStringLiteral("Zoom");
inline const QString DrawIconTip = QStringLiteral("Dragging");
inline const QString DrawNewText = QStringLiteral("Text");
inline const QString DrawPrintSetup = QStringLiteral("Print Setup");
inline const QString DrawPrint = QStringLiteral("Print");
// DrawSureObject differs from this text only by its trailing blank.
inline const QString DrawSure = QStringLiteral("Are you sure?");
inline const QString DrawSureObject = QStringLiteral("Are you sure? ");
inline const QString DrawSureTitle = QStringLiteral("Attention please!");
inline const QString DrawStoreTitle = QStringLiteral("Attenzione!");
inline const QString DrawStoreQuestion = QStringLiteral(
    "Vuoi archiviare questa immagine costituita dal disegno del profilo dei denti e delle principali "
    "strutture anatomiche per riutilizzarla per eventuali sovrapposizioni, VTO od altro? (Ricorda che "
    "devi selezionare la RX per cancellarla e lasciare soltanto il disegno!)");
// A question asked before going on without a loaded image.
inline const QString DrawNoFirst =
    QStringLiteral("You have to load an image to place tracing on. Will you go on?");
inline const QString DrawNoStored = QStringLiteral("No picture stored!");
inline const QString DrawThicknessRange = QStringLiteral("Only between 0 and 3!");
// The part before "|" is the description and the part after it is the pattern, here *.JPG alone;
// the metafile filter's pattern is the lower-case *.emf.
inline const QString DrawPictureFilter = QStringLiteral("(*.BMP*.JPG) |*.JPG");
inline const QString DrawMetafileFilter = QStringLiteral("(*.EMF)|*.emf");
// Our own words: a drawing the patient record did not take, a metafile that could not be written.
inline const QString DrawUnsavedQuestion = QStringLiteral("The drawing made for %1 has not been saved.");
// Has no placeholder, unlike DrawUnsavedQuestion.
inline const QString DrawNotStored = QStringLiteral("The drawing could not be stored with the patient.");
// The question about a drawing begun while no patient was current, which belongs to none.
inline const QString DrawNobodysQuestion = QStringLiteral(
    "The drawing in the drawing editor belongs to no patient and is not stored anywhere: discarded, it is "
    "lost. \"Save Drowing\" stores it for the patient current then.");
// "Save Drowing" of such a drawing while no patient is current.
inline const QString DrawNoPatientToStore =
    QStringLiteral("No patient is current: the drawing is stored for none. Make a patient current to store it.");
// Stored while the editor stays on its patient and another is current (%1: its patient).
inline const QString DrawBelongsTo =
    QStringLiteral("The drawing belongs to %1; make that patient current to store it.");
// The editor's title while it stays on its patient (%1: the caption, %2: the patient).
inline const QString DrawCaptionFor = QStringLiteral("%1 \u2013 %2");
// %1 stands on its own line after the newline.
inline const QString DrawMetafileNotWritten = QStringLiteral("The metafile could not be written:\n%1");
inline const QString DrawEditTextPrompt = QStringLiteral("Text");
// A stored drawing the editor cannot show whole (%1: why); it is left as it is stored.
inline const QString DrawStoredNotShown =
    QStringLiteral("The stored drawing cannot be shown: %1 It stays stored as it is.");
// Why (%1: the most a drawing's pictures may take, in MB).
inline const QString DrawStoredTooLarge = QStringLiteral(
    "its pictures, with those the editor holds, take more memory than a drawing's pictures may take (%1 MB).");
// The reasons start lower-case and end with a period, so they complete "cannot be shown: " in
// DrawStoredNotShown and DrawStoredUnshowable. For example, DrawStoredNotShown with
// DrawStoredDamaged gives "The stored drawing cannot be shown: it is damaged. It stays stored as
// it is."
inline const QString DrawStoredTooComplex = QStringLiteral("a picture of it has far more parts than a picture needs.");
inline const QString DrawStoredDamaged = QStringLiteral("it is damaged.");
inline const QString DrawStoredNoPicture = QStringLiteral("it is no picture the program can read.");
// Before a store in the place of a stored drawing (or superimposition picture) the user has not
// seen in this run: what is stored (%1: "drawing" or "superimposition picture", %2: the patient;
// with %3 the reason it cannot be shown), what takes its place, and the question.
inline const QString DrawStoredUnseen = QStringLiteral("The %1 stored for %2 has not been shown in the drawing editor.");
// Filled with DrawFieldSuperimposition, the patient's name and DrawStoredDamaged, it reads "The
// superimposition picture stored for" followed by the name and "cannot be shown: it is damaged."
inline const QString DrawStoredUnshowable = QStringLiteral("The %1 stored for %2 cannot be shown: %3");
// The field words are lower-case because they stand in the middle of a sentence.
inline const QString DrawFieldDrawing = QStringLiteral("drawing");
inline const QString DrawFieldSuperimposition = QStringLiteral("superimposition picture");
// Full sentences that follow the statement about what is stored, before the question
// DrawReplaceIt.
inline const QString DrawReplacedByDrawing = QStringLiteral("Storing replaces it with the drawing shown now.");
inline const QString DrawReplacedByImage = QStringLiteral("Loading an image stores that image in its place.");
inline const QString DrawReplaceIt = QStringLiteral("Replace it?");
// A picture refused as it is added (%1: what the drawing's pictures would take, %2: the most, in MB).
inline const QString DrawPictureTooLarge = QStringLiteral(
    "The picture is not added: with the drawing's other pictures it would take %1 MB, more than a "
    "drawing's pictures may take (%2 MB).");
// A picture file beyond what a picture may take.
inline const QString DrawFileTooLarge =
    QStringLiteral("The picture is not added: it is larger than a picture may be (%1 MB).");
// Copies of selected pictures that would pass the drawing's budget.
inline const QString DrawCopiesTooLarge = QStringLiteral(
    "Nothing is duplicated: the copies of the selected pictures would take the drawing's pictures past "
    "what they may take (%1 MB).");

// --- patient list -------------------------------------------------------------------------------
inline const QString ListCaption = QStringLiteral("List");
// ListNotId differs from ListTip only by its leading blank.
inline const QString ListTip = QStringLiteral("Double click the ID cell to view patient form!");
inline const QString ListNotId = QStringLiteral(" Double click the ID cell to view patient form!");
// Ends with a colon and no blank.
inline const QString ListTotal = QStringLiteral("Total:");
inline const QString ListNumber = QStringLiteral("Number");
// Mnemonic letters O, U and D.
inline const QString MenuOrder = QStringLiteral("&Order");
inline const QString MenuUp = QStringLiteral("&Up");
inline const QString MenuDown = QStringLiteral("&Down");

// --- letterhead -------------------------------------------------------------------------------
inline const QString HeadingCaption = QStringLiteral("Heading");
// Mnemonic letters C, E and F.
inline const QString HeadingClose = QStringLiteral("&Close");
inline const QString HeadingExit = QStringLiteral("&Exit");
inline const QString HeadingFontColor = QStringLiteral("&FontColor");
// An Italian option text with two blanks before "al caricamento".
inline const QString HeadingLongNames =
    QStringLiteral("Non mostrare messaggio di attenzione ai nomi lunghi  al caricamento di immagini");

// --- calibration ----------------------------------------------------------------------------
inline const QString SetupCaption = QStringLiteral("Calibration");
// Ends in a run of trailing blanks that are part of the text.
inline const QString SetupNoCalibration =
    QStringLiteral("You do not need calibration if images are scanned at 75 DPI.        ");
// Unlike the other captions, "&close" starts with a lower-case letter.
inline const QString SetupDeleteLandmarks = QStringLiteral("&Delete landmarks");
inline const QString SetupSave = QStringLiteral("&Save");
inline const QString SetupDeletePicture = QStringLiteral("Delete picture");
inline const QString SetupLoadPicture = QStringLiteral("Load picture");
inline const QString SetupClose = QStringLiteral("&close");
inline const QString SetupResolution = QStringLiteral("Resolution used when scanning images:");
// The Quick Calibration caption is in English; the Italian caption follows it.
inline const QString SetupQuick = QStringLiteral("Quick Calibration");
inline const QString SetupQuickStop = QStringLiteral("Taratura rapida");
// The default marker text "100" matches the 100 mm named in SetupMarkerMessage, so a change to one
// is also needed in the other.
inline const QString SetupMarkerLabel = QStringLiteral("Distance of two points apart (mm):");
inline const QString SetupMarkerDefault = QStringLiteral("100");
inline const QString SetupMarkerMessage =
    QStringLiteral("If no custom value is set, the marker value is automatically set to 100 mm.");
// Shown when more than the two needed points are placed.
inline const QString SetupOnlyTwo = QStringLiteral("Only 2 points are needed!");
// Starts and ends with a blank.
inline const QString SetupDeleteImageAsk = QStringLiteral(" Will you delete the image? ");
inline const QString SetupAttention = QStringLiteral("Attenzione!");
inline const QString SetupFilter = QStringLiteral("Bitmap|*.BMP|JPG|*.JPG|Tutti i file|*.*");
// The question has two blanks on each side of "calibration"; the three texts below it are its
// answers.
inline const QString ChooseQuestion =
    QStringLiteral("Do you want this  calibration  only for this tracing or even for future tracings?");
inline const QString ChooseThis = QStringLiteral("This tracing");
inline const QString ChooseFuture = QStringLiteral("Even future tracings");
inline const QString ChooseCancel = QStringLiteral("Cancel");
// our own words: a measurement that gives no usable factor stores nothing
inline const QString SetupSamePlace =
    QStringLiteral("The two points are at the same place. Click two points of the marker that lie apart.");
// Rejects a marker length that is not a positive number.
inline const QString SetupBadMarker =
    QStringLiteral("The marker length must be a positive number of millimetres.");
// States that the measurement gave no usable factor and that nothing was stored.
inline const QString SetupBadFactor =
    QStringLiteral("This measurement gives no usable calibration factor. Nothing has been stored.");

}  // namespace quendra::patients::texts
