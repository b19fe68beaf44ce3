// The image window's commands that hand its picture on for the current patient, on a window that
// stayed on patient A's film (not stored) while B is current: asked again, "stay" stops the
// command with a word on whose the picture is, and nothing of A's reaches B; "store" or "discard"
// puts the window on B in his patient mode, and the command goes on with B's stored radiograph or
// stops without a further message. The staying window names A on every road that shows it.
#include <QApplication>
#include <QSqlRecord>
#include <set>

#include "PatientRoads.h"
#include "TwoPatientsFixture.h"
#include "WindowFixture.h"
#include "intake/IntakeTexts.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/ADO_Form.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "platform/Clipboard.h"
#include "support/PictureBytes.h"

using namespace quendra;
using namespace quendra::test;
namespace IT = quendra::intake::texts::imagewin;
using patients::UnsavedChoice;

namespace {

// The question about the film, as the test scripts and counts it: the answer queued for it, and
// how many times it was asked so far. (Kept here alone, to follow the dialog that asks it.)
struct FilmQuestion {
    ScriptedDialogs& dlg;
    void answer(UnsavedChoice choice) const
    {
        dlg.answerUnsaved(choice == UnsavedChoice::Store     ? UnsavedAnswer::Store
                          : choice == UnsavedChoice::Discard ? UnsavedAnswer::Discard
                                                             : UnsavedAnswer::Stay);
    }
    int asked() const
    {
        const std::vector<DialogCall> shown = dlg.messages();
        return int(std::count_if(shown.begin(), shown.end(),
                                 [](const DialogCall& c) { return c.unsaved; }));
    }
};

const char* choiceName(UnsavedChoice c)
{
    return c == UnsavedChoice::Store ? "store" : c == UnsavedChoice::Discard ? "discard" : "stay";
}

// A ("Alfieri") and B ("Bianchi") with complete cards, A current; B's stored radiograph (60 x 50)
// traced with two landmarks. The image window holds A's film (40 x 30), not stored, and stayed on
// A when B became current.
class HandOnTest : public TwoPatientsTest {
protected:
    void giveBARadiograph()
    {
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ?, \"S\" = '40.5', \"SY\" = '30.1', \"N\" = '70.2', "
                           "\"NY\" = '28.4' WHERE \"ID\" = ?"),
            {pngOf(filled(60, 50, Qt::gray)), b});
    }
    // A's film laid in the window shown for A; B made current by the list, the user staying on A.
    frmMain& stayOnAsFilm()
    {
        imagewindow::showForPatient(QStringLiteral("Aldo"), QStringLiteral("Alfieri"), QString::number(a), true);
        auto& w = Forms::get<frmMain>();
        EXPECT_TRUE(w.importPicture(filled(40, 30, Qt::darkGreen)));
        question().answer(UnsavedChoice::Stay);
        byList(b);
        QCoreApplication::processEvents();
        EXPECT_EQ(CurrentPatient::id(), b);
        EXPECT_EQ(w.patientBinding->patient(), a);
        dlg->clear();
        nextAction();
        return w;
    }
    FilmQuestion question() const { return {*dlg}; }
    static std::set<std::string> shownWindows()
    {
        std::set<std::string> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                out.insert(top->metaObject()->className());
        return out;
    }
    // The window names A: labels shown with A's names and ID, and the title.
    void expectNamesA(frmMain& w) const
    {
        for (QLabel* l : {w.Label1, w.Label2, w.Label3})
            EXPECT_FALSE(l->isHidden());
        EXPECT_EQ(w.Label1->text().toStdString(), "Aldo");
        EXPECT_EQ(w.Label2->text().toStdString(), "Alfieri");
        EXPECT_EQ(w.Label3->text().toStdString(), std::to_string(a));
        EXPECT_TRUE(w.windowTitle().contains("Aldo Alfieri (" + QString::number(a) + ")"))
            << w.windowTitle().toStdString();
    }
};

struct Rule {
    const char* command;
    QPushButton* frmMain::* button;
    UnsavedChoice choice;
    bool bHasRadiograph;
};

void PrintTo(const Rule& rule, std::ostream* os)
{
    *os << rule.command << ", " << choiceName(rule.choice) << (rule.bHasRadiograph ? ", B with a radiograph" : "");
}

class HandOnRule : public HandOnTest, public ::testing::WithParamInterface<Rule> {};

// The command that raised the question. Stay: it stops, says whose the picture is and how to go
// on, and the window stays A's, naming A. Store (A's film into A's row) or discard: the window is
// B's in patient mode with B's road open; "Start Tracing" traces B's stored radiograph (its
// replace question answered no: nothing of B's changes), "CAD" brings it to the drawing editor;
// without a radiograph of B's the command stops with no further message, the window shown for B.
TEST_P(HandOnRule, TheCommandThatRaisedTheQuestion)
{
    const Rule rule = GetParam();
    if (rule.bHasRadiograph)
        giveBARadiograph();
    frmMain& w = stayOnAsFilm();
    const QVariantMap bBefore = row(b);
    const bool tracing = rule.button == &frmMain::Command17;
    question().answer(rule.choice);
    if (rule.choice == UnsavedChoice::Stay)
        dlg->answerMsgBox(MsgResult::OK);  // the refusal
    else if (tracing && rule.bHasRadiograph)
        dlg->answerMsgBox(MsgResult::No);  // keep B's radiograph and trace it

    ASSERT_TRUE((w.*rule.button)->isEnabled());
    (w.*rule.button)->click();
    EXPECT_EQ(question().asked(), 1) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(row(b) == bBefore) << "B's row changed";
    auto* editor = Forms::ifLoaded<ADO_Form>();
    auto* methodology = Forms::ifLoaded<frmMetodica>();
    if (rule.choice == UnsavedChoice::Stay) {
        ASSERT_EQ(dlg->messages().size(), 2u) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(dlg->messages()[1].text,
                  IT::pictureOfAnother.arg("Aldo Alfieri (" + QString::number(a) + ")"));
        EXPECT_TRUE(stored(a, "TeleRX").isNull());
        EXPECT_EQ(w.patientBinding->patient(), a);
        EXPECT_EQ(w.picture().size(), QSize(40, 30));
        EXPECT_TRUE(w.isVisible());
        expectNamesA(w);
        EXPECT_FALSE(editor && editor->isVisible());
        EXPECT_FALSE(methodology && methodology->isVisible());
        return;
    }
    const QImage ofA = QImage::fromData(stored(a, "TeleRX").toByteArray());
    if (rule.choice == UnsavedChoice::Store)
        EXPECT_EQ(ofA.size(), QSize(40, 30));
    else
        EXPECT_TRUE(ofA.isNull());
    // the window is B's, in patient mode, B's road open
    EXPECT_EQ(w.mode(), frmMain::Mode::Patient);
    EXPECT_EQ(w.patientBinding->patient(), b);
    EXPECT_EQ(w.Label2->text(), "Bianchi");
    EXPECT_EQ(w.Label3->text(), QString::number(b));
    EXPECT_EQ(w.windowTitle(), IT::caption);
    for (QPushButton* open : {w.Command15scan, w.Command29tara, w.Command17})
        EXPECT_TRUE(open->isEnabled()) << open->text().toStdString();
    if (!rule.bHasRadiograph) {
        EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
        EXPECT_TRUE(w.noImage());
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(editor && editor->isVisible());
        EXPECT_FALSE(methodology && methodology->isVisible());
        return;
    }
    EXPECT_EQ(w.picture().size(), QSize(60, 50));
    if (tracing) {
        ASSERT_EQ(dlg->messages().size(), 2u) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(dlg->messages()[1].text, IT::replaceQuestion);
        ASSERT_NE(methodology, nullptr);
        EXPECT_TRUE(methodology->isVisible());
        EXPECT_EQ(Forms::get<frmPictura>().Picture1->picture().size(), QSize(60, 50));
        EXPECT_FALSE(w.isVisible());
        return;
    }
    EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->patientBinding->patient(), b);
    const auto& drawing = editor->DrawCanvas1->drawing();
    ASSERT_TRUE(drawing.hasPicture());
    EXPECT_EQ(drawing.items().front().box.size(), QSizeF(60, 50));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HandOnRule,
    ::testing::ValuesIn([] {
        std::vector<Rule> all;
        for (const auto& [name, button] : {std::pair{"StartTracing", &frmMain::Command17}, std::pair{"CAD", &frmMain::Command8}})
            for (UnsavedChoice choice : {UnsavedChoice::Store, UnsavedChoice::Discard, UnsavedChoice::Stay})
                for (bool radiograph : {true, false})
                    all.push_back({name, button, choice, radiograph});
        return all;
    }()),
    [](const ::testing::TestParamInfo<Rule>& info) {
        return std::string(info.param.command) + "_" + choiceName(info.param.choice)
            + (info.param.bHasRadiograph ? "_withRadiograph" : "_withoutRadiograph");
    });

// Every command that hands the window's work on, on a window that stayed on A while B (with a
// stored radiograph) is current: asked again; after "stay" it stops with the refusal, neither row
// changes, no other window comes up, and the window keeps A's film.
TEST_F(HandOnTest, EveryHandOverCommandIsAskedAgainAndStayHandsNothingOn)
{
    const struct {
        const char* name;
        QPushButton* frmMain::* button;
    } commands[] = {
        {"Download from Clipboard", &frmMain::Command2}, {"CAD", &frmMain::Command8},
        {"Enlarge Windows", &frmMain::Command14},        {"Start Tracing", &frmMain::Command17},
        {"Calibration", &frmMain::Command29tara},
    };
    giveBARadiograph();
    frmMain& w = stayOnAsFilm();
    const QVariantMap aBefore = row(a);
    const QVariantMap bBefore = row(b);
    const std::set<std::string> shown = shownWindows();
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        nextAction();
        dlg->clear();
        question().answer(UnsavedChoice::Stay);
        dlg->answerMsgBox(MsgResult::OK);
        QPushButton* button = w.*c.button;
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_EQ(stored(b, "TeleRX"), bBefore.value("TeleRX"));
        EXPECT_TRUE(row(a) == aBefore) << "A's row changed";
        EXPECT_TRUE(row(b) == bBefore) << "B's row changed";
        EXPECT_EQ(shownWindows(), shown);
        EXPECT_EQ(w.patientBinding->patient(), a);
        EXPECT_EQ(w.picture().size(), QSize(40, 30));
        EXPECT_EQ(question().asked(), 1) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(messageTexts().value(1), IT::pictureOfAnother.arg("Aldo Alfieri (" + QString::number(a) + ")"));
        EXPECT_EQ(dlg->messages().size(), 2u) << messageTexts().join('\n').toStdString();
    }
}

// Another window handing the staying window a picture (the tracing form's and the editors'
// "Edit" through the clipboard, the card's stored film): asked again; "stay" keeps A's film and
// the user is told that the picture was not taken in, for whom the window stays and how to go on
// (not the hand-out commands' words), where the hand-in used to end without a word.
TEST_F(HandOnTest, APictureHandedInToTheStayingWindowIsRefusedWithItsReason)
{
    giveBARadiograph();
    const struct {
        const char* name;
        std::function<bool()> handIn;
    } roads[] = {
        {"the clipboard's picture imported",
         [] { return imagewindow::importClipboardPicture() == imagewindow::ClipboardImport::Imported; }},
        {"shown with the clipboard's picture", [] { return imagewindow::showWithClipboardPicture(); }},
        {"B's stored film", [this] { return imagewindow::showStoredPictureFor(QString::number(b)); }},
    };
    frmMain& w = stayOnAsFilm();
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        nextAction();
        ASSERT_EQ(Clipboard::setImage(filled(70, 20, Qt::red)), ClipboardStatus::Ok);
        dlg->clear();
        question().answer(UnsavedChoice::Stay);
        dlg->answerMsgBox(MsgResult::OK);
        EXPECT_FALSE(road.handIn());
        EXPECT_EQ(question().asked(), 1);
        ASSERT_EQ(dlg->messages().size(), 2u) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(messageTexts().value(1), IT::pictureNotTakenIn.arg("Aldo Alfieri (" + QString::number(a) + ")"));
        EXPECT_EQ(w.patientBinding->patient(), a);
        EXPECT_EQ(w.picture().size(), QSize(40, 30));
        expectNamesA(w);
    }
}

// A's stored radiograph brought in by the card's "Image" (the road that leaves the labels hidden),
// edited, and kept there when B becomes current: the window names A by its labels and title, also
// when B's card shows it again or the drawing editor hands it B's names; once A is current again
// the title is the caption and the labels are hidden as that road left them.
TEST_F(HandOnTest, TheStayingWindowNamesItsPatientOnTheCardsImageRoad)
{
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"), {pngOf(filled(40, 30, Qt::white)), a});
    giveBARadiograph();
    Forms::get<frmScheda>().ImageCommand();
    auto& w = Forms::get<frmMain>();
    ASSERT_EQ(w.patientBinding->patient(), a);
    ASSERT_EQ(w.picture().size(), QSize(40, 30));
    ASSERT_TRUE(w.Label1->isHidden());
    w.Command11neg->click();  // edited: now the user's work
    question().answer(UnsavedChoice::Stay);
    byList(b);
    QCoreApplication::processEvents();
    ASSERT_EQ(CurrentPatient::id(), b);
    ASSERT_EQ(question().asked(), 1);
    ASSERT_EQ(w.patientBinding->patient(), a);
    expectNamesA(w);
    // B's card shows the window for B (its stored radiograph, no labels): the window stays A's
    Forms::hide(w);
    imagewindow::showForPatient(QStringLiteral("Bruno"), QStringLiteral("Bianchi"), QString::number(b), false);
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.patientBinding->patient(), a);
    expectNamesA(w);
    // the drawing editor's return hands its patient's names to the window: it goes on naming A
    imagewindow::setPatientNames(QStringLiteral("Bruno"), QStringLiteral("Bianchi"));
    expectNamesA(w);
    // A current again: the window is A's own, the road's look comes back
    byList(a);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.servesCurrentPatient());
    EXPECT_EQ(w.windowTitle(), IT::caption);
    EXPECT_TRUE(w.Label1->isHidden());
}

}  // namespace
