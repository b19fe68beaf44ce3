// The roads that would replace or store the user's work, whoever it belongs to: a picture bound
// to a patient and edited, a picture of nobody's loaded and edited in the free image window, a
// stored drawing the editor cannot show, a new record with only a surname typed. Each is asked
// about once, "stay" keeps the work where it was, and the patient table is left as it was.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include "PatientRoads.h"
#include "TwoPatientsFixture.h"
#include "intake/IntakeTexts.h"
#include "intake/frmMain.h"
#include "patients/ADO_Form.h"
#include "patients/PatientTexts.h"
#include "patients/core/CanvasDrawing.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmInizio.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "platform/Clipboard.h"
#include "platform/PlatformTexts.h"
#include "support/ModalLoopDialogs.h"
#include "support/PendingPictures.h"
#include "support/PictureBytes.h"
#include "tracing/frmTrace.h"

using namespace quendra;
using namespace quendra::test;
namespace IT = quendra::intake::texts::imagewin;
namespace PT = quendra::patients::texts;

namespace {

enum class Kind { BoundPicture, FreePicture, UnshownDrawing, HalfTypedRecord };

const char* kindName(Kind k)
{
    switch (k) {
    case Kind::BoundPicture: return "bound_picture";
    case Kind::FreePicture: return "free_edited_picture";
    case Kind::UnshownDrawing: return "stored_drawing_not_shown";
    case Kind::HalfTypedRecord: return "half_typed_record";
    }
    return "";
}

class ReplacedWork : public TwoPatientsTest {
protected:
    void SetUp() override
    {
        TwoPatientsTest::SetUp();
        // A's radiograph white, as stored
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"), {pngOf(filled(40, 30, Qt::white)), a});
        ASSERT_TRUE(dir.isValid());
        whiteFile = dir.filePath(QStringLiteral("white.bmp"));
        ASSERT_TRUE(filled(40, 30, Qt::white).save(whiteFile, "BMP"));
    }
    void TearDown() override
    {
        Clipboard::clear();
        TwoPatientsTest::TearDown();
    }

    // Every row of the patient table, field by field.
    static QList<QVariantMap> table()
    {
        QList<QVariantMap> rows;
        QSqlQuery q = sql(QStringLiteral("SELECT * FROM \"Pazienti\" ORDER BY \"ID\""), {});
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < q.record().count(); ++i)
                row[q.record().fieldName(i)] = q.value(i);
            rows << row;
        }
        return rows;
    }

    // The free image window, as the start menu's image button shows it.
    frmMain& freeWindow()
    {
        auto& menu = Forms::show<frmInizio>();
        press(menu.picButton[0], QPoint(10, 10));
        release(menu.picButton[0], QPoint(10, 10));
        auto& w = Forms::get<frmMain>();
        EXPECT_FALSE(w.patientBinding->isBound());
        return w;
    }
    // "Load Picture" with a white picture in the free window.
    frmMain& loadIntoFreeWindow()
    {
        frmMain& w = freeWindow();
        dlg->answerOpenFile(whiteFile);
        w.Command15scan->click();
        EXPECT_FALSE(w.noImage());
        return w;
    }

    // A drawing of the editor's, stored for A and cut short, as a damaged file leaves it.
    void storeDamagedDrawingForA()
    {
        patients::CanvasDrawing d;
        d.addLine({0, 0}, {120, 80});
        d.addPicture(noisy(64, 64));
        const QByteArray whole = d.toSvg();
        ASSERT_GT(whole.size(), 900);
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?"), {whole.left(900), a});
    }

    // A new record begun from the start menu, "Verdi" typed key by key, and the card left behind
    // another window, as the card's "Edit", "CAD" and the drawing editor leave it.
    frmScheda& typeVerdi()
    {
        Forms::show<frmInizio>().addNewPatient();
        auto& card = Forms::get<frmScheda>();
        for (const QChar ch : QStringLiteral("Verdi")) {
            QTest::keyClicks(card.txtFields[1], QString(ch));
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(card.Data1->editMode(), DataControl::EditMode::AddNew);
        Forms::hide(card);
        Forms::show<ADO_Form>();
        return card;
    }
    // The drawing editor's "Exit": back to the start menu.
    static void exitDrawingEditor()
    {
        Forms::get<ADO_Form>().cmdExit->click();
        QCoreApplication::processEvents();
    }

    // The work of this kind made.
    void make(Kind kind)
    {
        switch (kind) {
        case Kind::BoundPicture: {
            Forms::get<frmScheda>().ImageCommand();  // A's film, then its negative
            auto& w = Forms::get<frmMain>();
            ASSERT_EQ(w.patientBinding->patient(), a);
            w.Command11neg->click();
            ASSERT_TRUE(w.holdsUnstoredFilm());
            break;
        }
        case Kind::FreePicture: {
            frmMain& w = loadIntoFreeWindow();
            w.Command11neg->click();
            ASSERT_TRUE(w.holdsEditedFreePicture());
            ASSERT_TRUE(Forms::show<frmScheda>().Data1->seekKey(a));  // A current on the card again
            break;
        }
        case Kind::UnshownDrawing: storeDamagedDrawingForA(); break;
        case Kind::HalfTypedRecord:
            typeVerdi();
            exitDrawingEditor();
            break;
        }
        nextAction();
        dlg->clear();
    }

    // The work as it was made.
    void expectKept(Kind kind)
    {
        switch (kind) {
        case Kind::BoundPicture:
        case Kind::FreePicture: {
            auto& w = Forms::get<frmMain>();
            ASSERT_FALSE(w.noImage());
            EXPECT_EQ(w.picture().pixelColor(20, 15), QColor(Qt::black));
            EXPECT_EQ(w.patientBinding->patient(), kind == Kind::BoundPicture ? a : 0);
            EXPECT_TRUE(kind == Kind::BoundPicture ? w.holdsUnstoredFilm() : w.holdsEditedFreePicture());
            break;
        }
        case Kind::UnshownDrawing: break;  // (the row, below)
        case Kind::HalfTypedRecord: {
            auto& card = Forms::get<frmScheda>();
            EXPECT_EQ(card.Data1->editMode(), DataControl::EditMode::AddNew);
            EXPECT_EQ(card.txtFields[1]->text(), "Verdi");
            break;
        }
        }
    }

    QTemporaryDir dir;
    QString whiteFile;
};

// A road and the kind of work it meets; `stay` queues the answers that keep the work, and the
// one question asked says `asks` (empty: no question, the road keeps the work by itself).
struct Case {
    const char* road;
    Kind kind;
    void (*stay)(ScriptedDialogs&);
    void (*go)(qint64 other);  // other: the patient not current
    const QString* asks;
    bool forNobody;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.road << "_" << kindName(c.kind);
}

void stayUnsaved(ScriptedDialogs& d)
{
    d.answerUnsaved(UnsavedAnswer::Stay);
}

void cardsImage(qint64)
{
    Forms::show<frmScheda>().cmdImage->click();
}
void startMenusImageButton(qint64)
{
    auto& menu = Forms::show<frmInizio>();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPoint(10, 10), menu.picButton[0]->mapToGlobal(QPoint(10, 10)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu.picButton[0], &e);
    }
}
void cardsGetImage(qint64)
{
    Forms::show<frmScheda>().Toolbar1_ButtonClick(PT::KeySchermo);
}
void tracingOnPredefinedBackground(qint64)
{
    Forms::get<frmTrace>().mnuTracesuDisegno->trigger();
}
void addNewPatient(qint64)
{
    Forms::show<frmInizio>().addNewPatient();
}
void patientList(qint64 other)
{
    Forms::show<frmInizio>();
    byList(other);
}
void editorsExit(qint64)
{
    Forms::show<ADO_Form>().cmdExit->click();
}

// The start of "Replace it?" about a stored drawing.
const QString kReplaceStoredDrawing = QStringLiteral("The drawing stored for ");

const Case kCases[] = {
    {"cards_Image", Kind::BoundPicture, stayUnsaved, cardsImage, &IT::unstoredFilmQuestion, false},
    {"start_menus_image_button", Kind::BoundPicture, stayUnsaved, startMenusImageButton, &IT::unstoredFilmQuestion,
     false},
    {"cards_Image", Kind::FreePicture, stayUnsaved, cardsImage, &IT::freePictureQuestion, true},
    {"start_menus_image_button", Kind::FreePicture, stayUnsaved, startMenusImageButton, &IT::freePictureQuestion,
     true},
    {"cards_Get_Image", Kind::FreePicture, stayUnsaved, cardsGetImage, &IT::freePictureQuestion, true},
    {"tracing_on_predefined_background", Kind::UnshownDrawing,
     [](ScriptedDialogs& d) { d.answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::No); },
     tracingOnPredefinedBackground, &kReplaceStoredDrawing, false},
    {"start_menus_return", Kind::HalfTypedRecord, [](ScriptedDialogs&) {}, editorsExit, nullptr, false},
    {"add_new_patient", Kind::HalfTypedRecord, stayUnsaved, addNewPatient, &PT::IncompleteRecordQuestion, true},
    {"patient_list", Kind::HalfTypedRecord, stayUnsaved, patientList, &PT::IncompleteRecordQuestion, true},
};

class EveryRoadAndKind : public ReplacedWork, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(EveryRoadAndKind, AskedOnceAndStayKeepsIt)
{
    const Case c = GetParam();
    make(c.kind);
    if (HasFatalFailure())
        return;
    const QList<QVariantMap> before = table();
    c.stay(*dlg);
    c.go(b);
    QCoreApplication::processEvents();
    QStringList questions;
    const QString firstLine = c.asks ? c.asks->section(QLatin1Char('%'), 0, 0).left(30) : QString();
    for (const DialogCall& call : dlg->messages())
        if (call.unsaved || call.buttons != MsgButtons::OK)
            questions << call.text;
    if (c.asks) {
        ASSERT_EQ(questions.size(), 1) << messageTexts().join('\n').toStdString();
        EXPECT_TRUE(questions[0].startsWith(firstLine)) << questions[0].toStdString();
        if (c.forNobody) {
            const auto asked = questionsIn(*dlg);
            ASSERT_EQ(asked.size(), 1u);
            // nobody to store it for: no store, only discard it or keep it
            EXPECT_EQ(asked[0].buttonTexts,
                      (QStringList{QString(), platform::texts::UnsavedDiscard, platform::texts::UnsavedKeep}));
        }
    } else {
        EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
    }
    EXPECT_EQ(dlg->pending(), 0);
    expectKept(c.kind);
    EXPECT_TRUE(table() == before) << "the patient table changed";
}

INSTANTIATE_TEST_SUITE_P(Table, EveryRoadAndKind, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.road) + "_" + kindName(info.param.kind);
                         });

// A picture as it was loaded from its file is no work: the card's "Image" empties it unasked. Once
// edited it is asked about, and "discard" empties it; the window then shows A's film.
TEST_F(ReplacedWork, AFreePictureAsLoadedGoesUnaskedAndDiscardedOnceEdited)
{
    loadIntoFreeWindow();
    auto& w = Forms::get<frmMain>();
    EXPECT_FALSE(w.holdsEditedFreePicture());
    ASSERT_TRUE(Forms::show<frmScheda>().Data1->seekKey(a));
    nextAction();
    dlg->clear();
    Forms::get<frmScheda>().cmdImage->click();
    EXPECT_TRUE(questionsIn(*dlg).empty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(w.patientBinding->patient(), a);

    unloadEverything(true);
    Forms::show<frmScheda>().Data1->seekKey(a);
    nextAction();
    frmMain& w2 = loadIntoFreeWindow();
    w2.Command11neg->click();
    ASSERT_TRUE(Forms::show<frmScheda>().Data1->seekKey(a));
    nextAction();
    dlg->clear();
    dlg->answerUnsaved(UnsavedAnswer::Discard);
    Forms::get<frmScheda>().cmdImage->click();
    EXPECT_EQ(questionsIn(*dlg).size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(w2.patientBinding->patient(), a);
    EXPECT_EQ(w2.picture().pixelColor(20, 15), QColor(Qt::white));  // A's film, as stored
    EXPECT_FALSE(w2.holdsUnstoredFilm());
}

// The start menu's return applies the card's rule: a record with every required field is stored as
// the card stores it, one untouched is cancelled (nothing stored either way for it).
TEST_F(ReplacedWork, TheStartMenusReturnStoresACompleteRecordAndCancelsAnUntouchedOne)
{
    const int rows = table().size();
    frmScheda& card = typeVerdi();
    card.txtFields[2]->setText(QStringLiteral("Vera"));
    card.txtFields[6]->setText(QStringLiteral("03/02/2010"));
    card.txtFields[7]->setText(QStringLiteral("05/04/2021"));
    card.Check2->setChecked(true);
    exitDrawingEditor();
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    ASSERT_EQ(table().size(), rows + 1);
    EXPECT_EQ(table().last().value("cognome").toString(), "Verdi");
    EXPECT_EQ(table().last().value("Nome").toString(), "Vera");
    EXPECT_NE(card.Data1->editMode(), DataControl::EditMode::AddNew);

    nextAction();
    Forms::show<frmInizio>().addNewPatient();
    Forms::hide(card);
    Forms::show<ADO_Form>();
    exitDrawingEditor();
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(table().size(), rows + 1);
    EXPECT_NE(card.Data1->editMode(), DataControl::EditMode::AddNew);
}

// "Discard" at the question about a half-typed record lets the road go on: "Add new patient"
// begins an empty record, and nothing of "Verdi" is stored.
TEST_F(ReplacedWork, AHalfTypedRecordDiscardedLetsTheRoadGoOn)
{
    const int rows = table().size();
    typeVerdi();
    exitDrawingEditor();
    nextAction();
    dlg->answerUnsaved(UnsavedAnswer::Discard);
    Forms::show<frmInizio>().addNewPatient();
    EXPECT_EQ(questionsIn(*dlg).size(), 1u) << messageTexts().join('\n').toStdString();
    auto& card = Forms::get<frmScheda>();
    EXPECT_EQ(card.Data1->editMode(), DataControl::EditMode::AddNew);
    EXPECT_EQ(card.txtFields[1]->text(), "");
    EXPECT_EQ(table().size(), rows);
}

// "Tracing on predefined background" on a stored drawing it cannot show says what the drawing
// editor says of it, and stores the image chosen only after "Replace it?" was answered Yes.
TEST_F(ReplacedWork, TracingOnADrawingThatCannotBeShownSaysSoAndReplacesItOnlyOnYes)
{
    storeDamagedDrawingForA();
    const QByteArray damaged = stored(a, "Disegno1").toByteArray();
    // the editor's words for the same row
    patients::openDrawingEditor(filled(10, 10, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
    dlg->answerMsgBox(MsgResult::OK);
    Forms::get<ADO_Form>().HoverButton8->click();  // "Load First Drowing"
    // (decoded in the background, it is told once decoded)
    ASSERT_TRUE(test::turnEventsUntil([] { return !Forms::get<ADO_Form>().decodingStoredDrawing(); }));
    ASSERT_EQ(dlg->messages().size(), 1u);
    const QString editorSays = dlg->messages()[0].text;
    EXPECT_TRUE(editorSays.startsWith("The stored drawing cannot be shown: ")) << editorSays.toStdString();
    nextAction();
    dlg->clear();

    frmTrace& t = Forms::get<frmTrace>();
    dlg->answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::Yes).answerOpenFile(whiteFile);
    t.mnuTracesuDisegno->trigger();
    ASSERT_EQ(dlg->messages().size(), 2u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(dlg->messages()[0].text, editorSays);
    EXPECT_TRUE(dlg->messages()[1].text.endsWith("Replace it?")) << dlg->messages()[1].text.toStdString();
    EXPECT_TRUE(dlg->messages()[1].text.contains("Aldo Alfieri (" + QString::number(a) + ")"));
    EXPECT_EQ(dlg->pending(), 0);
    const QByteArray now = stored(a, "Disegno1").toByteArray();
    EXPECT_NE(now, damaged);
    QFile file(whiteFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(now, file.readAll());
    EXPECT_TRUE(t.PicDis->hasPicture());
}

// The drawing editor handed the image window's picture of A while a new record is typed follows A
// only when its own unsaved drawing (B's) is stored or discarded: after "stay" it stays B's and
// holds nothing of A's.
TEST_F(ReplacedWork, TheEditorThatStaysOnItsDrawingTakesNothingOfTheImageWindowsPatient)
{
    byList(b);
    nextAction();
    ASSERT_EQ(CurrentPatient::id(), b);
    patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Bruno"), QStringLiteral("Bianchi"));
    auto& editor = Forms::get<ADO_Form>();
    ASSERT_EQ(editor.patientBinding->patient(), b);
    editor.DrawCanvas1->drawing().removeRadiograph();
    editor.DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
    const size_t items = editor.DrawCanvas1->drawing().items().size();
    // the image window holds A's film, as stored
    auto& w = Forms::get<frmMain>();
    w.setPatientMode(QStringLiteral("Aldo"), QStringLiteral("Alfieri"), QString::number(a));
    ASSERT_TRUE(w.importPicture(filled(40, 30, Qt::black)));
    w.markPictureKept();
    // a new record typed: none current
    Forms::show<frmInizio>().addNewPatient();
    QTest::keyClicks(Forms::get<frmScheda>().txtFields[1], QStringLiteral("N"));
    nextAction();
    ASSERT_EQ(patients::currentPatient().patientId(), 0);
    dlg->clear();

    dlg->answerUnsaved(UnsavedAnswer::Stay);
    Forms::show(w);
    w.Command8->click();  // CAD
    const auto asked = questionsIn(*dlg);
    ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(asked[0].text.contains("(" + QString::number(b) + ")")) << asked[0].text.toStdString();
    EXPECT_EQ(editor.patientBinding->patient(), b);
    EXPECT_EQ(editor.DrawCanvas1->drawing().items().size(), items);
    EXPECT_FALSE(editor.DrawCanvas1->drawing().hasPicture());
    EXPECT_NE(editor.Label3->text(), QString::number(a));
}

namespace {

// The program's end meets nobody's work: the free window's edited picture, or the half-typed
// record on the card (behind the start menu, as the drawing editor's "Exit" leaves it).
enum class Way { Close, CloseBox };
struct AtEnd {
    const char* name;
    Kind kind;
    Way way;
    UnsavedAnswer answer;
};

void PrintTo(const AtEnd& c, std::ostream* os)
{
    *os << c.name;
}

const AtEnd kAtEnd[] = {
    {"free_picture_kept_by_Close", Kind::FreePicture, Way::Close, UnsavedAnswer::Stay},
    {"free_picture_discarded_by_the_close_box", Kind::FreePicture, Way::CloseBox, UnsavedAnswer::Discard},
    {"half_typed_record_kept_by_the_close_box", Kind::HalfTypedRecord, Way::CloseBox, UnsavedAnswer::Stay},
    {"half_typed_record_discarded_by_Close", Kind::HalfTypedRecord, Way::Close, UnsavedAnswer::Discard},
};

class EndWithNobodysWork : public ReplacedWork, public ::testing::WithParamInterface<AtEnd> {};

}  // namespace

// Asked once, with no store and no box over another; kept: the program runs on with the work as
// it was; discarded: the program ends. The patient table is as it was either way.
TEST_P(EndWithNobodysWork, AskedOnceAndTheTableUnchanged)
{
    const AtEnd c = GetParam();
    make(c.kind);
    if (HasFatalFailure())
        return;
    auto& menu = Forms::show<frmInizio>();
    QCoreApplication::processEvents();
    const QList<QVariantMap> before = table();
    ModalLoopDialogs& boxes = modalLoopDialogs();
    dlg = &boxes;
    boxes.answerUnsaved(c.answer);
    if (c.way == Way::Close)
        click(menu.Label2);
    else
        menu.close();
    QCoreApplication::processEvents();

    EXPECT_TRUE(table() == before) << "the patient table changed";
    const auto asked = questionsIn(boxes);
    ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(boxes.messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(boxes.stacked().isEmpty()) << boxes.stacked().join('\n').toStdString();
    const QString& question = c.kind == Kind::FreePicture ? IT::freePictureQuestion : PT::IncompleteRecordQuestion;
    EXPECT_EQ(asked[0].text, question + "\n\nQuendra is about to end.");
    EXPECT_EQ(asked[0].buttonTexts, (QStringList{QString(), "Discard it", "Do not end Quendra"}));
    EXPECT_EQ(boxes.pending(), 0);
    if (c.answer == UnsavedAnswer::Stay) {
        EXPECT_EQ(ends, 0);
        EXPECT_FALSE(programEnding());
        EXPECT_TRUE(menu.isVisible());
        expectKept(c.kind);
    } else {
        EXPECT_EQ(ends, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EndWithNobodysWork, ::testing::ValuesIn(kAtEnd),
                         [](const ::testing::TestParamInfo<AtEnd>& info) { return std::string(info.param.name); });

// At the program's end, unasked, a new record with every required field typed is stored as the
// card stores it, and one with none of them typed (a telephone number only) is no patient: nothing
// is stored for it.
TEST_F(ReplacedWork, TheProgramsEndStoresACompleteTypedRecordAndDropsAnUntouchedOneUnasked)
{
    const int rows = table().size();
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "untouched");
        Forms::show<frmInizio>().addNewPatient();
        frmScheda& card = Forms::get<frmScheda>();
        if (complete) {
            card.txtFields[1]->setText(QStringLiteral("Verdi"));
            card.txtFields[2]->setText(QStringLiteral("Vera"));
            card.txtFields[6]->setText(QStringLiteral("03/02/2010"));
            card.txtFields[7]->setText(QStringLiteral("05/04/2021"));
            card.Check2->setChecked(true);
        } else {
            card.txtFields[5]->setText(QStringLiteral("555 0100"));
        }
        QCoreApplication::processEvents();
        dlg->clear();
        ends = 0;
        Forms::get<frmCartellaClinica>().mnuEsci->trigger();  // the clinical record's exit
        QCoreApplication::processEvents();
        EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(ends, 1);
        ASSERT_EQ(table().size(), rows + 1);  // (the complete one, stored the first time)
        EXPECT_EQ(table().last().value("cognome").toString(), "Verdi");
        EXPECT_EQ(table().last().value("Nome").toString(), "Vera");
        unloadEverything(true);
    }
}

// Both at once: one question for each, the one after the other, never one box over the other;
// the first discarded, "Do not end Quendra" at the second keeps that one where it was.
TEST_F(ReplacedWork, TheProgramsEndAsksAboutEachPieceOfNobodysWorkInTurn)
{
    make(Kind::FreePicture);
    make(Kind::HalfTypedRecord);
    if (HasFatalFailure())
        return;
    auto& menu = Forms::show<frmInizio>();
    QCoreApplication::processEvents();
    const QList<QVariantMap> before = table();
    ModalLoopDialogs& boxes = modalLoopDialogs();
    dlg = &boxes;
    boxes.answerUnsaved(UnsavedAnswer::Discard).answerUnsaved(UnsavedAnswer::Stay);
    click(menu.Label2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(table() == before) << "the patient table changed";
    const auto asked = questionsIn(boxes);
    ASSERT_EQ(asked.size(), 2u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(boxes.messages().size(), 2u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(boxes.stacked().isEmpty()) << boxes.stacked().join('\n').toStdString();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(programEnding());
    const bool recordFirst = asked[0].text.startsWith(PT::IncompleteRecordQuestion);
    const QString& other = asked[recordFirst ? 1 : 0].text;
    EXPECT_TRUE(other.startsWith(IT::freePictureQuestion)) << other.toStdString();
    expectKept(recordFirst ? Kind::FreePicture : Kind::HalfTypedRecord);
    if (recordFirst)
        EXPECT_NE(Forms::get<frmScheda>().Data1->editMode(), DataControl::EditMode::AddNew);
    else
        EXPECT_FALSE(Forms::get<frmMain>().holdsEditedFreePicture());
}

namespace {

// A drawing begun while no patient is current: the start menu's free image window, "Load
// Picture", "CAD", a line, "Exit".
ADO_Form& drawForNobody(const QString& file, ScriptedDialogs& d)
{
    auto& menu = Forms::show<frmInizio>();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPoint(10, 10), menu.picButton[0]->mapToGlobal(QPoint(10, 10)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu.picButton[0], &e);
    }
    auto& w = Forms::get<frmMain>();
    d.answerOpenFile(file);
    w.Command15scan->click();
    w.Command8->click();  // CAD
    auto& editor = Forms::get<ADO_Form>();
    editor.DrawCanvas1->drawing().addLine({5, 5}, {30, 20});
    editor.cmdExit->click();
    return editor;
}

enum class MadeCurrent { List, Search, CardNavigation, NewRecordCompleted };

const char* madeCurrentName(MadeCurrent m)
{
    switch (m) {
    case MadeCurrent::List: return "list";
    case MadeCurrent::Search: return "search_pick";
    case MadeCurrent::CardNavigation: return "card_navigation";
    case MadeCurrent::NewRecordCompleted: return "new_record_completed";
    }
    return "";
}

class NobodysDrawing : public ReplacedWork, public ::testing::WithParamInterface<MadeCurrent> {};

}  // namespace

// Nobody's drawing stays nobody's whoever is made current: no question on the way, no "Store it
// for …" at the end, the patient table as it was (a completed record added, with no drawing); the
// end asks once, with "Discard it" and "Do not end Quendra", and "Do not end" keeps it.
TEST_P(NobodysDrawing, IsNeverTakenOverByThePatientMadeCurrent)
{
    const MadeCurrent way = GetParam();
    ADO_Form& editor = drawForNobody(whiteFile, *dlg);
    ASSERT_FALSE(editor.patientBinding->isBound());
    ASSERT_TRUE(editor.holdsNobodysDrawing());
    nextAction();
    dlg->clear();
    const QList<QVariantMap> before = table();
    switch (way) {
    case MadeCurrent::List: byList(b); break;
    case MadeCurrent::Search: bySearch(b); break;
    case MadeCurrent::CardNavigation: {
        auto& card = Forms::show<frmScheda>();
        card.Data1->MoveFirst();
        byCardNavigation(b);
        break;
    }
    case MadeCurrent::NewRecordCompleted: {
        Forms::show<frmInizio>().addNewPatient();
        auto& card = Forms::get<frmScheda>();
        QTest::keyClicks(card.txtFields[1], QStringLiteral("Verdi"));
        card.txtFields[2]->setText(QStringLiteral("Vera"));
        card.txtFields[6]->setText(QStringLiteral("03/02/2010"));
        card.txtFields[7]->setText(QStringLiteral("05/04/2021"));
        card.Check2->setChecked(true);
        card.List();
        break;
    }
    }
    nextAction();
    const qint64 now = CurrentPatient::id();
    ASSERT_NE(now, 0);
    ASSERT_NE(now, a);
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    Forms::show(editor);
    EXPECT_FALSE(editor.patientBinding->isBound());
    EXPECT_EQ(editor.windowTitle(), PT::DrawCaption);
    EXPECT_TRUE(editor.Label3->text().isEmpty());
    ASSERT_EQ(editor.DrawCanvas1->drawing().items().size(), 2u);  // the picture and the line
    EXPECT_TRUE(editor.holdsNobodysDrawing());
    QList<QVariantMap> after = table();
    if (way == MadeCurrent::NewRecordCompleted) {
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_TRUE(after.takeLast().value("Disegno1").isNull());
    }
    EXPECT_TRUE(after == before) << "the patient table changed";

    // the end: asked once, about nobody's drawing
    auto& menu = Forms::show<frmInizio>();
    QCoreApplication::processEvents();
    const QList<QVariantMap> atEnd = table();
    ModalLoopDialogs& boxes = modalLoopDialogs();
    dlg = &boxes;
    boxes.answerUnsaved(UnsavedAnswer::Stay);
    click(menu.Label2);
    QCoreApplication::processEvents();
    const auto asked = questionsIn(boxes);
    ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(boxes.messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(asked[0].text, PT::DrawNobodysQuestion + "\n\nQuendra is about to end.");
    EXPECT_EQ(asked[0].buttonTexts, (QStringList{QString(), "Discard it", "Do not end Quendra"}));
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(table() == atEnd) << "the patient table changed";
    EXPECT_TRUE(editor.holdsNobodysDrawing());
}

INSTANTIATE_TEST_SUITE_P(Ways, NobodysDrawing,
                         ::testing::Values(MadeCurrent::List, MadeCurrent::Search, MadeCurrent::CardNavigation,
                                           MadeCurrent::NewRecordCompleted),
                         [](const ::testing::TestParamInfo<MadeCurrent>& info) {
                             return std::string(madeCurrentName(info.param));
                         });

// "Keep it" about nobody's drawing stops the image window's "CAD" and "Enlarge Windows" on A's film:
// the image window stays where it was with A's film, the editor stays hidden with nobody's drawing.
TEST_F(ReplacedWork, KeepingNobodysDrawingStopsCadAndLeavesTheImageWindow)
{
    ADO_Form& editor = drawForNobody(whiteFile, *dlg);
    ASSERT_TRUE(editor.holdsNobodysDrawing());
    ASSERT_FALSE(editor.isVisible());
    auto& card = Forms::show<frmScheda>();
    ASSERT_TRUE(card.Data1->seekKey(a));  // A current on the card again
    card.ImageCommand();                  // A's film
    auto& w = Forms::get<frmMain>();
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(w.patientBinding->patient(), a);
    const qint64 film = w.picture().cacheKey();
    for (const bool enlarge : {false, true}) {
        SCOPED_TRACE(enlarge ? "Enlarge Windows" : "CAD");
        nextAction();
        dlg->clear();
        const QList<QVariantMap> before = table();
        dlg->answerUnsaved(UnsavedAnswer::Stay);
        (enlarge ? w.Command14 : w.Command8)->click();
        QCoreApplication::processEvents();
        const auto asked = questionsIn(*dlg);
        ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(asked[0].text, PT::DrawNobodysQuestion);
        EXPECT_EQ(asked[0].buttonTexts, (QStringList{QString(), "Discard it", "Keep it"}));
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(w.picture().cacheKey(), film);
        EXPECT_EQ(w.patientBinding->patient(), a);
        EXPECT_TRUE(editor.holdsNobodysDrawing());
        EXPECT_FALSE(editor.patientBinding->isBound());
        EXPECT_EQ(editor.DrawCanvas1->drawing().items().size(), 2u);  // the picture and the line
        EXPECT_TRUE(table() == before) << "the patient table changed";
    }
}

// The editor's close box would take nobody's drawing away with it: asked once, "Keep it" leaves
// the editor on screen with its drawing, "Discard it" closes it.
TEST_F(ReplacedWork, TheCloseBoxAsksAboutNobodysDrawing)
{
    ADO_Form* editor = &drawForNobody(whiteFile, *dlg);
    ASSERT_TRUE(editor->holdsNobodysDrawing());
    Forms::show(*editor);
    nextAction();
    dlg->clear();
    dlg->answerUnsaved(UnsavedAnswer::Stay);
    editor->close();
    Forms::flushDestroyed();
    ASSERT_EQ(Forms::ifLoaded<ADO_Form>(), editor);
    const auto asked = questionsIn(*dlg);
    ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(asked[0].text, PT::DrawNobodysQuestion);
    EXPECT_EQ(asked[0].buttonTexts, (QStringList{QString(), "Discard it", "Keep it"}));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->holdsNobodysDrawing());
    EXPECT_EQ(editor->DrawCanvas1->drawing().items().size(), 2u);  // the picture and the line

    nextAction();
    dlg->clear();
    dlg->answerUnsaved(UnsavedAnswer::Discard);
    editor->close();
    Forms::flushDestroyed();
    EXPECT_EQ(questionsIn(*dlg).size(), 1u);
    EXPECT_EQ(Forms::ifLoaded<ADO_Form>(), nullptr);
}

// While a new record is typed no patient is current: the editor opened then from the free image
// window is nobody's (not the patient current before, whose clean editor it was), named by none;
// "Save Drowing" then stores it nowhere and says why. Made current afterwards, A's drawing is
// taken only by "Save Drowing", which names A by name and ID from then on.
TEST_F(ReplacedWork, TheEditorOpenedWhileANewRecordIsTypedIsNobodysAndSaveDrowingStoresItForTheCurrentOne)
{
    patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
    auto& editor = Forms::get<ADO_Form>();
    ASSERT_EQ(editor.patientBinding->patient(), a);
    editor.cmdExit->click();
    Forms::show<frmInizio>().addNewPatient();
    QTest::keyClicks(Forms::get<frmScheda>().txtFields[1], QStringLiteral("N"));
    nextAction();
    ASSERT_EQ(patients::currentPatient().patientId(), 0);
    const QList<QVariantMap> before = table();
    dlg->clear();

    frmMain& w = Forms::get<frmMain>();
    w.setPictureMode();
    ASSERT_TRUE(w.importPicture(filled(40, 30, Qt::white)));
    Forms::show(w);
    w.Command8->click();  // CAD
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.patientBinding->isBound());
    EXPECT_EQ(editor.windowTitle(), PT::DrawCaption);
    EXPECT_TRUE(editor.Label3->text().isEmpty());
    editor.DrawCanvas1->drawing().addLine({5, 5}, {30, 20});
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
    editor.SaveDrowing();
    EXPECT_EQ(messageTexts(), (QStringList{PT::DrawStoreQuestion, PT::DrawNoPatientToStore}));
    EXPECT_TRUE(table() == before) << "the patient table changed";
    EXPECT_TRUE(editor.holdsNobodysDrawing());

    // the record completed and stored: still nobody's, until "Save Drowing" stores it for him
    auto& card = Forms::get<frmScheda>();
    card.txtFields[1]->setText(QStringLiteral("Nardi"));
    card.txtFields[2]->setText(QStringLiteral("Nina"));
    card.txtFields[6]->setText(QStringLiteral("03/02/2010"));
    card.txtFields[7]->setText(QStringLiteral("05/04/2021"));
    card.Check2->setChecked(true);
    card.List();
    nextAction();
    const qint64 nina = CurrentPatient::id();
    ASSERT_NE(nina, 0);
    ASSERT_NE(nina, a);
    Forms::show(editor);
    EXPECT_FALSE(editor.patientBinding->isBound());
    EXPECT_TRUE(dlg->messages().size() == 2u) << messageTexts().join('\n').toStdString();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Yes);
    editor.SaveDrowing();
    EXPECT_EQ(messageTexts(), QStringList{PT::DrawStoreQuestion});
    EXPECT_EQ(editor.patientBinding->patient(), nina);
    EXPECT_FALSE(editor.hasUnsavedDrawing());
    EXPECT_FALSE(stored(nina, "Disegno1").isNull());
    EXPECT_TRUE(stored(a, "Disegno1").isNull());
    EXPECT_EQ(editor.Label1->text(), "Nina");
    EXPECT_EQ(editor.Label2->text(), "Nardi");
    EXPECT_EQ(editor.Label3->text(), QString::number(nina));
}

namespace {

// What is stored as A's drawing before a road would store another in its place.
enum class Stored { GoodUnread, SvgCut, BmpCut };

const char* storedName(Stored s)
{
    switch (s) {
    case Stored::GoodUnread: return "good_unread";
    case Stored::SvgCut: return "svg_cut_to_900_bytes";
    case Stored::BmpCut: return "bmp_cut_to_900_bytes";
    }
    return "";
}

enum class WritingRoad { SaveDrowing, EndsStoreIt, TracingLoad, RecordLoad };

const char* writingRoadName(WritingRoad r)
{
    switch (r) {
    case WritingRoad::SaveDrowing: return "Save_Drowing";
    case WritingRoad::EndsStoreIt: return "the_ends_Store_it";
    case WritingRoad::TracingLoad: return "the_tracing_forms_load";
    case WritingRoad::RecordLoad: return "the_clinical_records_load";
    }
    return "";
}

struct ReplaceCase {
    Stored stored;
    WritingRoad road;
};

class StoredOverUnseen : public ReplacedWork, public ::testing::WithParamInterface<ReplaceCase> {
protected:
    void store(Stored s)
    {
        switch (s) {
        case Stored::GoodUnread: {
            patients::CanvasDrawing d;
            d.addLine({0, 0}, {120, 80});
            d.addRectangle({10, 10, 40, 30});
            sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?"), {d.toSvg(), a});
            break;
        }
        case Stored::SvgCut: storeDamagedDrawingForA(); break;
        case Stored::BmpCut: {
            const QByteArray bmp = fileBytesOf(filled(40, 30, Qt::white), "BMP");
            ASSERT_GT(bmp.size(), 900);
            sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?"), {bmp.left(900), a});
            break;
        }
        }
    }
};

}  // namespace

// Every road that writes A's drawing asks "Replace it?" first, naming A and saying what is
// stored; No leaves A's row byte for byte as it was.
TEST_P(StoredOverUnseen, ReplaceItIsAskedFirstAndNoLeavesTheRow)
{
    const ReplaceCase c = GetParam();
    store(c.stored);
    if (HasFatalFailure())
        return;
    const QString named = "Aldo Alfieri (" + QString::number(a) + ")";
    const QString stands = c.stored == Stored::GoodUnread
                               ? "The drawing stored for " + named + " has not been shown in the drawing editor."
                               : "The drawing stored for " + named + " cannot be shown: it is damaged.";
    ADO_Form* editor = nullptr;
    if (c.road == WritingRoad::SaveDrowing || c.road == WritingRoad::EndsStoreIt) {
        patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
        editor = &Forms::get<ADO_Form>();
        editor->DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
    }
    if (c.road == WritingRoad::RecordLoad)
        Forms::show<frmCartellaClinica>().standOnCurrentPatient();
    nextAction();
    dlg->clear();
    const QVariantMap before = row(a);
    QString replacedBy = PT::DrawReplacedByImage;
    switch (c.road) {
    case WritingRoad::SaveDrowing:
        replacedBy = PT::DrawReplacedByDrawing;
        dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::No);
        editor->SaveDrowing();
        break;
    case WritingRoad::EndsStoreIt: {
        replacedBy = PT::DrawReplacedByDrawing;
        auto& menu = Forms::show<frmInizio>();
        QCoreApplication::processEvents();
        dlg->clear();
        dlg->answerUnsaved(UnsavedAnswer::Store).answerMsgBox(MsgResult::No).answerMsgBox(MsgResult::OK);
        click(menu.Label2);
        EXPECT_EQ(ends, 0);  // not stored: the program goes on, and says so
        EXPECT_EQ(dlg->messages().back().text, PT::NotEndedNotStored);
        break;
    }
    case WritingRoad::TracingLoad:
        dlg->answerMsgBox(MsgResult::No);
        Forms::get<frmTrace>().mnuDisegno->trigger();
        break;
    case WritingRoad::RecordLoad: {
        auto& record = Forms::get<frmCartellaClinica>();
        dlg->answerMsgBox(MsgResult::No);
        for (const auto& page : record.picturePages)
            if (page.holder == record.imgDisegno1)
                page.load->click();
        break;
    }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->pending(), 0) << dlg->pendingKinds().join(',').toStdString();
    QStringList replaceQuestions;
    for (const DialogCall& call : dlg->messages())
        if (call.text.endsWith("Replace it?"))
            replaceQuestions << call.text;
    ASSERT_EQ(replaceQuestions.size(), 1) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(replaceQuestions[0], stands + " " + replacedBy + " Replace it?");
    EXPECT_TRUE(row(a) == before) << "A's row changed";
    if (editor) {
        EXPECT_TRUE(editor->hasUnsavedDrawing());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredOverUnseen,
    ::testing::ValuesIn([] {
        std::vector<ReplaceCase> cases;
        for (Stored s : {Stored::GoodUnread, Stored::SvgCut, Stored::BmpCut})
            for (WritingRoad r :
                 {WritingRoad::SaveDrowing, WritingRoad::EndsStoreIt, WritingRoad::TracingLoad, WritingRoad::RecordLoad})
                cases.push_back({s, r});
        return cases;
    }()),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) {
        return std::string(writingRoadName(info.param.road)) + "_over_" + storedName(info.param.stored);
    });

// The card's "Get Image" over nobody's edited picture asks before it touches the clipboard:
// "Keep it" leaves the picture and what the user had copied as they were.
TEST_F(ReplacedWork, GetImageAsksBeforeItTouchesTheClipboard)
{
    make(Kind::FreePicture);
    if (HasFatalFailure())
        return;
    const QImage copied = filled(7, 5, Qt::green);
    ASSERT_EQ(Clipboard::setImage(copied), ClipboardStatus::Ok);
    dlg->answerUnsaved(UnsavedAnswer::Stay);
    cardsGetImage(b);
    QCoreApplication::processEvents();
    EXPECT_EQ(questionsIn(*dlg).size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(Clipboard::image().size(), copied.size());
    EXPECT_EQ(Clipboard::image().pixelColor(3, 2), QColor(Qt::green));
    expectKept(Kind::FreePicture);
    // asked again and discarded: the road goes on, with A's radiograph
    nextAction();
    dlg->clear();
    dlg->answerUnsaved(UnsavedAnswer::Discard);
    cardsGetImage(b);
    EXPECT_EQ(questionsIn(*dlg).size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(Forms::get<frmMain>().picture().pixelColor(20, 15), QColor(Qt::white));
}

namespace {

enum class EditorStep { Clear, RemoveRx, LoadPicture };

const char* editorStepName(EditorStep s)
{
    switch (s) {
    case EditorStep::Clear: return "Clear";
    case EditorStep::RemoveRx: return "Remove_Rx";
    case EditorStep::LoadPicture: return "Load_Picture";
    }
    return "";
}

class MainFormOverAnEditedPicture : public ReplacedWork, public ::testing::WithParamInterface<EditorStep> {};

}  // namespace

// The drawing editor's "Main Form" after "Clear", "Remove Rx" or its own "Load Picture", while the
// free image window holds an edited picture: asked, as every hand-in to it asks; "Keep it" leaves
// the picture and the clipboard as they were, and the editor on screen.
TEST_P(MainFormOverAnEditedPicture, AsksAndKeepKeepsThePicture)
{
    make(Kind::FreePicture);
    if (HasFatalFailure())
        return;
    auto& w = Forms::get<frmMain>();
    Forms::show(w);
    w.Command8->click();  // CAD
    auto& editor = Forms::get<ADO_Form>();
    ASSERT_TRUE(editor.isVisible());
    switch (GetParam()) {
    case EditorStep::Clear:
        dlg->answerMsgBox(MsgResult::Yes);
        editor.cmdClear->click();
        break;
    case EditorStep::RemoveRx:
        dlg->answerMsgBox(MsgResult::Yes);
        editor.cmdRemoveRx->click();
        break;
    case EditorStep::LoadPicture:
        dlg->answerOpenFile(whiteFile);
        editor.cmdLoadPicture->click();
        break;
    }
    nextAction();
    dlg->clear();
    const QImage copied = filled(7, 5, Qt::green);
    ASSERT_EQ(Clipboard::setImage(copied), ClipboardStatus::Ok);
    dlg->answerUnsaved(UnsavedAnswer::Stay);
    editor.cmdMainForm->click();
    const auto asked = questionsIn(*dlg);
    ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(asked[0].text, IT::freePictureQuestion);
    EXPECT_EQ(dlg->pending(), 0);
    expectKept(Kind::FreePicture);
    EXPECT_EQ(Clipboard::image().size(), copied.size());
    EXPECT_EQ(Clipboard::image().pixelColor(3, 2), QColor(Qt::green));
    EXPECT_TRUE(editor.isVisible());
    // discarded: the drawing takes its place
    nextAction();
    dlg->clear();
    dlg->answerUnsaved(UnsavedAnswer::Discard);
    editor.cmdMainForm->click();
    EXPECT_EQ(questionsIn(*dlg).size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(w.picture().size(), editor.DrawCanvas1->drawing().render().size());
}

INSTANTIATE_TEST_SUITE_P(Steps, MainFormOverAnEditedPicture,
                         ::testing::Values(EditorStep::Clear, EditorStep::RemoveRx, EditorStep::LoadPicture),
                         [](const ::testing::TestParamInfo<EditorStep>& info) {
                             return std::string(editorStepName(info.param));
                         });
