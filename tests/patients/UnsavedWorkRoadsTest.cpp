// Work the user has not saved in a bound window survives a change of patient by every road: it
// is stored for its own patient (the clinical record's typed text), asked about (the drawing
// editor's drawing, the image window's film not yet stored: store for A / discard / stay on A), or
// put aside for its patient and placed again when he is current (the tooth-size form's points).
// A store that fails keeps the window where it is, with the work. Each answer is checked against
// the rows of A and B and against what the window then shows.
#include <QBuffer>
#include <QSqlRecord>

#include "PatientRoads.h"
#include "analyses/ReportForm.h"
#include "analyses/frmFine.h"
#include "analyses/port/AnalysesPort.h"
#include "diagnosis/frmDiagnosi.h"
#include "diagnosis/frmZav.h"
#include "intake/IntakeTexts.h"
#include "patients/PatientTexts.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmInizio.h"
#include "personal/frmPicturaPersonal.h"
#include "personal/frmTraceP.h"
#include "TwoPatientsFixture.h"
#include "WindowFixture.h"
#include "intake/frmMain.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/ADO_Form.h"
#include "patients/ShortTextBox.h"
#include "patients/ToothSizeForms.h"
#include "patients/core/CanvasDrawing.h"
#include "patients/core/PatientModels.h"
#include "patients/core/ToothSize.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsLinks.h"
#include "patients/port/PatientsPort.h"
#include "platform/Clipboard.h"
#include "platform/Database.h"
#include "platform/LockHolder.h"
#include "support/DecoderSettings.h"
#include "support/PictureBytes.h"
#include "imaging/core/DecoderProcess.h"
#include "platform/ProgramEnding.h"

using namespace quendra;
using namespace quendra::test;

namespace {

// Two patients with complete cards, A ("Alfieri") current on the card, as a run leaves it.
class UnsavedWorkTest : public TwoPatientsTest {
protected:
    void TearDown() override
    {
        Clipboard::clear();
        TwoPatientsTest::TearDown();
    }
    // The kinds of the objects of a stored drawing, in order.
    static std::vector<patients::DrawingItem::Kind> kindsIn(const QByteArray& svg)
    {
        patients::CanvasDrawing d;
        d.addDrawing(svg);
        std::vector<patients::DrawingItem::Kind> out;
        for (const patients::DrawingItem& item : d.items())
            out.push_back(item.kind);
        return out;
    }
    // B current by the road, the announcement let through as the event loop does.
    void goTo(const Road& road, qint64 patient)
    {
        road.go(patient);
        QCoreApplication::processEvents();
        ASSERT_EQ(CurrentPatient::id(), patient);
    }
    // Every row of every table, table by table: the whole database as a user could find it.
    static QMap<QString, QList<QVariantList>> everyTable()
    {
        QStringList tables;
        QSqlQuery names = sql(QStringLiteral("SELECT \"name\" FROM \"sqlite_master\" WHERE \"type\" = 'table' ORDER BY 1"));
        while (names.next())
            tables << names.value(0).toString();
        QMap<QString, QList<QVariantList>> out;
        for (const QString& table : tables) {
            QSqlQuery q = sql(QStringLiteral("SELECT * FROM %1").arg(Database::quoted(table)));
            QList<QVariantList>& rows = out[table];
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
                rows << row;
            }
        }
        return out;
    }
    // The windows on screen.
    static QSet<QWidget*> onScreen()
    {
        QSet<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                out.insert(w);
        return out;
    }
};

struct Asked {
    Road road;
    MsgResult answer;  // Yes: store for A; No: discard; Cancel: stay on A
};

const char* answerName(MsgResult r)
{
    return r == MsgResult::Yes ? "store" : r == MsgResult::No ? "discard" : "stay";
}

class AskedWorkRoads : public UnsavedWorkTest, public ::testing::WithParamInterface<Asked> {};

class KeptWorkRoads : public UnsavedWorkTest, public ::testing::WithParamInterface<Road> {};

}  // namespace

// A's line and rectangle, not saved, when B becomes current: the user is asked once, naming A.
// Stored: they are A's drawing in A's row; discarded: gone; stay: the editor keeps them for A,
// names A, stores nothing into B's row when used for B (it asks again), and is A's again when A is.
TEST_P(AskedWorkRoads, TheDrawingEditorsDrawing)
{
    using Kind = patients::DrawingItem::Kind;
    const auto [road, answer] = GetParam();
    patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
    auto& editor = Forms::get<ADO_Form>();
    ASSERT_EQ(editor.patientBinding->patient(), a);
    patients::CanvasDrawing& drawing = editor.DrawCanvas1->drawing();
    drawing.addLine({5, 5}, {50, 30});
    drawing.addRectangle({10, 10, 20, 15});
    const size_t made = drawing.items().size();
    dlg->answerMsgBox(answer);

    goTo(road, b);
    ASSERT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(dlg->messages()[0].text.contains("Alfieri")) << dlg->messages()[0].text.toStdString();
    EXPECT_TRUE(stored(b, "Disegno1").isNull());
    const std::vector<Kind> ofA = kindsIn(stored(a, "Disegno1").toByteArray());
    if (answer == MsgResult::Yes) {
        EXPECT_EQ(ofA.size(), made);
        EXPECT_NE(std::find(ofA.begin(), ofA.end(), Kind::Line), ofA.end());
        EXPECT_NE(std::find(ofA.begin(), ofA.end(), Kind::Rectangle), ofA.end());
    } else {
        EXPECT_TRUE(stored(a, "Disegno1").isNull());
    }
    if (answer != MsgResult::Cancel) {
        // the editor follows B, empty
        EXPECT_EQ(editor.patientBinding->patient(), b);
        EXPECT_TRUE(drawing.isEmpty());
        return;
    }
    // stayed on A, with A's work, naming A
    EXPECT_EQ(editor.patientBinding->patient(), a);
    EXPECT_EQ(drawing.items().size(), made);
    EXPECT_EQ(editor.Label2->text(), "Alfieri");
    // "Save Drowing" while B is current: nothing goes into B's row; refused in one box, still kept
    nextAction();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    editor.SaveDrowing();
    EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(stored(b, "Disegno1").isNull());
    EXPECT_TRUE(stored(a, "Disegno1").isNull());
    EXPECT_EQ(drawing.items().size(), made);
    // "Main Form" while B is current: asked again, kept; A's drawing goes to no image window
    nextAction();
    dlg->answerMsgBox(MsgResult::Cancel);
    editor.MainForm();
    EXPECT_TRUE(Forms::ifLoaded<frmMain>() == nullptr || Forms::ifLoaded<frmMain>()->noImage());
    EXPECT_TRUE(editor.isVisible());
    // opened again while B is current: B's picture does not go under A's drawing
    nextAction();
    dlg->answerMsgBox(MsgResult::Cancel);
    patients::openDrawingEditor(filled(30, 20, Qt::black), QStringLiteral("Bruno"), QStringLiteral("Bianchi"));
    EXPECT_EQ(editor.Label2->text(), "Alfieri");
    EXPECT_FALSE(drawing.hasPicture() && drawing.items().front().box.size() == QSizeF(30, 20));
    // A current again: the editor is A's, with A's work, and nothing is asked
    dlg->clear();
    byList(a);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor.followCurrentPatient());
    EXPECT_EQ(drawing.items().size(), made);
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
}

// A film laid in the image window for A and not yet stored, when B becomes current: asked once.
// Stored: it is A's radiograph; discarded: the window is emptied; stay: the window keeps it for A,
// names A, and "Start Tracing" while B is current stores nothing anywhere (it asks again).
TEST_P(AskedWorkRoads, TheImageWindowsFilmNotYetStored)
{
    const auto [road, answer] = GetParam();
    imagewindow::showForPatient(QStringLiteral("Aldo"), QStringLiteral("Alfieri"), QString::number(a), true);
    auto& w = Forms::get<frmMain>();
    ASSERT_TRUE(w.importPicture(filled(40, 30, Qt::darkGreen)));
    dlg->answerMsgBox(answer);

    goTo(road, b);
    ASSERT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(dlg->messages()[0].text.contains("Alfieri")) << dlg->messages()[0].text.toStdString();
    EXPECT_TRUE(stored(b, "TeleRX").isNull());
    if (answer == MsgResult::Yes) {
        const QImage film = QImage::fromData(stored(a, "TeleRX").toByteArray());
        EXPECT_EQ(film.size(), QSize(40, 30));
        EXPECT_EQ(film.pixelColor(20, 15), QColor(Qt::darkGreen));
    } else {
        EXPECT_TRUE(stored(a, "TeleRX").isNull());
    }
    if (answer != MsgResult::Cancel) {
        EXPECT_FALSE(w.patientBinding->isBound());
        EXPECT_TRUE(w.noImage());
        return;
    }
    EXPECT_EQ(w.patientBinding->patient(), a);
    EXPECT_EQ(w.picture().size(), QSize(40, 30));
    EXPECT_EQ(w.Label3->text(), QString::number(a));
    EXPECT_EQ(w.Label2->text(), "Alfieri");
    // "Start Tracing", as shown for a patient: nothing stored for B (nor for A), asked again,
    // and told whose the picture is
    nextAction();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Cancel).answerMsgBox(MsgResult::OK);
    w.Command17->setEnabled(true);
    w.Command17->click();
    ASSERT_EQ(dlg->messages().size(), 2u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(dlg->messages()[1].text.contains("Alfieri")) << dlg->messages()[1].text.toStdString();
    EXPECT_TRUE(stored(b, "TeleRX").isNull());
    EXPECT_TRUE(stored(a, "TeleRX").isNull());
    EXPECT_EQ(w.picture().size(), QSize(40, 30));
    // another window hands in a picture of B's (as the simulation's "Modify" does): asked again,
    // still kept and told why, the window takes nothing of B's in and stays A's
    nextAction();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Cancel).answerMsgBox(MsgResult::OK);
    Clipboard::setImage(filled(20, 10, Qt::black));
    EXPECT_EQ(imagewindow::importClipboardPicture(), imagewindow::ClipboardImport::NoPicture);
    imagewindow::showForPatient(QStringLiteral("Bruno"), QStringLiteral("Bianchi"), QString::number(b), true);
    EXPECT_EQ(dlg->messages().size(), 2u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(w.picture().size(), QSize(40, 30));
    EXPECT_EQ(w.patientBinding->patient(), a);
    EXPECT_EQ(w.Label2->text(), "Alfieri");
    // the start menu's free image window: asked first, discarded, then the window is free
    nextAction();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::No);
    imagewindow::showFree();
    EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(w.noImage());
    EXPECT_FALSE(w.patientBinding->isBound());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, AskedWorkRoads,
    ::testing::ValuesIn([] {
        std::vector<Asked> all;
        for (const Road& road : kRoads)
            for (MsgResult answer : {MsgResult::Yes, MsgResult::No, MsgResult::Cancel})
                all.push_back({road, answer});
        return all;
    }()),
    [](const ::testing::TestParamInfo<Asked>& info) {
        return roadName(info.param.road) + "_" + answerName(info.param.answer);
    });

// Five of the anterior form's 24 points placed for A when B becomes current: nothing is asked, the
// form follows B with no point, neither row changes; shown for A again, A's five points are there
// and the prompt asks for the sixth.
TEST_P(KeptWorkRoads, TheToothSizeFormsPlacedPoints)
{
    namespace ts = patients::toothsize;
    const Road road = GetParam();
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Modgesso\" = ? WHERE \"ID\" = ?"),
        {pngOf(filled(120, 90, Qt::white)), a});
    ts::calculateAnteriorRatio();
    auto& teeth = Forms::get<frmDiscrAnt>();
    ASSERT_TRUE(teeth.Picture1->hasPicture());
    for (int i = 0; i < 5; ++i) {
        teeth.pointReleased(10 + 5 * i, 20);
        teeth.pictureClicked();
    }
    ASSERT_EQ(teeth.pointsPlaced(), 5);
    const QVariantMap aBefore = row(a);
    const QVariantMap bBefore = row(b);

    goTo(road, b);
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(teeth.txtFields[9]->text(), QString::number(b));
    EXPECT_EQ(teeth.pointsPlaced(), 0);
    EXPECT_FALSE(teeth.Picture1->hasPicture());
    EXPECT_EQ(teeth.pointsKeptFor(a), 5);
    EXPECT_EQ(row(a), aBefore);
    EXPECT_EQ(row(b), bBefore);
    // B's own form starts clean: B has no photograph, so it is asked for (answered no)
    dlg->answerMsgBox(MsgResult::No);
    ts::calculateAnteriorRatio();
    EXPECT_EQ(teeth.pointsPlaced(), 0);

    dlg->clear();
    byList(a);
    QCoreApplication::processEvents();
    ts::calculateAnteriorRatio();
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    ASSERT_EQ(teeth.pointsPlaced(), 5);
    EXPECT_EQ(teeth.cboX->itemText(4), "30");
    EXPECT_EQ(teeth.cboY->itemText(4), "20");
    EXPECT_EQ(teeth.lblMesDist->text(), ts::prompt(ts::Kind::Anterior, 6));
    EXPECT_EQ(teeth.pointsKeptFor(a), 0);
}

// Text typed into A's clinical record and not yet saved, when B becomes current: stored into A's
// row first, without a question; the record then shows B with nothing of A's text.
TEST_P(KeptWorkRoads, TheClinicalRecordsTypedText)
{
    auto& record = Forms::get<frmCartellaClinica>();
    ASSERT_TRUE(patients::positionClinicalRecord());
    Forms::show(record);
    record.texts.at(QStringLiteral("leeway"))->setText(QStringLiteral("typed for A"));

    goTo(GetParam(), b);
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(stored(a, "leeway").toString(), "typed for A");
    EXPECT_TRUE(stored(b, "leeway").toString().isEmpty());
    record.patientBinding->sync();
    EXPECT_EQ(record.txtFields[9]->text(), QString::number(b));
    EXPECT_TRUE(record.texts.at(QStringLiteral("leeway"))->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Roads, KeptWorkRoads, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return roadName(info.param); });

// A drawing begun while no patient is current (the start menu's free image window, CAD) is
// nobody's: when a patient is made current it stays, unsaved, nobody's; nothing is asked, and
// nothing is stored for anyone.
TEST_F(UnsavedWorkTest, ADrawingMadeForNobodyStaysNobodysWhenAPatientIsMadeCurrent)
{
    Forms::show<frmInizio>();  // no patient current
    QCoreApplication::processEvents();
    patients::openDrawingEditorFromImageWindow(filled(60, 40, Qt::white));
    auto& editor = Forms::get<ADO_Form>();
    ASSERT_FALSE(editor.patientBinding->isBound());
    editor.DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
    goTo(kRoads[0], b);
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    EXPECT_FALSE(editor.patientBinding->isBound());
    ASSERT_EQ(editor.DrawCanvas1->drawing().items().size(), 2u);  // the picture and the line
    EXPECT_EQ(editor.DrawCanvas1->drawing().items().back().kind, patients::DrawingItem::Kind::Line);
    EXPECT_TRUE(editor.holdsNobodysDrawing());
    EXPECT_TRUE(stored(a, "Disegno1").isNull());
    EXPECT_TRUE(stored(b, "Disegno1").isNull());
}

// The stored film of A, opened from the card's "Image": as it came it is no unsaved work, and
// nothing is asked when B becomes current; edited, it is asked about, and stored it replaces A's
// radiograph with the edited picture (discarded, A's radiograph stays as it was).
TEST_F(UnsavedWorkTest, TheImageWindowsEditsOfAStoredFilm)
{
    const struct {
        const char* name;
        bool edited;
        MsgResult answer;  // to the question, when one comes
    } cases[] = {
        {"as stored", false, MsgResult::OK},
        {"edited, stored for A", true, MsgResult::Yes},
        {"edited, discarded", true, MsgResult::No},
    };
    const QByteArray film = pngOf(filled(40, 30, Qt::white));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"), {film, a});
        byList(a);
        QCoreApplication::processEvents();
        ASSERT_EQ(CurrentPatient::id(), a);
        dlg->clear();
        Forms::get<frmScheda>().ImageCommand();
        auto& w = Forms::get<frmMain>();
        ASSERT_EQ(w.patientBinding->patient(), a);
        ASSERT_EQ(w.picture().size(), QSize(40, 30));
        ASSERT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
        if (c.edited) {
            w.Command11neg->click();  // the negative: white turns black
            dlg->answerMsgBox(c.answer);
        }
        goTo(kRoads[0], b);
        EXPECT_EQ(dlg->messages().size(), c.edited ? 1u : 0u) << messageTexts().join('\n').toStdString();
        EXPECT_TRUE(stored(b, "TeleRX").isNull());
        const QImage ofA = QImage::fromData(stored(a, "TeleRX").toByteArray());
        ASSERT_EQ(ofA.size(), QSize(40, 30));
        EXPECT_EQ(ofA.pixelColor(20, 15), c.answer == MsgResult::Yes ? QColor(Qt::black) : QColor(Qt::white));
        EXPECT_FALSE(w.patientBinding->isBound());
    }
}

// A's stored radiograph shown by the card's "Get Image" or "Edit" on an image window that a
// change of patient had left free: the window holds it for A, asks nothing (it is as stored), and
// empties itself when B becomes current, so neither A's film stays on screen for B nor can the
// clipboard's download store it as B's radiograph.
TEST_F(UnsavedWorkTest, TheCardsStoredFilmGoesWithItsPatient)
{
    const struct {
        const char* name;
        std::function<void(frmScheda&)> open;
    } openers[] = {
        {"Get Image", [](frmScheda& card) { card.GetImage(); }},
        {"Edit", [](frmScheda& card) { card.EditRadiograph(); }},
    };
    const QByteArray film = pngOf(filled(40, 30, Qt::white));
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"), {film, a});
    for (const auto& o : openers) {
        SCOPED_TRACE(o.name);
        byList(a);
        QCoreApplication::processEvents();
        ASSERT_EQ(CurrentPatient::id(), a);
        imagewindow::showFree();  // as a change of patient leaves it
        auto& w = Forms::get<frmMain>();
        ASSERT_FALSE(w.patientBinding->isBound());
        dlg->clear();
        auto& card = Forms::show<frmScheda>();
        o.open(card);
        ASSERT_EQ(w.picture().size(), QSize(40, 30));
        EXPECT_EQ(w.patientBinding->patient(), a);
        goTo(kRoads[0], b);
        EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
        EXPECT_TRUE(w.noImage());
        EXPECT_TRUE(stored(b, "TeleRX").isNull());
    }
}

// A store that fails is a stay: A's record text typed while the database is held by another
// program is not stored, the failure is told, and the record stays on A with the text; used again
// once the database is free, it stores the text for A and follows B.
TEST_F(UnsavedWorkTest, TheClinicalRecordStaysOnItsPatientWhenItsTextCannotBeStored)
{
    auto& record = Forms::get<frmCartellaClinica>();
    ASSERT_TRUE(patients::positionClinicalRecord());
    Forms::show(record);
    record.texts.at(QStringLiteral("leeway"))->setText(QStringLiteral("typed for A"));
    {
        LockHolder other;
        ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
        dlg->answerMsgBox(MsgResult::OK);
        goTo(kRoads[0], b);
        EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(record.patientBinding->patient(), a);
        EXPECT_EQ(record.txtFields[9]->text(), QString::number(a));
        EXPECT_EQ(record.texts.at(QStringLiteral("leeway"))->text(), "typed for A");
    }
    EXPECT_TRUE(stored(a, "leeway").toString().isEmpty());
    EXPECT_TRUE(stored(b, "leeway").toString().isEmpty());
    nextAction();
    EXPECT_TRUE(record.patientBinding->sync());
    EXPECT_EQ(stored(a, "leeway").toString(), "typed for A");
    EXPECT_TRUE(stored(b, "leeway").toString().isEmpty());
    EXPECT_EQ(record.txtFields[9]->text(), QString::number(b));
}

namespace {

const QByteArray& whiteFilm()
{
    static const QByteArray film = pngOf(filled(40, 30, Qt::white));
    return film;
}

}  // namespace

// A's stored film edited in the image window and a drawing begun for A in the drawing editor,
// when a new record is begun on the card (the start menu's "Add new patient", the card's "New")
// and its surname typed key by key, the event loop turning between keys: the record's ID shows
// at the first key, but a record being typed is no change of patient, so nothing is asked, the
// work stays where it is and every key lands in the surname. Stored, the record is the current
// patient: then each window asks once, naming A.
TEST_F(UnsavedWorkTest, ANewRecordBeingTypedIsNoChangeOfPatientUntilItIsStored)
{
    const struct {
        const char* name;
        const char* surname;
        bool fromStartMenu;
    } cases[] = {{"Add new patient", "Dana", true}, {"New", "Kyle", false}};
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"), {whiteFilm(), a});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        byList(a);
        QCoreApplication::processEvents();
        ASSERT_EQ(CurrentPatient::id(), a);
        auto& card = Forms::show<frmScheda>();
        const QString born = card.txtFields[6]->text();
        const QString xray = card.txtFields[7]->text();
        dlg->clear();
        card.ImageCommand();
        auto& w = Forms::get<frmMain>();
        ASSERT_EQ(w.patientBinding->patient(), a);
        w.Command11neg->click();  // the negative: white turns black, not stored
        patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
        auto& editor = Forms::get<ADO_Form>();
        ASSERT_EQ(editor.patientBinding->patient(), a);
        editor.DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
        ASSERT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();

        if (c.fromStartMenu) {
            auto& menu = Forms::show<frmInizio>();
            QCoreApplication::processEvents();
            menu.addNewPatient();
        } else {
            Forms::show(card);
            card.cmdNew->click();
        }
        ASSERT_EQ(card.Data1->editMode(), DataControl::EditMode::AddNew);
        for (const QChar ch : QString::fromLatin1(c.surname)) {
            QTest::keyClicks(card.txtFields[1], QString(ch));
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(card.txtFields[1]->text(), c.surname);
        EXPECT_FALSE(card.txtFields[0]->text().isEmpty());  // the new record's ID shows
        EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(w.patientBinding->patient(), a);
        EXPECT_EQ(w.picture().pixelColor(20, 15), QColor(Qt::black));
        EXPECT_EQ(editor.patientBinding->patient(), a);
        EXPECT_TRUE(editor.hasUnsavedDrawing());

        // completed and stored (the card leaves it for the list): each window asks once, naming A
        card.txtFields[2]->setText(QStringLiteral("Lia"));
        card.txtFields[6]->setText(born);
        card.txtFields[7]->setText(xray);
        card.Check2->setChecked(true);
        dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::Yes);
        card.List();
        QCoreApplication::processEvents();
        const qint64 added = CurrentPatient::id();
        EXPECT_EQ(CurrentPatient::surname(), c.surname);
        EXPECT_NE(added, a);
        const auto asked = questionsIn(*dlg);
        ASSERT_EQ(asked.size(), 2u) << messageTexts().join('\n').toStdString();
        for (const DialogCall& q : asked)
            EXPECT_TRUE(q.text.contains("Aldo Alfieri (" + QString::number(a) + ")")) << q.text.toStdString();
        // both stored for A; the windows follow the new patient
        EXPECT_EQ(QImage::fromData(stored(a, "TeleRX").toByteArray()).pixelColor(20, 15), QColor(Qt::black));
        EXPECT_FALSE(stored(a, "Disegno1").isNull());
        EXPECT_TRUE(stored(added, "TeleRX").isNull());
        EXPECT_TRUE(stored(added, "Disegno1").isNull());
        EXPECT_FALSE(w.patientBinding->isBound());
        EXPECT_EQ(editor.patientBinding->patient(), added);
        EXPECT_TRUE(editor.DrawCanvas1->drawing().isEmpty());
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ?, \"Disegno1\" = NULL WHERE \"ID\" = ?"),
            {whiteFilm(), a});
    }
}

// After "stay", one user action asks a window at most once: the card's "Image" for B uses the
// image window several times and asks it once; the next action asks again.
TEST_F(UnsavedWorkTest, OneActionAsksAWindowThatStayedOnce)
{
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" IN (?, ?)"), {whiteFilm(), a, b});
    auto& card = Forms::show<frmScheda>();
    card.ImageCommand();
    auto& w = Forms::get<frmMain>();
    w.Command11neg->click();
    dlg->answerMsgBox(MsgResult::Cancel);
    goTo(kRoads[0], b);
    ASSERT_EQ(questionsIn(*dlg).size(), 1u) << messageTexts().join('\n').toStdString();
    ASSERT_EQ(w.patientBinding->patient(), a);
    for (int action = 1; action <= 2; ++action) {
        SCOPED_TRACE(action);
        nextAction();
        dlg->clear();
        dlg->answerMsgBox(MsgResult::Cancel).answerMsgBox(MsgResult::OK);
        Forms::show(card);
        card.cmdImage->click();
        EXPECT_EQ(questionsIn(*dlg).size(), 1u) << messageTexts().join('\n').toStdString();
        // B's film is not taken in, and the user is told whose the window's picture is
        ASSERT_EQ(dlg->messages().size(), 2u) << messageTexts().join('\n').toStdString();
        EXPECT_TRUE(dlg->messages()[1].text.contains("Aldo Alfieri")) << dlg->messages()[1].text.toStdString();
        EXPECT_EQ(w.patientBinding->patient(), a);
        EXPECT_EQ(w.picture().pixelColor(20, 15), QColor(Qt::black));
    }
    EXPECT_EQ(QImage::fromData(stored(b, "TeleRX").toByteArray()).pixelColor(20, 15), QColor(Qt::white));
}

// "Close" in the start menu, its close box, or the clinical record's exit, while a window holds A's
// work not stored: asked first, with "Do not end Quendra" as the third answer. Stored: A's row holds it and the program
// ends; discarded: it ends, A's row as it was; not ending: the program runs on with the start
// menu on screen and the work where it was.
enum class WayOut {
    Close,                      // the start menu's "Close"
    CloseBox,                   // the start menu's close box
    RecordExit,                 // the clinical record's exit
    RecordCloseBox,             // its close box
    EraseAllTheLandmarks,       // the card's "Erase all the landmarks", answered Yes
    DeleteAllTheLandmarks,      // the personal tracing form's "Delete all the landmarks", answered Yes
    PersonalEnd,                // the personal asking window's "End"
    DiagnosisClose,             // the diagnosis window's "Close"
    DiagnosisCloseBox,          // its close box
    ReportClose,                // the diagnostic report's "Close"
    ReportCloseBox,             // its close box
    AnalysisReportClose,        // an analysis report's exit
    AnalysisReportCloseBox,     // its close box
    ResultsHubCloseBox,         // the results hub's close box
};

const char* wayOutName(WayOut w)
{
    switch (w) {
    case WayOut::Close: return "start_menus_Close";
    case WayOut::CloseBox: return "start_menus_close_box";
    case WayOut::RecordExit: return "clinical_records_exit";
    case WayOut::RecordCloseBox: return "clinical_records_close_box";
    case WayOut::EraseAllTheLandmarks: return "cards_Erase_all_the_landmarks";
    case WayOut::DeleteAllTheLandmarks: return "personal_tracings_Delete_all_the_landmarks";
    case WayOut::PersonalEnd: return "personal_asking_windows_End";
    case WayOut::DiagnosisClose: return "diagnosis_Close";
    case WayOut::DiagnosisCloseBox: return "diagnosis_close_box";
    case WayOut::ReportClose: return "diagnostic_reports_Close";
    case WayOut::ReportCloseBox: return "diagnostic_reports_close_box";
    case WayOut::AnalysisReportClose: return "analysis_reports_exit";
    case WayOut::AnalysisReportCloseBox: return "analysis_reports_close_box";
    case WayOut::ResultsHubCloseBox: return "results_hubs_close_box";
    }
    return "";
}

const WayOut kEveryWayOut[] = {
    WayOut::Close,          WayOut::CloseBox,          WayOut::RecordExit,          WayOut::RecordCloseBox,
    WayOut::EraseAllTheLandmarks, WayOut::DeleteAllTheLandmarks, WayOut::PersonalEnd, WayOut::DiagnosisClose,
    WayOut::DiagnosisCloseBox, WayOut::ReportClose,     WayOut::ReportCloseBox,      WayOut::AnalysisReportClose,
    WayOut::AnalysisReportCloseBox, WayOut::ResultsHubCloseBox,
};

// The window a way out is given in, shown.
Form& showWindowOf(WayOut way)
{
    switch (way) {
    case WayOut::Close:
    case WayOut::CloseBox: return Forms::show<frmInizio>();
    case WayOut::RecordExit:
    case WayOut::RecordCloseBox: return Forms::show<frmCartellaClinica>();
    case WayOut::EraseAllTheLandmarks: return Forms::show<frmScheda>();
    case WayOut::DeleteAllTheLandmarks: return Forms::show<frmTraceP>();
    case WayOut::PersonalEnd: return Forms::show<frmPicturaPersonal>();
    case WayOut::DiagnosisClose:
    case WayOut::DiagnosisCloseBox: return Forms::show<frmDiagnosi>();
    case WayOut::ReportClose:
    case WayOut::ReportCloseBox: return Forms::show<frmZav>();
    case WayOut::AnalysisReportClose:
    case WayOut::AnalysisReportCloseBox: return Forms::show<frmSteiner>();
    case WayOut::ResultsHubCloseBox: analyses::showResultsHub(); return Forms::get<frmFine>();
    }
    return Forms::show<frmInizio>();
}

// The two erasures ask their own question before the end's.
bool asksItsOwnQuestion(WayOut way)
{
    return way == WayOut::EraseAllTheLandmarks || way == WayOut::DeleteAllTheLandmarks;
}

// The way out given in its window (the answer to its own question queued first).
void takeWayOut(WayOut way, Form& window)
{
    switch (way) {
    case WayOut::Close: {
        auto* label = static_cast<frmInizio&>(window).Label2;
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(label, &e);
        }
        break;
    }
    case WayOut::RecordExit: static_cast<frmCartellaClinica&>(window).mnuEsci->trigger(); break;
    case WayOut::EraseAllTheLandmarks: static_cast<frmScheda&>(window).EraseLandmarks(); break;
    case WayOut::DeleteAllTheLandmarks: static_cast<frmTraceP&>(window).deleteAllLandmarks(); break;
    case WayOut::PersonalEnd: static_cast<frmPicturaPersonal&>(window).mnuEnd->trigger(); break;
    case WayOut::DiagnosisClose: static_cast<frmDiagnosi&>(window).mnuEsci->trigger(); break;
    case WayOut::ReportClose: static_cast<frmZav&>(window).Command7->click(); break;
    case WayOut::AnalysisReportClose: static_cast<ReportForm&>(window).Command7->click(); break;
    case WayOut::CloseBox:
    case WayOut::RecordCloseBox:
    case WayOut::DiagnosisCloseBox:
    case WayOut::ReportCloseBox:
    case WayOut::AnalysisReportCloseBox:
    case WayOut::ResultsHubCloseBox: window.close(); break;
    }
}

struct AtEnd {
    const char* name;
    bool drawing;  // the drawing editor's drawing, else the image window's edited film
    WayOut way;
    MsgResult answer;
};

class EndWithWork : public UnsavedWorkTest, public ::testing::WithParamInterface<AtEnd> {};

TEST_P(EndWithWork, TheProgramEndsOnlyAsTheUserSays)
{
    const AtEnd c = GetParam();
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"), {whiteFilm(), a});
    ADO_Form* editor = nullptr;
    frmMain* w = nullptr;
    if (c.drawing) {
        patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
        editor = &Forms::get<ADO_Form>();
        editor->DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
    } else {
        Forms::get<frmScheda>().ImageCommand();
        w = &Forms::get<frmMain>();
        w->Command11neg->click();
    }
    auto& menu = Forms::show<frmInizio>();
    QCoreApplication::processEvents();
    ASSERT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    dlg->answerMsgBox(c.answer);
    takeWayOut(c.way, c.way == WayOut::RecordExit ? static_cast<Form&>(Forms::get<frmCartellaClinica>()) : menu);
    const auto asked = questionsIn(*dlg);
    ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(asked[0].text.contains("Aldo Alfieri (" + QString::number(a) + ")")) << asked[0].text.toStdString();
    EXPECT_TRUE(asked[0].text.endsWith("Quendra is about to end.")) << asked[0].text.toStdString();
    ASSERT_EQ(asked[0].buttonTexts.size(), 3);
    EXPECT_EQ(asked[0].buttonTexts[2], "Do not end Quendra");
    EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    const QImage film = QImage::fromData(stored(a, "TeleRX").toByteArray());
    if (c.answer == MsgResult::Cancel) {
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(menu.isVisible());
        EXPECT_FALSE(programEnding());
        if (editor) {
            EXPECT_TRUE(editor->hasUnsavedDrawing());
        }
        if (w) {
            EXPECT_EQ(w->picture().pixelColor(20, 15), QColor(Qt::black));
        }
        EXPECT_TRUE(stored(a, "Disegno1").isNull());
        EXPECT_EQ(film.pixelColor(20, 15), QColor(Qt::white));
        return;
    }
    EXPECT_EQ(ends, 1);
    const bool kept = c.answer == MsgResult::Yes;
    EXPECT_EQ(!stored(a, "Disegno1").isNull(), kept && c.drawing);
    EXPECT_EQ(film.pixelColor(20, 15), kept && !c.drawing ? QColor(Qt::black) : QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Answers, EndWithWork,
                         ::testing::Values(AtEnd{"drawing_stored_by_Close", true, WayOut::Close, MsgResult::Yes},
                                           AtEnd{"drawing_discarded_by_the_close_box", true, WayOut::CloseBox, MsgResult::No},
                                           AtEnd{"drawing_kept_by_Close", true, WayOut::Close, MsgResult::Cancel},
                                           AtEnd{"drawing_kept_by_the_records_exit", true, WayOut::RecordExit, MsgResult::Cancel},
                                           AtEnd{"film_stored_by_the_close_box", false, WayOut::CloseBox, MsgResult::Yes},
                                           AtEnd{"film_discarded_by_the_records_exit", false, WayOut::RecordExit, MsgResult::No},
                                           AtEnd{"film_kept_by_the_close_box", false, WayOut::CloseBox, MsgResult::Cancel}),
                         [](const ::testing::TestParamInfo<AtEnd>& info) { return std::string(info.param.name); });

namespace {

// What the program's end meets: A's drawing not saved, answered "Do not end Quendra"; the same
// answered "Store it for A", where the store does not happen (A's stored drawing, never shown,
// is not replaced); a new record half typed on the card, answered "Do not end Quendra".
enum class Unended { DrawingKept, DrawingNotStored, HalfTypedRecordKept };

const char* unendedName(Unended u)
{
    switch (u) {
    case Unended::DrawingKept: return "drawing_kept";
    case Unended::DrawingNotStored: return "drawing_not_stored";
    case Unended::HalfTypedRecordKept: return "half_typed_record_kept";
    }
    return "";
}

class EveryWayOutStays : public UnsavedWorkTest, public ::testing::WithParamInterface<std::tuple<WayOut, Unended>> {};

}  // namespace

// Every way out of the program, answered so that the program does not end: nothing of the command
// is done (every landmark and personal point of A's, every row of every table as it was), the
// window it was given in stays on screen with every other window as it was, and the work is kept.
TEST_P(EveryWayOutStays, NothingOfTheCommandIsDoneAndItsWindowStays)
{
    const auto [way, work] = GetParam();
    // A's landmarks (built-in and personal), and for a store that cannot be made a drawing stored
    // for A and never shown
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"N\" = '12', \"NY\" = '34', \"S\" = '56', \"SY\" = '78' "
                       "WHERE \"ID\" = ?"),
        {a});
    for (const qint64 code : {3, 2, 101})
        sql(QStringLiteral("INSERT INTO \"TuttiPunti\" (\"ID\", \"X\", \"Y\") VALUES (?, '1', '2')"), {a * 1000000 + code});
    if (work == Unended::DrawingNotStored) {
        patients::CanvasDrawing stored;
        stored.addLine({0, 0}, {120, 80});
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?"), {stored.toSvg(), a});
    }
    ADO_Form* editor = nullptr;
    if (work == Unended::HalfTypedRecordKept) {
        Forms::show<frmInizio>().addNewPatient();
        QTest::keyClicks(Forms::get<frmScheda>().txtFields[1], QStringLiteral("Verdi"));
    } else {
        patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
        editor = &Forms::get<ADO_Form>();
        editor->DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
    }
    Form& window = showWindowOf(way);
    nextAction();
    dlg->clear();
    const QMap<QString, QList<QVariantList>> before = everyTable();
    const QSet<QWidget*> shown = onScreen();
    ASSERT_TRUE(window.isVisible());
    // the command's own question ("Erase ...?") comes first, answered Yes
    const size_t own = asksItsOwnQuestion(way) ? 1 : 0;
    if (own)
        dlg->answerMsgBox(MsgResult::Yes);
    switch (work) {
    case Unended::DrawingKept:
    case Unended::HalfTypedRecordKept: dlg->answerUnsaved(UnsavedAnswer::Stay); break;
    case Unended::DrawingNotStored:
        dlg->answerUnsaved(UnsavedAnswer::Store).answerMsgBox(MsgResult::No).answerMsgBox(MsgResult::OK);
        break;
    }
    takeWayOut(way, window);
    QCoreApplication::processEvents();

    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(programEnding());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(onScreen() == shown) << "the windows on screen changed";
    EXPECT_TRUE(everyTable() == before) << "the database changed";
    EXPECT_EQ(dlg->pending(), 0) << dlg->pendingKinds().join(',').toStdString();
    const auto asked = questionsIn(*dlg);
    ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(asked[0].buttonTexts.value(2), "Do not end Quendra");
    if (work == Unended::DrawingNotStored) {
        EXPECT_EQ(messageTexts().size(), own + 3) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(messageTexts().last(), patients::texts::NotEndedNotStored);
    } else {
        EXPECT_EQ(messageTexts().size(), own + 1) << messageTexts().join('\n').toStdString();
    }
    if (editor) {
        EXPECT_TRUE(editor->hasUnsavedDrawing());
        EXPECT_EQ(editor->patientBinding->patient(), a);
    } else {
        auto& card = Forms::get<frmScheda>();
        EXPECT_EQ(card.Data1->editMode(), DataControl::EditMode::AddNew);
        EXPECT_EQ(card.txtFields[1]->text(), "Verdi");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryWayOutStays,
                         ::testing::Combine(::testing::ValuesIn(kEveryWayOut),
                                            ::testing::Values(Unended::DrawingKept, Unended::DrawingNotStored,
                                                              Unended::HalfTypedRecordKept)),
                         [](const ::testing::TestParamInfo<std::tuple<WayOut, Unended>>& info) {
                             return std::string(wayOutName(std::get<0>(info.param))) + "_" +
                                    unendedName(std::get<1>(info.param));
                         });

// The end offers a store only for work the store can take. The drawing editor's "Main Form" hands
// the image window a picture larger than a radiograph may be: the end asks about it without a
// store, saying why, and "Do not end Quendra" keeps it. A store chosen at the end that fails (the
// file locked by another program) is told by its cause, then that Quendra does not end.
TEST_F(UnsavedWorkTest, TheEndOffersAStoreOnlyForWhatTheStoreTakesAndTellsAFailedOne)
{
    namespace IT = intake::texts::imagewin;
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"), {pngOf(filled(600, 600, Qt::white)), a});
    Forms::get<frmScheda>().ImageCommand();
    auto& w = Forms::get<frmMain>();
    w.Command8->click();  // CAD
    auto& editor = Forms::get<ADO_Form>();
    ASSERT_TRUE(editor.isVisible());
    editor.cmdMainForm->click();
    ASSERT_TRUE(w.isVisible());
    ASSERT_TRUE(w.holdsUnstoredFilm());
    ASSERT_EQ(w.patientBinding->patient(), a);
    ASSERT_GT(w.picture().width(), 530);
    auto& menu = Forms::show<frmInizio>();
    nextAction();
    dlg->clear();
    const QVariantMap before = row(a);
    dlg->answerUnsaved(UnsavedAnswer::Stay);
    click(menu.Label2);
    auto asked = questionsIn(*dlg);
    ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(asked[0].buttonTexts, (QStringList{QString(), "Discard it", "Do not end Quendra"}));
    EXPECT_TRUE(asked[0].text.contains(IT::tooBigForTracing.trimmed())) << asked[0].text.toStdString();
    EXPECT_TRUE(asked[0].text.contains("Aldo Alfieri (" + QString::number(a) + ")")) << asked[0].text.toStdString();
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(w.holdsUnstoredFilm());
    EXPECT_TRUE(row(a) == before) << "A's row changed";
    // discarded, the program ends
    nextAction();
    dlg->clear();
    dlg->answerUnsaved(UnsavedAnswer::Discard);
    click(menu.Label2);
    EXPECT_EQ(questionsIn(*dlg).size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(row(a) == before) << "A's row changed";
    unloadEverything(true);

    // A's drawing, stored at the end while another program holds the file
    ends = 0;
    ASSERT_TRUE(Forms::show<frmScheda>().Data1->seekKey(a));
    patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
    auto& drawing = Forms::get<ADO_Form>();
    drawing.DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
    auto& menu2 = Forms::show<frmInizio>();
    nextAction();
    dlg->clear();
    {
        LockHolder other;
        ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
        dlg->answerUnsaved(UnsavedAnswer::Store).answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::OK);
        click(menu2.Label2);
    }
    EXPECT_EQ(dlg->pending(), 0) << dlg->pendingKinds().join(',').toStdString();
    ASSERT_EQ(dlg->messages().size(), 3u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(dlg->messages()[1].text.contains("lock", Qt::CaseInsensitive)) << dlg->messages()[1].text.toStdString();
    EXPECT_EQ(dlg->messages()[2].text, patients::texts::NotEndedNotStored);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(programEnding());
    EXPECT_TRUE(menu2.isVisible());
    EXPECT_TRUE(drawing.hasUnsavedDrawing());
    EXPECT_TRUE(stored(a, "Disegno1").isNull());
}

// The end is marked as soon as the user answered its question so that the program ends, before
// the store he chose: with no decoder idle, "Store it" of the image window's picture stores it and
// the program ends without starting a decoder. "Do not end Quendra" marks nothing; a store chosen
// that fails (the file held by another program) leaves nothing marked: the program goes on and
// decodes pictures again.
TEST_F(UnsavedWorkTest, TheEndIsMarkedOnceAnsweredAndNoDecoderStartsAfter)
{
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"), {whiteFilm(), a});
    Forms::get<frmScheda>().ImageCommand();
    auto& w = Forms::get<frmMain>();
    w.Command11neg->click();
    ASSERT_TRUE(w.holdsUnstoredFilm());
    auto& menu = Forms::show<frmInizio>();
    nextAction();
    // a decoder that marks each start of its own
    const test::DecoderSettingsGuard settings;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString started = dir.filePath(QStringLiteral("started"));
    const QString marking = test::decoderScript(dir, QStringLiteral("marking-decoder"),
                                                ": >> " + QFile::encodeName(started) + "\nexec " +
                                                    QFile::encodeName(settings.program));
    ASSERT_FALSE(marking.isEmpty());
    imaging::decoder::setProgram(marking);  // (the idle processes of the one before go)
    imaging::decoder::endIdle();

    // "Do not end Quendra": nothing marked
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Cancel);
    menu.close();
    EXPECT_EQ(questionsIn(*dlg).size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(platform::programIsEnding());
    EXPECT_FALSE(programEnding());

    // "Store it" while another program holds the file: the store fails, the program goes on
    nextAction();
    dlg->clear();
    {
        LockHolder other;
        ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
        dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::OK);
        menu.close();
    }
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(w.holdsUnstoredFilm());
    EXPECT_EQ(messageTexts().last(), patients::texts::NotEndedNotStored) << messageTexts().join('\n').toStdString();
    EXPECT_FALSE(platform::programIsEnding()) << "the program goes on: its end is not marked";
    EXPECT_FALSE(programEnding());
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    EXPECT_FALSE(imaging::decodeGuarded(whiteFilm(), &why).isNull());
    EXPECT_EQ(why, imaging::PictureGate::Ok) << "it decodes again";
    imaging::decoder::endIdle();
    QFile::remove(started);

    // "Store it": stored, and the program ends without a decoder started after the answer
    nextAction();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Yes);
    menu.close();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(QImage::fromData(stored(a, "TeleRX").toByteArray()).pixelColor(20, 15), QColor(Qt::black));
    EXPECT_FALSE(QFile::exists(started)) << "a decoder was started during the end";
}

// A drawing editor that stayed on A while B is current: every command that would hand its work on
// for B, or take B's in, asks again; answered "stay", nothing of A's reaches B's row or windows,
// nothing of B's comes in, and the editor holds A's drawing and names A in its title.
TEST_F(UnsavedWorkTest, ADrawingEditorThatStayedHandsNothingOnForTheCurrentPatient)
{
    using Kind = patients::DrawingItem::Kind;
    patients::CanvasDrawing ofB;
    ofB.addRectangle({1, 1, 5, 5});
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Disegno1\" = ?, \"Sovrapp\" = ? WHERE \"ID\" = ?"),
        {ofB.toSvg(), ofB.toSvg(), b});
    std::vector<QImage> simulated;
    patients::links::openSimulation = [&](const QImage& picture, qint64) { simulated.push_back(picture); };
    patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
    auto& editor = Forms::get<ADO_Form>();
    patients::CanvasDrawing& drawing = editor.DrawCanvas1->drawing();
    drawing.addLine({5, 5}, {50, 30});
    drawing.select(drawing.currentNumber());
    const auto kinds = [&drawing] {
        std::vector<Kind> out;
        for (const patients::DrawingItem& item : drawing.items())
            out.push_back(item.kind);
        return out;
    };
    const std::vector<Kind> made = kinds();
    dlg->answerMsgBox(MsgResult::Cancel);
    goTo(kRoads[0], b);
    ASSERT_EQ(editor.patientBinding->patient(), a);
    const QString whose = "Aldo Alfieri (" + QString::number(a) + ")";
    const QVariantMap bBefore = row(b);

    const struct {
        const char* name;
        std::function<void()> run;
    } commands[] = {
        {"Main Form", [&] { editor.cmdMainForm->click(); }},
        {"VTO", [&] { editor.cmdVto->click(); }},
        {"Duplicate for VTO", [&] { editor.cmdDuplicateVto->click(); }},
        {"Load First Drowing", [&] { editor.HoverButton8->click(); }},
        {"Load Superimposition", [&] { editor.cmdLoadSuperimposition->click(); }},
        {"opened for B", [] {
             patients::openDrawingEditor(filled(30, 20, Qt::black), QStringLiteral("Bruno"), QStringLiteral("Bianchi"));
         }},
        {"opened from the image window", [] { patients::openDrawingEditorFromImageWindow(filled(30, 20, Qt::black)); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        nextAction();
        dlg->clear();
        dlg->answerMsgBox(MsgResult::Cancel);
        Clipboard::clear();
        Forms::show(editor);  // (asks as it is shown: a later action)
        nextAction();
        dlg->clear();
        dlg->answerMsgBox(MsgResult::Cancel);
        command.run();
        const auto asked = questionsIn(*dlg);
        ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
        EXPECT_TRUE(asked[0].text.contains(whose)) << asked[0].text.toStdString();
        EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(editor.patientBinding->patient(), a);
        EXPECT_EQ(kinds(), made);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_TRUE(editor.windowTitle().contains(whose)) << editor.windowTitle().toStdString();
        EXPECT_EQ(editor.Label2->text(), "Alfieri");
        EXPECT_TRUE(simulated.empty());
        EXPECT_TRUE(Clipboard::image().isNull());
        EXPECT_TRUE(Forms::ifLoaded<frmMain>() == nullptr || Forms::ifLoaded<frmMain>()->noImage());
        EXPECT_EQ(row(b), bBefore);
    }
}

// "Save Drowing" on an editor that stayed on A while B is current says whose drawing it is and
// how to store it, and stops there (no question follows); nothing is stored anywhere.
TEST_F(UnsavedWorkTest, AStayedDrawingsRefusedStoreSaysWhoseItIsAndWhatToDo)
{
    patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
    auto& editor = Forms::get<ADO_Form>();
    editor.DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
    dlg->answerMsgBox(MsgResult::Cancel);
    goTo(kRoads[0], b);
    nextAction();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    editor.cmdSaveDrowing->click();
    ASSERT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(dlg->messages()[0].text, "The drawing belongs to Aldo Alfieri (" + QString::number(a)
                                           + "); make that patient current to store it.");
    EXPECT_TRUE(stored(a, "Disegno1").isNull());
    EXPECT_TRUE(stored(b, "Disegno1").isNull());
    EXPECT_EQ(editor.patientBinding->patient(), a);
}

// The image window's question says when storing replaces the radiograph the patient has stored
// (as the replace command's notice does afterwards), and only then.
TEST_F(UnsavedWorkTest, TheImageWindowsQuestionSaysWhenAStoreReplacesTheStoredRadiograph)
{
    const struct {
        const char* name;
        bool storedBefore;
    } cases[] = {{"a stored radiograph edited", true}, {"a picture not stored yet", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"),
            {c.storedBefore ? QVariant(whiteFilm()) : QVariant(), a});
        byList(a);
        QCoreApplication::processEvents();
        dlg->clear();
        if (c.storedBefore) {
            Forms::get<frmScheda>().ImageCommand();
            Forms::get<frmMain>().Command11neg->click();
        } else {
            imagewindow::showForPatient(QStringLiteral("Aldo"), QStringLiteral("Alfieri"), QString::number(a), true);
            ASSERT_TRUE(Forms::get<frmMain>().importPicture(filled(40, 30, Qt::darkGreen)));
        }
        dlg->answerMsgBox(MsgResult::No);
        goTo(kRoads[0], b);
        const auto asked = questionsIn(*dlg);
        ASSERT_EQ(asked.size(), 1u) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(asked[0].text.contains("Stored, it replaces the radiograph stored for Aldo Alfieri ("
                                         + QString::number(a) + "): the previous cephalometric trace is left in memory"),
                  c.storedBefore)
            << asked[0].text.toStdString();
        EXPECT_EQ(asked[0].title, "Main Form \u2013 Aldo Alfieri (" + QString::number(a) + ")");
    }
}
