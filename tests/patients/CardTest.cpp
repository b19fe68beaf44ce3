// The patient card driven through its controls: new patients, the checks, the age and its
// copies, deleting, the reserved record, the commands that leave the card.
#include <QBuffer>
#include <QClipboard>
#include <QKeyEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QFocusEvent>
#include <QSqlRecord>
#include <QToolButton>
#include <functional>

#include "WindowFixture.h"
#include "analyses/frmDowns.h"
#include "analyses/frmMcNamara.h"
#include "analyses/frmRicketts.h"
#include "analyses/frmSteiner.h"
#include "common/DateText.h"
#include "diagnosis/frmZav.h"
#include "intake/core/PuntiModel.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "intake/frmPunti.h"
#include "patients/port/CurrentPatient.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInput.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "tracing/frmTrace.h"

using namespace quendra;
using namespace quendra::test;

namespace {

// Sends a focus-out straight to the widget, so the card's focus-loss checks run without the window
// being active or the focus really moving. The Tab reason matches a user leaving a box with Tab.
void focusOut(QWidget* w)
{
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

// The focus-in counterpart, used to make the card react as when a box is entered.
void focusIn(QWidget* w)
{
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

}  // namespace

// Fixture for the patient card. dlg, sql, stored, scalar and the other helpers come from
// WindowTest.
class CardTest : public WindowTest {
protected:
    // Returns the card through Forms::get without showing it. It is used after something else,
    // such as the menu's new-patient label, has brought the card up.
    frmScheda& card() { return Forms::get<frmScheda>(); }

    // The card shown on the patient with this ID.
    frmScheda& cardOn(qint64 id)
    {
        // Indexes by primary key and seeks the exact ID, so the card sits on that patient before
        // the test acts. Whether the seek found a row is not checked here.
        frmScheda& c = Forms::show<frmScheda>();
        c.Data1->setIndex("PrimaryKey");
        c.Data1->Seek("=", id);
        return c;
    }

    // Fills the five required boxes: surname, first name, the Check2 sex box (which the card turns
    // into the mark in box 3 and stores as Femminile), and the birth and X-ray dates as
    // day/month/year texts. With these dates the card computes 9 years 11 months.
    void fillRequired(frmScheda& c, const QString& surname = "Rossi")
    {
        c.txtFields[1]->setText(surname);
        c.txtFields[2]->setText("Anna");
        c.Check2->setChecked(true);
        c.txtFields[6]->setText("01/02/2000");
        c.txtFields[7]->setText("01/01/2010");
    }

    // A patient with every required field, stored directly.
    qint64 addComplete(const QString& surname)
    {
        // The dates are stored in ISO year-month-day form, which the card shows as 01/02/2000 and
        // 01/01/2010. Femminile is 1, so the row is complete. The surname is bound as a parameter,
        // so a surname with an apostrophe needs no quoting.
        QSqlQuery q = sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Femminile\", "
                                         "\"Data di nascita\", \"Data RX\") VALUES (?, 'Anna', 0, 1, '2000-02-01', '2010-01-01')"),
                          {surname});
        // The new row's key comes from the table's autoincrement.
        return q.lastInsertId().toLongLong();
    }

    // A small grey radiograph stored on the patient, as the analysis wants one.
    void storeRadiograph(qint64 id)
    {
        // Encodes a 40 x 30 grey image as PNG in memory and writes it into TeleRX. Image and
        // Analysis look at that field before going on.
        QImage xray(40, 30, QImage::Format_RGB32);
        xray.fill(Qt::gray);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        xray.save(&buf, "PNG");
        sql("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?", {png, id});
    }
};

// Checks the nine toolbar buttons at indices 1 to 9 by key and tip. Toolbar1_ButtonClick
// dispatches on that key, so a changed key would break the commands. The test also checks the text
// boxes' maximum lengths, the disabled ID box, and captions exactly as the card shows them.
TEST_F(CardTest, CaptionsOfTheCard)
{
    frmScheda& c = card();
    EXPECT_EQ(c.windowTitle(), "Patient input form");
    const QStringList keys = {"Schermo", "Camera", "Cancella", "Cerca", "Elenco", "CartellaCl", "Nuovo", "Menu", "Analisi"};
    const QStringList tips = {"Get Image", "Get Image", "Delete", "Find", "List", "Case history", "Add new patient", "Menu", "Analysis"};
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(c.Toolbar1Buttons[i]->data().toString(), keys[i - 1]);
        EXPECT_EQ(c.Toolbar1Buttons[i]->toolTip(), tips[i - 1]);
    }
    EXPECT_EQ(c.txtFields[8]->toolTip(), "Doppio click per inserire la data odierna");
    // Pairs of box index and maximum length. The ID box and the three date boxes are not bounded
    // here.
    const std::pair<int, int> limits[] = {{1, 30}, {2, 30}, {3, 1}, {4, 50}, {5, 20}, {9, 20}};
    for (auto [i, max] : limits)
        EXPECT_EQ(c.txtFields[i]->maxLength(), max) << i;
    EXPECT_FALSE(c.txtFields[0]->isEnabled());
    EXPECT_EQ(c.Label5->text(), "monts");
    EXPECT_EQ(c.mnucan->text(), "&Erase all the landmarks");
}

// The whole new-patient road from the menu. Leaving the X-ray date box computes the age and the
// new record already has an ID. Moving to the next record then stores what was typed, with dates
// in the stored ISO form, the apostrophe kept and the Check2 box as Femminile.
TEST_F(CardTest, AddNewPatientTypingAndMovingOnStoresIt)
{
    auto& menu = Forms::show<frmInizio>();
    click(menu.lblNuovo);
    frmScheda& c = card();
    fillRequired(c, "O'Neil");
    c.txtFields[4]->setText("Via Roma 1");
    focusOut(c.txtFields[7]);
    EXPECT_EQ(c.Label2->text(), "9");
    EXPECT_EQ(c.Label4->text(), "11");
    EXPECT_TRUE(c.ageShown());
    const QString id = c.txtFields[0]->text();
    ASSERT_FALSE(id.isEmpty());
    // MoveNext is what commits the new record. stored reads the database, not the card.
    ASSERT_TRUE(c.Data1->MoveNext());
    EXPECT_EQ(stored(id.toLongLong(), "cognome").toString(), "O'Neil");
    EXPECT_EQ(stored(id.toLongLong(), "Data di nascita").toString(), "2000-02-01");
    EXPECT_EQ(stored(id.toLongLong(), "Data RX").toString(), "2010-01-01");
    EXPECT_EQ(stored(id.toLongLong(), "Femminile").toInt(), 1);
    EXPECT_EQ(stored(id.toLongLong(), "IndirIZZO").toString(), "Via Roma 1");
    // Not a single message: the apostrophe passes the name check and nothing else was refused.
    EXPECT_TRUE(dlg->messages().empty());
}

// The card shows the age in Label2 (years) and Label4 (months), and copies it into the
// case-history form and every tracing and analysis form. The label indices differ from form to
// form, so each pair is named here.
TEST_F(CardTest, AgeIsCopiedWhereverTheCardComputesIt)
{
    const qint64 id = addComplete("Bianchi");
    // Activation computes the age: the copies are written without any field losing the focus.
    frmScheda& c = cardOn(id);
    // Hiding and showing again makes the card go through an activation while already sitting on
    // the patient.
    Forms::hide(c);
    Forms::show(c);
    EXPECT_EQ(c.Label2->text(), "9");
    EXPECT_EQ(c.Label4->text(), "11");
    // Each copy must read 9 and 11, the age from 01/02/2000 to 01/01/2010.
    const auto check = [](QLabel* years, QLabel* months) {
        EXPECT_EQ(years->text(), "9");
        EXPECT_EQ(months->text(), "11");
    };
    check(Forms::get<frmCartellaClinica>().Label49, Forms::get<frmCartellaClinica>().Label48);
    check(Forms::get<frmTrace>().Label2[1], Forms::get<frmTrace>().Label4[1]);
    check(Forms::get<frmZav>().Label2[1], Forms::get<frmZav>().Label4[2]);
    check(Forms::get<frmRicketts>().Label2[1], Forms::get<frmRicketts>().Label4[2]);
    check(Forms::get<frmSteiner>().Label2[1], Forms::get<frmSteiner>().Label4[2]);
    check(Forms::get<frmDowns>().Label2[1], Forms::get<frmDowns>().Label4[2]);
    check(Forms::get<frmMcNamara>().Label2[1], Forms::get<frmMcNamara>().Label4[2]);

    // A background move recomputes it too, negative ages included.
    c.txtFields[7]->setText("01/08/1997");
    // An X-ray date of 08/1997 against a birth in 02/2000 is -30 months. The background move shows
    // -2 years and -6 months, and the copies follow.
    moveOver(c.centralWidget());
    EXPECT_EQ(c.Label2->text(), "-2");
    EXPECT_EQ(c.Label4->text(), "-6");
    EXPECT_EQ(Forms::get<frmZav>().Label4[2]->text(), "-6");
}

// The age hides when the card moves to another record, and again once both dates are empty. With
// only one date empty nothing is recomputed.
TEST_F(CardTest, AgeHidesOnAnotherRecordAndWithBothDatesEmpty)
{
    const qint64 a = addComplete("A");
    const qint64 b = addComplete("B");
    frmScheda& c = cardOn(a);
    moveOver(c.centralWidget());
    EXPECT_TRUE(c.ageShown());
    // Moving to b hides the age even though b has both dates, until something recomputes it.
    c.Data1->Seek("=", b);
    EXPECT_FALSE(c.ageShown());
    // One date empty: nothing recomputed, the last value stays.
    moveOver(c.centralWidget());
    c.txtFields[7]->setText("");
    c.txtFields[6]->setText("01/01/1990");
    focusOut(c.txtFields[6]);
    // With the X-ray date empty, leaving the birth-date box leaves the earlier 9 instead of
    // computing from 01/01/1990.
    EXPECT_EQ(c.Label2->text(), "9");
    c.txtFields[6]->setText("");
    // Entering a box while both dates are empty is what hides the age here.
    focusIn(c.txtFields[1]);
    EXPECT_FALSE(c.ageShown());
}

// Each name or date box refused on focus loss shows its message once and is emptied. The two date
// messages differ only by the X-ray date's trailing blank.
TEST_F(CardTest, ChecksOfNamesAndDatesOnFocusLoss)
{
    const qint64 id = addComplete("Verdi");
    struct Case { int field; const char* typed; const char* message; };
    const Case cases[] = {
        {1, "123", "Error!"},
        {2, "45", "Error!"},
        {6, "abc", "Incorrect date."},
        {7, "abc", "Incorrect date. "},
    };
    for (const Case& k : cases) {
        // The card is put back on the patient each round, and the CancelUpdate at the end drops
        // the refused edit, so every case starts from the stored complete row.
        frmScheda& c = cardOn(id);
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        c.txtFields[k.field]->setText(k.typed);
        focusOut(c.txtFields[k.field]);
        EXPECT_EQ(messageTexts(), QStringList{k.message}) << k.field;
        EXPECT_EQ(c.txtFields[k.field]->text(), "") << k.field;
        c.Data1->CancelUpdate();
    }
    // The tracing date is looked at only from the background.
    frmScheda& c = cardOn(id);
    dlg->clear();
    // Box 8 is the tracing date.
    c.txtFields[8]->setText("abc");
    focusOut(c.txtFields[8]);
    EXPECT_TRUE(dlg->messages().empty());
}

// A bad tracing date seen from the background gives the same message both ways. A click empties
// the box, while a move puts today's date in, as formatDisplayDate writes it.
TEST_F(CardTest, InvalidTracingDateFromTheBackground)
{
    frmScheda& c = cardOn(addComplete("Neri"));
    dlg->answerMsgBox(MsgResult::OK);
    c.txtFields[8]->setText("abc");
    click(c.centralWidget());
    EXPECT_EQ(messageTexts(), QStringList{"Incorrect date. "});
    EXPECT_EQ(c.txtFields[8]->text(), "");  // never "0"

    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    c.txtFields[8]->setText("abc");
    moveOver(c.centralWidget());
    EXPECT_EQ(messageTexts(), QStringList{"Incorrect date. "});
    EXPECT_EQ(c.txtFields[8]->text(), formatDisplayDate(QDate::currentDate()));

    // A double click on an empty tracing date puts today's date in.
    c.txtFields[8]->clear();
    // The double click goes to box 2, and the card still fills the empty tracing date in box 8
    // with today's date.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), c.txtFields[2]->mapToGlobal(QPointF(3, 3)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c.txtFields[2], &dbl);
    EXPECT_EQ(c.txtFields[8]->text(), formatDisplayDate(QDate::currentDate()));
}

// Ticking one sex box unticks the other. The mark in box 3 reads "X" while either box is ticked
// and nothing when neither is. A character key sent to an unticked box ticks it.
TEST_F(CardTest, SexBoxesExcludeEachOtherAndSetTheMark)
{
    frmScheda& c = cardOn(addComplete("Gialli"));
    c.Check1->setChecked(true);
    EXPECT_FALSE(c.Check2->isChecked());
    EXPECT_EQ(c.txtFields[3]->text(), "X");
    c.Check2->setChecked(true);
    EXPECT_FALSE(c.Check1->isChecked());
    EXPECT_EQ(c.txtFields[3]->text(), "X");
    c.Check2->setChecked(false);
    EXPECT_EQ(c.txtFields[3]->text(), "");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    QApplication::sendEvent(c.Check1, &key);
    EXPECT_TRUE(c.Check1->isChecked());
}

// On a background move the navigator follows navigatorEnabled. Emptying a required field disables
// it, and a new record whose ID is still empty enables it again.
TEST_F(CardTest, NavigatorIsDisabledOnAnIncompleteCard)
{
    frmScheda& c = cardOn(addComplete("Rosa"));
    moveOver(c.centralWidget());
    EXPECT_TRUE(c.Data1->Enabled());
    c.txtFields[2]->clear();
    moveOver(c.centralWidget());
    EXPECT_FALSE(c.Data1->Enabled());
    // Drops the emptied first name before AddNew, so the stored row stays complete.
    c.Data1->CancelUpdate();
    // A new record whose ID is still empty keeps it enabled.
    c.Data1->AddNew();
    moveOver(c.centralWidget());
    EXPECT_TRUE(c.Data1->Enabled());
}

// The caption counts from 1 on record 1, and three MoveNext calls read 4. The last record's number
// is taken from patientCount, so the test does not depend on how many rows the fixture starts
// with.
TEST_F(CardTest, RecordCaptionFollowsThePosition)
{
    addPatients(9);
    frmScheda& c = cardOn(1);
    EXPECT_EQ(c.Data1->Caption(), "Record: 1");
    for (int i = 0; i < 3; ++i)
        c.Data1->MoveNext();
    EXPECT_EQ(c.Data1->Caption(), "Record: 4");
    c.Data1->MoveLast();
    EXPECT_EQ(c.Data1->Caption(), "Record: " + QString::number(patientCount()));
    c.Data1->MoveFirst();
    EXPECT_EQ(c.Data1->Caption(), "Record: 1");
}

// On an incomplete card, New only warns with an exclamation and disables Delete (toolbar button
// 3); it does not start a record. After CancelUpdate restores the complete row, button 7 starts a
// new record with empty boxes.
TEST_F(CardTest, NewOnAnIncompleteCardOnlyDisablesDelete)
{
    frmScheda& c = cardOn(addComplete("Viola"));
    c.txtFields[1]->clear();
    dlg->answerMsgBox(MsgResult::OK);
    c.cmdNew->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, "You must complete all necessary fields!");
    EXPECT_EQ(dlg->messages()[0].title, "Error");
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(c.Toolbar1Buttons[3]->isEnabled());
    EXPECT_NE(c.Data1->editMode(), DataControl::EditMode::AddNew);

    // Complete: a new empty record.
    c.Data1->CancelUpdate();
    c.Toolbar1Buttons[7]->trigger();
    EXPECT_EQ(c.Data1->editMode(), DataControl::EditMode::AddNew);
    EXPECT_EQ(c.txtFields[1]->text(), "");
}

// Deleting record 1 first asks with Yes and No, then refuses with its own message, and the row
// count stays as it was. The two answers are queued in the order the card asks.
TEST_F(CardTest, DeleteRefusesTheReservedRecordAfterAsking)
{
    const qint64 before = patientCount();
    frmScheda& c = cardOn(1);
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
    c.Toolbar1Buttons[3]->trigger();
    const auto m = dlg->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "Are you sure you wish to delete the case and all of his images?");
    EXPECT_EQ(m[0].title, "Attention please!");
    EXPECT_EQ(m[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m[1].text, "Impossible delete this record.");
    EXPECT_EQ(patientCount(), before);
}

// No keeps the row and adds no further message. Yes deletes it and moves to the first record,
// whose ID is 1. The two messages in all are the two questions.
TEST_F(CardTest, DeleteRemovesTheRowAndGoesToTheFirstRecord)
{
    addPatients(2);
    const qint64 id = addComplete("Delete me");
    const qint64 before = patientCount();
    frmScheda& c = cardOn(id);
    // Answering No keeps everything.
    dlg->answerMsgBox(MsgResult::No);
    c.Toolbar1_ButtonClick("Cancella");
    EXPECT_EQ(patientCount(), before);

    dlg->answerMsgBox(MsgResult::Yes);
    c.Toolbar1_ButtonClick("Cancella");
    EXPECT_EQ(patientCount(), before - 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"ID\" = ?", {id}).toInt(), 0);
    EXPECT_EQ(c.txtFields[0]->text(), "1");
    EXPECT_EQ(dlg->messages().size(), 2u);
}

// A trigger aborts the delete for this ID only. The card's second message starts with "Error:" and
// carries the database's text, and the card still shows the kept patient.
TEST_F(CardTest, AFailedDeleteSaysWhyAndKeepsTheRecord)
{
    const qint64 id = addComplete("Kept");
    // RAISE(ABORT) in a BEFORE DELETE trigger undoes just this statement, so the row is still
    // there.
    sql(QStringLiteral("CREATE TRIGGER \"KeepIt\" BEFORE DELETE ON \"Pazienti\" WHEN OLD.\"ID\" = %1 "
                       "BEGIN SELECT RAISE(ABORT, 'kept by the test'); END").arg(id));
    frmScheda& c = cardOn(id);
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
    c.Toolbar1_ButtonClick("Cancella");
    const auto m = dlg->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_TRUE(m[1].text.startsWith("Error:")) << m[1].text.toStdString();
    EXPECT_TRUE(m[1].text.contains("kept by the test")) << m[1].text.toStdString();
    EXPECT_EQ(c.txtFields[0]->text(), QString::number(id));
    EXPECT_EQ(c.txtFields[1]->text(), "Kept");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"ID\" = ?", {id}).toInt(), 1);
}

// Dropping the reserved-record trigger and every row lets the test delete the only patient. The
// card then says the table is empty, with its own title and an Information icon.
TEST_F(CardTest, DeletingTheLastRowSaysTheTableIsEmpty)
{
    sql("DROP TRIGGER \"PazientiReserved\"");
    sql("DELETE FROM \"Pazienti\"");
    const qint64 id = addComplete("Last");
    frmScheda& c = cardOn(id);
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
    c.Toolbar1_ButtonClick("Cancella");
    const auto m = dlg->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].text, " Empty table.");
    EXPECT_EQ(m[1].title, "Tabella vuota");
    EXPECT_EQ(m[1].icon, MsgIcon::Information);
    EXPECT_EQ(patientCount(), 0);
}

// The toolbar commands that leave for a picture, the case history or the analysis, and the Image
// button, all refuse record 1 with the same message and keep the card on screen.
TEST_F(CardTest, CommandsRefuseTheReservedRecord)
{
    for (const char* key : {"Camera", "Schermo", "CartellaCl", "Analisi"}) {
        frmScheda& c = cardOn(1);
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        c.Toolbar1_ButtonClick(key);
        EXPECT_EQ(messageTexts(), QStringList{" The record ID n. 1  is not running."}) << key;
        EXPECT_TRUE(c.isVisible()) << key;
    }
    frmScheda& c = cardOn(1);
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    c.cmdImage->click();
    EXPECT_EQ(messageTexts(), QStringList{" The record ID n. 1  is not running."});
}

TEST_F(CardTest, IdsBeyondSixteenBitsWorkInEveryCommand)
{
    // 65537 is what a 16-bit conversion would take for the reserved record 1.
    sql("UPDATE sqlite_sequence SET seq = 65536 WHERE name = 'Pazienti'");
    // Setting sqlite_sequence to 65536 makes the next autoincrement key 65537. The second patient
    // keeps 65537 from being the last row.
    const qint64 id = addComplete("Big");
    ASSERT_EQ(id, 65537);
    addComplete("After");

    frmScheda& c = cardOn(id);
    c.txtFields[9]->setText("Dr. House");
    // The case-history command first saves the typed operator, then shows the case history on the
    // same full ID and hides the card. CurrentPatient holds the whole 64-bit ID.
    c.mnuCartella->trigger();
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(c.txtFields[0]->text(), "65537");
    EXPECT_EQ(stored(id, "Operatore").toString(), "Dr. House");
    auto* record = Forms::ifLoaded<frmCartellaClinica>();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isVisible());
    EXPECT_EQ(record->txtFields[9]->text(), "65537");
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(CurrentPatient::id(), 65537);

    // With a stored radiograph the analysis opens the methodology dialog with nothing ticked.
    storeRadiograph(65537);
    auto& methods = Forms::get<frmMetodica>();
    // Ticked beforehand, so the test can see Analysis clear it.
    methods.CheckZavro->setChecked(true);
    Forms::show(c);
    c.Analysis();
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(c.txtFields[0]->text(), "65537");
    EXPECT_TRUE(methods.isVisible());
    EXPECT_FALSE(c.isVisible());
    for (QCheckBox* box : {methods.CheckZavro, methods.CheckRicketts, methods.CheckStainer, methods.CheckDowns,
                           methods.CheckMcNamara})
        EXPECT_FALSE(box->isChecked());
    // Analysis also moves the digitising form and the landmark form onto this patient.
    EXPECT_EQ(Forms::get<frmPictura>().Data1->value("ID").toLongLong(), 65537);
    EXPECT_EQ(Forms::get<frmPunti>().Data1->value("ID").toLongLong(), 65537);
    Forms::show(c);

    // Deleting it is allowed.
    dlg->answerMsgBox(MsgResult::Yes);
    c.Toolbar1_ButtonClick("Cancella");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"ID\" = 65537").toInt(), 0);
}

// The windows of the analysis road stay loaded from one patient to the next, as a run of the
// program leaves them: "Analysis" on the next patient moves the digitising form and the landmark
// record to him.
TEST_F(CardTest, AnalysisMovesTheWindowsLeftLoadedOnThePatientBefore)
{
    const qint64 first = addComplete("Primo");
    const qint64 next = addComplete("Secondo");
    for (qint64 id : {first, next})
        storeRadiograph(id);
    // The order first, next, first makes each Analysis find the forms left on the other patient,
    // in both directions.
    for (qint64 id : {first, next, first}) {
        SCOPED_TRACE(id);
        frmScheda& c = cardOn(id);
        c.Analysis();
        EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_TRUE(Forms::get<frmMetodica>().isVisible());
        EXPECT_EQ(Forms::get<frmPictura>().Data1->value("ID").toLongLong(), id);
        EXPECT_EQ(Forms::get<frmPunti>().Data1->value("ID").toLongLong(), id);
        EXPECT_EQ(intake::landmarkRecord().key(), id);
        // Hiding the methodology dialog ends the round, so the next Analysis must show it again.
        Forms::hide(Forms::get<frmMetodica>());
    }
}

TEST_F(CardTest, LeavingCommandsNeedTheRequiredFields)
{
    const qint64 id = addComplete("Blu");
    struct Case { const char* key; };
    // Each leaving command checks the required fields first. With the birth date emptied, it warns
    // and keeps the card on screen.
    for (const char* key : {"Cerca", "Elenco", "Menu", "CartellaCl", "Analisi"}) {
        frmScheda& c = cardOn(id);
        c.txtFields[6]->clear();
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        c.Toolbar1_ButtonClick(key);
        EXPECT_EQ(messageTexts(), QStringList{"You must complete all necessary fields!"}) << key;
        EXPECT_TRUE(c.isVisible()) << key;
        // Restores the stored birth date for the next round.
        c.Data1->CancelUpdate();
    }
}

// Search, List and Menu each hide the card and show their own window. List first stores the
// unsaved phone number and leaves the card on the same ID.
TEST_F(CardTest, SearchListAndMenuLeaveTheCard)
{
    const qint64 id = addComplete("Oro");
    frmScheda& c = cardOn(id);
    c.cmdSearch->click();
    EXPECT_TRUE(Forms::get<frmCerca>().isVisible());
    EXPECT_FALSE(c.isVisible());

    // cardOn returns the same card object each time, so c stays usable across the three commands.
    cardOn(id).txtFields[5]->setText("555 1234");
    c.cmdList->click();
    EXPECT_TRUE(Forms::get<frmElenco>().isVisible());
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(stored(id, "Telefono").toString(), "555 1234");
    EXPECT_EQ(c.txtFields[0]->text(), QString::number(id));

    cardOn(id).cmdMenu->click();
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());
    EXPECT_FALSE(c.isVisible());
}

// The close box unloads the card, saves the pending operator edit and goes back to the menu
// without ending the program, so ends stays 0.
TEST_F(CardTest, CloseBoxGoesBackToTheMenuAndSaves)
{
    const qint64 id = addComplete("Argento");
    frmScheda& c = cardOn(id);
    c.txtFields[9]->setText("Dr. Who");
    c.close();
    EXPECT_EQ(Forms::ifLoaded<frmScheda>(), nullptr);
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());
    EXPECT_EQ(stored(id, "Operatore").toString(), "Dr. Who");
    EXPECT_EQ(ends, 0);
}

// Erasing all landmarks asks, warns that the program must run again, then ends it. It clears this
// patient only: the coordinate fields on its row and every TuttiPunti key in its range, whether or
// not a measure names the code.
TEST_F(CardTest, EraseAllLandmarksClearsThePatientsPointsAndEndsTheProgram)
{
    const qint64 id = addComplete("Points");
    const qint64 other = addComplete("Other");
    // Both patients get coordinates, so the other patient can be seen untouched afterwards.
    sql("UPDATE \"Pazienti\" SET \"N\" = '12.5', \"NY\" = '30.1', \"S\" = '40', \"TmjX\" = '7' WHERE \"ID\" IN (?, ?)",
        {id, other});
    sql("DELETE FROM \"Misure\"");
    // One measure naming points 501, 502 and 503. Code 777 is named by no measure.
    sql("INSERT INTO \"Misure\" (\"Dicitura\", \"Punto1\", \"Punto2\", \"Punto3\", \"Punto4\", \"PuntoCostruito\") "
        "VALUES ('m', 'A         501', 'B         502', 'EXCLUDED', 'EXCLUDED', 'C         503')");
    // A point key is the patient ID times 1,000,000 plus the point code; for example, patient 5
    // and code 501 give 5000501.
    for (qint64 p : {id, other})
        for (qint64 code : {501, 502, 503, 777})
            sql("INSERT INTO \"TuttiPunti\" (\"ID\", \"X\", \"Y\") VALUES (?, '1', '2')", {p * 1000000 + code});

    frmScheda& c = cardOn(id);
    dlg->answerMsgBox(MsgResult::No);
    c.mnucan->trigger();
    // Answering No leaves the program running and the coordinates in place.
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(stored(id, "N").toString(), "12.5");

    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
    c.mnucan->trigger();
    Forms::flushDestroyed();  // as the program does once its event loop has ended
    const auto m = dlg->messages();
    // Three messages: the question answered No, then the question answered Yes, then the warning.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].text, "Do you really want to delete all the landmarks?");
    EXPECT_EQ(m[1].title, "Attention!");
    EXPECT_EQ(m[2].text, "Deleting all the landmarks means running again this application!");
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Forms::loaded().isEmpty());
    for (const char* f : {"N", "NY", "S", "TmjX"}) {
        EXPECT_EQ(stored(id, f).toString(), "") << f;
        EXPECT_NE(stored(other, f).toString(), "") << f;
    }
    // Integer division by 1,000,000 gives the patient a point key belongs to.
    const auto rows = [](qint64 p) {
        return scalar("SELECT COUNT(*) FROM \"TuttiPunti\" WHERE \"ID\" / 1000000 = ?", {p}).toInt();
    };
    EXPECT_EQ(rows(id), 0);  // the code no measure names goes too: the patient's whole range
    EXPECT_EQ(rows(other), 4);
}

// A cancelled printer dialog ends the command with no message. Answering the dialog with a PDF
// path prints the card into that file, checked by its "%PDF" header and a size over 1000 bytes.
// pending 0 shows the queued print answer was used.
TEST_F(CardTest, PrintPutsAnImageOfTheCardOnThePrinter)
{
    frmScheda& c = cardOn(addComplete("Stampa"));
    // Cancelling the printer dialog ends the command silently.
    dlg->cancelPrint();
    c.mnuPrint->trigger();
    EXPECT_TRUE(dlg->messages().empty());

    QTemporaryDir dir;
    const QString pdf = dir.filePath("card.pdf");
    dlg->answerPrint(pdf);
    c.mnuPrint->trigger();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_GT(file.size(), 1000);
    EXPECT_EQ(dlg->pending(), 0);
}

// Without a stored radiograph, Image commits the card first, shows a reminder, leaves the card and
// moves the digitising form onto this patient.
TEST_F(CardTest, ImageAndAnalysisWithoutARadiographRemindAndLeaveTheCard)
{
    const qint64 id = addComplete("Senza");
    frmScheda& c = cardOn(id);
    c.txtFields[9]->setText("Dr. X");
    dlg->answerMsgBox(MsgResult::OK);
    c.cmdImage->click();
    EXPECT_EQ(messageTexts(), QStringList{"Max  50 letters! "});
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(stored(id, "Operatore").toString(), "Dr. X");  // committed first
    EXPECT_EQ(Forms::get<frmPictura>().Data1->value("ID").toLongLong(), id);

    // The letterhead's flag silences the reminder.
    Forms::get<frmInput>().Check1->setChecked(true);
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    // Analysis without a radiograph says so with an exclamation icon, and also leaves the card.
    cardOn(id).Analysis();
    EXPECT_EQ(messageTexts(), QStringList{"No picture stored! "});
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(c.isVisible());

    // An incomplete card: the Image command says so (with its trailing blank) and stays.
    frmScheda& again = cardOn(id);
    again.txtFields[7]->clear();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    again.cmdImage->click();
    EXPECT_EQ(messageTexts(), QStringList{"You must complete all necessary fields! "});
    EXPECT_TRUE(again.isVisible());
}

// The sex mark is set from each record's boxes as the record is shown, not only when a box
// changes. Two male rows in a row both read "X", and a row with no box ticked reads nothing and is
// incomplete.
TEST_F(CardTest, SexMarkFollowsEveryRecordShown)
{
    // Two male patients in a row: the boxes do not change, the mark is there all the same.
    QSqlQuery q = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", \"Data RX\") "
                      "VALUES ('Uomo', 'Ugo', 1, '2001-05-01', '2012-06-01')");
    const qint64 id = q.lastInsertId().toLongLong();
    frmScheda& c = cardOn(1);
    EXPECT_EQ(c.txtFields[3]->text(), "X");
    c.Data1->Seek("=", id);
    EXPECT_EQ(c.txtFields[3]->text(), "X");
    EXPECT_TRUE(c.CampiCompleti());
    // The row is changed under the card and sought again, so the card reads the new value.
    sql("UPDATE \"Pazienti\" SET \"Maschile\" = 0 WHERE \"ID\" = ?", {id});
    c.Data1->Seek("=", id);
    EXPECT_EQ(c.txtFields[3]->text(), "");
    EXPECT_FALSE(c.CampiCompleti());
}

// Closing the card on a new record that has none of the required fields stores nothing; a new
// record with something required in it but not all is no record the card stores: the close box
// asks, "keep" leaves the card open with what was typed, "discard" closes it storing nothing.
TEST_F(CardTest, ClosingAnEmptyNewRecordStoresNoPatient)
{
    // For each case: the box to type into (-1 for none), the text, and whether closing should ask.
    const struct {
        const char* what;
        int field;          // a box to type into, or -1
        const char* typed;
        bool asked;
    } cases[] = {
        {"nothing typed", -1, "", false},
        {"only an address", 4, "Via Roma 1", false},
        {"only a phone", 5, "555", false},
        {"a surname", 1, "Rossi", true},
    };
    // Each round starts a new record from the menu. Only a typed required field (here the surname)
    // makes the close ask; an address or phone alone is dropped without a question.
    for (const auto& k : cases) {
        const qint64 before = patientCount();
        auto& menu = Forms::show<frmInizio>();
        click(menu.lblNuovo);
        frmScheda& c = card();
        if (k.field >= 0)
            c.txtFields[k.field]->setText(k.typed);
        dlg->clear();
        if (k.asked) {
            // Stay refuses the close. The card keeps the typed surname, and no patient is stored.
            dlg->answerUnsaved(UnsavedAnswer::Stay);
            c.close();
            EXPECT_EQ(questionsIn(*dlg).size(), 1u) << k.what;
            EXPECT_TRUE(c.isVisible()) << k.what;
            EXPECT_EQ(c.txtFields[k.field]->text(), k.typed) << k.what;
            EXPECT_EQ(patientCount(), before) << k.what;
            // Lets the refused close finish its events before the second close, which is answered
            // Discard.
            QCoreApplication::processEvents();
            dlg->answerUnsaved(UnsavedAnswer::Discard);
        }
        c.close();
        Forms::flushDestroyed();
        // The question count covers both closes. Discard stores nothing either.
        EXPECT_EQ(questionsIn(*dlg).size(), k.asked ? 2u : 0u) << k.what;
        EXPECT_EQ(patientCount(), before) << k.what;
        EXPECT_TRUE(Forms::get<frmInizio>().isVisible()) << k.what;
    }
}

// Every date box refuses a text that is no date on every road that leaves the card: the message,
// the box keeps the text and the focus, the card stays on screen and nothing is stored.
TEST_F(CardTest, ATextThatIsNoDateNeverLeavesTheCard)
{
    // Every road that leaves the card is tried with the impossible 31/02/2010 in the tracing-date
    // box. Each must refuse with the tracing-date message, keep the same card on the same ID, and
    // leave the stored tracing date null.
    const qint64 id = addComplete("Data");
    struct Road {
        const char* name;
        std::function<void(frmScheda&)> go;
        bool checksFirst = false;  // runs the checks of names and dates, which empty the box
    };
    const Road roads[] = {
        {"Menu", [](frmScheda& c) { c.cmdMenu->click(); }},
        {"Search", [](frmScheda& c) { c.cmdSearch->click(); }},
        {"List", [](frmScheda& c) { c.cmdList->click(); }},
        {"New", [](frmScheda& c) { c.cmdNew->click(); }},
        {"Case history", [](frmScheda& c) { c.CaseHistory(); }, true},
        {"Analysis", [](frmScheda& c) { c.Analysis(); }, true},
        {"Image", [](frmScheda& c) { c.cmdImage->click(); }},
        {"Get image", [](frmScheda& c) { c.Toolbar1_ButtonClick("Schermo"); }},
        {"Edit", [](frmScheda& c) { c.cmdEdit->click(); }},
        {"next record", [](frmScheda& c) { c.Data1->MoveNext(); }},
        {"close box", [](frmScheda& c) { c.close(); }},
    };
    const struct {
        int field;
        const char* message;
    } boxes[] = {{8, "Incorrect date. "}};
    for (const Road& r : roads) {
        for (const auto& b : boxes) {
            frmScheda& c = cardOn(id);
            dlg->clear();
            dlg->answerMsgBox(MsgResult::OK);
            c.txtFields[b.field]->setText("31/02/2010");
            r.go(c);
            EXPECT_EQ(messageTexts(), QStringList{b.message}) << r.name;
            EXPECT_TRUE(c.isVisible()) << r.name;
            EXPECT_EQ(Forms::ifLoaded<frmScheda>(), &c) << r.name;
            // Case history and Analysis run the name and date checks, which empty the box. The
            // other roads keep the typed text.
            EXPECT_EQ(c.txtFields[b.field]->text(), r.checksFirst ? "" : "31/02/2010") << r.name;
            EXPECT_EQ(c.txtFields[0]->text(), QString::number(id)) << r.name;
            EXPECT_TRUE(stored(id, "Data tracciato").isNull()) << r.name;
            // Cleared so the next round's card has no bad date pending.
            c.txtFields[b.field]->clear();
        }
    }
    // The birth and X-ray dates are refused by the same rule (the focus check empties them
    // before, so they are set past it here).
    for (const auto& b : {std::pair{6, "Incorrect date."}, std::pair{7, "Incorrect date. "}}) {
        frmScheda& c = cardOn(id);
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        // Set without a focus loss, so only the leaving rule sees the bad text. The stored date
        // must stay in its ISO form.
        c.txtFields[b.first]->setText("xyz");
        c.cmdMenu->click();
        EXPECT_EQ(messageTexts(), QStringList{b.second});
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(stored(id, b.first == 6 ? "Data di nascita" : "Data RX").toString(),
                  b.first == 6 ? "2000-02-01" : "2010-01-01");
        // Put back to the stored date so the card is complete for the next round.
        c.txtFields[b.first]->setText(b.first == 6 ? "01/02/2000" : "01/01/2010");
    }
}

// At the end of the program nobody can correct the text: the stored date stays, the other edits
// are saved.
TEST_F(CardTest, AtTheEndATextThatIsNoDateLeavesTheStoredDate)
{
    // At the program's end, beginProgramEnd followed by unloading every form shows no message. The
    // bad X-ray text is dropped and the stored date kept, while the operator edit is still saved.
    const qint64 id = addComplete("Fine");
    frmScheda& c = cardOn(id);
    c.txtFields[7]->setText("later");
    c.txtFields[9]->setText("Dr. B");
    beginProgramEnd();
    Forms::unloadAll();
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(stored(id, "Data RX").toString(), "2010-01-01");
    EXPECT_EQ(stored(id, "Operatore").toString(), "Dr. B");
}

// The arrows of the record navigator lie inside the card.
TEST_F(CardTest, EveryNavigatorArrowIsInsideTheCard)
{
    // The navigator has exactly four tool buttons. Each button's rectangle, mapped into the
    // central widget, must lie within it.
    frmScheda& c = cardOn(addComplete("Nav"));
    const QRect inside = c.centralWidget()->rect();
    const auto arrows = c.Data1Navigator->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 4);
    for (QToolButton* a : arrows) {
        const QRect r(a->mapTo(c.centralWidget(), QPoint(0, 0)), a->size());
        EXPECT_TRUE(inside.contains(r)) << a->text().toStdString();
    }
}

// Character keys tick a sex box; Tab and Shift+Tab move on; the boxes follow the names in the
// tab order.
TEST_F(CardTest, SexBoxesTickOnCharacterKeysAndLetTabMoveOn)
{
    // Makes the card the active window so the QTest key clicks reach its boxes.
    frmScheda& c = cardOn(addComplete("Keys"));
    c.activateWindow();
    QApplication::setActiveWindow(&c);
    // A letter in either case, a digit and a blank each tick Check2 and untick Check1. A second
    // press keeps the box ticked rather than toggling it.
    for (const char* ch : {"m", "F", "1", " "}) {
        c.Check1->setChecked(false);
        c.Check2->setChecked(false);
        QTest::keyClick(c.Check2, ch[0]);
        EXPECT_TRUE(c.Check2->isChecked()) << ch;
        EXPECT_FALSE(c.Check1->isChecked()) << ch;
        QTest::keyClick(c.Check2, ch[0]);
        EXPECT_TRUE(c.Check2->isChecked()) << "twice " << ch;
    }
    // The expected tab order: first name, the two sex boxes, then the address box.
    const QWidget* walk[] = {c.txtFields[2], c.Check1, c.Check2, c.txtFields[4]};
    for (size_t i = 0; i + 1 < std::size(walk); ++i) {
        // The const_cast is needed only because the array holds pointers to const.
        const_cast<QWidget*>(walk[i])->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(const_cast<QWidget*>(walk[i]), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), walk[i + 1]) << i;
    }
    // Shift+Tab walks the same order back.
    c.Check2->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(c.Check2, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.Check1);
    QTest::keyClick(c.Check1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.txtFields[2]);
}

// A stored patient with only a surname (as an older file or another program left it): coming
// back to it, the card keeps it until it is complete, but the user is never held there: it can be
// completed, or deleted even though "Add new patient" greyed the Delete button.
TEST_F(CardTest, AnIncompleteStoredPatientCanBeCompletedOrDeleted)
{
    // Runs once deleting and once completing a row inserted straight into the table with only a
    // surname.
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completed" : "deleted");
        Forms::show<frmInizio>();
        const qint64 before = patientCount();
        const qint64 id = sql("INSERT INTO \"Pazienti\" (\"cognome\") VALUES ('Solo')").lastInsertId().toLongLong();
        ASSERT_EQ(patientCount(), before + 1);
        ASSERT_TRUE(Forms::get<frmInizio>().isVisible());

        // "Add new patient" again greys Delete; the navigator of the new record reaches the stored one.
        click(Forms::get<frmInizio>().lblNuovo);
        frmScheda* c = &Forms::get<frmScheda>();
        // Add new patient greys Delete.
        EXPECT_FALSE(c->Toolbar1Buttons[3]->isEnabled());
        c->Data1->setIndex("PrimaryKey");
        // A seek from the new record reaches the stored incomplete row.
        ASSERT_TRUE(c->Data1->Seek("=", id));
        EXPECT_EQ(c->txtFields[1]->text(), "Solo");
        // Leaving is still refused while it is incomplete.
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        c->Toolbar1_ButtonClick("Menu");
        EXPECT_EQ(messageTexts(), QStringList{"You must complete all necessary fields!"});
        EXPECT_TRUE(c->isVisible());
        // The refused Menu turns Delete back on, so the incomplete row can still be removed.
        EXPECT_TRUE(c->Toolbar1Buttons[3]->isEnabled());

        dlg->clear();
        if (complete) {
            fillRequired(*c, "Solo");
            c->Toolbar1_ButtonClick("Menu");
            EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join(" | ").toStdString();
            EXPECT_FALSE(c->isVisible());
            EXPECT_EQ(stored(id, "Nome").toString(), "Anna");
        } else {
            // Only the delete question is answered. pending 0 shows no other message took an
            // answer.
            dlg->answerMsgBox(MsgResult::Yes);
            c->Toolbar1Buttons[3]->trigger();
            EXPECT_EQ(dlg->pending(), 0);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"ID\" = ?", {id}).toInt(), 0);
            // After the delete the card has moved off the deleted ID.
            EXPECT_NE(c->txtFields[0]->text(), QString::number(id));
        }
        // Unloads every form so the second round starts from the menu again.
        unloadEverything();
    }
}

// The card's names take no control characters or direction overrides, whichever way they come in:
// pasted, a line break or tab is one blank and the rest is left out; typed, they are refused as
// other keys that insert nothing are. The direction marks stay. What is stored is what is shown.
TEST_F(CardTest, NamesTakeNoControlCharactersOrDirectionOverrides)
{
    struct Case {
        const char* name;
        QString pasted;
        QString stored;
    };
    // Right-to-left override U+202E, left-to-right isolate U+2066, pop directional isolate U+2069
    // and right-to-left mark U+200F.
    const QChar rlo(0x202E), lri(0x2066), pdi(0x2069), rlm(0x200F);
    // Line breaks and tabs in a run become one blank. The other C0 controls and DEL go. U+0085, a
    // line break, becomes a blank, while U+009B goes. The overrides, embeddings and isolates shown
    // are removed, and the direction mark stays.
    const Case cases[] = {
        {"plain", QStringLiteral("Rossi"), QStringLiteral("Rossi")},
        {"a line break", QStringLiteral("Rossi\r\nBianchi"), QStringLiteral("Rossi Bianchi")},
        {"tabs and breaks in a run", QStringLiteral("Rossi\t\n\tBianchi"), QStringLiteral("Rossi Bianchi")},
        {"C0 controls", QStringLiteral("Ro\x01ss\x1Fi\x07"), QStringLiteral("Rossi")},
        {"DEL and C1", QStringLiteral("Ro\x7Fss") + QChar(0x85) + QStringLiteral("i") + QChar(0x9B),
         QStringLiteral("Ross i")},
        {"right-to-left override", QStringLiteral("Rossi") + rlo + QStringLiteral("fdp.exe"),
         QStringLiteral("Rossifdp.exe")},
        {"isolates and embeddings", QString(lri) + QStringLiteral("Rossi") + pdi + QChar(0x202B),
         QStringLiteral("Rossi")},
        {"a direction mark stays", QStringLiteral("Rossi") + rlm, QStringLiteral("Rossi") + rlm},
    };
    auto& menu = Forms::show<frmInizio>();
    click(menu.lblNuovo);
    frmScheda& c = card();
    // A complete new record whose ID is set once the X-ray date box loses focus. The same row
    // takes each pasted surname in turn.
    fillRequired(c);
    focusOut(c.txtFields[7]);
    const qint64 id = c.txtFields[0]->text().toLongLong();
    ASSERT_GT(id, 0);
    QLineEdit* surname = c.txtFields[1];
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // pasted over what the box held
        QGuiApplication::clipboard()->setText(k.pasted);
        surname->setFocus();
        surname->selectAll();
        // Pasting over a full selection replaces the whole text, so the box holds exactly the
        // filtered paste.
        surname->paste();
        EXPECT_EQ(surname->text(), k.stored);
        // UpdateRecord writes the box to the row, so what is stored can be compared with what is
        // shown.
        ASSERT_TRUE(c.Data1->UpdateRecord());
        EXPECT_EQ(stored(id, "cognome").toString(), k.stored);
    }
    // typed: the control characters and overrides are refused, the rest comes in
    surname->selectAll();
    surname->del();
    // Each text is sent as one key press. R, o and i come in. The override, the isolate U+2067 and
    // U+009B are refused, and so is the whole "ss\x01" because it carries a control character,
    // which leaves "Roi".
    for (const QString& key : {QStringLiteral("R"), QString(rlo), QStringLiteral("o"), QString(QChar(0x2067)),
                               QString(QChar(0x9B)), QStringLiteral("ss\x01"), QStringLiteral("i")}) {
        // A key code of 0 with only text, so the box judges the text alone.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(surname, &press);
    }
    EXPECT_EQ(surname->text(), QStringLiteral("Roi"));
    // a key that is a command to the box (Backspace) still works
    QTest::keyClick(surname, Qt::Key_Backspace);
    EXPECT_EQ(surname->text(), QStringLiteral("Ro"));
    ASSERT_TRUE(c.Data1->UpdateRecord());
    EXPECT_EQ(stored(id, "cognome").toString(), QStringLiteral("Ro"));
    // a name typed in the first-name box is held to the same rule
    QGuiApplication::clipboard()->setText(QStringLiteral("An\nna") + rlo);
    c.txtFields[2]->selectAll();
    c.txtFields[2]->paste();
    ASSERT_TRUE(c.Data1->UpdateRecord());
    // The line break becomes a blank and the override goes, giving "An na".
    EXPECT_EQ(stored(id, "Nome").toString(), QStringLiteral("An na"));
}
