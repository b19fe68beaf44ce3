/*
 * Holds, as inline const QString and QStringList values at namespace scope, the words the intake
 * forms show: the methodology dialog, digitising form, landmark record form and diagnosis flags in
 * texts, and the image window's buttons, menus, file filters, prompts and hand-over questions in
 * texts::imagewin. Being inline variables, each name is one object shared by every file that
 * includes the header. Some texts are pieces that are joined, as the wiring joins
 * texts::errorPrefix directly to a description, and %1 and %2 are QString::arg markers. The inner
 * namespace repeats names such as cancel and errorPrefix, and a bare name inside it means the
 * inner one.
 */
#pragma once
// Every text that the landmark record, the methodology dialog, the digitising form and the landmark
// help cards show, kept together. Leading, trailing and double blanks are part of the texts.
#include <QString>
#include <QStringList>

namespace quendra::intake::texts {

// Methodology dialog
inline const QString metodicaCaption = QStringLiteral("Select methodology");
inline const QString checkZavro = QStringLiteral("Comparative analyses");
// Downs, Ricketts and Steiner start with a blank and McNamara ends with one. A comparison against
// a trimmed or freshly typed caption would not match them.
inline const QString checkDowns = QStringLiteral(" Downs");
inline const QString checkMcNamara = QStringLiteral("McNamara ");
inline const QString checkRicketts = QStringLiteral(" Ricketts");
inline const QString checkStainer = QStringLiteral(" Steiner");
inline const QString checkMore = QStringLiteral("More Analysis");
inline const QString showTracing = QStringLiteral("Show tracing");
inline const QString cancel = QStringLiteral("Cancel");
inline const QString noMethod = QStringLiteral(" You must have a selected method.");
// Our own words: "Show tracing" finds no record of the current patient to place landmarks on.
inline const QString patientNotFound =
    QStringLiteral("The current patient's record was not found: choose the patient again on the patient card.");
// Our own words: every landmark is placed but there is no radiograph to show them on.
inline const QString noRadiographToTrace =
    QStringLiteral("This patient has no radiograph: choose one with \"Image\" on the patient card.");

// Digitising form
inline const QString programName = QStringLiteral("Quendra");
inline const QString lastLandmarkQuestion =
    QStringLiteral("That was the last landmark, was it correctly located?");
inline const QString deleteAllQuestion =
    QStringLiteral("Do you really want to delete all the landmarks?");
inline const QString deletePictureQuestion =
    QStringLiteral("Do you really want to delete the picture?");
// Same words as handOverAttention in imagewin, but a separate object. Changing this one leaves
// that one, and the Italian replaceQuestionTitle, as they are.
inline const QString attention = QStringLiteral("Attention!");
inline const QString lightBoxMarker = QStringLiteral("Screen processing image");
// Our own words: a click is stored only into the landmarks of the patient whose radiograph is shown.
inline const QString clickNotStored = QStringLiteral(
    "This landmark was not stored: the landmark record cannot be moved to the patient of this radiograph.");
// Shares its opening with clickNotStored and differs only in the reason after the colon, so the
// two read as one pair of refusals.
inline const QString clickOnAnotherPatient = QStringLiteral(
    "This landmark was not stored: another patient has become current, whose radiograph is shown now.");
// In Qt menu captions the character after & is the keyboard mnemonic. menuDelete takes D, and the
// three delete items take L, A and P, so no two of them share a letter. A literal ampersand would
// have to be written &&.
inline const QString menuDelete = QStringLiteral("&Delete");
inline const QString menuDeleteLast = QStringLiteral("Delete &last landmark");
inline const QString menuDeleteAll = QStringLiteral("Delete &all the landmarks");
inline const QString menuDeletePicture = QStringLiteral("Delete &picture");
// The Zoom menu takes Z, and its two items take S and R.
inline const QString menuZoom = QStringLiteral("&Zoom");
inline const QString menuZoomShow = QStringLiteral("&Show");
inline const QString menuZoomRemove = QStringLiteral("&Remove");

// Data errors of the forms' data controls: "Error:" followed directly by the description.
inline const QString errorPrefix = QStringLiteral("Error:");

// Landmark record form
inline const QString puntiAdd = QStringLiteral("Aggi&ungi");
// As in the menus, & marks the mnemonic. The record form's three buttons take U (Aggi&ungi), E and
// C, each letter distinct on the form.
inline const QString puntiDelete = QStringLiteral("&Elimina");
inline const QString puntiClose = QStringLiteral("&Chiudi");
// The add and delete buttons ask before they change the patient table, and never touch the
// reserved record.
inline const QString puntiAddQuestion = QStringLiteral("Do you really want to add a new record?");
inline const QString puntiDeleteQuestion =
    QStringLiteral("Do you really want to delete this patient's record?");
// Keeps its leading blank and the double blank after "1". Key 1 is also where the wiring's
// parkRadiographOnReserved moves the digitising form's data, through seekKey(1).
inline const QString reservedRecord = QStringLiteral(" The record ID n. 1  is not running.");

// Captions of the eleven diagnosis flags, in the order prima ... BL1_3.
inline const QString flagCaptions[11] = {
    QStringLiteral("Prima"),     QStringLiteral("Seconda"),  QStringLiteral("terza"),
    QStringLiteral("Ipomand"),   QStringLiteral("Normomand"), QStringLiteral("Ipermand"),
    QStringLiteral("Ipomax"),    QStringLiteral("normomax"), QStringLiteral("Ipermaxillia"),
    QStringLiteral("Borderline 1 - 2"), QStringLiteral("Borderline 1 - 3")};

// Help texts of the landmark cards, by landmark abbreviation (LS has none).
QString helpText(const QString& landmark);

}  // namespace quendra::intake::texts

// ---- Image window ------------------------------------------------------------------------------
namespace quendra::intake::texts::imagewin {

// With QString::arg, captionOfPatient.arg(caption, name) on this caption would read "Main Form -
// the picture of " followed by the name.
inline const QString caption = QStringLiteral("Main Form");

// Button column, captions exactly as shown (trailing blanks included).
inline const QString gammaPlus = QStringLiteral("Gamma +");
inline const QString gammaMinus = QStringLiteral("Gamma -");
inline const QString contrast = QStringLiteral("Contrast");
// The degree sign is written directly, so this text relies on the source being read as UTF-8,
// which QStringLiteral turns into UTF-16. The Italian text further down spells its accented letter
// as an escape instead, and does not rely on the encoding.
inline const QString rotate90 = QStringLiteral("Rotate 90°");
inline const QString sharpen = QStringLiteral("Sharpen");
inline const QString loadPicture = QStringLiteral("Load Picture");
inline const QString loadOnClipboard = QStringLiteral("Load on Clipboard");
inline const QString downloadFromClipboard = QStringLiteral("Download from Clipboard");
inline const QString redo = QStringLiteral("Redo");
inline const QString enlargeWindows = QStringLiteral("Enlarge Windows");
inline const QString scanner = QStringLiteral("Scanner");
inline const QString superimposition = QStringLiteral("Superimposition");
inline const QString calibration = QStringLiteral("Calibration");
inline const QString startTracing = QStringLiteral("Start Tracing");
inline const QString captureRectangle = QStringLiteral("Capture Rectangle");
inline const QString resize = QStringLiteral("Resize");
inline const QString horizontalFlip = QStringLiteral("Horizontal Flip ");
inline const QString verticalFlip = QStringLiteral("Vertical Flip ");
inline const QString drawProfile = QStringLiteral("Draw profile");
inline const QString threeD = QStringLiteral("3 D Image");
inline const QString transparency = QStringLiteral("Transparency");
inline const QString negative = QStringLiteral("Negative");
inline const QString resizeWindows = QStringLiteral("Resize Windows");
inline const QString undo = QStringLiteral("Undo");
inline const QString splines = QStringLiteral("Splines");
inline const QString cad = QStringLiteral("CAD");
// Same words as imagesRemove in the Images menu, held as a separate object, so each can be
// reworded alone.
inline const QString removeImage = QStringLiteral("Remove Image");
inline const QString patientForm = QStringLiteral("Patient Form");
inline const QString menu = QStringLiteral("Menu");

// Tool and status strips.
inline const QString doubleBuffer = QStringLiteral("Double Buffer");
inline const QString zoomWindow = QStringLiteral("Zoom Window");
inline const QString antialias = QStringLiteral("Antialias");
inline const QString status = QStringLiteral("Status");
inline const QString zoomStyleTip = QStringLiteral("Autofit Zoom Style");
// Eight steps in rising order: 25% to 100% in steps of 25, then doubling from 200% to 1600%, with
// index 3 holding 100%. Each entry carries its % sign, so a factor read from one needs that last
// character dropped, e.g. "400%" gives 400.
inline const QStringList zoomItems = {QStringLiteral("25%"),  QStringLiteral("50%"),  QStringLiteral("75%"),
                                      QStringLiteral("100%"), QStringLiteral("200%"), QStringLiteral("400%"),
                                      QStringLiteral("800%"), QStringLiteral("1600%")};
// Index 0 is "None", the same words as index 0 of mouseTools. The two lists are separate objects,
// so an index into one says nothing about the other.
inline const QStringList zoomStyles = {QStringLiteral("None"), QStringLiteral("Best Fit"),
                                       QStringLiteral("Fit to Width"), QStringLiteral("Fit to Height")};
// Thirteen tools, "None" at index 0 and "Magnifier" at index 12. Inserting one shifts the index of
// every tool after it.
inline const QStringList mouseTools = {
    QStringLiteral("None"),      QStringLiteral("Pan"),     QStringLiteral("Select"),    QStringLiteral("Zoom"),
    QStringLiteral("Zoom Area"), QStringLiteral("Zoom In"), QStringLiteral("Zoom Out"),  QStringLiteral("Line"),
    QStringLiteral("Lines"),     QStringLiteral("Rectangle"), QStringLiteral("Ellipse"), QStringLiteral("Freehand"),
    QStringLiteral("Magnifier")};

// Menus.
inline const QString menuFile = QStringLiteral("&File");
inline const QString menuEdit = QStringLiteral("&Edit");
inline const QString menuImages = QStringLiteral("&Images");
inline const QString menuMetadata = QStringLiteral("&Metadata");
inline const QString menuHelp = QStringLiteral("&Help");
inline const QString menuChannels = QStringLiteral("&Channels");
inline const QString menuDraw = QStringLiteral("&Draw");
inline const QString menuEffects = QStringLiteral("&Effects");
inline const QString menuFilters = QStringLiteral("Filters");
inline const QString menuTransforms = QStringLiteral("Transforms");
inline const QString menuDemos = QStringLiteral("Demos");
inline const QString fileOpen = QStringLiteral("&Open...");
inline const QString fileOpenUrl = QStringLiteral("Open from &URL...");
inline const QString fileImport = QStringLiteral("&Import");
inline const QString fileNew = QStringLiteral("&New...");
inline const QString fileSaveAs = QStringLiteral("Save &As...");
inline const QString fileSave = QStringLiteral("&Save");
inline const QString fileSettings = QStringLiteral("&Settings");
inline const QString filePageSetup = QStringLiteral("Page Setup...");
inline const QString filePrint = QStringLiteral("Print");
inline const QString fileExit = QStringLiteral("E&xit");
inline const QString importSelectSource = QStringLiteral("Select Twain Source...");
inline const QString importAcquire = QStringLiteral("Acquire Twain Image");
inline const QString importCaptureScreen = QStringLiteral("Capture Screen");
// Same words as captureRectangle in the button column, a separate object.
inline const QString importCaptureRectangle = QStringLiteral("Capture Rectangle");
inline const QString importCaptureWindow = QStringLiteral("Capture Window");
inline const QString editUndo = QStringLiteral("&Undo");
inline const QString editRedo = QStringLiteral("&Redo");
inline const QString editCopy = QStringLiteral("&Copy");
inline const QString editPaste = QStringLiteral("&Paste");
inline const QString copyToClipboard = QStringLiteral("Copy to clipboard");
inline const QString pasteFromClipboard = QStringLiteral("Paste from clipboard");
inline const QString imagesImages = QStringLiteral("&Images");
inline const QString imagesType = QStringLiteral("Current &Image Type");
inline const QString imagesNext = QStringLiteral("Next Image");
inline const QString imagesPrevious = QStringLiteral("Previous Image");
inline const QString imagesAdd = QStringLiteral("Add Image...");
inline const QString imagesRemove = QStringLiteral("Remove Image");
inline const QString imagesAppendTiff = QStringLiteral("Append Image to TIFF");
inline const QString imagesSetBackground = QStringLiteral("Set Background Image...");
inline const QString imagesClearBackground = QStringLiteral("Clear Background Image");
inline const QString noImages = QStringLiteral("No Images");
// Starts with two blanks so that, joined after other text, it stands apart, e.g. "Picture" +
// changedSuffix gives "Picture  (Changed)".
inline const QString changedSuffix = QStringLiteral("  (Changed)");
// Seven types from 1-bit to 32-bit. newTypes further down lists them in the same order and differs
// only in its first entry, so index i names the same depth in both.
inline const QStringList imageTypes = {
    QStringLiteral("1-bit (2 color)"), QStringLiteral("8-bit Colormapped"), QStringLiteral("8-bit Colormapped w/ Alpha"),
    QStringLiteral("8-bit Grayscale"), QStringLiteral("16-bit Grayscale w/ Alpha"), QStringLiteral("24-bit RGB"),
    QStringLiteral("32-bit RGB w/ Alpha")};
inline const QString metadataExif = QStringLiteral("EXIF Tags...");
inline const QString metadataThumbnail = QStringLiteral("EXIF Thumbnail");
inline const QString metadataIptc = QStringLiteral("IPTC Tags...");
inline const QString metadataMarkers = QStringLiteral("JPEG Markers to Save...");
inline const QString metadataCopyMarkers = QStringLiteral("Copy Markers to existing image");
inline const QString helpAbout = QStringLiteral("&About");

// File dialogs.
inline const QString openFilter = QStringLiteral(
    "All Images|*.jpg;*.gif;*.bmp;*.png;*.psd;*.tif;*.pcx;*.tga;*.wbmp;*.wmf;*.emf;*.ico;*.tla|Joint Photographic "
    "Experts Group  <JPG>|*.jpg|Graphics Interchange Format  <GIF>|*.gif|Windows Bitmap  <BMP>|*.bmp|Portable "
    "Network Graphics  <PNG>|*.png|Photoshop  <PSD>|*.psd|Tagged Image File  <TIF>|*.tif|ZSoft PaintBrush  "
    "<PCX>|*.pcx|Truevision Targa  <TGA>|*.tga|Wireless Bitmap  <WBMP>|*.wbmp|Windows Meta File  "
    "<WMF>|*.wmf|Windows Enhanced Meta File <EMF>|*.emf|Windows Icon File <ICO>|*.ico|All Files|*.*");
// Fields alternate description and pattern, separated by '|', with ';' between patterns within one
// field. Here there are ten pairs, JPG to EMF, so splitting on '|' gives twenty fields.
inline const QString saveFilter = QStringLiteral(
    "Joint Photographic Experts Group  <JPG>|*.jpg|Portable Network Graphics  <PNG>|*.png|Photoshop  "
    "<PSD>|*.psd|Tagged Image File  <TIF>|*.tif|ZSoft PaintBrush  <PCX>|*.pcx|Truevision Targa  "
    "<TGA>|*.tga|Wireless Bitmap  <WBMP>|*.wbmp|Windows Bitmap  <BMP>|*.bmp|Windows Metafile  "
    "<WMF>|*.wmf|Windows Enhanced Metafile  <EMF>|*.emf");
// One pair, whose pattern field holds two patterns for the same format.
inline const QString tiffFilter = QStringLiteral("TIFF Images|*.tif;*.tiff");

// Messages.
inline const QString invalidImage = QStringLiteral("The image you selected is corrupt or not supported.");
inline const QString invalidImageTitle = QStringLiteral("Invalid Image");
// Ends with a blank so that what follows stays separate, e.g. "Load " + "scan.tif" gives "Load
// scan.tif".
inline const QString loadUndoPrefix = QStringLiteral("Load ");
inline const QString enterUrl = QStringLiteral("Enter URL to open:");
// Starts with a blank to follow a name, e.g. "Image1" + hasChanged gives "Image1 has changed.";
// wouldYouSave is a sentence of its own.
inline const QString hasChanged = QStringLiteral(" has changed.");
inline const QString wouldYouSave = QStringLiteral("Would you like to save it?");
inline const QString newImageCaption = QStringLiteral("New Image");
inline const QString newWidth = QStringLiteral("Width:");
inline const QString newHeight = QStringLiteral("Height:");
inline const QString newBackground = QStringLiteral("Background Color:");
inline const QString newAlpha = QStringLiteral("Alpha:");
inline const QString newType = QStringLiteral("Image Type:");
inline const QStringList newTypes = {
    QStringLiteral("1-bit"), QStringLiteral("8-bit Colormapped"), QStringLiteral("8-bit Colormapped w/ Alpha"),
    QStringLiteral("8-bit Grayscale"), QStringLiteral("16-bit Grayscale w/ Alpha"), QStringLiteral("24-bit RGB"),
    QStringLiteral("32-bit RGB w/ Alpha")};
// The braces are plain text, not a QString::arg marker. Only the words tell the user that 0 stands
// for the last page.
inline const QString pageNumber = QStringLiteral("Enter Page number to insert {0 = last page}");
// Starts with two blanks. The range 0..255 is written here as words and limits nothing by itself.
inline const QString howManyTransparency = QStringLiteral("  How many Transparency? [0..255]");
// The sizes in this text and in the other too-big and no-image texts below are words only and set
// no limit. A change to a size that code checks has to be made in these words separately.
inline const QString tooBigForSplines = QStringLiteral(
    "The image is too big! Use the 'Mouse wheel' to zoom and the 'Hand' to position the image in the desired "
    "position, the 'Crop' function to select the square portion you want to view with the tracing. Finally set "
    "the size to 520 x 520 pixels with the 'Resize' button.");
// Unlike texts::errorPrefix, which the wiring joins directly to a description ("Error:" + "X"
// gives "Error:X"), this one ends with a blank. Inside imagewin the bare name errorPrefix means
// this one.
inline const QString errorPrefix = QStringLiteral("Error: ");
// Ends with a blank like errorPrefix above, so text joined after it stays separate.
inline const QString sourcePrefix = QStringLiteral("Source: ");

// Window picker.
inline const QString pickerCaption = QStringLiteral("Select Window");
inline const QString pickerText = QStringLiteral("Drag the image below to the window you want to capture.");

// Progress box.
inline const QString progressCaption = QStringLiteral("Avanzamento");
// Italian caption with mnemonic A. progressCaption above is Italian too, while progress and
// scanning below are English.
inline const QString progressCancel = QStringLiteral("&Annulla");
inline const QString progress = QStringLiteral("Progress");
inline const QString scanning = QStringLiteral("Scanning");

// Messages of this program's own where the platform cannot do what was asked.
inline const QString noScannerFound = QStringLiteral("No scanner was found.");
inline const QString selectScannerTitle = QStringLiteral("Select Source");
inline const QString selectScannerPrompt = QStringLiteral("Sources:");


// Printing.
inline const QStringList printItems = {QStringLiteral("Top Left"), QStringLiteral("Centered"),
                                       QStringLiteral("Fit to Page")};
inline const QString printJobName = QStringLiteral("Imaging_Printer Demo");
inline const QString spoolingCaption = QStringLiteral("Spooling...");
inline const QString spoolingText = QStringLiteral("Spooling Print Job ...");
// Same words as cancel further down and texts::cancel, each its own object.
inline const QString spoolingCancel = QStringLiteral("Cancel");
inline const QString printErrorTitle = QStringLiteral("Print Error");
// Ends with a blank so a number can follow, e.g. "Error Number " + "5" gives "Error Number 5".
inline const QString printErrorNumber = QStringLiteral("Error Number ");

// Metadata.
inline const QString exifCaption = QStringLiteral("EXIF Data");
inline const QString thumbnailUndo = QStringLiteral("Import EXIF Thumbnail.");
inline const QString markersCaption = QStringLiteral("JPEG Markers to Save");
inline const QString markerItem = QStringLiteral("JPEG_APP");
inline const QString ok = QStringLiteral("OK");
// Within imagewin this hides texts::cancel: a bare cancel here means this object, and the outer
// one must be written in full.
inline const QString cancel = QStringLiteral("Cancel");
inline const QString chooseSourceToCopy = QStringLiteral("Choose source image to copy Metadata to.");
inline const QString saveCopiedJpeg = QStringLiteral("Save the copied JPEG with metadata to the following new location:");
// Unlike saveFilter, it ends with '|'. Splitting on '|' therefore gives three fields: the
// description, "*.jpg" and an empty last one.
inline const QString jpegOnlyFilter = QStringLiteral("Joint Photographic Experts Group  <JPG>|*.jpg|");
// our own, where the picture's metadata cannot be read
inline const QString metadataDamaged = QStringLiteral("The metadata of this image could not be read; the image is "
                                                      "shown without it.");
inline const QString metadataTitle = QStringLiteral("Metadata");

// Settings.
inline const QStringList settingsItems = {QStringLiteral("Image &Save Settings"), QStringLiteral("&Alpha Display"),
                                          QStringLiteral("&Dither Error"), QStringLiteral("Double &Buffer")};
inline const QString saveSettingsCaption = QStringLiteral("Image Save Settings");
// The ranges written into these labels, 1-100 here and 1 - 120 in ditherLabel, are words only.
inline const QString jpgQuality = QStringLiteral("JPG Quality (1-100):");
inline const QString jpgSmoothing = QStringLiteral("JPG Smoothing (1-100):");
inline const QString jpgProgressive = QStringLiteral("JPG Progressive:");
inline const QString tiffCompression = QStringLiteral("TIFF Compression:");
// Seven compressions, with "No Compression" at index 0 and "LZW" at index 6.
inline const QStringList tiffCompressions = {QStringLiteral("No Compression"), QStringLiteral("G3 FAX"),
                                             QStringLiteral("G4 FAX"), QStringLiteral("JPEG"),
                                             QStringLiteral("Packbits"), QStringLiteral("Deflate"),
                                             QStringLiteral("LZW")};
inline const QString bmpRle = QStringLiteral("BMP RLE Compression:");
inline const QString wmfPlaceable = QStringLiteral("WMF Placeable:");
inline const QString alphaCaption = QStringLiteral("Alpha Display Settings");
inline const QString alphaAsColour = QStringLiteral("As Background Color");
inline const QString alphaAsChecks = QStringLiteral("As Checkered Background Image");
inline const QString alphaColour = QStringLiteral("Background Color:");
inline const QString flattenAlpha = QStringLiteral("Flatten Alpha on Save");
inline const QString ditherCaption = QStringLiteral("Max Dither Error");
inline const QString ditherLabel = QStringLiteral("Dither Error (1 - 120):");

// Undo and redo lists.
inline const QString nothingToUndo = QStringLiteral("Nothing to Undo");
inline const QString nothingToRedo = QStringLiteral("Nothing to Redo");

// About.
inline const QString aboutTitle = QStringLiteral("About...");
inline const QString aboutName = QStringLiteral("Imaging Controls Demo");
// Ends with two blanks, so text joined after it stands apart from the colon.
inline const QString aboutImaging = QStringLiteral("Imaging:  ");
inline const QString aboutLibrary = QStringLiteral("Image library:");

// Tooltips of the two rotation buttons, which show only a picture (our own).
inline const QString rotateMinus15Tip = QStringLiteral("Rotate -15°");
// The two tips name different angles, -15° and 30°, and each carries a directly written degree
// sign like rotate90.
inline const QString rotatePlus30Tip = QStringLiteral("Rotate 30°");


// --- hand-over of the radiograph to tracing ---
// Where the too-big message sends the user to learn the program: the section of our own
// documentation that walks a scanned film from its file to the tracing.
inline const QString documentationAddress =
    QStringLiteral("README.md, section \"A scanned film, from file to tracing\"");
// Built by joining three pieces, so documentationAddress must already be constructed. C++
// initialises an inline variable defined earlier in every file before one defined after it, which
// is why documentationAddress must stay above this line. The result ends with the address followed
// by ") ", closing the parenthesis opened at "(If you want".
inline const QString tooBigForTracing =
    QStringLiteral("The image is too big! You need picture max 530x530 pixel. Please use first pan with left mouse "
                   "button then cut with left mouse button to fit the image. (If you want easly understand how this "
                   "software works please download Quendra Video from ")
    + documentationAddress + QStringLiteral(") ");
// The plain form of the question. replaceUnreadQuestion below asks the same over a stored picture
// that could not be read, with the cause filled in as %1.
inline const QString replaceQuestion = QStringLiteral(
    "An image for cephalometric analysis has already been previously stored for this patient. Do you want to "
    "replace it with this one?");
// The same question over a stored one that could not be read (%1: why, the stored-picture words).
inline const QString replaceUnreadQuestion = QStringLiteral(
    "An image for cephalometric analysis is stored for this patient, but it could not be read: %1 Do you want to "
    "replace it with this one?");
// Italian title, distinct from the English handOverAttention and texts::attention, which share one
// wording.
inline const QString replaceQuestionTitle = QStringLiteral("Attenzione!");
// Starts and ends with blanks, and its "about 520 x 520 pixel" is words only.
inline const QString noImageForTracing = QStringLiteral(
    " There is no image, you should load a picture about 520 x 520 pixel. Do not forget the CALIBRATION!  ");
inline const QString handOverAttention = QStringLiteral("Attention!");
// %1 is a QString::arg marker. The two replace texts below begin with two line breaks, so either
// one joined after this text opens a paragraph of its own.
inline const QString unstoredFilmQuestion =
    QStringLiteral("The picture in the image window for %1 is not stored with the patient.");
// What storing it does over a stored radiograph that could not be read (%2: why, the
// stored-picture words).
inline const QString unstoredFilmReplacesUnread =
    QStringLiteral("\n\nStored, it replaces the radiograph stored for %1, which could not be read: %2");
// What storing it does when the patient has a radiograph stored already (as the replace
// command's notice says it afterwards).
inline const QString unstoredFilmReplaces = QStringLiteral(
    "\n\nStored, it replaces the radiograph stored for %1: the previous cephalometric trace is left in memory "
    "and is superimposed on the succeeding image. To delete the cephalometric points from the memory, click on "
    "the patient card's 'Erase all the landmarks' menu.");
inline const QString filmNotStored = QStringLiteral("The picture could not be stored with the patient.");
// The same question about a picture that belongs to no patient (the free window's), which cannot
// be stored for anyone.
inline const QString freePictureQuestion = QStringLiteral(
    "The picture in the image window belongs to no patient and is not stored anywhere: discarded, it is lost.");
// The accented letter is written as a universal character name, so it comes out the same whatever
// encoding the source is read in.
inline const QString tooBigForReplace = QStringLiteral(
    "L'immagine \u00e8 troppo grande per essere utilizzata per eseguire l'analisi cefalometrica. Utilizzare la "
    "'Manina' per posizionare l'immagine nella posizione voluta e successivamente la funzione 'Ritaglia' per "
    "selezionare la porzione che si desidera visualizzare col tracciato.");
// Its last two sentences are word for word the close of unstoredFilmReplaces above, so keeping
// them alike means editing both. It keeps a leading and a trailing blank.
inline const QString radiographReplaced = QStringLiteral(
    " The image has been replaced, the previous cephalometric trace is left in memory and is superimposed on the "
    "succeeding image. To delete the cephalometric points from the memory, click on the patient card's 'Erase all the landmarks' menu. ");
// Begins with a blank, like noImageForTracing, and is worded as a yes-or-no question.
inline const QString negatoscopeQuestion =
    QStringLiteral(" There is no image, you can now use the screen as negatoscope, will you go on?");
// A window that stayed on another patient's picture names him in its title ("%1" the caption,
// "%2" the patient as named in questions about his work).
inline const QString captionOfPatient = QStringLiteral("%1 - the picture of %2");
// A command that would hand such a picture on for the current patient, refused ("%1" the patient).
inline const QString pictureOfAnother = QStringLiteral(
    "The picture in this window belongs to %1, not to the current patient. Make %1 current to hand it on, or "
    "store or discard it when asked.");
// A picture another window hands in, refused by a window that stays on its patient's picture
// ("%1" the patient).
inline const QString pictureNotTakenIn = QStringLiteral(
    "The picture was not taken in: the image window stays with %1 and keeps the picture made for %1, which is "
    "not stored. To take a picture in, give the command again and store or discard that picture when asked.");

}  // namespace quendra::intake::texts::imagewin
