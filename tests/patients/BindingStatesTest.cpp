// The binding's one rule over the three states of the current patient, with A's work not stored
// in the bound windows: A current (its own), B current (another, the user having said "stay"),
// and no patient current, while the card types a new record or after an empty new record was
// closed. In the last two a window with A's unstored work counts the state as another: it names
// A, refuses every hand-over with the reason and asks nothing until a patient is current; the new
// record once stored gets nothing of A's unasked. Then the roads that empty a bound picture: asked
// once, "stay" keeps it.
#include <QSqlRecord>
#include <QTest>

#include "PatientRoads.h"
#include "TwoPatientsFixture.h"
#include "WindowFixture.h"
#include "intake/IntakeTexts.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/ADO_Form.h"
#include "patients/PatientTexts.h"
#include "patients/ShortTextBox.h"
#include "patients/ToothSizeForms.h"
#include "patients/core/ToothSize.h"
#include "patients/frmSetup.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "platform/Clipboard.h"
#include "support/PictureBytes.h"
#include "tracing/FrmVTO.h"
#include "tracing/frmTrace.h"

using namespace quendra;
using namespace quendra::test;
namespace IT = quendra::intake::texts::imagewin;

namespace {

// The current patient, as the binding sees it.
enum class Now { Own, Another, Typing, Closed };

const char* nowName(Now n)
{
    switch (n) {
    case Now::Own: return "own";
    case Now::Another: return "another";
    case Now::Typing: return "none_while_a_new_record_is_typed";
    case Now::Closed: return "none_after_an_empty_new_record_was_closed";
    }
    return "";
}

class BindingStates : public TwoPatientsTest {
protected:
    void SetUp() override
    {
        TwoPatientsTest::SetUp();
        // A's radiograph white, B's grey; A's cast for the tooth-size form
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ?, \"Modgesso\" = ? WHERE \"ID\" = ?"),
            {pngOf(filled(40, 30, Qt::white)), pngOf(filled(120, 90, Qt::white)), a});
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"), {pngOf(filled(60, 50, Qt::gray)), b});
    }
    void TearDown() override
    {
        Clipboard::clear();
        TwoPatientsTest::TearDown();
    }

    QString whoseA() const { return "Aldo Alfieri (" + QString::number(a) + ")"; }

    // A's stored film brought in by the card's "Image" and edited (its negative: black), not stored.
    frmMain& editAsFilm()
    {
        Forms::get<frmScheda>().ImageCommand();
        auto& w = Forms::get<frmMain>();
        EXPECT_EQ(w.patientBinding->patient(), a);
        w.Command11neg->click();
        EXPECT_TRUE(w.holdsUnstoredFilm());
        return w;
    }
    // A line drawn for A in the drawing editor, not saved.
    ADO_Form& drawForA()
    {
        patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
        auto& editor = Forms::get<ADO_Form>();
        EXPECT_EQ(editor.patientBinding->patient(), a);
        editor.DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
        return editor;
    }
    // Text typed into A's clinical record, not yet saved.
    frmCartellaClinica& typeIntoAsRecord()
    {
        auto& record = Forms::get<frmCartellaClinica>();
        EXPECT_TRUE(patients::positionClinicalRecord());
        Forms::show(record);
        record.texts.at(QStringLiteral("leeway"))->setText(QStringLiteral("typed for A"));
        return record;
    }
    // Five points placed on A's cast in the anterior tooth-size form.
    frmDiscrAnt& placeOnAsCast()
    {
        patients::toothsize::calculateAnteriorRatio();
        auto& teeth = Forms::get<frmDiscrAnt>();
        for (int i = 0; i < 5; ++i) {
            teeth.pointReleased(10 + 5 * i, 20);
            teeth.pictureClicked();
        }
        EXPECT_EQ(teeth.pointsPlaced(), 5);
        return teeth;
    }

    // The card with a new record begun and "Nora" typed key by key, as a user does.
    frmScheda& typeNewRecord(bool fromStartMenu)
    {
        auto& card = Forms::get<frmScheda>();
        if (fromStartMenu) {
            Forms::show<frmInizio>().addNewPatient();
        } else {
            Forms::show(card);
            card.cmdNew->click();
        }
        EXPECT_EQ(card.Data1->editMode(), DataControl::EditMode::AddNew);
        for (const QChar ch : QStringLiteral("Nora")) {
            QTest::keyClicks(card.txtFields[1], QString(ch));
            QCoreApplication::processEvents();
        }
        return card;
    }
    // The new record completed and stored (the card leaves it for the list): its ID.
    qint64 storeNewRecord(frmScheda& card)
    {
        card.txtFields[2]->setText(QStringLiteral("Nia"));
        card.txtFields[6]->setText(QStringLiteral("03/02/2010"));
        card.txtFields[7]->setText(QStringLiteral("05/04/2021"));
        card.Check2->setChecked(true);
        card.List();
        QCoreApplication::processEvents();
        return CurrentPatient::id();
    }

    // The current patient put in the state; the windows that ask are answered "stay" (the
    // image window and the drawing editor: `asking` of them).
    void enter(Now now, int asking)
    {
        switch (now) {
        case Now::Own: break;
        case Now::Another:
            for (int i = 0; i < asking; ++i)
                dlg->answerUnsaved(UnsavedAnswer::Stay);
            byList(b);
            QCoreApplication::processEvents();
            ASSERT_EQ(CurrentPatient::id(), b);
            ASSERT_EQ(int(questionsIn(*dlg).size()), asking) << messageTexts().join('\n').toStdString();
            break;
        case Now::Typing: typeNewRecord(false); break;
        case Now::Closed: {
            // "Add new patient", nothing typed, the card closed
            Forms::show<frmInizio>().addNewPatient();
            QCoreApplication::processEvents();
            Forms::get<frmScheda>().close();
            QCoreApplication::processEvents();
            ASSERT_EQ(Forms::ifLoaded<frmScheda>(), nullptr);
            break;
        }
        }
        ASSERT_EQ(patients::currentPatient().patientId(), now == Now::Own ? a : now == Now::Another ? b : 0);
        nextAction();
        dlg->clear();
    }

    // The image window names A: title and the three labels.
    void expectNamesA(frmMain& w) const
    {
        EXPECT_TRUE(w.windowTitle().contains(whoseA())) << w.windowTitle().toStdString();
        for (QLabel* l : {w.Label1, w.Label2, w.Label3})
            EXPECT_FALSE(l->isHidden());
        EXPECT_EQ(w.Label2->text(), "Alfieri");
        EXPECT_EQ(w.Label3->text(), QString::number(a));
    }
};

void PrintTo(Now n, std::ostream* os)
{
    *os << nowName(n);
}

class EveryWindowInEachState : public BindingStates, public ::testing::WithParamInterface<Now> {};

}  // namespace

// What each window holding A's unstored work names in each state, and, with none current, what
// the new record gets once stored: every question names A, and the new patient's row and windows
// hold nothing of A's.
TEST_P(EveryWindowInEachState, NamesItsPatientAndGivesTheNewRecordNothing)
{
    const Now now = GetParam();
    frmMain& w = editAsFilm();
    ADO_Form& editor = drawForA();
    frmCartellaClinica& record = typeIntoAsRecord();
    frmDiscrAnt& teeth = placeOnAsCast();
    ASSERT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    enter(now, 2);

    // the image window and the drawing editor keep A's work and name A, but on A
    EXPECT_EQ(w.patientBinding->patient(), a);
    EXPECT_EQ(w.picture().pixelColor(20, 15), QColor(Qt::black));
    EXPECT_EQ(editor.patientBinding->patient(), a);
    EXPECT_TRUE(editor.hasUnsavedDrawing());
    if (now == Now::Own) {
        EXPECT_EQ(w.windowTitle(), IT::caption);
        EXPECT_EQ(editor.windowTitle(), patients::texts::DrawCaption);
    } else {
        expectNamesA(w);
        EXPECT_TRUE(editor.windowTitle().contains(whoseA())) << editor.windowTitle().toStdString();
        EXPECT_EQ(editor.Label3->text(), QString::number(a));
    }
    // the record and the tooth-size form: on A with A's work, or (B current) A's text stored in
    // A's row and A's points put aside, both on B
    const auto* leeway = record.texts.at(QStringLiteral("leeway"));
    if (now == Now::Another) {
        EXPECT_EQ(stored(a, "leeway").toString(), "typed for A");
        record.patientBinding->sync();
        EXPECT_EQ(record.txtFields[9]->text(), QString::number(b));
        EXPECT_TRUE(leeway->text().isEmpty());
        EXPECT_EQ(teeth.txtFields[9]->text(), QString::number(b));
        EXPECT_EQ(teeth.pointsPlaced(), 0);
        EXPECT_EQ(teeth.pointsKeptFor(a), 5);
        return;
    }
    EXPECT_EQ(record.patientBinding->patient(), a);
    EXPECT_EQ(record.txtFields[9]->text(), QString::number(a));
    EXPECT_EQ(leeway->text(), "typed for A");
    EXPECT_EQ(teeth.txtFields[9]->text(), QString::number(a));
    EXPECT_EQ(teeth.pointsPlaced(), 5);
    if (now == Now::Own)
        return;

    // the new record stored: the image window and the editor ask, naming A ("stay"); the
    // record's text goes to A's row, the points are put aside for A
    frmScheda& card = now == Now::Typing ? Forms::get<frmScheda>() : typeNewRecord(true);
    dlg->answerUnsaved(UnsavedAnswer::Stay).answerUnsaved(UnsavedAnswer::Stay);
    const qint64 nora = storeNewRecord(card);
    ASSERT_NE(nora, a);
    ASSERT_NE(nora, b);
    ASSERT_EQ(CurrentPatient::surname(), "Nora");
    const auto asked = questionsIn(*dlg);
    ASSERT_EQ(asked.size(), 2u) << messageTexts().join('\n').toStdString();
    for (const DialogCall& q : asked)
        EXPECT_TRUE(q.text.contains(whoseA())) << q.text.toStdString();
    EXPECT_EQ(dlg->messages().size(), 2u) << messageTexts().join('\n').toStdString();
    const QVariantMap ofNora = row(nora);
    for (const char* field : {"TeleRX", "Disegno1", "Sovrapp", "leeway"})
        EXPECT_TRUE(ofNora.value(field).isNull() || ofNora.value(field).toString().isEmpty()) << field;
    EXPECT_EQ(stored(a, "leeway").toString(), "typed for A");
    EXPECT_EQ(w.patientBinding->patient(), a);
    EXPECT_EQ(w.picture().pixelColor(20, 15), QColor(Qt::black));
    expectNamesA(w);
    EXPECT_EQ(editor.patientBinding->patient(), a);
    EXPECT_TRUE(editor.windowTitle().contains(whoseA())) << editor.windowTitle().toStdString();
    record.patientBinding->sync();
    EXPECT_EQ(record.txtFields[9]->text(), QString::number(nora));
    EXPECT_TRUE(leeway->text().isEmpty());
    EXPECT_EQ(teeth.pointsPlaced(), 0);
    EXPECT_EQ(teeth.pointsKeptFor(a), 5);
}

INSTANTIATE_TEST_SUITE_P(States, EveryWindowInEachState,
                         ::testing::Values(Now::Own, Now::Another, Now::Typing, Now::Closed),
                         [](const ::testing::TestParamInfo<Now>& info) { return std::string(nowName(info.param)); });

namespace {

class HandOverInEachState;

// A command that hands the image window's picture on, or hands a picture in to it.
struct Command {
    const char* name;
    bool handsIn;
    // Run in the state, `now` saying which.
    std::function<void(HandOverInEachState&, frmMain&, Now)> run;
    // A's own state, a command that hands on: the dialogs it asks, queued first, and what shows
    // that it went on.
    std::function<void(ScriptedDialogs&)> ownAnswers;
    std::function<void(HandOverInEachState&)> wentOn;
};

struct Case {
    Now now;
    const Command* command;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.command->name << ", " << nowName(c.now);
}

class HandOverInEachState : public BindingStates, public ::testing::WithParamInterface<Case> {
public:
    qint64 patientA() const { return a; }
    qint64 patientB() const { return b; }
    static QVariant storedOf(qint64 id, const char* field) { return stored(id, QString::fromLatin1(field)); }
};

bool shown(QWidget* w)
{
    return w && w->isVisible();
}

void editorHasAsFilm(HandOverInEachState& t)
{
    auto* editor = Forms::ifLoaded<ADO_Form>();
    ASSERT_TRUE(shown(editor));
    EXPECT_EQ(editor->patientBinding->patient(), t.patientA());
    ASSERT_TRUE(editor->DrawCanvas1->drawing().hasPicture());
    EXPECT_EQ(editor->DrawCanvas1->drawing().items().front().box.size(), QSizeF(40, 30));
}

// The tracing form on the patient whose tracing it would show (B's while B is current, else A's).
frmTrace& traceOf(qint64 patient, const QString& first, const QString& surname)
{
    auto& trace = Forms::get<frmTrace>();
    trace.patientBinding->bindTo(patient);
    trace.txtFields[9]->setText(QString::number(patient));
    trace.Label7[0]->setText(first);
    trace.Label7[1]->setText(surname);
    trace.Picture1->setPicture(filled(50, 40, Qt::red));
    return trace;
}

const Command kCommands[] = {
    {"CAD", false, [](HandOverInEachState&, frmMain& w, Now) { w.Command8->click(); }, [](ScriptedDialogs&) {},
     &editorHasAsFilm},
    {"Enlarge_Windows", false, [](HandOverInEachState&, frmMain& w, Now) { w.Command14->click(); },
     [](ScriptedDialogs&) {}, &editorHasAsFilm},
    {"Start_Tracing", false, [](HandOverInEachState&, frmMain& w, Now) { w.Command17->click(); },
     [](ScriptedDialogs& d) { d.answerMsgBox(MsgResult::No); },  // A's stored radiograph kept and traced
     [](HandOverInEachState&) { EXPECT_TRUE(shown(Forms::ifLoaded<frmMetodica>())); }},
    {"Calibration", false, [](HandOverInEachState&, frmMain& w, Now) { w.Command29tara->click(); },
     [](ScriptedDialogs&) {}, [](HandOverInEachState&) { EXPECT_TRUE(shown(Forms::ifLoaded<frmSetup>())); }},
    {"Download_from_Clipboard", false, [](HandOverInEachState&, frmMain& w, Now) { w.Command2->click(); },
     [](ScriptedDialogs& d) { d.answerMsgBox(MsgResult::OK); },  // the replacement notice
     [](HandOverInEachState& t) {
         const QImage ofA = QImage::fromData(t.storedOf(t.patientA(), "TeleRX").toByteArray());
         EXPECT_EQ(ofA.pixelColor(20, 15), QColor(Qt::black));
     }},
    {"tracing_Edit", true,
     [](HandOverInEachState& t, frmMain&, Now now) {
         const bool onB = now == Now::Another;
         traceOf(onB ? t.patientB() : t.patientA(), onB ? "Bruno" : "Aldo", onB ? "Bianchi" : "Alfieri")
             .mnucopia->trigger();
     },
     {}, {}},
    {"simulation_Modify", true,
     [](HandOverInEachState&, frmMain&, Now) {
         // the simulation as it was opened for its patient (A's while none is current)
         Forms::get<FrmVTO>().mnumodifica_Click();
     },
     {}, {}},
    {"cards_stored_film", true,
     [](HandOverInEachState& t, frmMain&, Now now) {
         if (now == Now::Typing || now == Now::Closed) {
             // no stored patient on the card: the stored film of B, as the card hands it in
             Clipboard::setImage(filled(60, 50, Qt::gray));
             imagewindow::showStoredPictureFor(QString::number(t.patientB()));
             return;
         }
         Forms::show<frmScheda>().GetImage();
     },
     {}, {}},
};

}  // namespace

// Each command with A's edited film in the image window. A current: a hand-over goes on as the
// user asked; a picture handed in would replace A's work, so it asks first ("stay" keeps it). B
// current: asked, "stay" refuses with the reason. None current: refused with the reason, nothing
// asked. Refused, nothing of A's reaches any row or window, and the window keeps A's film naming A.
TEST_P(HandOverInEachState, WhatTheCommandDoes)
{
    const auto [now, command] = GetParam();
    frmMain& w = editAsFilm();
    if (std::string(command->name) == "simulation_Modify" && now != Now::Another)
        FrmVTO::open(filled(70, 50, Qt::blue), CurrentPatient::id());  // opened for A
    if (now == Now::Another)
        enter(now, 1);
    else
        enter(now, 0);
    if (std::string(command->name) == "simulation_Modify" && now == Now::Another)
        FrmVTO::open(filled(70, 50, Qt::blue), CurrentPatient::id());  // opened for B
    Forms::show(w);
    nextAction();
    dlg->clear();
    const QVariantMap aBefore = row(a);
    const QVariantMap bBefore = row(b);

    if (now == Now::Own && !command->handsIn) {
        command->ownAnswers(*dlg);
        command->run(*this, w, now);
        EXPECT_TRUE(questionsIn(*dlg).empty()) << messageTexts().join('\n').toStdString();
        EXPECT_FALSE(messageTexts().contains(IT::pictureOfAnother.arg(whoseA())));
        EXPECT_FALSE(messageTexts().contains(IT::pictureNotTakenIn.arg(whoseA())));
        command->wentOn(*this);
        EXPECT_EQ(row(b), bBefore);
        return;
    }
    const bool asks = now == Now::Another || now == Now::Own;
    if (asks)
        dlg->answerUnsaved(UnsavedAnswer::Stay);
    const bool refuses = now != Now::Own;
    if (refuses)
        dlg->answerMsgBox(MsgResult::OK);
    command->run(*this, w, now);
    EXPECT_EQ(int(questionsIn(*dlg).size()), asks ? 1 : 0) << messageTexts().join('\n').toStdString();
    if (asks && !questionsIn(*dlg).empty()) {
        EXPECT_TRUE(questionsIn(*dlg)[0].text.contains(whoseA())) << questionsIn(*dlg)[0].text.toStdString();
    }
    ASSERT_EQ(dlg->messages().size(), size_t(asks) + size_t(refuses)) << messageTexts().join('\n').toStdString();
    if (refuses) {
        // a picture handed in is refused in its own words: it was not taken in
        const QString refusal = command->handsIn ? IT::pictureNotTakenIn : IT::pictureOfAnother;
        EXPECT_EQ(dlg->messages().back().text, refusal.arg(whoseA()));
    }
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_TRUE(row(a) == aBefore) << "A's row changed";
    EXPECT_TRUE(row(b) == bBefore) << "B's row changed";
    EXPECT_EQ(w.patientBinding->patient(), a);
    EXPECT_EQ(w.picture().size(), QSize(40, 30));
    EXPECT_EQ(w.picture().pixelColor(20, 15), QColor(Qt::black));
    EXPECT_TRUE(w.holdsUnstoredFilm());
    if (now != Now::Own)
        expectNamesA(w);
    auto* editor = Forms::ifLoaded<ADO_Form>();
    EXPECT_FALSE(shown(editor));
    EXPECT_FALSE(shown(Forms::ifLoaded<frmMetodica>()));
    EXPECT_FALSE(shown(Forms::ifLoaded<frmSetup>()));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HandOverInEachState,
    ::testing::ValuesIn([] {
        std::vector<Case> all;
        for (Now now : {Now::Own, Now::Another, Now::Typing, Now::Closed})
            for (const Command& c : kCommands)
                all.push_back({now, &c});
        return all;
    }()),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.command->name) + "_" + nowName(info.param.now);
    });

// A picture the image window hands to the drawing editor while no patient is current (a new
// record being typed) is the picture of the patient the window is bound to: a line drawn on it
// is his drawing, named his, asked about for him when the new record is stored, and never
// written into the new patient's row ("Save Drowing" included) nor offered to him at the end.
TEST_F(BindingStates, ADrawingBegunOnABoundWindowsPictureStaysThatPatients)
{
    Forms::get<frmScheda>().ImageCommand();  // A's film, as stored: no work of the user's
    auto& w = Forms::get<frmMain>();
    ASSERT_EQ(w.patientBinding->patient(), a);
    frmScheda& card = typeNewRecord(false);
    ASSERT_EQ(patients::currentPatient().patientId(), 0);
    nextAction();
    Forms::show(w);
    w.Command8->click();  // CAD: the window holds nothing unstored, so it hands its picture on
    auto* editor = Forms::ifLoaded<ADO_Form>();
    ASSERT_TRUE(shown(editor));
    EXPECT_EQ(editor->patientBinding->patient(), a);
    EXPECT_EQ(editor->Label3->text(), QString::number(a));
    editor->DrawCanvas1->drawing().addLine({5, 5}, {30, 20});
    EXPECT_TRUE(editor->windowTitle().contains(whoseA())) << editor->windowTitle().toStdString();
    // "Save Drowing" while none is current stores nothing anywhere
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
    editor->SaveDrowing();
    EXPECT_TRUE(questionsIn(*dlg).empty()) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(stored(a, "Disegno1").isNull());
    dlg->clear();

    dlg->answerUnsaved(UnsavedAnswer::Stay);
    const qint64 nora = storeNewRecord(card);
    ASSERT_NE(nora, a);
    const auto asked = questionsIn(*dlg);
    ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(asked[0].text.contains(whoseA())) << asked[0].text.toStdString();
    EXPECT_EQ(editor->patientBinding->patient(), a);
    EXPECT_TRUE(editor->windowTitle().contains(whoseA())) << editor->windowTitle().toStdString();
    // "Save Drowing" with Nora current: nothing goes into her row
    nextAction();
    dlg->clear();
    dlg->setFailureHandler([](const QString&) {});  // (how many boxes it shows is another rule's)
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK).answerUnsaved(UnsavedAnswer::Stay);
    editor->SaveDrowing();
    EXPECT_TRUE(stored(nora, "Disegno1").isNull());
    // the program's end asks for A, and storing it writes A's row, not Nora's
    nextAction();
    dlg->clear();
    dlg->answerUnsaved(UnsavedAnswer::Store);
    EXPECT_EQ(patients::PatientBinding::settleAllBeforeProgramEnd(), patients::EndSettlement::Settled);
    const auto atEnd = questionsIn(*dlg);
    ASSERT_EQ(atEnd.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(atEnd[0].text.contains(whoseA())) << atEnd[0].text.toStdString();
    EXPECT_FALSE(stored(a, "Disegno1").isNull());
    EXPECT_TRUE(stored(nora, "Disegno1").isNull());
}

namespace {

// How the user came to the start menu with A's film edited in the image window: straight from
// A, or after "stay" when B was made current.
enum class Way { ImageButton, Close, CardsImage };
struct Emptying {
    const char* name;
    bool afterStay;
    Way way;  // the start menu's image button or "Close", or the card's "Image" with A current
};

void PrintTo(const Emptying& e, std::ostream* os)
{
    *os << e.name;
}

class RoadsThatEmpty : public BindingStates, public ::testing::WithParamInterface<Emptying> {};

}  // namespace

// The start menu's own image button (and "Close"), with A's edited film in the image window, and
// the card's "Image" with A current: asked once, naming A; "stay" keeps the film in the window,
// bound to A (naming him while none is current); in the next action "discard" empties it.
TEST_P(RoadsThatEmpty, AskedOnceAndStayKeepsThePicture)
{
    const Emptying c = GetParam();
    frmMain& w = editAsFilm();
    if (c.afterStay) {
        dlg->answerUnsaved(UnsavedAnswer::Stay);
        byList(b);
        QCoreApplication::processEvents();
        ASSERT_EQ(questionsIn(*dlg).size(), 1u);
        ASSERT_EQ(w.patientBinding->patient(), a);
    }
    const bool programEnd = c.way == Way::Close;
    auto& menu = Forms::get<frmInizio>();
    if (c.way != Way::CardsImage) {
        Forms::show(menu);  // the card on the reserved record: no patient
        QCoreApplication::processEvents();
        ASSERT_EQ(patients::currentPatient().patientId(), 0);
        expectNamesA(w);
    }
    nextAction();
    dlg->clear();
    const auto run = [&] {
        switch (c.way) {
        case Way::Close: click(menu.Label2); break;
        case Way::ImageButton:
            press(menu.picButton[0], QPoint(10, 10));
            release(menu.picButton[0], QPoint(10, 10));
            break;
        case Way::CardsImage: Forms::show<frmScheda>().cmdImage->click(); break;
        }
    };
    dlg->answerUnsaved(UnsavedAnswer::Stay);
    run();
    const auto asked = questionsIn(*dlg);
    ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(asked[0].text.contains(whoseA())) << asked[0].text.toStdString();
    EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(w.patientBinding->patient(), a);
    EXPECT_EQ(w.picture().pixelColor(20, 15), QColor(Qt::black));
    EXPECT_TRUE(w.holdsUnstoredFilm());
    if (c.way != Way::CardsImage)
        expectNamesA(w);
    EXPECT_EQ(QImage::fromData(stored(a, "TeleRX").toByteArray()).pixelColor(20, 15), QColor(Qt::white));
    if (programEnd)
        return;
    EXPECT_TRUE(w.isVisible());
    // the next click, answered "discard": the window is emptied (the start menu's: free; the
    // card's: A's stored film again, as stored)
    nextAction();
    dlg->clear();
    if (c.way == Way::ImageButton)
        Forms::show(menu);
    dlg->answerUnsaved(UnsavedAnswer::Discard);
    run();
    EXPECT_EQ(questionsIn(*dlg).size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_FALSE(w.holdsUnstoredFilm());
    if (c.way == Way::CardsImage) {
        EXPECT_EQ(w.patientBinding->patient(), a);
        EXPECT_EQ(w.picture().pixelColor(20, 15), QColor(Qt::white));
    } else {
        EXPECT_TRUE(w.noImage());
        EXPECT_FALSE(w.patientBinding->isBound());
    }
    EXPECT_EQ(QImage::fromData(stored(a, "TeleRX").toByteArray()).pixelColor(20, 15), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Ways, RoadsThatEmpty,
                         ::testing::Values(Emptying{"image_button_edited", false, Way::ImageButton},
                                           Emptying{"image_button_after_stay", true, Way::ImageButton},
                                           Emptying{"Close_edited", false, Way::Close},
                                           Emptying{"Close_after_stay", true, Way::Close},
                                           Emptying{"cards_Image_edited", false, Way::CardsImage}),
                         [](const ::testing::TestParamInfo<Emptying>& info) { return std::string(info.param.name); });
