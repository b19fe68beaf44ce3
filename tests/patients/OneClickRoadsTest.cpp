// Roads where one click or one burst of typing must do one thing: "Add new patient" takes the
// typing at once in the surname, whatever button the card was left with; a command shows its
// boxes one after the other, never one over another; "Save Drowing" on a drawing kept for
// another patient gives one box, the refusal, and the drawing stays as it was.
#include <QApplication>
#include <QWindow>

#include "PatientRoads.h"
#include "TwoPatientsFixture.h"
#include "WindowFixture.h"
#include "intake/frmMain.h"
#include "patients/ADO_Form.h"
#include "patients/PatientTexts.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "support/ModalLoopDialogs.h"
#include "support/PictureBytes.h"

using namespace quendra;
using namespace quendra::test;

namespace {

using OneClickTest = TwoPatientsTest;

// The everyday road: the card's "Image" (or "Edit") clicked, the image window's "Menu", the start
// menu's "Add new patient", then the surname typed at once, each key as the window system
// delivers it to the card (to whatever holds the keyboard focus there). Every key lands in the
// surname; no button of the card is pressed by the blank, and the card stays on screen.
TEST_F(OneClickTest, AddNewPatientTakesWhatIsTypedAtOnceInTheSurname)
{
    const struct {
        const char* name;
        HoverButton* frmScheda::* button;
        int boxes;  // the card's own message on the way ("Max 50 letters!": A has no film)
    } cases[] = {{"Image", &frmScheda::cmdImage, 1}, {"Edit", &frmScheda::cmdEdit, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        byList(a);
        QCoreApplication::processEvents();
        auto& card = Forms::show<frmScheda>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
        dlg->clear();
        for (int i = 0; i < c.boxes; ++i)
            dlg->answerMsgBox(MsgResult::OK);
        QTest::mouseClick(card.*c.button, Qt::LeftButton);
        auto& w = Forms::get<frmMain>();
        ASSERT_TRUE(w.isVisible());
        ASSERT_FALSE(card.isVisible());
        QTest::mouseClick(w.Command18, Qt::LeftButton);  // "Menu"
        auto& menu = Forms::get<frmInizio>();
        ASSERT_TRUE(menu.isVisible());
        // the card was left with the keyboard focus on the button that was clicked
        ASSERT_EQ(card.focusWidget(), card.*c.button);
        QTest::mouseClick(menu.lblNuovo, Qt::LeftButton);  // "Add new patient"
        ASSERT_TRUE(card.isVisible());
        ASSERT_EQ(card.Data1->editMode(), DataControl::EditMode::AddNew);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
        for (const char ch : std::string("De Luca")) {
            QTest::keyClick(card.windowHandle(), ch);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(card.txtFields[1]->text(), "De Luca");
        EXPECT_EQ(QApplication::focusWidget(), card.txtFields[1]);
        EXPECT_TRUE(card.isVisible());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(dlg->messages().size(), size_t(c.boxes)) << messageTexts().join('\n').toStdString();
        // the record left untouched: nothing stored for the next case
        card.txtFields[1]->clear();
        card.Data1->CancelUpdate();
    }
}

// A new patient without a film, while A's edited film waits in the image window and A's drawing
// in the drawing editor: the card's "Image" stores the record and shows "Max 50 letters!"; the
// questions about A's work (each window at most once) come before or after that box, never over
// it, and each names A. Boxes here turn an event loop of their own, as real modal boxes do.
TEST_F(OneClickTest, ImageForANewPatientShowsItsBoxesOneAfterTheOther)
{
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"), {pngOf(filled(40, 30, Qt::white)), a});
    auto& card = Forms::show<frmScheda>();
    const QString born = card.txtFields[6]->text();
    const QString xray = card.txtFields[7]->text();
    card.ImageCommand();
    auto& w = Forms::get<frmMain>();
    ASSERT_EQ(w.patientBinding->patient(), a);
    w.Command11neg->click();  // A's film edited, not stored
    patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
    auto& editor = Forms::get<ADO_Form>();
    editor.DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
    ASSERT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();

    ModalLoopDialogs& boxes = modalLoopDialogs();
    dlg = &boxes;
    Forms::show(card);
    card.cmdNew->click();
    card.txtFields[1]->setText(QStringLiteral("Nuovi"));
    card.txtFields[2]->setText(QStringLiteral("Nora"));
    card.txtFields[6]->setText(born);
    card.txtFields[7]->setText(xray);
    card.Check2->setChecked(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(boxes.messages().empty()) << messageTexts().join('\n').toStdString();
    // every box answered "stay" (a message box takes it as its OK)
    for (int i = 0; i < 3; ++i)
        boxes.answerMsgBox(MsgResult::Cancel);
    card.cmdImage->click();
    QCoreApplication::processEvents();
    const qint64 nora = CurrentPatient::id();
    EXPECT_EQ(CurrentPatient::surname(), "Nuovi");
    EXPECT_NE(nora, a);
    EXPECT_TRUE(boxes.stacked().isEmpty()) << boxes.stacked().join('\n').toStdString();
    const QStringList shown = messageTexts();
    EXPECT_EQ(shown.count(patients::texts::LongNames), 1) << shown.join('\n').toStdString();
    const auto asked = questionsIn(boxes);
    EXPECT_EQ(asked.size(), 2u) << shown.join('\n').toStdString();
    std::set<QString> windows;
    for (const DialogCall& q : asked) {
        EXPECT_TRUE(q.text.contains("Aldo Alfieri (" + QString::number(a) + ")")) << q.text.toStdString();
        EXPECT_TRUE(windows.insert(q.title).second) << "asked twice: " << q.title.toStdString();
    }
    // stayed: nothing of A's reached Nora, A's work where it was
    EXPECT_TRUE(stored(nora, "TeleRX").isNull());
    EXPECT_TRUE(stored(nora, "Disegno1").isNull());
    EXPECT_EQ(w.patientBinding->patient(), a);
    EXPECT_EQ(w.picture().pixelColor(20, 15), QColor(Qt::black));
    EXPECT_EQ(editor.patientBinding->patient(), a);
    EXPECT_TRUE(editor.hasUnsavedDrawing());
    boxes.clear();
}

// "Save Drowing" and "Store Superimposition" on the drawing kept for A while another record is
// current (B, or a new record being typed): one box, the refusal naming A and how to go on; no
// question follows that would offer at once what the refusal declined. Nothing is stored
// anywhere and the drawing stays A's, named in the title. A made current as the refusal advises,
// "Save Drowing" stores it into A's row.
TEST_F(OneClickTest, SaveDrowingOnADrawingKeptForAnotherPatientGivesOneBox)
{
    patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
    auto& editor = Forms::get<ADO_Form>();
    editor.DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
    dlg->answerMsgBox(MsgResult::Cancel);  // stay with A
    byList(b);
    QCoreApplication::processEvents();
    ASSERT_EQ(CurrentPatient::id(), b);
    ASSERT_EQ(questionsIn(*dlg).size(), 1u);
    ASSERT_EQ(editor.patientBinding->patient(), a);
    const QString refusal = patients::texts::DrawBelongsTo.arg("Aldo Alfieri (" + QString::number(a) + ")");
    const struct {
        const char* name;
        bool newRecord;
        HoverButton* ADO_Form::* button;
    } cases[] = {
        {"Save Drowing, B current", false, &ADO_Form::cmdSaveDrowing},
        {"Store Superimposition, B current", false, &ADO_Form::cmdStoreSuperimposition},
        {"Save Drowing, a new record typed", true, &ADO_Form::cmdSaveDrowing},
    };
    auto& card = Forms::get<frmScheda>();
    const QVariantMap aBefore = row(a);
    const QVariantMap bBefore = row(b);
    const size_t made = editor.DrawCanvas1->drawing().items().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.newRecord) {
            Forms::show(card);
            card.cmdNew->click();
            QTest::keyClicks(card.txtFields[1], QStringLiteral("Nuovi"));
        }
        QCoreApplication::processEvents();
        // the editor brought back on screen in a later action (asked again there: it stays)
        dlg->clear();
        dlg->answerMsgBox(MsgResult::Cancel);
        Forms::show(editor);
        EXPECT_LE(questionsIn(*dlg).size(), 1u);
        nextAction();  // the click is a later action still: the old road asked again after the refusal
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        (editor.*c.button)->click();
        ASSERT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(dlg->messages()[0].text, refusal);
        EXPECT_FALSE(dlg->messages()[0].unsaved);
        EXPECT_TRUE(row(a) == aBefore) << "A's row changed";
        EXPECT_TRUE(row(b) == bBefore) << "B's row changed";
        EXPECT_EQ(editor.patientBinding->patient(), a);
        EXPECT_TRUE(editor.hasUnsavedDrawing());
        EXPECT_EQ(editor.DrawCanvas1->drawing().items().size(), made);
        EXPECT_TRUE(editor.windowTitle().contains("Aldo Alfieri")) << editor.windowTitle().toStdString();
        if (c.newRecord) {
            card.txtFields[1]->clear();
            card.Data1->CancelUpdate();
            QCoreApplication::processEvents();
        }
    }
    // the advice followed: A current, the drawing is stored into A's row
    byList(a);
    QCoreApplication::processEvents();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Yes);
    editor.cmdSaveDrowing->click();
    EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_FALSE(stored(a, "Disegno1").isNull());
    EXPECT_TRUE(stored(b, "Disegno1").isNull());
    EXPECT_FALSE(editor.hasUnsavedDrawing());
}

}  // namespace
