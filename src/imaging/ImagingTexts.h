#pragma once
// Texts of the imaging core: error descriptions and the names it gives to image types and undo
// steps. Kept together so they can be read and checked in one place.
#include <QString>

namespace quendra::imaging::texts {

// Names of the image types, by type index.
inline QString typeName(int index)
{
    static const char* const names[] = {
        "1-bit (2 color)",  "8-bit Colormapped",        "8-bit Colormapped w/ Alpha",
        "8-bit Grayscale",  "16-bit Grayscale w/ Alpha", "24-bit RGB",
        "32-bit RGB w/ Alpha"};
    if (index < 0 || index > 6)
        return QString();
    return QString::fromLatin1(names[index]);
}

inline QString noImage() { return QStringLiteral("There is no image."); }
inline QString badIndex() { return QStringLiteral("The image index is out of range."); }
inline QString badSize() { return QStringLiteral("The picture size is not valid."); }
inline QString badEditSize()
{
    return QStringLiteral("The picture size is not valid: width and height must lie between 1 and 32767 pixels, "
                          "and a picture may hold at most 100000000 pixels.");
}
inline QString badParameter() { return QStringLiteral("Invalid procedure call or argument."); }
inline QString emptyCrop() { return QStringLiteral("The cropping area lies outside the picture."); }
inline QString tooLarge() { return QStringLiteral("The picture is larger than the memory allowed for one picture."); }
inline QString tooComplex()
{
    return QStringLiteral("The picture is made of far more parts (scans, elements or text) than a picture needs, "
                          "and is not read.");
}
inline QString tookTooLong() { return QStringLiteral("The picture took too long to read, and is not read."); }
inline QString noDecoder(const QString& program)
{
    return QStringLiteral("The picture decoder %1 cannot be started: no picture can be opened.").arg(program);
}
// The same, with what became of the decoder when it was started (one of the three below).
inline QString noDecoder(const QString& program, const QString& what)
{
    if (what.isEmpty())
        return noDecoder(program);
    return QStringLiteral("The picture decoder %1 cannot be started (%2): no picture can be opened.").arg(program, what);
}
// A decoder that started and says it works, but does not: it ended while it read a built-in
// picture of one pixel (%2: what became of it, as below).
inline QString decoderNotWorking(const QString& program, const QString& what)
{
    return QStringLiteral("The picture decoder %1 does not work (it ended while it read a picture of one pixel: %2): "
                          "no picture can be opened.")
        .arg(program, what);
}
// The decoder ended while it read the picture, on a second try as on the first, for no cause of
// the program's own (ended from outside, or it crashed); %1: what became of it, as below.
inline QString decoderEnded(const QString& what)
{
    return QStringLiteral("The picture decoder ended while it read the picture (%1): the picture is not read.").arg(what);
}
inline QString decoderUnprotected() { return QStringLiteral("it could not protect itself on this system"); }
inline QString decoderExited(int status) { return QStringLiteral("it ended with exit status %1").arg(status); }
inline QString decoderSignalled(int signal, const QString& name)
{
    return QStringLiteral("it was ended by signal %1, %2").arg(signal).arg(name);
}
// The titles of the boxes that tell why a picture was not opened, one for each reason (a damaged
// picture keeps its window's own title).
inline QString tooLargeTitle() { return QStringLiteral("Picture Too Large"); }
inline QString tooComplexTitle() { return QStringLiteral("Picture Too Complex"); }
inline QString tookTooLongTitle() { return QStringLiteral("Picture Took Too Long"); }
inline QString stoppedTitle() { return QStringLiteral("Picture Stopped"); }
inline QString notOfferedTitle() { return QStringLiteral("Picture Kind Not Read"); }
inline QString noDecoderTitle() { return QStringLiteral("Picture Decoder Missing"); }
inline QString decoderEndedTitle() { return QStringLiteral("Picture Decoder Ended"); }
inline QString outOfMemory() { return QStringLiteral("Out of memory."); }
inline QString fileNotFound() { return QStringLiteral("File not found."); }
inline QString cannotRead() { return QStringLiteral("The file cannot be read."); }
inline QString cannotWrite() { return QStringLiteral("The file cannot be written."); }
inline QString notOfferedKind()
{
    return QStringLiteral("The picture is of a kind this program does not read. It reads JPG, GIF, BMP, PNG, PSD, "
                          "TIF, PCX, TGA, WBMP, WMF, EMF and ICO pictures.");
}
inline QString notSupported() { return QStringLiteral("The image you selected is corrupt or not supported."); }
inline QString badFormatCode() { return QStringLiteral("Unknown file format code."); }
inline QString notTiff() { return QStringLiteral("The file is not a TIFF file."); }
inline QString noTiffSupport() { return QStringLiteral("TIFF files cannot be written by this build."); }
inline QString cancelled() { return QStringLiteral("The operation was cancelled."); }
// Asked before a change whose undo step neither memory nor the temporary file can keep; the
// first line says why the file cannot keep it.
inline QString cannotUndo() { return QStringLiteral("This change cannot be undone. Go on?"); }
inline QString cannotUndo(const QString& why)
{
    return why.isEmpty() ? cannotUndo() : why + QLatin1Char('\n') + cannotUndo();
}
inline QString undoDiskFull() { return QStringLiteral("The temporary disk is full."); }
inline QString undoDiskLow() { return QStringLiteral("The temporary disk has too little free space left."); }
inline QString undoFolderUnwritable() { return QStringLiteral("The temporary folder cannot be written."); }
inline QString undoNoRoom()
{
    return QStringLiteral("The step is larger than the room kept for undo steps on the temporary disk.");
}
// Told once, the first time the oldest steps go to keep the temporary file within its room.
inline QString undoOldestDropped()
{
    return QStringLiteral("The oldest undo steps were dropped to keep the temporary disk from filling up.");
}
inline QString undoUnreadable() { return QStringLiteral("The undo step could not be read back."); }
inline QString nothingToUndo() { return QStringLiteral("There is nothing to undo."); }
inline QString nothingToRedo() { return QStringLiteral("There is nothing to redo."); }
inline QString clipboardEmpty() { return QStringLiteral("The clipboard holds no picture."); }
inline QString clipboardDamaged() { return QStringLiteral("The picture on the clipboard is damaged."); }
inline QString badType() { return QStringLiteral("Unknown image type."); }

// Undo descriptions used when the caller gives an empty undo text.
inline QString undoNew() { return QStringLiteral("New Image"); }
inline QString undoImport() { return QStringLiteral("Import Image"); }
inline QString undoAdd() { return QStringLiteral("Add Image"); }
inline QString undoRemove() { return QStringLiteral("Remove Image"); }
inline QString undoClear() { return QStringLiteral("Remove All Images"); }
inline QString undoType() { return QStringLiteral("Change Image Type"); }
inline QString undoEdit() { return QStringLiteral("Edit Image"); }

// Downloads (their failures are described by the web download service).
inline QString downloadText() { return QStringLiteral("Downloading Image"); }

// The Effects menu's commands.
namespace effects {
inline QString selectCropArea() { return QStringLiteral("You must select a cropping area with the mouse"); }
inline QString warpPrompt() { return QStringLiteral("Drag a line to warp the image"); }
inline QString errorPrefix() { return QStringLiteral("Error: "); }
inline QString sourcePrefix() { return QStringLiteral("Source: "); }
// The source of errors raised by the commands themselves (a typed value that does not fit).
inline QString commandSource() { return QStringLiteral("Quendra"); }
}  // namespace effects

inline QString loadingText() { return QStringLiteral("Loading Image"); }
// The last entry of a picture's tags when there were more than a window can show.
inline QString tagsLeftOut() { return QStringLiteral("More tags than can be shown were left out."); }

}  // namespace quendra::imaging::texts
