// Work the user has not saved in a bound window survives a change of patient by every road: it
// is stored for its own patient (the clinical record's typed text), asked about (the drawing
// editor's drawing, the image window's film not yet stored: store for A / discard / stay on A), or
// put aside for its patient and placed again when he is current (the tooth-size form's points).
// A store that fails keeps the window where it is, with the work. Each answer is checked against
// the rows of A and B and against what the window then shows.
#include <QBuffer>
#include <QSqlRecord>

#include "PatientRoads.h"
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
#include "patients/port/PatientsPort.h"
#include "platform/Clipboard.h"
#include "platform/Database.h"
#include "platform/LockHolder.h"
#include "support/PictureBytes.h"

using namespace quendra;
using namespace quendra::test;

namespace {

QImage filled(int w, int h, const QColor& c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Two patients with complete cards, A ("Alfieri") current on the card, as a run leaves it.
class UnsavedWorkTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        a = add(QStringLiteral("Alfieri"), QStringLiteral("Aldo"));
        b = add(QStringLiteral("Bianchi"), QStringLiteral("Bruno"));
        auto& card = Forms::show<frmScheda>();
        ASSERT_TRUE(card.Data1->seekKey(a));
        QCoreApplication::processEvents();
        ASSERT_EQ(CurrentPatient::id(), a);
    }
    void TearDown() override
    {
        Clipboard::clear();
        WindowTest::TearDown();
    }
    static qint64 add(const QString& surname, const QString& firstName)
    {
        return sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", "
                                  "\"Data di nascita\", \"Data RX\") VALUES (?, ?, 1, '2009-02-03', '2021-04-05')"),
                   {surname, firstName})
            .lastInsertId()
            .toLongLong();
    }
    static QVariantMap row(qint64 id)
    {
        QSqlQuery q = sql(QStringLiteral("SELECT * FROM \"Pazienti\" WHERE \"ID\" = ?"), {id});
        QVariantMap out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out[q.record().fieldName(i)] = q.value(i);
        return out;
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

    // The user's next action: the event loop has turned since the last one.
    static void nextAction() { QCoreApplication::processEvents(); }

    qint64 a = 0;
    qint64 b = 0;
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
    // "Save Drowing" while B is current: nothing goes into B's row; asked again, still kept
    nextAction();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::Cancel);
    editor.SaveDrowing();
    EXPECT_EQ(dlg->messages().size(), 3u) << messageTexts().join('\n').toStdString();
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
    // "Start Tracing", as shown for a patient: nothing stored for B (nor for A), asked again
    nextAction();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Cancel);
    w.Command17->setEnabled(true);
    w.Command17->click();
    EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(stored(b, "TeleRX").isNull());
    EXPECT_TRUE(stored(a, "TeleRX").isNull());
    EXPECT_EQ(w.picture().size(), QSize(40, 30));
    // another window hands in a picture of B's (as the simulation's "Modify" does): asked again,
    // still kept, the window takes nothing of B's in and stays A's
    nextAction();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Cancel);
    Clipboard::setImage(filled(20, 10, Qt::black));
    EXPECT_EQ(imagewindow::importClipboardPicture(), imagewindow::ClipboardImport::NoPicture);
    imagewindow::showForPatient(QStringLiteral("Bruno"), QStringLiteral("Bianchi"), QString::number(b), true);
    EXPECT_EQ(dlg->messages().size(), 1u) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(w.picture().size(), QSize(40, 30));
    EXPECT_EQ(w.patientBinding->patient(), a);
    EXPECT_EQ(w.Label2->text(), "Alfieri");
    // the start menu's free image window: asked first, discarded, then the window is free
    nextAction();
    dlg->answerMsgBox(MsgResult::No);
    imagewindow::showFree();
    EXPECT_EQ(dlg->messages().size(), 2u) << messageTexts().join('\n').toStdString();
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
// nobody's: when a patient is made current it stays, unsaved, as his; nothing is asked.
TEST_F(UnsavedWorkTest, ADrawingMadeForNobodyStaysWhenAPatientIsMadeCurrent)
{
    Forms::show<frmInizio>();  // no patient current
    QCoreApplication::processEvents();
    patients::openDrawingEditorFromImageWindow(filled(60, 40, Qt::white));
    auto& editor = Forms::get<ADO_Form>();
    ASSERT_FALSE(editor.patientBinding->isBound());
    editor.DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
    goTo(kRoads[0], b);
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(editor.patientBinding->patient(), b);
    ASSERT_EQ(editor.DrawCanvas1->drawing().items().size(), 2u);  // the picture and the line
    EXPECT_EQ(editor.DrawCanvas1->drawing().items().back().kind, patients::DrawingItem::Kind::Line);
    EXPECT_TRUE(editor.hasUnsavedDrawing());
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
