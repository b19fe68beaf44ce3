// Start-up, the splash window, the start menu and the two ways the program ends.
#include "Composition.h"
#include <QBuffer>
#include <QFile>
#include <QSqlRecord>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QDir>

#include "WindowFixture.h"
#include "intake/frmMetodica.h"
#include "patients/StartUp.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "patients/frmInput.h"
#include "patients/frmScheda.h"
#include "patients/frmSplash.h"
#include "personal/frmPuntiBase.h"
#include "platform/SingleInstance.h"
#include "tracing/frmTrace.h"

using namespace quendra;
using namespace quendra::test;

namespace {

// Draws an 8 by 6 PNG filled with one colour and appends extra text after it, so the array differs
// from any fresh encoding of the image; a later equality check then proves the stored bytes were
// kept exactly as given, not decoded and saved again.
QByteArray pngBytes(Qt::GlobalColor colour)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes + QByteArray("trailing bytes a decoder drops");
}

// The picture columns of "Pazienti" that the close tests fill with the same bytes and then check
// column by column.
const QStringList PictureFields = {"Foto3", "imm1", "Foto2", "TeleRX", "Disegno1", "Sovrapp"};

}  // namespace

class StartMenuTest : public WindowTest {};

TEST_F(StartMenuTest, SecondInstanceIsRefusedAndTheFirstGoesOn)
{
    // The first instance takes the lock and shows the splash; its SingleInstance must stay alive
    // for the rest of the test to keep holding the lock.
    SingleInstance first;
    ASSERT_TRUE(startProgram(first));
    auto* splash = Forms::ifLoaded<frmSplash>();
    ASSERT_NE(splash, nullptr);

    SingleInstance second;
    // The answer is queued before the refused start, so the message box it raises is closed at
    // once instead of waiting for a user.
    dlg->answerMsgBox(MsgResult::OK);
    EXPECT_FALSE(startProgram(second));
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, "Quendra is running!");
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::OK);
    // The running instance keeps its lock and its window.
    EXPECT_TRUE(first.isAcquired());
    EXPECT_FALSE(second.isAcquired());
    EXPECT_TRUE(QFile::exists(first.lockFileName()));
    EXPECT_EQ(Forms::ifLoaded<frmSplash>(), splash);
    EXPECT_TRUE(splash->isVisible());
    // Only the splash is loaded, so the refused start opened no window of its own.
    EXPECT_EQ(Forms::loaded().size(), 1);
}

TEST_F(StartMenuTest, AnUnusableDataFolderIsNamedNotTakenForARunningProgram)
{
    // A plain file is created and the data folder is placed beneath it, so the folder can never be
    // created because its parent is a file, not a directory.
    QTemporaryDir dir;
    QFile file(QDir(dir.path()).filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = QDir(file.fileName()).filePath(QStringLiteral("Quendra"));
    SingleInstance instance(folder);
    dlg->answerMsgBox(MsgResult::OK);
    EXPECT_FALSE(startProgram(instance));
    ASSERT_EQ(dlg->messages().size(), 1u);
    // The failure must not be reported as a running program; it must name the folder, written with
    // the platform's separators.
    EXPECT_NE(dlg->messages()[0].text, "Quendra is running!");
    EXPECT_TRUE(dlg->messages()[0].text.contains(QDir::toNativeSeparators(folder)))
        << dlg->messages()[0].text.toStdString();
    // A start that fails this way opens no window at all.
    EXPECT_TRUE(Forms::loaded().isEmpty()) << "nothing opens";
}

TEST_F(StartMenuTest, SplashShowsTheVersionAndGivesWayOnAKeyOnce)
{
    auto& splash = Forms::show<frmSplash>();
    EXPECT_EQ(splash.lblVersion->text(), "Version 5.0.0");
    EXPECT_EQ(splash.Timer1->interval(), 1500);
    // A QPointer turns null if the timer is deleted with the splash, so the checks below cover
    // both a stopped timer and a destroyed one.
    const QPointer<QTimer> timer = splash.Timer1;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&splash, &key);
    EXPECT_EQ(Forms::ifLoaded<frmSplash>(), nullptr);
    auto* menu = Forms::ifLoaded<frmInizio>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // Hide the menu: the splash's time, come now, must not bring it back. Its timer is stopped
    // with the splash, or gone with it.
    Forms::hide(*menu);
    // Deferred deletions are carried out first, so a splash that is only scheduled for deletion is
    // really gone before its timer is checked.
    Forms::flushDestroyed();
    EXPECT_TRUE(timer.isNull() || !timer->isActive());
    // The timeout signal is fired by hand, as if the splash's 1500 ms had run out late; the menu
    // must stay hidden all the same.
    if (timer)
        QMetaObject::invokeMethod(timer.data(), "timeout", Qt::DirectConnection);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(StartMenuTest, SplashGivesWayAfterItsTimeOrOnAClick)
{
    Forms::show<frmSplash>();
    // Nothing is pressed, so the 1500 ms timer alone must replace the splash with the menu; the
    // wait is given up after 5 s.
    EXPECT_TRUE(QTest::qWaitFor([] { return Forms::ifLoaded<frmInizio>() != nullptr; }, 5000));
    EXPECT_EQ(Forms::ifLoaded<frmSplash>(), nullptr);

    // "&About" brings the splash back; a click on its frame returns to the menu.
    auto& menu = *Forms::ifLoaded<frmInizio>();
    menu.mnuAbout->trigger();
    auto* splash = Forms::ifLoaded<frmSplash>();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(menu.isVisible());
    click(splash->Frame1);
    EXPECT_EQ(Forms::ifLoaded<frmSplash>(), nullptr);
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(StartMenuTest, CaptionsAndMenus)
{
    auto& menu = Forms::show<frmInizio>();
    EXPECT_EQ(menu.windowTitle(), "Quendra");
    EXPECT_EQ(menu.lblNuovo->text(), "Add new patient");
    EXPECT_EQ(menu.lblElenco->text(), "List of patients");
    EXPECT_EQ(menu.lblCerca->text(), "Find patient");
    EXPECT_EQ(menu.Label2->text(), "Close");
    EXPECT_EQ(menu.mnuHeading->text(), "&Heading");
    EXPECT_EQ(menu.mnuAbout->text(), "&About");
    EXPECT_EQ(menu.mnuFirstTime->text(), "&First time");
    EXPECT_DOUBLE_EQ(menu.lblNuovo->font().pointSizeF(), 15.75);

    // "First time" only shows a message box, so an OK answer is queued for it before the menu item
    // is triggered.
    dlg->answerMsgBox(MsgResult::OK);
    menu.mnuFirstTime->trigger();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text,
              " Start clicking on List -> double click on cell ID n.4  -> click on Analysis then Show tracing, "
              "click all the landmarks then click on View -> Tracing then click Report then Diagnosys.");
    // the button it names is the one the methodology dialog has
    EXPECT_TRUE(dlg->messages()[0].text.contains(QStringLiteral("Analysis then ") +
                                                 Forms::get<frmMetodica>().cmdLocaliza->text() + QStringLiteral(",")));
}

TEST_F(StartMenuTest, LabelColoursFollowTheMouse)
{
    auto& menu = Forms::show<frmInizio>();
    // The two lambdas read a label's text and background colours from its palette, which is where
    // the hover and press states are checked.
    const auto text = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
    const auto back = [](QLabel* l) { return l->palette().color(QPalette::Window); };
    for (QLabel* l : {menu.lblNuovo, menu.lblElenco, menu.lblCerca, menu.Label2}) {
        // At rest every label has teal text on a black background.
        EXPECT_EQ(text(l), QColor(0, 128, 128));
        EXPECT_EQ(back(l), QColor(Qt::black));
    }
    // Hovering over one label makes its text bright cyan and draws a box around it, while the
    // other three labels dim to 0,64,64.
    moveOver(menu.lblCerca);
    EXPECT_EQ(text(menu.lblCerca), QColor(0, 255, 255));
    EXPECT_EQ(menu.lblCerca->frameShape(), QFrame::Box);
    for (QLabel* l : {menu.lblNuovo, menu.lblElenco, menu.Label2})
        EXPECT_EQ(text(l), QColor(0, 64, 64));
    // Pressing the hovered label turns its background white and its text dim.
    press(menu.lblCerca);
    EXPECT_EQ(back(menu.lblCerca), QColor(Qt::white));
    EXPECT_EQ(text(menu.lblCerca), QColor(0, 64, 64));

    // Moving onto Frame2 removes the box; moving onto the central widget puts every label back to
    // the resting teal.
    moveOver(menu.Frame2, QPoint(2, 2));
    EXPECT_EQ(menu.lblCerca->frameShape(), QFrame::NoFrame);
    moveOver(menu.centralWidget(), QPoint(2, 2));
    for (QLabel* l : {menu.lblNuovo, menu.lblElenco, menu.lblCerca, menu.Label2})
        EXPECT_EQ(text(l), QColor(0, 128, 128));

    // Another window in front: the labels take the button face.
    Forms::show<frmTrace>();
    // With another window in front, the labels' background becomes the application's button face.
    EXPECT_EQ(back(menu.lblNuovo), QApplication::palette().color(QPalette::Button));
}

TEST_F(StartMenuTest, PictureButtonsRaiseSinkAndGoFlat)
{
    auto& menu = Forms::show<frmInizio>();
    QWidget* box = menu.picButton[0];
    // A button counts as raised when its top border line would be visible inside that button.
    const auto borderShown = [&](int i) { return menu.linTop[i]->isVisibleTo(menu.picButton[i]); };
    EXPECT_FALSE(borderShown(0));

    moveOver(box, QPoint(10, 10));
    EXPECT_TRUE(borderShown(0));
    EXPECT_EQ(menu.Label7->text(), "Image processing");
    EXPECT_EQ(menu.linTop[0]->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Light));
    EXPECT_EQ(menu.capturedButton(), 0);

    // Outside the button: flat and released.
    moveOver(box, QPoint(-3, 10));
    EXPECT_FALSE(borderShown(0));
    EXPECT_EQ(menu.capturedButton(), -1);

    // A held mouse button does not raise it.
    moveOver(box, QPoint(10, 10), Qt::LeftButton);
    EXPECT_FALSE(borderShown(0));

    moveOver(menu.picButton[1], QPoint(10, 10));
    EXPECT_EQ(menu.Label7->text(), "Edit methodology");
    press(menu.picButton[1], QPoint(10, 10));
    // While pressed, the top line takes the Dark colour, so the button looks sunk rather than
    // raised.
    EXPECT_EQ(menu.linTop[1]->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Dark));
    release(menu.picButton[1], QPoint(10, 10));
    // Button 1 opens the landmark library and hides the menu.
    EXPECT_FALSE(borderShown(1));
    EXPECT_FALSE(menu.isVisible());
    auto* library = Forms::ifLoaded<frmPuntiBase>();
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
}

TEST_F(StartMenuTest, LabelsOpenTheirWindows)
{
    auto& menu = Forms::show<frmInizio>();
    click(menu.lblElenco);
    ASSERT_NE(Forms::ifLoaded<frmElenco>(), nullptr);
    EXPECT_TRUE(Forms::ifLoaded<frmElenco>()->isVisible());
    EXPECT_FALSE(menu.isVisible());

    // Each window the menu opens also hides the menu, so the menu is shown again before the next
    // label is tried.
    Forms::show(menu);
    click(menu.lblCerca);
    ASSERT_NE(Forms::ifLoaded<frmCerca>(), nullptr);
    EXPECT_TRUE(Forms::ifLoaded<frmCerca>()->isVisible());
    EXPECT_FALSE(menu.isVisible());

    Forms::show(menu);
    menu.mnuHeading->trigger();
    ASSERT_NE(Forms::ifLoaded<frmInput>(), nullptr);
    EXPECT_TRUE(Forms::ifLoaded<frmInput>()->isVisible());
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(StartMenuTest, ComingBackToTheMenuPutsTheCardOnTheReservedRecord)
{
    const auto ids = addPatients(3);
    auto& card = Forms::get<frmScheda>();
    // The card is moved to the third new patient by primary key; showing the menu must then bring
    // it back to record 1, the reserved record.
    card.Data1->setIndex("PrimaryKey");
    card.Data1->Seek("=", ids[2]);
    EXPECT_EQ(card.txtFields[0]->text(), QString::number(ids[2]));
    Forms::show<frmInizio>();
    EXPECT_EQ(card.txtFields[0]->text(), "1");
    EXPECT_EQ(card.Data1->Caption(), "Record: 1");
}

TEST_F(StartMenuTest, AddNewPatientDisablesDeleteForAsLongAsTheCardIsLoaded)
{
    auto& menu = Forms::show<frmInizio>();
    click(menu.lblNuovo);
    auto* card = Forms::ifLoaded<frmScheda>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(menu.isVisible());
    // "Add new patient" leaves the card in AddNew mode with an empty field 1 and toolbar button 3
    // disabled.
    EXPECT_EQ(card->Data1->editMode(), DataControl::EditMode::AddNew);
    EXPECT_EQ(card->txtFields[1]->text(), "");
    EXPECT_FALSE(card->Toolbar1Buttons[3]->isEnabled());

    // Back to the menu and to the card again: still disabled.
    Forms::hide(*card);
    Forms::show(menu);
    Forms::show(*card);
    EXPECT_FALSE(card->Toolbar1Buttons[3]->isEnabled());

    // A card loaded afresh has it enabled.
    Forms::unload(*card);
    EXPECT_TRUE(Forms::get<frmScheda>().Toolbar1Buttons[3]->isEnabled());
}

TEST_F(StartMenuTest, CloseKeepsThePatientsPicturesAndEmptiesTheReservedRecords)
{
    const auto ids = addPatients(3);
    const qint64 patient = ids[2];
    const QByteArray png = pngBytes(Qt::red);
    // Both the reserved record (ID 1) and the patient get the same bytes in every picture column,
    // so the close can be seen to empty one and keep the other.
    for (const QString& f : PictureFields)
        for (qint64 id : {qint64(1), patient})
            sql(QStringLiteral("UPDATE \"Pazienti\" SET %1 = ? WHERE \"ID\" = ?").arg(Database::quoted(f)), {png, id});

    // Patient 4 open on the card and on the clinical record.
    auto& menu = Forms::show<frmInizio>();
    auto& card = Forms::get<frmScheda>();
    card.Data1->setIndex("PrimaryKey");
    card.Data1->Seek("=", patient);
    auto& record = Forms::get<frmCartellaClinica>();
    record.Data1->setIndex("PrimaryKey");
    record.Data1->Seek("=", patient);
    Forms::show(card);
    Forms::show(menu);
    // Showing the menu puts the card back on the reserved record, so it is moved to the patient
    // again before Close is clicked.
    card.Data1->Seek("=", patient);

    // The "Close" label ends the program once, unloads every window, keeps the patient's pictures
    // and empties the reserved record's pictures.
    click(menu.Label2);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Forms::loaded().isEmpty());
    for (const QString& f : PictureFields) {
        EXPECT_EQ(stored(patient, f).toByteArray(), png) << f.toStdString();
        EXPECT_TRUE(stored(1, f).toByteArray().isEmpty()) << f.toStdString();
    }
}

TEST_F(StartMenuTest, CloseBoxEndsWithoutTouchingAnyRecord)
{
    addPatients(3);
    const QByteArray png = pngBytes(Qt::blue);
    // With no WHERE clause, every row, the reserved record included, gets the same picture in
    // every picture column.
    for (const QString& f : PictureFields)
        sql(QStringLiteral("UPDATE \"Pazienti\" SET %1 = ?").arg(Database::quoted(f)), {png});
    // Each cell is written as its text followed by its bytes in hex, so a change to a picture blob
    // also changes the dump.
    const auto dump = [] {
        QStringList rows;
        QSqlQuery q = sql(QStringLiteral("SELECT * FROM \"Pazienti\" ORDER BY \"ID\""));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString() + QString::fromLatin1(q.value(i).toByteArray().toHex());
            rows << cells.join('|');
        }
        return rows;
    };
    const QStringList before = dump();

    auto& menu = Forms::show<frmInizio>();
    auto& record = Forms::get<frmCartellaClinica>();
    record.Data1->setIndex("PrimaryKey");
    record.Data1->Seek("=", 3);
    // Closing the menu window directly, instead of clicking the "Close" label, must end the
    // program without writing to any row.
    menu.close();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Forms::loaded().isEmpty());
    EXPECT_EQ(dump(), before);
}

TEST_F(StartMenuTest, AFailingActivationNeverUnloadsTheMenu)
{
    // The card's table cannot be opened: the card reports it, the menu stays.
    sql("ALTER TABLE \"Pazienti\" RENAME TO \"Elsewhere\"");
    dlg->answerMsgBox(MsgResult::OK);
    auto& menu = Forms::show<frmInizio>();
    EXPECT_EQ(Forms::ifLoaded<frmInizio>(), &menu);
    EXPECT_TRUE(menu.isVisible());
    ASSERT_GE(dlg->messages().size(), 1u);
    EXPECT_TRUE(dlg->messages()[0].text.startsWith("Error:"));
    // The error is reported, but the program is not ended.
    EXPECT_EQ(ends, 0);
}
