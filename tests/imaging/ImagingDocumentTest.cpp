/*
 * Drives ImagingDocument, a list of pictures with a current index, through its public calls:
 * creating and importing pictures, converting types, editing the current picture, undo and redo,
 * grouped steps, change notices, and loading and saving. The undo tests first set a spill folder,
 * memory and disk limits, and confirm and notice handlers, then edit and compare exact pixels
 * after undo and redo, so they depend on those settings being made before the edits. Process-wide
 * settings such as maxPictureBytes and the decoder limits are changed only briefly and put back.
 * The clipboard calls need a QGuiApplication instance to exist.
 */
#include <QClipboard>
#include <QDir>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/ImagingDocument.h"
#include "support/FileSizeLimit.h"

using namespace quendra;
using quendra::test::samePixels;
using quendra::test::testPicture;

namespace {

// Given as the undo text where a test wants no step recorded. In the undo test, a negative given
// this text adds no step of its own.
const QString kNoUndo = QStringLiteral("no undo");

// A document holding n pictures of different widths (10, 11, ...), the first current.
void fill(ImagingDocument& doc, int n)
{
    // Position 0 appends, so the pictures keep the order of their widths. Because an ASSERT here
    // leaves only the helper, a failed add is reported but the caller carries on.
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(doc.add(testPicture(ImageType::Rgb24, 10 + i, 5), 0, kNoUndo));
    // Each add makes the new picture current, so the current index is set back to the first.
    doc.setCurrentIndex(0);
}

// Each picture is reduced to its width, so the list order can be checked in one comparison.
QList<int> widths(const ImagingDocument& doc)
{
    QList<int> w;
    for (const auto& it : doc.items())
        w << it.image.width();
    return w;
}

}  // namespace

TEST(ImagingDocument, NewPictureOfEachTypeHasItsDepthColoursAndFill)
{
    struct Case {
        ImageType type;
        int bpp;
        qint64 colours;
        QRgb pixel;  // the pixel read back from a white, opaque fill
    };
    // The RGB types give 2^24 = 16777216 colours; Grey16Alpha stores 16 bits a pixel but has 256
    // grey levels. The colour count of the palette types is not checked below.
    const Case cases[] = {
        {ImageType::Bilevel, 1, 2, qRgb(255, 255, 255)},
        {ImageType::Palette8, 8, 1, qRgb(255, 255, 255)},
        {ImageType::Palette8Alpha, 8, 1, qRgb(255, 255, 255)},
        {ImageType::Grey8, 8, 256, qRgb(255, 255, 255)},
        {ImageType::Grey16Alpha, 16, 256, qRgb(255, 255, 255)},
        {ImageType::Rgb24, 24, 16777216, qRgb(255, 255, 255)},
        {ImageType::Rgba32, 32, 16777216, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        ImagingDocument doc;
        ASSERT_TRUE(doc.importFromNew(640, 480, qRgba(255, 255, 255, 255), c.type, QString()));
        EXPECT_EQ(doc.count(), 1);
        EXPECT_EQ(doc.currentIndex(), 0);
        EXPECT_EQ(doc.width(), 640);
        EXPECT_EQ(doc.height(), 480);
        EXPECT_EQ(doc.bitsPerPixel(), c.bpp);
        EXPECT_EQ(int(doc.type()), int(c.type));
        EXPECT_EQ(doc.picture().format(), imaging::storageFormat(c.type));
        // The bottom-right pixel of the 640 x 480 picture must read back white for every type,
        // bilevel included.
        EXPECT_EQ(doc.pixel(639, 479), c.pixel);
        if (c.type != ImageType::Palette8 && c.type != ImageType::Palette8Alpha) {
            EXPECT_EQ(doc.colours(), c.colours);
        }
    }
}

TEST(ImagingDocument, TypeNamesByIndex)
{
    const char* names[] = {"1-bit (2 color)", "8-bit Colormapped", "8-bit Colormapped w/ Alpha", "8-bit Grayscale",
                           "16-bit Grayscale w/ Alpha", "24-bit RGB", "32-bit RGB w/ Alpha"};
    // Casting i relies on the enum values 0 to 6 being in this order.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(imaging::typeName(ImageType(i)), QString::fromLatin1(names[i]));
}

TEST(ImagingDocument, EveryTypeConvertsToEveryOtherKeepingSize)
{
    // All 49 pairs are run, each type to itself included; every conversion must keep the size and
    // mark the document changed.
    for (int from = 0; from < 7; ++from)
        for (int to = 0; to < 7; ++to) {
            SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(from).arg(to).toStdString());
            ImagingDocument doc;
            ASSERT_TRUE(doc.add(testPicture(ImageType(from), 50, 40), 0, kNoUndo));
            ASSERT_TRUE(doc.convertTo(ImageType(to), QString()));
            EXPECT_EQ(int(doc.type()), to);
            EXPECT_EQ(doc.picture().size(), QSize(50, 40));
            EXPECT_EQ(doc.picture().format(), imaging::storageFormat(ImageType(to)));
            EXPECT_EQ(doc.bitsPerPixel(), imaging::bitsPerPixel(ImageType(to)));
            EXPECT_TRUE(doc.changed());
        }
    // a palette picture with transparent entries keeps them through the alpha palette type
    ImagingDocument doc;
    doc.add(testPicture(ImageType::Rgba32, 8, 8), 0, kNoUndo);
    doc.convertTo(ImageType::Palette8Alpha, QString());
    // The Rgba32 picture converted to the palette-with-alpha type must compare equal with alpha
    // included.
    EXPECT_TRUE(samePixels(doc.picture(), testPicture(ImageType::Rgba32, 8, 8), true));
}

TEST(ImagingDocument, ListAddRemoveAndCurrent)
{
    ImagingDocument doc;
    EXPECT_TRUE(doc.noImage());
    EXPECT_EQ(doc.currentIndex(), -1);
    fill(doc, 3);
    EXPECT_EQ(widths(doc), (QList<int>{10, 11, 12}));
    // position 0 appends, p >= 1 makes it page p; the added image becomes current
    doc.add(testPicture(ImageType::Rgb24, 20, 5), 1, kNoUndo);
    EXPECT_EQ(widths(doc), (QList<int>{20, 10, 11, 12}));
    // Page 1 puts the new picture first, and as the added one it becomes current at index 0.
    EXPECT_EQ(doc.currentIndex(), 0);
    // Position 3 makes it the third page, giving 20, 10, 21, 11, 12.
    doc.add(testPicture(ImageType::Rgb24, 21, 5), 3, kNoUndo);
    EXPECT_EQ(widths(doc), (QList<int>{20, 10, 21, 11, 12}));
    // A position past the end appends, so the new picture is current at index 5 of six.
    doc.add(testPicture(ImageType::Rgb24, 22, 5), 99, kNoUndo);
    EXPECT_EQ(widths(doc).last(), 22);
    EXPECT_EQ(doc.currentIndex(), 5);
    // removing the last image moves the current one back; removing an earlier one keeps it
    doc.removeCurrent(QString());
    EXPECT_EQ(doc.currentIndex(), 4);
    // Removing index 0 while 4 is current shifts the current picture down to index 3, still the
    // one of width 12.
    doc.remove(0, QString());
    EXPECT_EQ(doc.currentIndex(), 3);
    EXPECT_EQ(doc.width(), 12);
    // Four pictures remain, so index 4 is out of range and is refused with InvalidArgument.
    EXPECT_FALSE(doc.setCurrentIndex(4));
    EXPECT_EQ(doc.lastError().number, imaging_errors::InvalidArgument);
    EXPECT_FALSE(doc.setCurrentIndex(-1));
    doc.clear(QString());
    EXPECT_TRUE(doc.noImage());
    // On an empty list, removeCurrent fails with NoImage.
    EXPECT_FALSE(doc.removeCurrent(QString()));
    EXPECT_EQ(doc.lastError().number, imaging_errors::NoImage);
}

TEST(ImagingDocument, ImportsReplaceTheCurrentImageOrBeginTheList)
{
    ImagingDocument doc;
    ASSERT_TRUE(doc.importImage(testPicture(ImageType::Grey8, 30, 20), QString()));
    EXPECT_EQ(doc.count(), 1);
    EXPECT_EQ(int(doc.type()), int(ImageType::Grey8));
    fill(doc, 2);
    doc.setCurrentIndex(1);
    // The list is 30, 10, 11 with index 1 current. importFromNew replaces that picture in place,
    // giving 30, 7, 11, and the count stays 3.
    ASSERT_TRUE(doc.importFromNew(7, 9, qRgb(255, 0, 0), ImageType::Rgb24, QString()));
    EXPECT_EQ(doc.count(), 3);
    EXPECT_EQ(widths(doc), (QList<int>{30, 7, 11}));

    ImagingDocument other;
    other.importFromNew(3, 4, qRgba(0, 0, 255, 128), ImageType::Rgba32, QString());
    // The other document's picture comes across with its half-transparent blue intact.
    ASSERT_TRUE(doc.importFromImaging(other, QString()));
    EXPECT_EQ(doc.picture().size(), QSize(3, 4));
    EXPECT_EQ(doc.pixel(0, 0), qRgba(0, 0, 255, 128));
    ImagingDocument empty;
    // A source document with no picture is refused.
    EXPECT_FALSE(doc.importFromImaging(empty, QString()));

    QGuiApplication::clipboard()->setImage(testPicture(ImageType::Rgb24, 12, 13));
    ASSERT_TRUE(doc.importFromClipboard(QString()));
    EXPECT_EQ(doc.picture().size(), QSize(12, 13));
    // The clipboard import also replaces the current picture rather than adding one.
    EXPECT_EQ(doc.count(), 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    // Text on the clipboard is no picture, so the import fails and the current picture stays as it
    // was.
    EXPECT_FALSE(doc.importFromClipboard(QString()));
    EXPECT_EQ(doc.picture().size(), QSize(12, 13));
}

TEST(ImagingDocument, SizesBeyondTheLimitAreErrorsAndChangeNothing)
{
    ImagingDocument doc;
    fill(doc, 1);
    struct Case {
        int w, h;
        long error;
    };
    // Zero, negative and 65536-wide sizes are invalid arguments. 60000 x 60000 is in range but
    // over the byte limit, so it gives OutOfMemory.
    const Case cases[] = {{0, 10, imaging_errors::InvalidArgument},
                          {10, -1, imaging_errors::InvalidArgument},
                          {65536, 10, imaging_errors::InvalidArgument},
                          {60000, 60000, imaging_errors::OutOfMemory}};
    for (const Case& c : cases) {
        EXPECT_FALSE(doc.importFromNew(c.w, c.h, qRgb(0, 0, 0), ImageType::Rgb24, QString()));
        EXPECT_EQ(doc.lastError().number, c.error);
        // resize is tried with the same sizes, and neither call may change the 10 x 5 picture.
        EXPECT_FALSE(doc.resize(c.w, c.h, QString()));
        EXPECT_EQ(doc.width(), 10);
    }
    // Failed calls record no undo step.
    EXPECT_EQ(doc.undoCount(), 0);
    const qint64 before = imaging::maxPictureBytes();
    // The limit becomes 199 bytes, one below 10 x 5 x 4. A 30-degree rotation needs a larger
    // picture than 10 x 5, so it cannot fit.
    imaging::setMaxPictureBytes(10 * 5 * 4 - 1);
    EXPECT_FALSE(doc.rotate(30, QString()));
    EXPECT_EQ(doc.lastError().number, imaging_errors::OutOfMemory);
    imaging::setMaxPictureBytes(before);
    EXPECT_EQ(doc.width(), 10);
}

TEST(ImagingDocument, UndoReturnsThePreviousListAndRedoRestoresIt)
{
    ImagingDocument doc;
    fill(doc, 2);
    // a load: a named step, then the list replaced without steps of its own
    doc.recordUndo(QStringLiteral("Load three.tif"));
    doc.clear(kNoUndo);
    for (int i = 0; i < 3; ++i)
        doc.add(testPicture(ImageType::Grey8, 40 + i, 5), 0, kNoUndo);
    doc.setCurrentIndex(0);
    ASSERT_EQ(doc.undoCount(), 1);
    EXPECT_EQ(doc.undoDescription(0), QStringLiteral("Load three.tif"));

    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(widths(doc), (QList<int>{10, 11}));
    EXPECT_EQ(doc.redoCount(), 1);
    EXPECT_EQ(doc.redoDescription(0), QStringLiteral("Load three.tif"));
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(widths(doc), (QList<int>{40, 41, 42}));
    EXPECT_EQ(doc.currentIndex(), 0);

    // operations record their own steps; an empty text gets the object's own description
    doc.flip(0, QString());
    doc.rotate(90, QStringLiteral("Turn"));
    doc.negative(kNoUndo);
    EXPECT_EQ(doc.undoCount(), 3);
    // Descriptions count from the newest: index 0 is the rotation and index 1 the flip.
    EXPECT_EQ(doc.undoDescription(0), QStringLiteral("Turn"));
    EXPECT_EQ(doc.undoDescription(1), QStringLiteral("Flip"));
    // The 90-degree turn swapped 40 x 5 into 5 x 40.
    EXPECT_EQ(doc.picture().size(), QSize(5, 40));
    ASSERT_TRUE(doc.undo(2));  // takes back the rotation and the flip (with the negative inside)
    EXPECT_EQ(doc.picture().size(), QSize(40, 5));
    // Compared without alpha, as Grey8 has none.
    EXPECT_TRUE(samePixels(doc.picture(), testPicture(ImageType::Grey8, 40, 5), false));
    // a new step drops what could be redone
    doc.gamma(1.1, QString());
    EXPECT_EQ(doc.redoCount(), 0);
    EXPECT_FALSE(doc.redo());
    // With the undo list cleared, undo has nothing left to take back.
    doc.clearUndo();
    EXPECT_FALSE(doc.undo());
}

TEST(ImagingDocument, StepsBeyondTheUndoBudgetAreKeptAndComeBackExactly)
{
    // a picture larger than the whole budget: every edit of it still keeps its step
    QTemporaryDir folder;
    ImagingDocument doc;
    doc.setUndoSpillFolder(folder.path());
    doc.add(testPicture(ImageType::Rgb24, 300, 200), 0, kNoUndo);
    // This is the byte size of one picture. The memory limit is set to half of it, and the check
    // below requires memory use to stay within that limit.
    const qint64 one = doc.picture().sizeInBytes();
    doc.setUndoMemoryLimit(one / 2);
    QList<QImage> states{doc.picture()};
    for (int i = 0; i < 4; ++i) {
        // Gamma and negative alternate, so each state differs from the one before; states[i] is
        // the picture after i edits.
        ASSERT_TRUE(i % 2 ? doc.negative(QStringLiteral("step %1").arg(i)) : doc.gamma(1.3, QStringLiteral("step %1").arg(i)));
        states << doc.picture();
    }
    EXPECT_EQ(doc.undoCount(), 4);
    // Index 3 is the oldest of the four steps, step 0.
    EXPECT_EQ(doc.undoDescription(3), QStringLiteral("step 0"));
    EXPECT_LE(doc.undoMemoryUsed(), doc.undoMemoryLimit());
    for (int i = 3; i >= 0; --i) {
        ASSERT_TRUE(doc.undo());
        // Each undo must give back the earlier picture exactly, down to every byte.
        EXPECT_EQ(doc.picture(), states[i]) << i;
    }
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(doc.redo());
        EXPECT_EQ(doc.picture(), states[i]) << i;
    }
    // with no memory at all every step goes to the file, and still comes back
    doc.setUndoMemoryLimit(0);
    // add with an empty text records a step, and undoing it removes the added picture, leaving
    // one.
    doc.add(testPicture(ImageType::Rgb24, 10, 10), 0, QString());
    EXPECT_EQ(doc.undoCount(), 5);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.count(), 1);
}

TEST(ImagingDocument, TheUndoFileKeepsWithinItsRoomDroppingTheOldestStepsAndSayingSoOnce)
{
    QTemporaryDir folder;
    ImagingDocument doc;
    doc.setUndoSpillFolder(folder.path());
    doc.add(testPicture(ImageType::Rgb24, 40, 30), 0, kNoUndo);
    // one step in the file: the count (4 bytes), then per picture 32 bytes of header (no colour
    // table) and its bits
    const qint64 one = 4 + 32 + doc.picture().sizeInBytes();
    // With no memory allowed, every step goes to the file, which has room for exactly three steps
    // of this size.
    doc.setUndoMemoryLimit(0);
    doc.setUndoSpillLimit(3 * one);
    QStringList told;
    doc.setNoticeHandler([&](const QString& text) { told << text; });
    // Every step fits once older ones are dropped, so the confirm handler must never be called.
    doc.setConfirmHandler([](const QString&) {
        ADD_FAILURE() << "nothing should be asked";
        return true;
    });
    // (the files are unnamed where the system allows, so their room is measured by their sizes)
    QList<QImage> states{doc.picture()};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(i % 2 ? doc.negative(QStringLiteral("step %1").arg(i)) : doc.gamma(1.3, QStringLiteral("step %1").arg(i)));
        states << doc.picture();
        // The first three edits raise the count to 3. From the fourth edit on it stays at 3 and
        // the file stays at 3 * one bytes, so each new step pushes out the oldest.
        EXPECT_EQ(doc.undoCount(), std::min(i + 1, 3));
        EXPECT_EQ(doc.undoSpillUsed(), std::min(i + 1, 3) * one);
    }
    // told once, at the fourth edit, though three steps went
    EXPECT_EQ(told, QStringList{QStringLiteral("The oldest undo steps were dropped to keep the temporary disk from filling up.")});
    // The steps kept are 5, 4 and 3, and index 2 is the oldest of them, step 3.
    EXPECT_EQ(doc.undoDescription(2), QStringLiteral("step 3"));
    // the three kept come back exactly, the older ones are gone
    for (int i = 5; i >= 3; --i) {
        ASSERT_TRUE(doc.undo());
        EXPECT_EQ(doc.picture(), states[i]) << i;
    }
    EXPECT_FALSE(doc.undo());
    for (int i = 4; i <= 6; ++i) {
        ASSERT_TRUE(doc.redo());
        EXPECT_EQ(doc.picture(), states[i]) << i;
    }
    EXPECT_LE(doc.undoSpillUsed(), 3 * one);
    // Redoing the steps adds no second notice.
    EXPECT_EQ(told.size(), 1);
}

TEST(ImagingDocument, AStepLargerThanTheUndoFilesRoomIsAskedAboutWithTheReason)
{
    QTemporaryDir folder;
    ImagingDocument doc;
    doc.setUndoSpillFolder(folder.path());
    doc.add(testPicture(ImageType::Rgb24, 40, 30), 0, kNoUndo);
    const qint64 one = 4 + 32 + doc.picture().sizeInBytes();
    // One step is kept first, so the test can see whether a step too large for the file drops it.
    ASSERT_TRUE(doc.negative(QStringLiteral("kept")));
    doc.setUndoMemoryLimit(0);
    doc.setUndoSpillLimit(one - 1);  // one byte short of a step
    QStringList asked;
    doc.setConfirmHandler([&](const QString& q) {
        asked << q;
        return false;
    });
    int told = 0;
    doc.setNoticeHandler([&](const QString&) { ++told; });
    const QImage before = doc.picture();
    // The confirm handler answers no, so the edit is refused and the picture is left unchanged.
    EXPECT_FALSE(doc.gamma(1.5, QString()));
    EXPECT_EQ(asked, QStringList{QStringLiteral("The step is larger than the room kept for undo steps on the temporary "
                                                "disk.\nThis change cannot be undone. Go on?")});
    EXPECT_EQ(doc.picture(), before);
    // nothing was dropped for a step that could not go in anyway: the earlier step stays
    EXPECT_EQ(told, 0);
    EXPECT_EQ(doc.undoCount(), 1);
    EXPECT_EQ(doc.undoSpillUsed(), one);
    // exactly one step of room: the earlier step makes way for the new one
    doc.setUndoSpillLimit(one);
    asked.clear();
    EXPECT_TRUE(doc.gamma(1.5, QString()));
    EXPECT_TRUE(asked.isEmpty());
    // The new step fits only by dropping the earlier one, so there is one notice and no question.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(doc.undoCount(), 1);
    EXPECT_EQ(doc.undoSpillUsed(), one);
    // The one kept step is the new gamma, and undoing it returns to the picture before it.
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.picture(), before);
}

TEST(ImagingDocument, AStepTheFileTakesOnlyInPartIsAskedAboutAndLeavesNothing)
{
    QTemporaryDir folder;
    ImagingDocument doc;
    doc.setUndoSpillFolder(folder.path());
    doc.add(testPicture(ImageType::Rgb24, 40, 30), 0, kNoUndo);
    doc.setUndoMemoryLimit(0);
    QStringList asked;
    doc.setConfirmHandler([&](const QString& q) {
        asked << q;
        return true;
    });
    const QImage before = doc.picture();
    {
        // the file cannot grow past 1000 bytes: a write that stops part-way is no step
        const test::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.ok());
        // The confirm handler answers yes, so the gamma goes through without a step.
        EXPECT_TRUE(doc.gamma(1.5, QString()));
    }
    EXPECT_EQ(asked, QStringList{QStringLiteral("The temporary folder cannot be written.\nThis change cannot be "
                                                "undone. Go on?")});
    EXPECT_NE(doc.picture(), before);
    EXPECT_EQ(doc.undoCount(), 0);
    EXPECT_EQ(doc.undoSpillUsed(), 0);
    // Hidden files are listed too, so a partial step file left behind would show up here.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ImagingDocument, TheUndoFilesRoomIsTheCeilingOrAQuarterOfTheFreeSpace)
{
    const struct {
        qint64 freeBytes, used, ceiling, bound;
    } cases[] = {
        {-1, 0, 100, 100},       // free space unknown: the ceiling
        {400, 0, 1000, 100},     // a quarter of the free space
        {400, 400, 1000, 200},   // what the file already takes counts as free
        {4000, 0, 100, 100},     // the ceiling below the share
        {0, 0, 100, 0},          // a full disk: no room
        {3, 0, 100, 0},
    };
    // Worked example: free 400, used 400, ceiling 1000 gives (400 + 400) / 4 = 200, which is under
    // the ceiling, so the result is 200. With 3 bytes free, a quarter rounds down to 0.
    for (const auto& c : cases)
        EXPECT_EQ(ImagingDocument::undoSpillBound(c.freeBytes, c.used, c.ceiling), c.bound)
            << c.freeBytes << " " << c.used << " " << c.ceiling;
}

TEST(ImagingDocument, AStepNeitherMemoryNorTheFileCanKeepIsAskedAboutBeforeTheChange)
{
    ImagingDocument doc;
    // A path expected not to exist, so no step can be written to a file.
    doc.setUndoSpillFolder(QStringLiteral("/nonexistent/no/folder"));
    const QImage original = testPicture(ImageType::Rgb24, 60, 40);
    doc.add(original, 0, kNoUndo);
    // This step goes to memory before the memory limit drops to 0.
    ASSERT_TRUE(doc.negative(QStringLiteral("kept")));
    const QImage negated = doc.picture();
    doc.setUndoMemoryLimit(0);
    QStringList asked;
    bool answer = false;
    doc.setConfirmHandler([&](const QString& q) {
        asked << q;
        return answer;
    });
    QSignalSpy changed(&doc, &ImagingDocument::imageChanged);
    // No: nothing changes, nothing is said beyond the question, the earlier step stays
    EXPECT_FALSE(doc.gamma(1.5, QString()));
    EXPECT_EQ(asked, QStringList{QStringLiteral("The temporary folder cannot be written.\nThis change cannot be undone. Go on?")});
    // A no answer ends with the Cancelled error number.
    EXPECT_EQ(doc.lastError().number, imaging_errors::Cancelled);
    EXPECT_EQ(doc.picture(), negated);
    EXPECT_EQ(doc.undoCount(), 1);
    // No imageChanged signal is sent for a change that was never made.
    EXPECT_EQ(changed.count(), 0);
    // Yes: the change is made without a step; the earlier step still takes back its own
    answer = true;
    EXPECT_TRUE(doc.gamma(1.5, QString()));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_NE(doc.picture(), negated);
    EXPECT_EQ(doc.undoCount(), 1);
    // The earlier step takes the picture back to the original, past the unrecorded gamma.
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.picture(), original);
}

TEST(ImagingDocument, AGroupOfStepsIsOneStepOrNone)
{
    ImagingDocument doc;
    const QImage original = testPicture(ImageType::Rgb24, 30, 20);
    doc.add(original, 0, kNoUndo);
    ASSERT_TRUE(doc.negative(QString()));
    // The undone step leaves one redo waiting, which the committed group must drop.
    ASSERT_TRUE(doc.undo());
    ASSERT_EQ(doc.redoCount(), 1);
    // kept: one step under the group's name, whatever the steps inside said
    doc.beginSteps(QStringLiteral("Both"));
    ASSERT_TRUE(doc.negative(QStringLiteral("first")));
    ASSERT_TRUE(doc.flip(0, QString()));
    // Committed: the two edits inside become one step under the group's name.
    doc.endSteps(true);
    EXPECT_EQ(doc.undoCount(), 1);
    EXPECT_EQ(doc.undoDescription(0), QStringLiteral("Both"));
    EXPECT_EQ(doc.redoCount(), 0);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.picture(), original);
    // given up after a change: the picture, the undo and the redo lists are as before the group
    doc.clearUndo();
    ASSERT_TRUE(doc.negative(QString()));
    ASSERT_TRUE(doc.undo());
    QSignalSpy changed(&doc, &ImagingDocument::imageChanged);
    doc.beginSteps(QStringLiteral("Both"));
    ASSERT_TRUE(doc.flip(1, QString()));
    // Given up: the flip is taken back, and the waiting redo survives.
    doc.endSteps(false);
    EXPECT_EQ(doc.picture(), original);
    EXPECT_EQ(doc.undoCount(), 0);
    EXPECT_EQ(doc.redoCount(), 1);
    EXPECT_EQ(changed.count(), 2);  // the change and its taking back are both announced
    // given up before any change: nothing to put back
    doc.beginSteps(QStringLiteral("Both"));
    // Nothing changed inside the group, so the redo list stays as it was.
    doc.endSteps(false);
    EXPECT_EQ(doc.redoCount(), 1);
}

TEST(ImagingDocument, OperationsOnTheCurrentImage)
{
    ImagingDocument doc;
    const QImage src = testPicture(ImageType::Rgb24, 40, 20);
    doc.add(src, 0, kNoUndo);
    doc.flip(0, kNoUndo);
    // Direction 0 mirrors left to right, so the top-left pixel is the source's top-right pixel.
    EXPECT_EQ(doc.pixel(0, 0), src.pixel(39, 0));
    doc.flip(1, kNoUndo);
    // Direction 1 then mirrors top to bottom, so the top-left pixel becomes the source's
    // bottom-right pixel.
    EXPECT_EQ(doc.pixel(0, 0), src.pixel(39, 19));
    // Only directions 0 and 1 exist, so 2 is refused.
    EXPECT_FALSE(doc.flip(2, kNoUndo));
    doc.rotate(-90, kNoUndo);
    // Minus 90 degrees swaps 40 x 20 into 20 x 40.
    EXPECT_EQ(doc.picture().size(), QSize(20, 40));
    doc.rotate(30, kNoUndo);
    // At 30 degrees the picture needs room wider and taller than both sides of the unrotated one,
    // and the type stays Rgb24.
    EXPECT_GT(doc.width(), 20);
    EXPECT_GT(doc.height(), 40);
    EXPECT_EQ(int(doc.type()), int(ImageType::Rgb24));
    doc.resize(8, 9, kNoUndo);
    EXPECT_EQ(doc.picture().size(), QSize(8, 9));
    // The 3 x 4 crop at (2, 2) lies inside the 8 x 9 picture.
    EXPECT_TRUE(doc.crop(QRect(2, 2, 3, 4), kNoUndo));
    EXPECT_EQ(doc.picture().size(), QSize(3, 4));
    // A rectangle wholly outside the picture is refused.
    EXPECT_FALSE(doc.crop(QRect(50, 50, 3, 4), kNoUndo));

    // the negative of a palette picture inverts its palette, not its indices
    ImagingDocument pal;
    pal.add(testPicture(ImageType::Palette8), 0, kNoUndo);
    const QRgb before = pal.pixel(3, 2);
    const int index = pal.paletteIndex(3, 2);
    pal.negative(kNoUndo);
    EXPECT_EQ(pal.paletteIndex(3, 2), index);
    EXPECT_EQ(pal.pixel(3, 2), qRgb(255 - qRed(before), 255 - qGreen(before), 255 - qBlue(before)));
}

TEST(ImagingDocument, ConstantAlphaMergeTypes)
{
    struct Case {
        int merge;
        int alpha;
        int expectedFor200;
        int expectedFor50;
    };
    // The numbers show the rules: merge 0 sets every alpha to the value; merge 1 keeps the higher
    // of old and new (200 stays, 50 becomes 127); merge 2 keeps the lower (200 becomes 127, 50
    // stays). Merge 2 with 0 clears both, and with 255 leaves both alone.
    const Case cases[] = {{0, 127, 127, 127}, {1, 127, 200, 127}, {2, 127, 127, 50}, {2, 0, 0, 0}, {2, 255, 200, 50}};
    for (const Case& c : cases) {
        ImagingDocument doc;
        QImage img(2, 1, QImage::Format_ARGB32);
        img.setPixel(0, 0, qRgba(10, 20, 30, 200));
        img.setPixel(1, 0, qRgba(10, 20, 30, 50));
        doc.add(img, 0, kNoUndo);
        ASSERT_TRUE(doc.setConstantAlpha(c.alpha, c.merge, QString()));
        EXPECT_EQ(qAlpha(doc.pixel(0, 0)), c.expectedFor200);
        EXPECT_EQ(qAlpha(doc.pixel(1, 0)), c.expectedFor50);
    }
    // a picture without alpha gains it
    ImagingDocument rgb;
    rgb.importFromNew(4, 4, qRgb(1, 2, 3), ImageType::Rgb24, QString());
    rgb.setConstantAlpha(127, 2, QString());
    // Setting alpha on an Rgb24 picture turns it into Rgba32.
    EXPECT_EQ(int(rgb.type()), int(ImageType::Rgba32));
    EXPECT_EQ(rgb.pixel(1, 1), qRgba(1, 2, 3, 127));
    ImagingDocument grey;
    grey.importFromNew(4, 4, qRgb(9, 9, 9), ImageType::Grey8, QString());
    grey.setConstantAlpha(127, 2, QString());
    // Grey8 in the same way becomes Grey16Alpha.
    EXPECT_EQ(int(grey.type()), int(ImageType::Grey16Alpha));
    // Alpha values outside 0 to 255 are refused.
    EXPECT_FALSE(rgb.setConstantAlpha(256, 2, QString()));
    EXPECT_FALSE(rgb.setConstantAlpha(-1, 2, QString()));
    ImagingDocument none;
    EXPECT_FALSE(none.setConstantAlpha(127, 2, QString()));
    // With no picture the call fails with NoImage.
    EXPECT_EQ(none.lastError().number, imaging_errors::NoImage);
}

TEST(ImagingDocument, PasteDrawsAtThePointWithoutAddingAnImage)
{
    ImagingDocument doc;
    doc.importFromNew(20, 20, qRgb(255, 255, 255), ImageType::Palette8, QString());
    QImage red(3, 3, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    // The red 3 x 3 drawn at (5, 6) covers x 5 to 7 and y 6 to 8, so (8, 8) and (4, 6) lie just
    // outside it.
    ASSERT_TRUE(doc.drawPicture(red, 5, 6, 1.0, QString()));
    EXPECT_EQ(doc.count(), 1);
    EXPECT_EQ(doc.pixel(5, 6), qRgb(255, 0, 0));
    EXPECT_EQ(doc.pixel(7, 8), qRgb(255, 0, 0));
    EXPECT_EQ(doc.pixel(8, 8), qRgb(255, 255, 255));
    EXPECT_EQ(doc.pixel(4, 6), qRgb(255, 255, 255));
    // The drawn RGB picture does not change the palette type of the target.
    EXPECT_EQ(int(doc.type()), int(ImageType::Palette8));
}

TEST(ImagingDocument, BatchHoldsBackChangeNotices)
{
    ImagingDocument doc;
    QSignalSpy spy(&doc, &ImagingDocument::imageChanged);
    doc.setBatch(true);
    fill(doc, 3);
    doc.flip(0, QString());
    // No notices arrive while the batch is on, not even for the adds.
    EXPECT_EQ(spy.count(), 0);
    doc.setBatch(false);
    // Ending the batch sends one notice for all the held changes.
    EXPECT_EQ(spy.count(), 1);
    doc.flip(0, QString());
    // After the batch, each change sends its own notice again.
    EXPECT_EQ(spy.count(), 2);
}

TEST(ImagingDocument, LoadingAFileTakesEveryPageAndCanBeCancelled)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("three.tif"));
    ASSERT_TRUE(codecs::writeFile(testPicture(ImageType::Rgb24, 30, 20), ImageType::Rgb24, file, format_codes::Tif,
                                  SaveOptions{}, nullptr));
    for (int i = 1; i < 3; ++i)
        ASSERT_TRUE(codecs::appendTiffPage(testPicture(ImageType::Rgb24, 30 + i, 20), ImageType::Rgb24, file,
                                           SaveOptions{}, nullptr));
    ImagingDocument doc;
    fill(doc, 1);
    // The load replaces the one-picture list with the three pages of the file.
    ASSERT_TRUE(doc.loadFile(file));
    EXPECT_EQ(widths(doc), (QList<int>{30, 31, 32}));
    EXPECT_EQ(doc.currentIndex(), 0);
    EXPECT_EQ(doc.formatCode(), format_codes::Tif);
    EXPECT_EQ(doc.name(), QStringLiteral("three.tif"));
    // A freshly loaded document is unchanged and has no undo steps.
    EXPECT_FALSE(doc.changed());
    EXPECT_EQ(doc.undoCount(), 0);

    // The progress of the pages: 0 before the first, each page's share, 100 at the end; a
    // cancelled load ends at 100 as well, so whoever showed a box takes it down. (The wait for a
    // slow decoding process reports too, to keep its Stop alive; on a loaded machine it would
    // come between these, so it is put off here.)
    const imaging::decoder::Limits limits = imaging::decoder::limits();
    // The scope guard restores the limits on any exit from the test, a failing ASSERT included.
    const auto restoreLimits = qScopeGuard([limits] { imaging::decoder::setLimits(limits); });
    imaging::decoder::setLimits({limits.marginBytes, limits.cpuSeconds, 60'000});
    // -1 never cancels, 0 cancels at the first report, and 33 cancels after the first page.
    for (const int cancelAt : {-1, 0, 33}) {
        SCOPED_TRACE(cancelAt);
        ImagingDocument watched;
        fill(watched, 1);
        QList<int> seen;
        watched.setProgressHandler([&](int percent, const QString&, bool& cancel) {
            seen << percent;
            cancel = percent == cancelAt;
        });
        EXPECT_EQ(watched.loadFile(file), cancelAt < 0);
        // For three pages, i * 100 / 3 in integer arithmetic gives 33 and 66; a cancel at any
        // point jumps straight to 100.
        const QList<int> expected = cancelAt < 0    ? QList<int>{0, 33, 66, 100}
                                    : cancelAt == 0 ? QList<int>{0, 100}
                                                    : QList<int>{0, 33, 100};
        EXPECT_EQ(seen, expected);
        // A cancelled load keeps the list the document had before it.
        EXPECT_EQ(widths(watched), cancelAt < 0 ? (QList<int>{30, 31, 32}) : (QList<int>{10}));
    }

    ImagingDocument cancelled;
    fill(cancelled, 1);
    // The report at 33 goes on, and the one at 66 cancels.
    cancelled.setProgressHandler([](int percent, const QString&, bool& cancel) { cancel = percent >= 50; });
    EXPECT_FALSE(cancelled.loadFile(file));
    // A load stopped from the handler ends with the Cancelled error number.
    EXPECT_EQ(cancelled.lastError().number, imaging_errors::Cancelled);
    EXPECT_EQ(widths(cancelled), (QList<int>{10}));

    // save clears the changed flag and takes the new name and format
    doc.flip(0, QString());
    EXPECT_TRUE(doc.changed());
    ASSERT_TRUE(doc.save(dir.filePath(QStringLiteral("out.pcx")), format_codes::Pcx));
    // A successful save clears the changed flag.
    EXPECT_FALSE(doc.changed());
    EXPECT_EQ(doc.formatCode(), format_codes::Pcx);
    // 42 is no known format code, so the save is refused.
    EXPECT_FALSE(doc.save(dir.filePath(QStringLiteral("out.xyz")), 42));
    EXPECT_FALSE(doc.save(dir.filePath(QStringLiteral("no/such/folder/out.png")), format_codes::Png));
    // A folder that is missing gives FileAccess.
    EXPECT_EQ(doc.lastError().number, imaging_errors::FileAccess);
}
