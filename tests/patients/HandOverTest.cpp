// The image window hands its picture over: to tracing ("Start Tracing"), as a replacement of the
// stored radiograph ("Download from Clipboard"), and to the calibration form.
#include <QBuffer>
#include <QTest>

#include <QFile>

#include "WindowFixture.h"
#include "support/TestEnv.h"
#include "platform/LockHolder.h"
#include "platform/PlatformTexts.h"
#include "intake/IntakeTexts.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "Composition.h"
#include "patients/ADO_Form.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmFind.h"
#include "patients/PatientTexts.h"
#include "patients/frmScheda.h"
#include "patients/core/PatientModels.h"
#include "patients/frmSetup.h"
#include "platform/PictureFile.h"
#include "support/PendingPictures.h"
#include "support/PictureBytes.h"

using namespace quendra;
using namespace quendra::test;
namespace IT = quendra::intake::texts::imagewin;

namespace {

}  // namespace

// Each test starts with addPatient, which inserts the patient and sets card and w; until then both
// pointers are null. The calibration tests below reuse this fixture.
class HandOverTest : public WindowTest {
protected:
    // A complete patient, current on the card; the image window in tracing mode for him.
    qint64 addPatient(const QByteArray& radiograph = {})
    {
        // An empty radiograph argument binds a null value typed as QByteArray, so TeleRX holds SQL
        // NULL rather than an empty blob; the tests that check stored(id, "TeleRX").isNull() rely
        // on this.
        QSqlQuery q = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                          "\"Data RX\", \"TeleRX\") VALUES ('Raggi', 'Ugo', 1, '2001-05-01', '2012-06-01', ?)",
                          {radiograph.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(radiograph)});
        const qint64 id = q.lastInsertId().toLongLong();
        // The card is sought by primary key onto the new row. The image window is put in tracing
        // mode for the same id, so what it hands over belongs to that row.
        card = &Forms::show<frmScheda>();
        card->Data1->setIndex("PrimaryKey");
        card->Data1->Seek("=", id);
        wireProgram();
        w = &Forms::get<frmMain>();
        w->setTracingMode("Ugo", "Raggi", QString::number(id));
        Forms::show(*w);
        return id;
    }
    QImage storedRadiograph(qint64 id)
    {
        // Decodes the TeleRX bytes with readPictureData. The tests compare only the size of the
        // image.
        return readPictureData(stored(id, "TeleRX").toByteArray()).image;
    }
    // Set by addPatient and reassigned on each call, so after a second addPatient it points at the
    // form positioned on the newer patient.
    frmScheda* card = nullptr;
    frmMain* w = nullptr;
};

// 530 x 530 is accepted as it is: it is stored unscaled, the image window hides and the
// methodology form opens with every method box cleared.
TEST_F(HandOverTest, StartTracingStoresAPictureUpTo530PixelsAndOpensTheMethodology)
{
    const qint64 id = addPatient();
    auto& m = Forms::get<frmMetodica>();
    // Checked beforehand so the loop at the end proves the hand-over clears a box that was set,
    // not merely one that was never set.
    m.CheckRicketts->setChecked(true);
    ASSERT_TRUE(w->importPicture(filled(530, 530)));
    w->Command17->click();
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(storedRadiograph(id).size(), QSize(530, 530));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(m.isVisible());
    for (QCheckBox* b : {m.CheckZavro, m.CheckRicketts, m.CheckStainer, m.CheckDowns, m.CheckMcNamara})
        EXPECT_FALSE(b->isChecked());
}

TEST_F(HandOverTest, ALargeRadiographCroppedToASelectionMadeWithTheMouseIsAcceptedForTracing)
{
    const qint64 id = addPatient();
    auto& m = Forms::get<frmMetodica>();
    ASSERT_TRUE(w->importPicture(filled(2000, 2500)));
    // the mouse tool "Select", then a drag over the picture
    w->cmbMouseTool->setCurrentIndex(w->cmbMouseTool->findText(QStringLiteral("Select")));
    // Confirms that choosing "Select" in the combo put the view in mouse tool 1, which the drag
    // below needs.
    ASSERT_EQ(w->Imaging->mouseTool(), 1);
    w->Imaging->setZoom(0.25);
    QWidget* view = w->Imaging->viewport();
    // The corners are mapped from image to view coordinates at the 0.25 zoom. The drag therefore
    // covers image pixels (100,100) to (600,620), which is 500 x 520 as the selection check
    // expects.
    const QPoint from = w->Imaging->imageToView(QPointF(100, 100)).toPoint();
    const QPoint to = w->Imaging->imageToView(QPointF(600, 620)).toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    ASSERT_EQ(w->doc().selection(), QRect(100, 100, 500, 520));
    // Effects, Crop, Selection
    w->mnuEffects_Open();
    ASSERT_TRUE(w->mnuEffects[0]->isEnabled());
    ASSERT_TRUE(w->mnuEffectsCrop[0]->isEnabled());
    w->mnuEffectsCrop[0]->trigger();
    // The crop leaves 500 x 520, under the 530 limit, so Start Tracing below stores it without any
    // message.
    EXPECT_EQ(w->picture().size(), QSize(500, 520));
    EXPECT_FALSE(w->doc().hasSelection());
    w->Command17->click();
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(storedRadiograph(id).size(), QSize(500, 520));
    EXPECT_TRUE(m.isVisible());
}

TEST_F(HandOverTest, TooBigPicturesAreRefusedEnglishWithResizeByStartTracingItalianWithoutByReplace)
{
    const qint64 id = addPatient();
    // 4320 / 15 is 288 and 500 / 15 is 33 in integer division. A refused Start Tracing moves the
    // view to (288, 33) at 520 x 520.
    const QRect frame(4320 / 15, 500 / 15, 520, 520);
    // Each size is one pixel over the limit in just one dimension, so width and height are each
    // checked alone.
    for (QSize size : {QSize(531, 10), QSize(10, 531)}) {
        SCOPED_TRACE(size.width());
        // Reset before each click so the geometry check shows that this click, and only this one,
        // resized the view.
        w->Imaging->setGeometry(10, 10, 100, 100);
        ASSERT_TRUE(w->importPicture(filled(size.width(), size.height())));
        // clear() drops the messages of earlier passes, so the count of 1 covers only this click.
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        w->Command17->click();
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages()[0].text, IT::tooBigForTracing);
        EXPECT_TRUE(dlg->messages()[0].text.contains(
            "download Quendra Video from README.md, section \"A scanned film, from file to tracing\") "));
        // ... a section the README has
        QFile readme(testDataDir() + QStringLiteral("/../../README.md"));
        ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(readme.readAll()).contains(QStringLiteral("\n## A scanned film, from file to tracing\n")));
        EXPECT_EQ(w->Imaging->geometry(), frame);
        EXPECT_TRUE(stored(id, "TeleRX").isNull());
        EXPECT_TRUE(w->isVisible());

        w->Imaging->setGeometry(10, 10, 100, 100);
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        // Download from Clipboard refuses the same picture in Italian and leaves the 100 x 100
        // geometry untouched, unlike Start Tracing.
        w->Command2->click();
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_TRUE(dlg->messages()[0].text.startsWith(QString::fromUtf8("L'immagine è troppo grande")));
        EXPECT_EQ(w->Imaging->geometry(), QRect(10, 10, 100, 100));
        EXPECT_TRUE(stored(id, "TeleRX").isNull());
    }
}

TEST_F(HandOverTest, StartTracingWithoutAPictureOnlySaysSo)
{
    const qint64 id = addPatient();
    dlg->answerMsgBox(MsgResult::OK);
    w->Command17->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, IT::noImageForTracing);
    EXPECT_EQ(dlg->messages()[0].title, "Attention!");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(stored(id, "TeleRX").isNull());
    // The methodology form may never have been loaded, so ifLoaded is checked for null before its
    // visibility is read.
    EXPECT_FALSE(Forms::ifLoaded<frmMetodica>() && Forms::ifLoaded<frmMetodica>()->isVisible());
}

TEST_F(HandOverTest, StoredRadiographNoKeepsItAndTracesIt)
{
    const QByteArray old = pngOf(filled(300, 200, Qt::black));
    const qint64 id = addPatient(old);
    auto& m = Forms::get<frmMetodica>();
    ASSERT_TRUE(w->importPicture(filled(400, 400)));
    // No to the replace question keeps the stored bytes exactly. The 300 x 200 stored film is
    // traced, not the imported 400 x 400.
    dlg->answerMsgBox(MsgResult::No);
    w->Command17->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, IT::replaceQuestion);
    EXPECT_EQ(dlg->messages()[0].title, "Attenzione!");
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(stored(id, "TeleRX").toByteArray(), old);
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(m.CheckZavro->isChecked());  // as the dialog comes up, not cleared here
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Forms::get<frmPictura>().Picture1->picture().size(), QSize(300, 200));
}

TEST_F(HandOverTest, StoredRadiographYesReplacesItAndGoesBackToTheCard)
{
    const qint64 id = addPatient(pngOf(filled(300, 200, Qt::black)));
    ASSERT_TRUE(w->importPicture(filled(400, 400)));
    // Yes answers the replace question and OK answers the confirmation that follows, hence the two
    // messages.
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
    w->Command17->click();
    ASSERT_EQ(dlg->messages().size(), 2u);
    EXPECT_EQ(dlg->messages()[1].text, IT::radiographReplaced);
    EXPECT_EQ(storedRadiograph(id).size(), QSize(400, 400));
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(Forms::ifLoaded<frmMetodica>() && Forms::ifLoaded<frmMetodica>()->isVisible());
}

TEST_F(HandOverTest, ReplaceWithoutAStoredRadiographStoresNothingAndReturnsToTheCard)
{
    const qint64 id = addPatient();
    ASSERT_TRUE(w->importPicture(filled(100, 100)));
    // With no stored radiograph, Download from Clipboard neither asks nor stores, and goes
    // straight back to the card.
    w->Command2->click();
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_TRUE(stored(id, "TeleRX").isNull());
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(HandOverTest, ReplaceWithoutAPictureOffersTheScreenAsLightBox)
{
    const QByteArray old = pngOf(filled(300, 200, Qt::black));
    const qint64 id = addPatient(old);
    // No to the light-box question leaves the image window open and the stored film untouched.
    dlg->answerMsgBox(MsgResult::No);
    w->Command2->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, IT::negatoscopeQuestion);
    EXPECT_EQ(dlg->messages()[0].title, "Attention!");
    EXPECT_EQ(stored(id, "TeleRX").toByteArray(), old);
    EXPECT_TRUE(w->isVisible());

    // Yes: the blank light box is traced on, and the stored radiograph is never overwritten.
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Yes);
    w->Command2->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(Forms::get<frmMetodica>().isVisible());
    auto& pictura = Forms::get<frmPictura>();
    ASSERT_TRUE(pictura.showsLightBox());
    const QImage shown = pictura.Picture1->picture();
    // The light box is white at its centre.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::white));
    pictura.positionOnCurrentPatient();  // the road to the landmarks stands on the same patient
    EXPECT_TRUE(pictura.showsLightBox());
    // Even an explicit record update from the tracing form leaves TeleRX as it was, so the light
    // box is never written as the radiograph.
    ASSERT_TRUE(pictura.Data1->UpdateRecord());
    EXPECT_EQ(stored(id, "TeleRX").toByteArray(), old);

    // Another patient and back: the stored radiograph is shown again, and still stored.
    const qint64 other = addPatient();
    ASSERT_TRUE(pictura.positionOn(other));
    EXPECT_FALSE(pictura.showsLightBox());
    ASSERT_TRUE(pictura.positionOn(id));
    EXPECT_EQ(pictura.Picture1->picture().size(), QSize(300, 200));
    // Unloading every form must not write the light box over the film either.
    Forms::unloadAll();
    EXPECT_EQ(stored(id, "TeleRX").toByteArray(), old);
}

// ---- calibration ---------------------------------------------------------------------------

class CalibrationTest : public HandOverTest {
protected:
    // Each call adds a new patient and sets id, so a loop that calls open gets a fresh row each
    // time. EXPECT macros are used because gtest's ASSERT macros need a function returning void.
    frmSetup& open()
    {
        id = addPatient();
        w->importPicture(filled(400, 400, Qt::white));
        // The calibration button hands the imported white 400 x 400 picture to frmSetup and hides
        // the image window.
        w->Command29tara->click();
        auto* s = Forms::ifLoaded<frmSetup>();
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s->isVisible());
        EXPECT_FALSE(w->isVisible());
        return *s;
    }
    // Queues a click for the next modal choice box: 1 gives Command1, 2 gives Command2, any other
    // value gives Command3. The tests show that 1 stores the factor for this tracing only and 2
    // also stores it as the usual one.
    void choose(int button)
    {
        dlg->answerModal([button](QWidget& box) {
            auto& c = static_cast<FrmScegliBase&>(box);
            (button == 1 ? c.Command1 : button == 2 ? c.Command2 : c.Command3)->click();
        });
    }
    // With nothing stored, the tests expect "1.000" here.
    QString usual() { return scalar("SELECT \"Taratura\" FROM \"Impost-Taratura\"").toString(); }
    qint64 id = 0;
};

TEST_F(CalibrationTest, TwoPointsStoreTheFactorForThisTracingOrAlsoAsTheUsualOne)
{
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        frmSetup& s = open();
        EXPECT_EQ(s.Picture1->picture().size(), QSize(400, 400));
        EXPECT_EQ(s.cboX->count(), 0);
        // The two points lie 84.4 apart vertically; the stored 1.185 equals 100 / 84.4 rounded to
        // three decimals.
        s.Picture1_MouseDown(Qt::LeftButton, 10, 20);
        s.Picture1_MouseDown(Qt::LeftButton, 10, 104.4);
        EXPECT_EQ(s.lblYY->text(), QLocale().toString(104.4, 'f', 1));
        moveOver(s.CmdDist);
        ASSERT_TRUE(s.CmdDist->isEnabled());
        // Queued before the click because the choice box is modal and opened by the click itself.
        choose(button);
        s.CmdDist->click();
        EXPECT_EQ(dlg->pending(), 0);
        EXPECT_EQ(stored(id, "Taratura").toString(), "1.185");
        EXPECT_EQ(usual(), button == 2 ? "1.185" : "1.000");
        // The working calibration changes in memory as well as in the database.
        EXPECT_EQ(patients::workingCalibration().factor(), 1.185);  // the analyses use it at once
        EXPECT_FALSE(s.isVisible());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(dlg->messages().empty());
        // Unloaded so the next pass of the loop gets a new form.
        Forms::unload(s);
    }
}

// A database that refuses the save: the form stays open with the message, and nothing shows as
// stored; once the database is free again the same measurement is stored.
TEST_F(CalibrationTest, ARefusedSaveIsToldAndTheFormStaysOpen)
{
    frmSetup& s = open();
    s.Picture1_MouseDown(Qt::LeftButton, 10, 20);
    s.Picture1_MouseDown(Qt::LeftButton, 10, 104.4);
    moveOver(s.CmdDist);
    const QString usualBefore = s.TextAbituale->text();
    // A write lock on the database file from outside the program makes the save fail with the
    // locked-data message.
    LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
    choose(2);
    dlg->answerMsgBox(MsgResult::OK);
    s.CmdDist->click();
    ASSERT_EQ(dlg->messages().size(), 1u) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(dlg->messages()[0].text, patients::texts::EnginePrefix + platform::texts::DataLocked);
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(s.TextQuestaAnalisi->text().isEmpty());  // what the patient's record holds
    EXPECT_EQ(s.TextAbituale->text(), usualBefore);
    // The lock is released before the database is read back.
    other.release();
    EXPECT_TRUE(stored(id, "Taratura").isNull());
    EXPECT_EQ(usual(), "1.000");

    dlg->clear();
    // With the same points still set, choice 1 now stores the factor for this tracing only and
    // closes the form.
    choose(1);
    s.CmdDist->click();
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(stored(id, "Taratura").toString(), "1.185");
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(CalibrationTest, QuickCalibrationBy75DpiStoresItForThisTracing)
{
    frmSetup& s = open();
    s.Combo1->setEditText("75 DPI");
    choose(1);
    moveOver(s.Picture2);
    EXPECT_EQ(s.TextCOE->text(), QLocale().toString(1.264, 'f', 3));
    // The rewritten text has two spaces, so a second hover no longer matches it.
    EXPECT_EQ(s.Combo1->currentText(), "75  DPI");
    EXPECT_EQ(stored(id, "Taratura").toString(), "1.264");
    EXPECT_EQ(usual(), "1.000");
    moveOver(s.Picture2);  // the rewritten text matches nothing: no second choice box
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_TRUE(dlg->unexpected().isEmpty());
}

TEST_F(CalibrationTest, AThirdClickResetsThePoints)
{
    frmSetup& s = open();
    // Set beforehand so the test proves the third click clears the working factor too.
    patients::workingCalibration().setFactor(1.185);
    ASSERT_FALSE(s.TextTaratura->text().isEmpty());
    // The OK answers the "Only 2 points" message that the third click raises.
    dlg->answerMsgBox(MsgResult::OK);
    for (double y : {10.0, 20.0, 30.0}) {
        s.Picture1_MouseDown(Qt::LeftButton, 10, y);
        s.Picture1_Click();
    }
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, "Only 2 points are needed!");
    EXPECT_EQ(s.cboX->count(), 0);
    EXPECT_EQ(s.cboY->count(), 0);
    EXPECT_TRUE(s.TextTaratura->text().isEmpty());
    EXPECT_FALSE(patients::workingCalibration().factor().has_value());  // what the analyses use
    moveOver(s.CmdDist);
    EXPECT_FALSE(s.CmdDist->isEnabled());
}

TEST_F(CalibrationTest, NoUsableMeasurementStoresNothing)
{
    struct Case {
        double y2;
        const char* marker;
        QString message;
    } cases[] = {{20, "100", patients::texts::SetupSamePlace}, {70, "abc", patients::texts::SetupBadMarker}, {70, "-3", patients::texts::SetupBadMarker}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        frmSetup& s = open();
        s.Picture1_MouseDown(Qt::LeftButton, 10, 20);
        s.Picture1_MouseDown(Qt::LeftButton, 10, c.y2);
        s.TextRepere->setText(c.marker);
        dlg->clear();
        choose(2);
        dlg->answerMsgBox(MsgResult::OK);
        s.CmdDist_Click();
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages()[0].text, c.message);
        // Either null or empty counts as nothing stored.
        EXPECT_TRUE(stored(id, "Taratura").isNull() || stored(id, "Taratura").toString().isEmpty());
        EXPECT_EQ(usual(), "1.000");
        EXPECT_TRUE(s.isVisible());  // the user measures again
        Forms::unload(s);
    }
}

TEST_F(CalibrationTest, CloseAndTheMarkerDefault)
{
    frmSetup& s = open();
    // An emptied marker is refilled with "100" when the pointer moves over Picture2, and the
    // marker message is shown.
    s.TextRepere->clear();
    dlg->answerMsgBox(MsgResult::OK);
    moveOver(s.Picture2);
    EXPECT_EQ(s.TextRepere->text(), "100");
    EXPECT_EQ(dlg->messages().at(0).text, patients::texts::SetupMarkerMessage);
    // Yes answers the question raised by Command17, which removes the picture from Picture1.
    dlg->answerMsgBox(MsgResult::Yes);
    s.Command17->click();
    EXPECT_FALSE(s.Picture1->hasPicture());
    s.CommandEsci->click();
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(HandOverTest, SuperimpositionOpensTheStoredDrawingWithTheFinderOrDoesNothing)
{
    const qint64 id = addPatient();
    w->setTracingMode("Ugo", "Raggi", QString::number(id));
    // With no Disegno1 stored, CAD does nothing: no message, no editor, and the image window
    // stays.
    w->Command21->click();
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(Forms::ifLoaded<ADO_Form>() && Forms::ifLoaded<ADO_Form>()->isVisible());

    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {pngOf(filled(50, 40, Qt::blue)), id});
    w->Command21->click();
    auto& editor = Forms::get<ADO_Form>();
    EXPECT_TRUE(editor.isVisible());
    // (decoded in the background, it is shown once decoded)
    ASSERT_TRUE(test::turnEventsUntil([&editor] { return !editor.decodingStoredDrawing(); }));
    EXPECT_EQ(editor.DrawCanvas1->drawing().render().size(), QSize(50, 40));
    EXPECT_TRUE(Forms::get<frmFind>().isVisible());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(CalibrationTest, TheCloseBoxUnloadsTheFormAndShowsTheImageWindow)
{
    frmSetup& s = open();
    // The close box unloads the form entirely, so ifLoaded returns null, and the image window
    // comes back.
    s.close();
    EXPECT_EQ(Forms::ifLoaded<frmSetup>(), nullptr);
    EXPECT_TRUE(w->isVisible());
}
