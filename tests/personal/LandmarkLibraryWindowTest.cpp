// "Edit landmarks", driven through its controls on a fresh database.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "patients/WindowFixture.h"
#include "patients/frmInizio.h"
#include "personal/frmMisure.h"
#include "personal/frmPuntiBase.h"

namespace quendra::test {
namespace {

// The confirmation asked before deleting an ordinary landmark; answering No keeps the row.
const QString kAsk = QStringLiteral("Do you want to delete?");
// The refusal shown for reserved landmarks, in place of the confirmation.
const QString kReserved = QStringLiteral("Impossible to delete this point!");

// Fixture that reads "Metodiche" directly and feeds the window input the way a user would; the
// picture files live in its own temporary folder.
class LandmarkLibraryTest : public WindowTest {
protected:
    // The tests keep using the reference from the first call after hiding and opening again, so
    // the same window comes back.
    frmPuntiBase& open() { return Forms::show<frmPuntiBase>(); }

    static QVariant landmarkField(qint64 code, const QString& field)
    {
        // The column name goes through Database::quoted and the code is bound as a parameter. When
        // no row matches, the result is invalid; the delete checks rely on that.
        return scalar(QStringLiteral("SELECT %1 FROM \"Metodiche\" WHERE \"ID\" = ?").arg(Database::quoted(field)),
                      {code});
    }
    static qint64 landmarkCount()
    {
        // The number of landmark rows; each picker and measure list must hold exactly this many
        // entries.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"Metodiche\"")).toLongLong();
    }
    // Types at the end of what the box holds; a line break is the Return key.
    static void typeInto(QWidget* w, const QString& text)
    {
        // Focus comes first so that the key clicks go to `w`.
        w->setFocus();
        // A multi-line box gets its cursor moved to the end, so the text is appended. A line edit
        // types at its own cursor, which replaces a selection made with selectAll.
        if (auto* box = qobject_cast<QPlainTextEdit*>(w))
            box->moveCursor(QTextCursor::End);
        // "Deepest point\nof mine" splits into two pieces, typed with one Return between them.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClicks(w, lines[i]);
        }
    }
    // A picture file of our own making, with the given extension as spelled.
    QString pictureFile(const QString& name, const char* format)
    {
        QImage img(12, 8, QImage::Format_RGB32);
        img.fill(QColor(200, 30, 30));
        // The path lies inside the fixture's temporary folder, which is removed with the fixture.
        const QString path = m_files.filePath(name);
        // The format is given separately, so "n.bmp" is written as BMP whatever the extension's
        // case. EXPECT rather than ASSERT still returns the path.
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        // An unreadable file gives empty bytes, so a comparison with a stored picture then fails
        // visibly.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_files;
};

// Every picker entry is the name, nine spaces and the code ("N         3"); the entries must come
// out in case-insensitive order.
TEST_F(LandmarkLibraryTest, ThePickerListsEveryLandmarkOnceSortedAndSeeks)
{
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Edit landmarks"));
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("Lista punti"));
    ASSERT_EQ(w.Combo1->count(), landmarkCount());
    QStringList entries;
    for (int i = 0; i < w.Combo1->count(); ++i)
        entries << w.Combo1->itemText(i);
    EXPECT_EQ(entries.first(), QStringLiteral("6S         77"));
    EXPECT_TRUE(entries.contains(QStringLiteral("N         3")));
    // Each neighbouring pair must not descend; the failing index is printed.
    for (int i = 1; i < entries.size(); ++i)
        EXPECT_LE(entries[i - 1].compare(entries[i], Qt::CaseInsensitive), 0) << i;

    // opening again from another row lists them once again, not twice
    w.DataPuntibase->MoveLast();
    Forms::hide(w);
    open();
    EXPECT_EQ(w.Combo1->count(), landmarkCount());

    const int s = w.Combo1->findText(QStringLiteral("S         2"));
    ASSERT_GE(s, 0);
    // Choosing entry `s` seeks its row: code "2", name "S", and the caption "Record: 2".
    w.Combo1_Click(s);
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("S"));
    EXPECT_EQ(w.DataPuntibase->Caption(), QStringLiteral("Record: 2"));

    // a move over the window's background empties the picker's text
    moveOver(w.centralWidget());
    EXPECT_TRUE(w.Combo1->currentText().isEmpty());
}

TEST_F(LandmarkLibraryTest, CreateRenameAndDeleteALandmark)
{
    auto& w = open();
    // On a fresh database the new row takes code 101.
    w.cmdAdd_Click();
    typeInto(w.txtFields[1], QStringLiteral("Mine"));
    typeInto(w.txtDesc[2], QStringLiteral("Deepest point\nof mine"));
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("101"));
    // left: written
    w.DataPuntibase->MoveFirst();
    EXPECT_EQ(landmarkField(101, QStringLiteral("Nome")).toString(), QStringLiteral("Mine"));
    EXPECT_EQ(landmarkField(101, QStringLiteral("Descrizione")).toString(), QStringLiteral("Deepest point\nof mine"));

    // renamed to a name with an apostrophe, written when the row is left
    ASSERT_TRUE(w.DataPuntibase->seekKey(101));
    w.txtFields[1]->selectAll();
    // The apostrophes must be stored intact and must reappear in the picker entry after reopening.
    typeInto(w.txtFields[1], QStringLiteral("O'Brien's point"));
    w.DataPuntibase->MovePrevious();
    EXPECT_EQ(landmarkField(101, QStringLiteral("Nome")).toString(), QStringLiteral("O'Brien's point"));
    Forms::hide(w);
    open();
    EXPECT_GE(w.Combo1->findText(QStringLiteral("O'Brien's point         101")), 0);

    // deleted after the confirmation
    ASSERT_TRUE(w.DataPuntibase->seekKey(101));
    // Each click asks once. No leaves row 101 in place, Yes removes it, so the confirmation text
    // appears twice.
    dlg->answerMsgBox(MsgResult::No);
    w.cmdDelete_Click();
    EXPECT_EQ(landmarkField(101, QStringLiteral("ID")).toLongLong(), 101);
    dlg->answerMsgBox(MsgResult::Yes);
    w.cmdDelete_Click();
    EXPECT_FALSE(landmarkField(101, QStringLiteral("ID")).isValid());
    EXPECT_EQ(messageTexts(), (QStringList{kAsk, kAsk}));
    EXPECT_EQ(dlg->messages().at(0).title, QStringLiteral("Attention!"));
    EXPECT_EQ(dlg->messages().at(0).buttons, MsgButtons::YesNo);
    // the window stands on the last row
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("84"));
}

TEST_F(LandmarkLibraryTest, NewTwiceLeavesOneNewRowAndDoNotSaveDropsTyping)
{
    auto& w = open();
    const qint64 before = landmarkCount();
    w.cmdAdd_Click();
    w.cmdAdd_Click();  // the name box is empty: only the focus moves
    typeInto(w.txtFields[1], QStringLiteral("Once"));
    // Leaving the row writes it; the count grows by exactly one despite the two clicks.
    w.DataPuntibase->MoveLast();
    EXPECT_EQ(landmarkCount(), before + 1);

    // typed, then dropped
    ASSERT_TRUE(w.DataPuntibase->seekKey(101));
    typeInto(w.txtFields[1], QStringLiteral(" more"));
    // Command1 drops what was typed: the box goes back to "Once", and the stored name stays
    // "Once".
    w.Command1_Click();
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("Once"));
    w.DataPuntibase->MoveFirst();
    EXPECT_EQ(landmarkField(101, QStringLiteral("Nome")).toString(), QStringLiteral("Once"));
}

TEST_F(LandmarkLibraryTest, WhatWasTypedIsStoredWhenTheWindowCloses)
{
    // The start menu is loaded first so its visibility can be checked after the close.
    auto& menu = Forms::get<frmInizio>();
    auto& w = open();
    ASSERT_TRUE(w.DataPuntibase->seekKey(84));
    typeInto(w.txtDesc[2], QStringLiteral(" (constructed)"));
    // Closing writes the shown row before hiding the window.
    w.close();
    EXPECT_TRUE(landmarkField(84, QStringLiteral("Descrizione")).toString().endsWith(QStringLiteral(" (constructed)")));
    // hidden, not unloaded, and the start menu is back
    EXPECT_EQ(Forms::ifLoaded<frmPuntiBase>(), &w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(LandmarkLibraryTest, PictureIsStoredAsTheFilesBytesAndDeleted)
{
    auto& w = open();
    ASSERT_TRUE(w.DataPuntibase->seekKey(3));
    // a lower-case extension is a bitmap like an upper-case one
    const QString bmp = pictureFile(QStringLiteral("n.bmp"), "BMP");
    dlg->answerOpenFile(bmp);
    w.Command28_Click();
    const DialogCall& call = dlg->calls().back();
    EXPECT_EQ(call.kind, DialogKind::OpenFile);
    // The filter holds description|pattern pairs, so index 1 is the bitmap pair and index 2 the
    // JPG pair. The lower-case "n.bmp" matching "*.BMP" shows the match ignores case.
    EXPECT_EQ(call.filter, QStringLiteral("Bitmap|*.BMP|JPG|*.JPG|Tutti i file|*.*"));
    EXPECT_TRUE(fileFilterMatches(bmp, call.filter, 1));
    EXPECT_TRUE(fileFilterMatches(QStringLiteral("/x/n.jpg"), call.filter, 2));
    EXPECT_TRUE(toQtNameFilters(call.filter).first().contains(QStringLiteral("*.bmp")));
    // The stored value is the file's bytes exactly, not a re-encoded picture.
    EXPECT_EQ(landmarkField(3, QStringLiteral("Immagine")).toByteArray(), bytesOf(bmp));
    EXPECT_TRUE(w.Image1->hasPicture());

    // a cancelled dialog and a file that is no picture change nothing, silently
    dlg->cancelOpenFile();
    w.Command28_Click();
    // A file named .jpg that holds plain text; loading it must leave the stored picture unchanged
    // and show no message.
    const QString junk = m_files.filePath(QStringLiteral("junk.jpg"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    dlg->answerOpenFile(junk);
    w.Command28_Click();
    EXPECT_EQ(landmarkField(3, QStringLiteral("Immagine")).toByteArray(), bytesOf(bmp));
    EXPECT_TRUE(messageTexts().isEmpty());

    // No keeps it, Yes empties it
    dlg->answerMsgBox(MsgResult::No);
    w.Command29_Click();
    EXPECT_FALSE(landmarkField(3, QStringLiteral("Immagine")).toByteArray().isEmpty());
    dlg->answerMsgBox(MsgResult::Yes);
    w.Command29_Click();
    EXPECT_TRUE(landmarkField(3, QStringLiteral("Immagine")).toByteArray().isEmpty());
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Do you really want to delete the picture?"),
                                           QStringLiteral("Do you really want to delete the picture?")}));
    EXPECT_FALSE(w.Image1->hasPicture());
}

TEST_F(LandmarkLibraryTest, ReservedLandmarksRefuseDeletionAndLockTheirName)
{
    // Codes 200 and 600 are ordinary rows, used below to compare against the reserved ones.
    sql(QStringLiteral("INSERT INTO \"Metodiche\" (\"ID\", \"Nome\") VALUES (200, 'Two hundred'), (600, 'Six hundred')"));
    auto& w = open();
    const struct {
        qint64 code;
    } reserved[] = {{1}, {30}, {75}, {100}};
    for (const auto& c : reserved) {
        // OR IGNORE keeps any row that already has this code.
        sql(QStringLiteral("INSERT OR IGNORE INTO \"Metodiche\" (\"ID\", \"Nome\") VALUES (?, 'R')"), {c.code});
        ASSERT_TRUE(w.DataPuntibase->seekKey(c.code)) << c.code;
        // The move comes before the delete, so the lock seen afterwards comes from the refusal.
        moveOver(w.centralWidget());
        dlg->answerMsgBox(MsgResult::OK);
        w.cmdDelete_Click();
        EXPECT_TRUE(landmarkField(c.code, QStringLiteral("ID")).isValid()) << c.code;
        EXPECT_TRUE(w.nameLocked()) << c.code;
    }
    // no confirmation was asked, only the refusal
    EXPECT_EQ(messageTexts(), QStringList(4, kReserved));

    // a click into the name of landmark 30 locks it; 200 keeps the lock until the mouse moves
    // over the window; 600 keeps whatever state it had
    dlg->clear();
    // On 75, a move over the window unlocks the name.
    ASSERT_TRUE(w.DataPuntibase->seekKey(75));
    moveOver(w.centralWidget());
    EXPECT_FALSE(w.nameLocked());
    ASSERT_TRUE(w.DataPuntibase->seekKey(30));
    dlg->answerMsgBox(MsgResult::OK);
    // Pressing into the name of 30 shows the refusal, titled "Quendra", and locks the name; a
    // later move leaves it locked while 30 is shown.
    press(w.txtFields[1]);
    EXPECT_TRUE(w.nameLocked());
    EXPECT_EQ(messageTexts(), QStringList{kReserved});
    EXPECT_EQ(dlg->messages().at(0).title, QStringLiteral("Quendra"));
    moveOver(w.centralWidget());
    EXPECT_TRUE(w.nameLocked());
    // The lock carries over to 200 until a move over the window; 600 stays unlocked.
    ASSERT_TRUE(w.DataPuntibase->seekKey(200));
    EXPECT_TRUE(w.nameLocked());
    moveOver(w.centralWidget());
    EXPECT_FALSE(w.nameLocked());
    ASSERT_TRUE(w.DataPuntibase->seekKey(600));
    moveOver(w.centralWidget());
    EXPECT_FALSE(w.nameLocked());
    // a click into an ordinary landmark's name locks nothing
    press(w.txtFields[1]);
    EXPECT_FALSE(w.nameLocked());
}

TEST_F(LandmarkLibraryTest, TheFirstRecordAndTheLastOneRefuse)
{
    // The table is emptied, so 150 is record 1 and 151 is the last row.
    sql(QStringLiteral("DELETE FROM \"Metodiche\""));
    sql(QStringLiteral("INSERT INTO \"Metodiche\" (\"ID\", \"Nome\") VALUES (150, 'First'), (151, 'Second')"));
    auto& w = open();
    ASSERT_TRUE(w.DataPuntibase->seekKey(150));
    EXPECT_EQ(w.DataPuntibase->Caption(), QStringLiteral("Record: 1"));
    // Yes then OK: record 1 asks first and is refused after the confirmation.
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
    w.cmdDelete_Click();
    EXPECT_EQ(landmarkCount(), 2);
    // the second is deleted; the one left is the first and stays
    ASSERT_TRUE(w.DataPuntibase->seekKey(151));
    dlg->answerMsgBox(MsgResult::Yes);
    w.cmdDelete_Click();
    EXPECT_EQ(landmarkCount(), 1);
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("150"));
    // The single row left is also record 1, so it refuses again.
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
    w.cmdDelete_Click();
    EXPECT_EQ(landmarkCount(), 1);
    EXPECT_EQ(messageTexts(), (QStringList{kAsk, QStringLiteral("It is not possible deleting this record"), kAsk,
                                           kAsk, QStringLiteral("It is not possible deleting this record")}));
}

TEST_F(LandmarkLibraryTest, ALandmarkAMeasureUsesIsNotDeletedAndTheMessageNamesTheMeasure)
{
    sql(QStringLiteral("INSERT INTO \"Metodiche\" (\"ID\", \"Nome\") VALUES (101, 'Mine')"));
    // Measure 12 refers to landmark 101 as "Mine         101" in Punto1. The refusal must name the
    // measure by its Dicitura and ID, and no confirmation is asked.
    sql(QStringLiteral("INSERT INTO \"Misure\" (\"ID\", \"Dicitura\", \"Function\", \"Punto1\", \"Punto2\", \"Punto3\", "
                       "\"Punto4\") VALUES (12, 'Mine to N', 'DISTANCE', ?, ?, 'EXCLUDED', 'EXCLUDED')"),
        {QStringLiteral("Mine         101"), QStringLiteral("N         3")});
    auto& w = open();
    ASSERT_TRUE(w.DataPuntibase->seekKey(101));
    dlg->answerMsgBox(MsgResult::OK);
    w.cmdDelete_Click();
    EXPECT_TRUE(landmarkField(101, QStringLiteral("ID")).isValid());
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().at(0).contains(QStringLiteral("Mine to N (ID 12)"))) << messageTexts().at(0).toStdString();
}

TEST_F(LandmarkLibraryTest, VariablesFillsTheMeasureEditorsListsAndKeepsTheStoredPoints)
{
    sql(QStringLiteral("INSERT INTO \"Metodiche\" (\"ID\", \"Nome\") VALUES (101, 'Mine')"));
    // The five point columns of every measure, read in ID order, so stored references can be
    // compared before and after.
    const auto storedPoints = [] {
        QStringList out;
        QSqlQuery q = sql(QStringLiteral("SELECT \"Punto1\", \"Punto2\", \"Punto3\", \"Punto4\", \"PuntoCostruito\" "
                                         "FROM \"Misure\" ORDER BY \"ID\""));
        while (q.next())
            for (int i = 0; i < 5; ++i)
                out << q.value(i).toString();
        return out;
    };
    const QStringList before = storedPoints();
    auto& w = open();
    ASSERT_TRUE(w.DataPuntibase->seekKey(3));
    typeInto(w.txtDesc[2], QStringLiteral(" Nasion."));
    // Command2 writes the shown row, hides the library and shows frmMisure on measure 2.
    w.Command2_Click();
    // the shown row was written, the library hidden, the editor shown on its second measure
    EXPECT_TRUE(landmarkField(3, QStringLiteral("Descrizione")).toString().endsWith(QStringLiteral(" Nasion.")));
    EXPECT_FALSE(w.isVisible());
    auto* m = Forms::ifLoaded<frmMisure>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->Data1->value(QStringLiteral("ID")).toLongLong(), 2);
    // Each of the five lists holds one entry per landmark, includes the new 101, and is enabled.
    for (QComboBox* list : {m->Combo1, m->Combo2, m->Combo3, m->Combo4, m->Combo8}) {
        EXPECT_EQ(list->count(), landmarkCount());
        EXPECT_GE(list->findText(QStringLiteral("Mine         101")), 0);
        EXPECT_TRUE(list->isEnabled());
    }
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("101"));  // the library on its last row
    // twice: the lists are refilled, not grown
    Forms::show(w);
    w.Command2_Click();
    EXPECT_EQ(m->Combo1->count(), landmarkCount());
    m->Data1->MoveFirst();
    // Filling the lists and moving through the measures leaves every stored point reference
    // unchanged.
    EXPECT_EQ(storedPoints(), before);
}

}  // namespace
}  // namespace quendra::test
