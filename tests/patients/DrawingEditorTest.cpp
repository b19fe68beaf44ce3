// The drawing editor's window: its openers, its commands and messages, storing the drawing with
// the patient and loading it back, the palette, the zoom, the printout and the metafile file.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <functional>

#include "WindowFixture.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/ImageTypes.h"
#include "intake/frmMain.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/ADO_Form.h"
#include "patients/PatientTexts.h"
#include "patients/StoredDrawing.h"
#include "patients/core/DrawingRules.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmFind.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsLinks.h"
#include "patients/port/PatientsPort.h"
#include "platform/Clipboard.h"
#include "platform/PictureFile.h"
#include "platform/PlatformTexts.h"
#include "support/HostilePictures.h"
#include "support/PdfWords.h"
#include "support/DecoderSettings.h"
#include "support/PendingPictures.h"
#include "support/PictureBytes.h"
#include "tracing/FrmVTO.h"
#include "tracing/frmSovrapp.h"
#include "tracing/frmTrace.h"

using namespace quendra;
using namespace quendra::test;
using patients::DrawingItem;
using patients::DrawMode;

namespace {

QImage filledImage(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// "Find Drowing", and the partner double-clicked in the finder as the user does.
void findPartnersDrawing(ADO_Form& e, qint64 partner)
{
    e.cmdFindDrowing->click();
    frmFind& f = Forms::get<frmFind>();
    int row = -1;
    for (int r = 0; r < f.entries->count(); ++r)
        if (f.entries->id(r) == partner)
            row = r;
    ASSERT_GE(row, 0);
    const QModelIndex item = f.entries->index(row);
    f.List1->setCurrentIndex(item);
    QTest::mouseDClick(f.List1->viewport(), Qt::LeftButton, {}, f.List1->visualRect(item).center());
    EXPECT_EQ(Forms::ifLoaded<frmFind>(), nullptr);
}

}  // namespace

class DrawingEditorTest : public WindowTest {
protected:
    // A patient current on the card, and the editor opened from the image window ("CAD") on a
    // picture, as the user reaches it.
    qint64 addPatient(const QString& surname = QStringLiteral("Disegni"))
    {
        QSqlQuery q = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                          "\"Data RX\") VALUES (?, 'Ada', 0, '2001-05-01', '2012-06-01')",
                          {surname});
        const qint64 id = q.lastInsertId().toLongLong();
        auto& card = Forms::get<frmScheda>();
        card.Data1->setIndex("PrimaryKey");
        card.Data1->Seek("=", id);
        return id;
    }
    ADO_Form& openFromImageWindow(qint64 id, const QImage& picture = filledImage(200, 150, Qt::gray))
    {
        frmMain& w = Forms::get<frmMain>();
        w.setTracingMode("Ada", "Disegni", QString::number(id));
        w.importPicture(picture);
        Forms::show(w);
        w.Command8->click();
        return Forms::get<ADO_Form>();
    }
    static patients::CanvasDrawing& drawingOf(ADO_Form& e) { return e.DrawCanvas1->drawing(); }
    // A stored drawing asked for is decoded in the background: placed, or told as not shown, once
    // decoded.
    static bool storedDrawingPlaced(ADO_Form& e)
    {
        return turnEventsUntil([&e] { return !e.decodingStoredDrawing(); });
    }
    QByteArray storedField(qint64 id, const char* field) { return stored(id, field).toByteArray(); }
};

TEST_F(DrawingEditorTest, CadOpensTheEditorOnTheImageWindowsPictureWithThePatient)
{
    const qint64 id = addPatient();
    ADO_Form& e = openFromImageWindow(id);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.windowTitle(), "Draw");
    EXPECT_FALSE(Forms::get<frmMain>().isVisible());
    ASSERT_TRUE(drawingOf(e).hasPicture());
    EXPECT_EQ(drawingOf(e).items().front().box.size(), QSizeF(200, 150));
    // the image window works for the patient: the labels name him
    EXPECT_EQ(e.Label1->text(), "Ada");
    EXPECT_EQ(e.Label2->text(), "Disegni");
    EXPECT_EQ(e.Label3->text(), QString::number(id));
    // loaded: select mode, white canvas, thickness 1, red
    EXPECT_EQ(e.DrawCanvas1->editMode(), DrawMode::Select);
    EXPECT_EQ(e.DrawCanvas1->backgroundColour(), QColor(Qt::white));
    EXPECT_EQ(e.Text1->text(), "1");
    EXPECT_EQ(e.lineColour(), QColor(0xFF, 0, 0));
    EXPECT_TRUE(dlg->messages().empty());
}

// "CAD" never leaves the program without a window on screen: the drawing editor (built on its
// first opening, which takes a while) is given the image window's picture and comes up before the
// image window goes. The first opening (for a patient) and one after "Exit" (in the free window).
TEST_F(DrawingEditorTest, CadShowsTheEditorInTheMomentTheImageWindowGoes)
{
    struct Watch : QObject {
        QWidget* window = nullptr;
        int hides = 0;
        bool editorShown = false;  // when the image window went
        QColor onCanvas;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == window && e->type() == QEvent::Hide) {
                ++hides;
                auto* editor = Forms::ifLoaded<ADO_Form>();
                editorShown = editor && editor->isVisible();
                if (editor)
                    onCanvas = editor->DrawCanvas1->drawing().render().pixelColor(10, 10);
            }
            return false;
        }
    };
    const qint64 id = addPatient();
    const struct {
        const char* name;
        QColor colour;
        bool forPatient;
    } roads[] = {{"first opening, for a patient", Qt::darkBlue, true}, {"after Exit, nobody's picture", Qt::darkGreen, false}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        frmMain& w = Forms::get<frmMain>();
        if (road.forPatient)
            w.setTracingMode("Ada", "Disegni", QString::number(id));
        else
            w.setFreeMode();
        w.importPicture(filledImage(80, 60, road.colour));
        Forms::show(w);
        Watch watch;
        watch.window = &w;
        w.installEventFilter(&watch);
        w.Command8->click();
        w.removeEventFilter(&watch);
        EXPECT_EQ(watch.hides, 1);
        EXPECT_TRUE(watch.editorShown);
        EXPECT_EQ(watch.onCanvas, road.colour);
        ADO_Form& e = Forms::get<ADO_Form>();
        EXPECT_TRUE(e.isVisible());
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(dlg->messages().empty());
        e.cmdExit->click();
    }
}

TEST_F(DrawingEditorTest, EnlargeWindowsBringsTheEditorUpOverTheImageWindow)
{
    const qint64 id = addPatient();
    frmMain& w = Forms::get<frmMain>();
    w.setTracingMode("Ada", "Disegni", QString::number(id));
    w.importPicture(filledImage(80, 60, Qt::darkGreen));
    Forms::show(w);
    ASSERT_TRUE(w.Command14->isEnabled());
    w.Command14->click();
    ADO_Form& e = Forms::get<ADO_Form>();
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(drawingOf(e).render().pixelColor(40, 30), QColor(Qt::darkGreen));
}

TEST_F(DrawingEditorTest, AThicknessOutsideZeroToThreeIsToldAndGoesBackToOne)
{
    ADO_Form& e = Forms::show<ADO_Form>();
    for (const char* typed : {"4", "", "12", "x"}) {
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        e.Text1->setText(QString::fromLatin1(typed));
        EXPECT_EQ(messageTexts(), QStringList{"Only between 0 and 3!"}) << typed;
        EXPECT_EQ(e.Text1->text(), "1") << typed;
    }
    dlg->clear();
    e.Text1->setText("3");
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(e.Text1->text(), "3");
}

TEST_F(DrawingEditorTest, SetColorThicknessGivesTheChosenColourAndThicknessToTheSelection)
{
    ADO_Form& e = Forms::show<ADO_Form>();
    const int kept = drawingOf(e).addLine({0, 0}, {40, 0});
    const int styled = drawingOf(e).addLine({0, 20}, {40, 20});
    drawingOf(e).select(styled);
    // a cancelled colour dialog changes nothing
    dlg->cancelColor();
    e.CmdColore->click();
    EXPECT_EQ(e.lineColour(), QColor(0xFF, 0, 0));
    dlg->answerColor(QColor(0, 0, 0xFF));
    e.CmdColore->click();
    e.Text1->setText("3");
    e.cmdSetColour->click();
    EXPECT_EQ(drawingOf(e).item(styled)->colour, QColor(0, 0, 0xFF));
    EXPECT_EQ(drawingOf(e).item(styled)->width, 3);
    EXPECT_EQ(drawingOf(e).item(kept)->colour, QColor(0xFF, 0, 0));
    EXPECT_EQ(drawingOf(e).item(kept)->width, 1);
    // new lines are drawn so from now on
    EXPECT_EQ(drawingOf(e).penColour(), QColor(0, 0, 0xFF));
    EXPECT_EQ(drawingOf(e).penWidth(), 3);
    EXPECT_TRUE(dlg->messages().empty());
}

TEST_F(DrawingEditorTest, SaveDrowingStoresTheDrawingWithThePatientOnlyOnYes)
{
    const qint64 id = addPatient();
    const QByteArray before = QByteArray("\x89PNG-not-touched");
    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {before, id});
    ADO_Form& e = openFromImageWindow(id);
    drawingOf(e).removeRadiograph();
    drawingOf(e).setPen(Qt::red, 2);
    drawingOf(e).addLine({10, 10}, {120, 90});
    drawingOf(e).addText({20, 100}, "Text");

    // No: nothing is stored
    dlg->answerMsgBox(MsgResult::No);
    e.cmdSaveDrowing->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, patients::texts::DrawStoreQuestion);
    EXPECT_EQ(dlg->messages()[0].title, "Attenzione!");
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(storedField(id, "Disegno1"), before);

    // Yes: over what is stored and was never shown (here no picture at all) only when the user
    // says so; then the record holds the drawing at once (nothing is lost if the program is killed
    // now), and the clinical record shows it
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::Yes);
    e.cmdSaveDrowing->click();
    ASSERT_EQ(dlg->messages().size(), 3u);
    EXPECT_EQ(dlg->messages()[2].text,
              QStringLiteral("The drawing stored for Ada Disegni (%1) cannot be shown: it is no picture the program "
                             "can read. Storing replaces it with the drawing shown now. Replace it?")
                  .arg(id));
    const QByteArray svg = storedField(id, "Disegno1");
    patients::CanvasDrawing back;
    ASSERT_TRUE(back.addDrawing(svg));
    ASSERT_EQ(back.items().size(), 2u);
    EXPECT_EQ(back.items()[0].kind, DrawingItem::Kind::Line);
    EXPECT_EQ(back.items()[1].text, "Text");
    auto& record = Forms::get<frmCartellaClinica>();
    ASSERT_TRUE(record.imgDisegno1->hasPicture());
    EXPECT_EQ(record.imgDisegno1->image().size(), drawingOf(e).render().size());
    const PictureResult shown = readPictureData(svg);
    ASSERT_TRUE(shown.ok());
    EXPECT_GT(shown.image.pixelColor(65, 50).red(), 200);  // on the line
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_EQ(dlg->messages().size(), 3u);
}

// "Save Drowing" draws the new drawing for the clinical record once: the record read back after
// the save, and sought again on the same patient, shows the picture it holds without rendering
// the stored drawing again (each rendering of a drawing of long texts is slow).
TEST_F(DrawingEditorTest, SaveDrowingRendersTheStoredDrawingOnce)
{
    const qint64 id = addPatient();
    ADO_Form& e = openFromImageWindow(id);
    drawingOf(e).removeRadiograph();
    for (int i = 0; i < 20; ++i)
        drawingOf(e).addText({10.0, 10.0 + 6 * i}, QStringLiteral("Long text %1 ").arg(i).repeated(40));
    auto& record = Forms::get<frmCartellaClinica>();
    std::vector<qint64> shown;  // the picture the record's drawing holder shows at each change
    QObject::connect(record.imgDisegno1, &PictureHolder::pictureChanged, record.imgDisegno1,
                     [&] {
                         if (record.imgDisegno1->hasPicture())
                             shown.push_back(record.imgDisegno1->image().cacheKey());
                     });
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdSaveDrowing->click();
    ASSERT_FALSE(storedField(id, "Disegno1").isEmpty());
    ASSERT_FALSE(shown.empty());
    for (const qint64 key : shown)
        EXPECT_EQ(key, shown.back());
    // the record sought again on the patient: the same picture, not a new rendering
    ASSERT_TRUE(record.Data1->seekKey(id));
    EXPECT_EQ(record.imgDisegno1->image().cacheKey(), shown.back());
}

TEST_F(DrawingEditorTest, StoreSuperimpositionReallyStoresTheSuperimpositionPicture)
{
    const qint64 id = addPatient();
    ADO_Form& e = openFromImageWindow(id);
    drawingOf(e).removeRadiograph();
    drawingOf(e).addRectangle(QRectF(5, 5, 50, 30));
    dlg->answerMsgBox(MsgResult::No);
    e.cmdStoreSuperimposition->click();
    EXPECT_TRUE(storedField(id, "Sovrapp").isEmpty());
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdStoreSuperimposition->click();
    patients::CanvasDrawing back;
    ASSERT_TRUE(back.addDrawing(storedField(id, "Sovrapp")));
    ASSERT_EQ(back.items().size(), 1u);
    EXPECT_EQ(back.items()[0].kind, DrawingItem::Kind::Rectangle);
    EXPECT_TRUE(Forms::get<frmCartellaClinica>().ImgSovr->hasPicture());
    // the patient's drawing is another picture and stays as it was
    EXPECT_TRUE(storedField(id, "Disegno1").isEmpty());
    ASSERT_EQ(dlg->messages().size(), 2u);
    EXPECT_EQ(dlg->messages()[1].title, "Attenzione!");
}

TEST_F(DrawingEditorTest, TheReservedRecordGetsNoDrawing)
{
    auto& card = Forms::get<frmScheda>();
    card.Data1->setIndex("PrimaryKey");
    card.Data1->Seek("=", 1);
    ADO_Form& e = Forms::show<ADO_Form>();
    drawingOf(e).addLine({0, 0}, {5, 5});
    // refused at once: the question whether to store is not asked for a store that cannot be
    dlg->answerMsgBox(MsgResult::OK);
    e.cmdSaveDrowing->click();
    EXPECT_EQ(messageTexts(), QStringList{patients::texts::ReservedRecord});
    EXPECT_TRUE(storedField(1, "Disegno1").isEmpty());
}

// The clinical record stays on another patient when it cannot leave him: the drawing is then
// neither stored on that patient nor taken from him.
TEST_F(DrawingEditorTest, ARecordThatCannotBeLeftGetsNoDrawingAndGivesNone)
{
    const qint64 other = addPatient("Altro");
    const QByteArray othersDrawing = [] {
        patients::CanvasDrawing d;
        d.addLine({0, 0}, {30, 30});
        return d.toSvg();
    }();
    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ?, \"imm1\" = ? WHERE \"ID\" = ?",
        {othersDrawing, encodePng(filledImage(8, 8, Qt::red)), other});
    auto& record = Forms::get<frmCartellaClinica>();
    ASSERT_TRUE(record.Data1->seekKey(other));
    ASSERT_TRUE(record.Picture5->hasPicture());
    const qint64 id = addPatient("Attuale");
    ADO_Form& e = openFromImageWindow(id);
    // the record refuses to be moved (as when its pending edits cannot be written)
    QObject::connect(record.Data1, &DataControl::Validate, &e, [](DataControl::Action action, bool* cancel) {
        if (action == DataControl::Action::Seek)
            *cancel = true;
    });
    drawingOf(e).removeRadiograph();
    drawingOf(e).addRectangle(QRectF(5, 5, 40, 40));

    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
    e.cmdSaveDrowing->click();
    EXPECT_EQ(storedField(other, "Disegno1"), othersDrawing);
    EXPECT_TRUE(storedField(id, "Disegno1").isEmpty());
    ASSERT_EQ(dlg->messages().size(), 2u);
    EXPECT_TRUE(dlg->messages()[1].text.startsWith(patients::texts::EnginePrefix));

    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::OK);
    const size_t before = drawingOf(e).items().size();
    e.cmdLoadSuperimposition->click();
    EXPECT_EQ(drawingOf(e).items().size(), before);
    EXPECT_EQ(messageTexts().last(), "No picture stored!");

    // the same for the other ways to the stored drawing: the tracing form's background and its
    // loaded picture, and the image window's "Superimposition"
    dlg->clear();
    for (int i = 0; i < 3; ++i)  // each refused move is told once
        dlg->answerMsgBox(MsgResult::OK);
    EXPECT_TRUE(patients::storedDrawing().isNull());
    EXPECT_FALSE(patients::storeDrawing(encodePng(filledImage(8, 8, Qt::blue))));
    EXPECT_EQ(storedField(other, "Disegno1"), othersDrawing);
    Forms::hide(e);
    patients::openSuperimposition();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(drawingOf(e).items().size(), before);
    // nor does the simulation learn from the other record whether the patient has a picture
    dlg->answerMsgBox(MsgResult::OK);
    EXPECT_FALSE(patients::clinicalRecordHoldsPicture());
}

// "Load Superimposition" reads what "Store Superimposition" stored, not the patient's drawing.
TEST_F(DrawingEditorTest, StoredThenLoadedAsSuperimpositionComesBackAsTheSameObjects)
{
    const qint64 id = addPatient();
    ADO_Form& e = openFromImageWindow(id);
    drawingOf(e).removeRadiograph();
    // the patient's drawing: one line
    drawingOf(e).addLine({0, 0}, {30, 30});
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdSaveDrowing->click();
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdClear->click();
    // the superimposition: a tooth and a curve
    e.DrawObject(1, 100, 80);
    drawingOf(e).addBezier({0, 60}, {20, 30}, {40, 90}, {70, 60});
    const auto before = drawingOf(e).items();
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdStoreSuperimposition->click();
    dlg->clear();

    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdClear->click();
    EXPECT_EQ(messageTexts().last(), "Are you sure?");
    EXPECT_EQ(dlg->messages().back().title, "Attention please!");
    ASSERT_TRUE(drawingOf(e).isEmpty());

    e.cmdLoadSuperimposition->click();
    ASSERT_TRUE(storedDrawingPlaced(e));
    const auto& after = drawingOf(e).items();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].kind, before[i].kind) << i;
        EXPECT_EQ(after[i].path.boundingRect(), before[i].path.boundingRect()) << i;
        EXPECT_EQ(after[i].colour, before[i].colour) << i;
    }
    EXPECT_EQ(dlg->messages().size(), 1u);
}

TEST_F(DrawingEditorTest, LoadSuperimpositionWithoutAStoredDrawingSaysSoAndLeavesTheCanvas)
{
    const qint64 id = addPatient();
    ADO_Form& e = openFromImageWindow(id);
    const size_t before = drawingOf(e).items().size();
    dlg->answerMsgBox(MsgResult::OK);
    e.cmdLoadSuperimposition->click();
    EXPECT_EQ(messageTexts(), QStringList{"No picture stored!"});
    EXPECT_EQ(drawingOf(e).items().size(), before);
}

TEST_F(DrawingEditorTest, LoadFirstDrowingEndsTheSuperimpositionAndYesLeadsToLoadPicture)
{
    const qint64 id = addPatient();
    ADO_Form& e = openFromImageWindow(id);
    Forms::get<frmSovrapp>();
    const size_t before = drawingOf(e).items().size();

    // no drawing stored, No: the canvas stays, the superimposition of tracings is over
    dlg->answerMsgBox(MsgResult::No);
    e.HoverButton8->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, "You have to load an image to place tracing on. Will you go on?");
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(Forms::ifLoaded<frmSovrapp>(), nullptr);
    EXPECT_EQ(drawingOf(e).items().size(), before);

    // Yes: on to "Load Picture", whose file becomes the canvas's picture
    QTemporaryDir dir;
    const QString file = dir.filePath("base.jpg");
    ASSERT_TRUE(filledImage(64, 48, Qt::yellow).save(file, "JPG"));
    dlg->answerMsgBox(MsgResult::Yes).answerOpenFile(file);
    e.HoverButton8->click();
    EXPECT_EQ(dlg->calls().back().filter, "(*.BMP*.JPG) |*.JPG");
    ASSERT_TRUE(drawingOf(e).hasPicture());
    EXPECT_EQ(drawingOf(e).items().front().box.size(), QSizeF(64, 48));
    EXPECT_EQ(dlg->pending(), 0);

    // a stored drawing is laid over without a question
    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {encodePng(filledImage(10, 10, Qt::blue)), id});
    dlg->clear();
    const size_t withPicture = drawingOf(e).items().size();
    e.HoverButton8->click();
    ASSERT_TRUE(storedDrawingPlaced(e));
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(drawingOf(e).items().size(), withPicture + 1);
}

TEST_F(DrawingEditorTest, PaletteTilesInsertTheirStencilsCentredOnTheDropPoint)
{
    ADO_Form& e = Forms::show<ADO_Form>();
    const struct {
        int tile;
        int stencil;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 3}, {5, 5}, {8, 6}};
    for (const auto& c : cases) {
        drawingOf(e).clear();
        e.DrawObject(c.tile, 150, 120);
        ASSERT_EQ(drawingOf(e).items().size(), 1u) << c.tile;
        const DrawingItem& it = drawingOf(e).items().front();
        EXPECT_EQ(it.kind, DrawingItem::Kind::Outline);
        EXPECT_EQ(it.colour, QColor(0xFF, 0, 0));
        // the stencil's own outline, moved
        const QPainterPath stencil = patients::toothStencil(c.stencil);
        EXPECT_NEAR(it.path.boundingRect().width(), stencil.boundingRect().width(), 1e-9) << c.tile;
        EXPECT_NEAR(it.path.boundingRect().height(), stencil.boundingRect().height(), 1e-9) << c.tile;
        const QPointF centre = it.bounds().center();
        EXPECT_LE(std::abs(centre.x() - 150), 0.5) << c.tile;
        EXPECT_LE(std::abs(centre.y() - 120), 0.5) << c.tile;
    }
    // the text tile: a text reading "Text" centred there
    drawingOf(e).clear();
    e.DrawObject(10, 150, 120);
    ASSERT_EQ(drawingOf(e).items().size(), 1u);
    EXPECT_EQ(drawingOf(e).items().front().text, "Text");
    EXPECT_LE(std::abs(drawingOf(e).items().front().bounds().center().x() - 150), 0.5);
    // no other tile inserts anything
    drawingOf(e).clear();
    e.DrawObject(6, 150, 120);
    e.DrawObject(0, 150, 120);
    EXPECT_TRUE(drawingOf(e).isEmpty());
    // at zoom 2 the drop point is converted to drawing units
    e.Slider1->setValue(6);
    e.DrawObject(10, 300, 240);
    EXPECT_LE(std::abs(drawingOf(e).items().front().bounds().center().x() - 150), 0.5);
}

TEST_F(DrawingEditorTest, ThePaletteTilesCarryTheirToolTips)
{
    ADO_Form& e = Forms::show<ADO_Form>();
    const struct {
        int tile;
        const char* tip;
    } cases[] = {{1, "Drag"}, {2, "Drag"}, {3, "Drag"}, {4, "Drag"}, {5, "Drag"}, {8, ""}, {10, "Drag Text"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(e.rbnTools.count(c.tile)) << c.tile;
        EXPECT_EQ(e.rbnTools.at(c.tile)->toolTip(), QString::fromLatin1(c.tip)) << c.tile;
    }
    EXPECT_EQ(e.rbnTools.size(), std::size(cases));
}

TEST_F(DrawingEditorTest, ATileDroppedOnTheCanvasIsInserted)
{
    ADO_Form& e = Forms::show<ADO_Form>();
    QMimeData data;
    data.setData(kPaletteTileMime, "4");
    QWidget* surface = e.DrawCanvas1->surface();
    QDragEnterEvent enter(QPoint(60, 70), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(60, 70), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &drop);
    ASSERT_EQ(drawingOf(e).items().size(), 1u);
    EXPECT_NEAR(drawingOf(e).items().front().path.boundingRect().height(),
                patients::toothStencil(3).boundingRect().height(), 1e-9);
}

TEST_F(DrawingEditorTest, TheRightClickTogglesSelectAndRotateAndTheModeButtonsSetModes)
{
    ADO_Form& e = Forms::show<ADO_Form>();
    QWidget* surface = e.DrawCanvas1->surface();
    const struct {
        QAbstractButton* button;
        DrawMode mode;
        DrawMode afterRightClick;
    } cases[] = {{e.cmdEdit[1], DrawMode::Line, DrawMode::Line},
                 {e.cmdEdit[2], DrawMode::Rectangle, DrawMode::Rectangle},
                 {e.Command16, DrawMode::Bezier, DrawMode::Bezier},
                 {e.CmdRuotaOrario, DrawMode::Rotate, DrawMode::Select},
                 {e.cmdPuntatore, DrawMode::Select, DrawMode::Rotate},
                 {e.cmdEdit[11], DrawMode::Select, DrawMode::Rotate}};
    for (const auto& c : cases) {
        c.button->click();
        EXPECT_EQ(e.DrawCanvas1->editMode(), c.mode);
        press(surface, QPoint(10, 10), Qt::RightButton);
        EXPECT_EQ(e.DrawCanvas1->editMode(), c.afterRightClick) << int(c.mode);
    }
    // and a second right click back
    e.cmdPuntatore->click();
    press(surface, QPoint(10, 10), Qt::RightButton);
    press(surface, QPoint(10, 10), Qt::RightButton);
    EXPECT_EQ(e.DrawCanvas1->editMode(), DrawMode::Select);
}

TEST_F(DrawingEditorTest, TheMouseDrawsSelectsMovesAndTheDeleteKeyDeletes)
{
    ADO_Form& e = Forms::show<ADO_Form>();
    QWidget* surface = e.DrawCanvas1->surface();
    e.cmdEdit[1]->click();
    press(surface, QPoint(20, 20));
    moveOver(surface, QPoint(80, 20), Qt::LeftButton);
    release(surface, QPoint(80, 20));
    ASSERT_EQ(drawingOf(e).items().size(), 1u);
    EXPECT_EQ(drawingOf(e).items()[0].kind, DrawingItem::Kind::Line);
    // a Bézier curve takes four clicks
    e.Command16->click();
    for (QPoint p : {QPoint(10, 100), QPoint(30, 60), QPoint(60, 140), QPoint(90, 100)})
        click(surface, p);
    ASSERT_EQ(drawingOf(e).items().size(), 2u);
    EXPECT_EQ(drawingOf(e).items()[1].kind, DrawingItem::Kind::Bezier);
    // select the line and drag it down by 30
    e.cmdPuntatore->click();
    press(surface, QPoint(50, 21));
    moveOver(surface, QPoint(50, 51), Qt::LeftButton);
    release(surface, QPoint(50, 51));
    EXPECT_EQ(drawingOf(e).items()[0].path.elementAt(0).y, 50);
    // Delete deletes the selection without a question
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(surface, &del);
    ASSERT_EQ(drawingOf(e).items().size(), 1u);
    EXPECT_EQ(drawingOf(e).items()[0].kind, DrawingItem::Kind::Bezier);
    EXPECT_TRUE(dlg->messages().empty());
}

TEST_F(DrawingEditorTest, RemoveObjectAndRemoveRxAskFirst)
{
    ADO_Form& e = Forms::show<ADO_Form>();
    e.setCanvasPicture(filledImage(50, 50, Qt::gray));
    const int line = drawingOf(e).addLine({0, 0}, {10, 10});
    drawingOf(e).select(line);
    dlg->answerMsgBox(MsgResult::No);
    e.cmdRemoveObject->click();
    EXPECT_NE(drawingOf(e).item(line), nullptr);
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdRemoveObject->click();
    EXPECT_EQ(drawingOf(e).item(line), nullptr);
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdRemoveRx->click();
    EXPECT_FALSE(drawingOf(e).hasPicture());
    const auto m = dlg->messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text, "Are you sure? ");
    EXPECT_EQ(m[1].text, "Are you sure? ");
    EXPECT_EQ(m[2].text, "Are you sure?");
    for (const DialogCall& c : m)
        EXPECT_EQ(c.title, "Attention please!");
}

TEST_F(DrawingEditorTest, TheZoomSliderZoomsAndItsLastPositionFitsTheDrawing)
{
    ADO_Form& e = Forms::show<ADO_Form>();
    e.Slider1->setValue(6);
    EXPECT_DOUBLE_EQ(e.DrawCanvas1->zoom(), 2);
    EXPECT_EQ(e.DrawCanvas1->viewMode(), 0);
    EXPECT_DOUBLE_EQ(e.DrawCanvas1->toDrawing(QPointF(100, 60)).x(), 50);
    e.Slider1->setValue(10);
    EXPECT_DOUBLE_EQ(e.DrawCanvas1->zoom(), 1);
    EXPECT_EQ(e.DrawCanvas1->viewMode(), 2);
    e.Slider1->setValue(9);
    EXPECT_DOUBLE_EQ(e.DrawCanvas1->zoom(), 3);
    EXPECT_EQ(e.DrawCanvas1->viewMode(), 0);
}

TEST_F(DrawingEditorTest, ExitKeepsTheDrawingAndTheCloseBoxDiscardsItAndGoesBack)
{
    const qint64 id = addPatient();
    ADO_Form* e = &openFromImageWindow(id);
    drawingOf(*e).addLine({0, 0}, {30, 30});
    const size_t drawn = drawingOf(*e).items().size();
    e->cmdExit->click();
    EXPECT_FALSE(e->isVisible());
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());
    ASSERT_EQ(Forms::ifLoaded<ADO_Form>(), e);
    Forms::show(*e);
    EXPECT_EQ(drawingOf(*e).items().size(), drawn);

    // the close box: back to the image window the editor was opened from; the finder opened
    // beside it goes with it
    Forms::hide(Forms::get<frmInizio>());
    e->cmdFindDrowing->click();
    ASSERT_TRUE(Forms::get<frmFind>().isVisible());
    e->close();
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<ADO_Form>(), nullptr);
    EXPECT_EQ(Forms::ifLoaded<frmFind>(), nullptr);
    EXPECT_TRUE(Forms::get<frmMain>().isVisible());
    // the next opening starts empty, white, in select mode
    e = &Forms::show<ADO_Form>();
    EXPECT_TRUE(drawingOf(*e).isEmpty());
    EXPECT_EQ(e->DrawCanvas1->backgroundColour(), QColor(Qt::white));
    EXPECT_EQ(e->DrawCanvas1->editMode(), DrawMode::Select);
}

TEST_F(DrawingEditorTest, ClosedWhenOpenedFromTheSimulationTheStartMenuComesBack)
{
    patients::openDrawingEditor(filledImage(30, 20, Qt::gray), "Lia", "Vto");
    ADO_Form* e = Forms::ifLoaded<ADO_Form>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->Label1->text(), "Lia");
    EXPECT_EQ(e->Label2->text(), "Vto");
    EXPECT_TRUE(drawingOf(*e).hasPicture());
    for (Form* other : Forms::loaded())
        if (other != e)
            Forms::hide(*other);
    e->close();
    Forms::flushDestroyed();
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());
}

TEST_F(DrawingEditorTest, MainFormSendsTheDrawingToTheImageWindow)
{
    const qint64 id = addPatient();
    ADO_Form& e = openFromImageWindow(id, filledImage(60, 40, Qt::white));
    Forms::get<frmMain>().markPictureKept();  // (the patient's film as stored: nothing to ask about)
    drawingOf(e).setPen(QColor(0, 0, 0xFF), 3);
    drawingOf(e).addLine({0, 20}, {50, 20});
    e.Label1->setText("Nuovo");
    frmMain& w = Forms::get<frmMain>();
    // a clipboard another program holds: told, and the editor stays
    Clipboard::simulateBusy(true);
    dlg->answerMsgBox(MsgResult::OK);
    e.cmdMainForm->click();
    Clipboard::simulateBusy(false);
    EXPECT_EQ(messageTexts(), QStringList{"Clipboard temporarily engaged in another operation! "});
    EXPECT_TRUE(e.isVisible());
    EXPECT_FALSE(w.isVisible());
    e.cmdMainForm->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.picture().size(), QSize(60, 40));
    EXPECT_EQ(w.picture().pixelColor(30, 20), QColor(0, 0, 0xFF));
    EXPECT_EQ(w.Label1->text(), "Nuovo");
    EXPECT_EQ(w.Label2->text(), "Disegni");
}

TEST_F(DrawingEditorTest, VtoHandsTheDrawingToTheSimulation)
{
    QImage handed;
    patients::links::openSimulation = [&](const QImage& picture, qint64) { handed = picture; };
    ADO_Form& e = Forms::show<ADO_Form>();
    ASSERT_TRUE(e.cmdVto->isEnabled());
    ASSERT_TRUE(e.cmdDuplicateVto->isEnabled());
    drawingOf(e).addLine({0, 0}, {40, 40});
    // the red offset copy, the original in blue, then select mode
    drawingOf(e).select(drawingOf(e).currentNumber());
    e.cmdEdit[1]->click();
    e.cmdDuplicateVto->click();
    ASSERT_EQ(drawingOf(e).items().size(), 2u);
    EXPECT_EQ(drawingOf(e).items()[0].colour, QColor(0, 0, 0xFF));
    EXPECT_EQ(drawingOf(e).items()[1].colour, QColor(0xFF, 0, 0));
    EXPECT_EQ(drawingOf(e).items()[1].path.elementAt(0).x, 10);
    EXPECT_EQ(e.DrawCanvas1->editMode(), DrawMode::Select);

    e.cmdVto->click();
    EXPECT_EQ(handed.size(), drawingOf(e).render().size());
    EXPECT_EQ(Clipboard::image().size(), handed.size());
    EXPECT_FALSE(e.isVisible());
}

TEST_F(DrawingEditorTest, FindDrowingShowsTheFinderBesideTheEditor)
{
    addPatient();
    ADO_Form& e = Forms::show<ADO_Form>();
    e.cmdFindDrowing->click();
    EXPECT_TRUE(Forms::get<frmFind>().isVisible());
    EXPECT_TRUE(e.isVisible());
}

TEST_F(DrawingEditorTest, SaveMetafileWritesAnEnhancedMetafileOrTellsWhyNot)
{
    ADO_Form& e = Forms::show<ADO_Form>();
    drawingOf(e).addLine({0, 0}, {40, 40});
    dlg->cancelSaveFile();
    e.cmdSaveMetafile->click();
    EXPECT_TRUE(dlg->messages().empty());

    QTemporaryDir dir;
    const QString file = dir.filePath("drawing.emf");
    dlg->answerSaveFile(file);
    e.cmdSaveMetafile->click();
    EXPECT_EQ(dlg->calls().back().filter, "(*.EMF)|*.emf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GE(bytes.size(), 108);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData()), 1u);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 40), 0x464D4520u);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 48), quint32(bytes.size()));
    EXPECT_TRUE(dlg->messages().empty());

    // a folder that is not there: told, not silently dropped
    dlg->answerSaveFile(dir.filePath("no/such/folder/drawing.emf")).answerMsgBox(MsgResult::OK);
    e.cmdSaveMetafile->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_TRUE(dlg->messages()[0].text.startsWith("The metafile could not be written:"));
}

TEST_F(DrawingEditorTest, PrintPutsTheDrawingOnThePrinterChosenInPrintSetup)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    ADO_Form& e = Forms::show<ADO_Form>();
    drawingOf(e).setPen(Qt::red, 2);
    drawingOf(e).addRectangle(QRectF(0, 0, 400, 300));
    drawingOf(e).addText({20, 20}, "Profilo");
    // a cancelled setup is no message
    dlg->cancelPrint();
    e.mnuPrintSetup->trigger();
    EXPECT_TRUE(dlg->messages().empty());

    QTemporaryDir dir;
    const QString pdf = dir.filePath("drawing.pdf");
    dlg->answerPrint(pdf);
    e.mnuPrintSetup->trigger();
    e.mnuPrint->trigger();
    EXPECT_TRUE(dlg->messages().empty());
    const PdfWords words = readPdfWords(pdf);
    ASSERT_TRUE(words.read);
    ASSERT_TRUE(words.contains("Profilo"));
    // four inches wide from half an inch: a point 20 units into a 402-unit drawing
    for (const PdfWord& w : words.words)
        if (w.text == "Profilo") {
            EXPECT_NEAR(w.box.left(), 36 + 20 * 288.0 / 402, 3);
            EXPECT_GT(w.box.top(), 36);
        }
    EXPECT_TRUE(words.outsideMargins(10).isEmpty());
}

// "Print" before any "Print Setup", on a machine whose system has no printer: the message says
// that none is set up (not a colon with nothing after it), and a "Print Setup" to a PDF file
// afterwards prints there.
TEST_F(DrawingEditorTest, APrintWithNoPrinterSaysSoAndPrintSetupThenHelps)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    if (!QPrinter().printerName().isEmpty())
        GTEST_SKIP() << "this machine has a system printer";
    ADO_Form& e = Forms::show<ADO_Form>();
    drawingOf(e).addText({20, 20}, "Profilo");
    dlg->answerMsgBox(MsgResult::OK);
    e.mnuPrint->trigger();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, platform::texts::PrinterNotOpened + platform::texts::NoPrinterSetUp);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("drawing.pdf");
    dlg->answerPrint(pdf);
    e.mnuPrintSetup->trigger();
    e.mnuPrint->trigger();
    EXPECT_EQ(dlg->messages().size(), 1u);
    const PdfWords words = readPdfWords(pdf);
    ASSERT_TRUE(words.read);
    EXPECT_TRUE(words.contains("Profilo"));
}

// The drawing stored here is the background the tracing form offers for the patient.
TEST_F(DrawingEditorTest, TheSavedDrawingIsTheTracingFormsPredefinedBackground)
{
    const qint64 id = addPatient();
    ADO_Form& e = openFromImageWindow(id);
    drawingOf(e).removeRadiograph();
    drawingOf(e).setPen(Qt::red, 3);
    drawingOf(e).addLine({0, 40}, {150, 40});
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdSaveDrowing->click();
    const QImage stored = patients::storedDrawing();
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.size(), drawingOf(e).render().size());

    frmTrace& t = Forms::get<frmTrace>();
    t.mnuTracesuDisegno_Click();
    ASSERT_TRUE(t.PicDis->hasPicture());
    EXPECT_GT(t.PicDis->picture().pixelColor(75, 40).red(), 200);
    EXPECT_LT(t.PicDis->picture().pixelColor(75, 40).green(), 60);
    EXPECT_EQ(dlg->pending(), 0);
}

// "Find Drowing": the partner's stored drawing is laid over the drawing as its own objects.
TEST_F(DrawingEditorTest, FindDrowingLaysThePartnersDrawingOverAsObjects)
{
    const qint64 partner = addPatient("Partner");
    {
        patients::CanvasDrawing partners;
        partners.addOutline(patients::toothStencil(2), Qt::red, 1);
        partners.addLine({0, 0}, {20, 20});
        sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {partners.toSvg(), partner});
    }
    const qint64 id = addPatient("Attuale");
    ADO_Form& e = openFromImageWindow(id);
    const size_t before = drawingOf(e).items().size();
    findPartnersDrawing(e, partner);
    ASSERT_EQ(drawingOf(e).items().size(), before + 2);
    EXPECT_EQ(drawingOf(e).items()[before].kind, DrawingItem::Kind::Outline);
    EXPECT_EQ(drawingOf(e).items()[before + 1].kind, DrawingItem::Kind::Line);
    EXPECT_EQ(e.Text2->text(), QString::number(partner));
    EXPECT_TRUE(dlg->messages().empty());
}

// The drawing is one patient's: opened again for another patient, or with another patient made
// current while it is open, the editor starts empty for that patient (once the user chose to
// discard the first one's unsaved drawing), so "Save Drowing" never stores the first patient's
// outlines into the second one's record.
TEST_F(DrawingEditorTest, TheDrawingNeverGoesToAnotherPatient)
{
    const struct {
        const char* name;
        bool reopen;  // opened again from the image window, else left open and the card moves
    } roads[] = {{"opened again for the other patient", true}, {"the other patient made current", false}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const qint64 demo = addPatient("Demo");
        const qint64 bianchi = addPatient("Bianchi");
        Forms::get<frmScheda>().Data1->seekKey(demo);
        ADO_Form& e = openFromImageWindow(demo);
        drawingOf(e).setPen(Qt::red, 2);
        drawingOf(e).addLine({10, 10}, {120, 90});
        ASSERT_EQ(e.Label3->text(), QString::number(demo));

        Forms::get<frmScheda>().Data1->seekKey(bianchi);
        // Demo's unsaved drawing discarded (and, when the change comes while both are open, the
        // image window's picture that was never stored for Demo)
        const size_t questions = road.reopen ? 1 : 2;
        for (size_t i = 0; i < questions; ++i)
            dlg->answerMsgBox(MsgResult::No);
        if (road.reopen) {
            Forms::hide(e);
            openFromImageWindow(bianchi, filledImage(90, 70, Qt::darkGray));
        } else {
            QCoreApplication::processEvents();
        }
        for (const DrawingItem& item : drawingOf(e).items())
            EXPECT_NE(item.kind, DrawingItem::Kind::Line);
        EXPECT_EQ(e.Label2->text(), "Bianchi");
        EXPECT_EQ(dlg->messages().size(), questions);
        dlg->answerMsgBox(MsgResult::Yes);
        e.cmdSaveDrowing->click();
        // stored: Bianchi's drawing (an empty one reads as no drawing), without Demo's line
        patients::CanvasDrawing back;
        back.addDrawing(storedField(bianchi, "Disegno1"));
        EXPECT_FALSE(storedField(bianchi, "Disegno1").isEmpty());
        for (const DrawingItem& item : back.items())
            EXPECT_NE(item.kind, DrawingItem::Kind::Line);
        EXPECT_TRUE(storedField(demo, "Disegno1").isEmpty());
        unloadEverything();
        dlg->clear();
    }
}

// A stored drawing the editor cannot show whole (its picture of 300 x 200, 240,000 bytes, past a
// cap lowered to 200,000) is never taken for an empty one: the editor says why, the row stays as
// it is, unsaved lines stay on the canvas, a canvas emptied for it is not marked saved, and a
// later store asks before it replaces the stored drawing (No keeps it).
TEST_F(DrawingEditorTest, AStoredDrawingPastTheCapIsSaidSoAndReplacedOnlyWhenTheUserSays)
{
    const qint64 cap = imaging::maxPictureBytes();
    const auto restore = qScopeGuard([cap] { imaging::setMaxPictureBytes(cap); });
    const qint64 id = addPatient();
    ADO_Form& e = openFromImageWindow(id, filledImage(300, 200, Qt::gray));
    drawingOf(e).addLine({10, 10}, {120, 90});
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdSaveDrowing->click();
    const QByteArray stored = storedField(id, "Disegno1");
    ASSERT_FALSE(stored.isEmpty());
    imaging::setMaxPictureBytes(200'000);
    const QString notShown = patients::texts::DrawStoredNotShown.arg(patients::texts::DrawStoredTooLarge.arg("0.2"));

    // the image window's "Superimposition" over unsaved lines: asked first; kept, they stay,
    // unsaved, and nothing is read
    drawingOf(e).clear();
    drawingOf(e).addLine({5, 5}, {50, 50});
    Forms::hide(e);
    dlg->clear();
    dlg->answerUnsaved(UnsavedAnswer::Stay);
    patients::openSuperimposition();
    ASSERT_TRUE(storedDrawingPlaced(e));
    EXPECT_EQ(messageTexts(),
              QStringList{patients::texts::DrawUnsavedQuestion.arg(QStringLiteral("Ada Disegni (%1)").arg(id))});
    ASSERT_EQ(drawingOf(e).items().size(), 1u);
    EXPECT_EQ(drawingOf(e).items()[0].kind, DrawingItem::Kind::Line);
    EXPECT_TRUE(e.hasUnsavedDrawing());
    EXPECT_FALSE(e.isVisible());
    // over a canvas with nothing unsaved: emptied, and not marked as holding the stored drawing
    e.markSaved();
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    patients::openSuperimposition();
    ASSERT_TRUE(storedDrawingPlaced(e));
    EXPECT_EQ(messageTexts(), QStringList{notShown});
    EXPECT_TRUE(drawingOf(e).isEmpty());
    EXPECT_TRUE(e.hasUnsavedDrawing());
    if (auto* finder = Forms::ifLoaded<frmFind>())
        Forms::unload(*finder);
    // "Load 1° Drowing" the same
    drawingOf(e).addRectangle(QRectF(5, 5, 40, 30));
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    e.HoverButton8->click();
    ASSERT_TRUE(storedDrawingPlaced(e));
    EXPECT_EQ(messageTexts(), QStringList{notShown});
    EXPECT_EQ(drawingOf(e).items().size(), 1u);
    EXPECT_EQ(storedField(id, "Disegno1"), stored);

    // "Save Drowing": asked first, No keeps the stored drawing; Yes replaces it
    const QString replace = QStringLiteral("The drawing stored for Ada Disegni (%1) cannot be shown: ").arg(id) +
                            patients::texts::DrawStoredTooLarge.arg("0.2") +
                            " Storing replaces it with the drawing shown now. Replace it?";
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::No);
    e.cmdSaveDrowing->click();
    EXPECT_EQ(messageTexts(), (QStringList{patients::texts::DrawStoreQuestion, replace}));
    EXPECT_EQ(storedField(id, "Disegno1"), stored);
    EXPECT_TRUE(e.hasUnsavedDrawing());
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::Yes);
    e.cmdSaveDrowing->click();
    EXPECT_EQ(messageTexts(), (QStringList{patients::texts::DrawStoreQuestion, replace}));
    patients::CanvasDrawing back;
    ASSERT_TRUE(back.addDrawing(storedField(id, "Disegno1")));
    ASSERT_EQ(back.items().size(), 1u);
    EXPECT_EQ(back.items()[0].kind, DrawingItem::Kind::Rectangle);
    EXPECT_FALSE(e.hasUnsavedDrawing());
    // stored once over it, the next store asks only the usual question
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdSaveDrowing->click();
    EXPECT_EQ(messageTexts(), QStringList{patients::texts::DrawStoreQuestion});
}

// The editor's pictures share one budget with the reader of the stored drawing, so a picture that
// would pass it is refused as it is added, with the reason, and what the editor holds it stores
// and opens again. Under a cap of 100,000: the canvas's 100 x 100 (40,000) and a stored picture of
// 150 x 100 (60,000) take it exactly.
TEST_F(DrawingEditorTest, APicturePastTheDrawingsBudgetIsRefusedWhenAddedWithTheReason)
{
    const qint64 cap = imaging::maxPictureBytes();
    const auto restore = qScopeGuard([cap] { imaging::setMaxPictureBytes(cap); });
    const qint64 id = addPatient();
    ADO_Form& e = openFromImageWindow(id, filledImage(100, 100, Qt::gray));
    imaging::setMaxPictureBytes(100'000);
    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {encodePng(filledImage(150, 100, Qt::blue)), id});
    dlg->clear();
    e.HoverButton8->click();
    ASSERT_TRUE(storedDrawingPlaced(e));
    EXPECT_TRUE(dlg->messages().empty());
    ASSERT_EQ(drawingOf(e).items().size(), 2u);
    EXPECT_EQ(drawingOf(e).picturesCost(), 100'000);

    // "Load 1° Drowing" of another stored picture: 60,000 more (the same one again would add no
    // second copy)
    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {encodePng(filledImage(150, 100, Qt::red)), id});
    dlg->answerMsgBox(MsgResult::OK);
    e.HoverButton8->click();
    ASSERT_TRUE(storedDrawingPlaced(e));
    EXPECT_EQ(messageTexts(),
              QStringList{patients::texts::DrawStoredNotShown.arg(patients::texts::DrawStoredTooLarge.arg("0.1"))});
    EXPECT_EQ(drawingOf(e).items().size(), 2u);
    // "Load Picture": 101 x 100 in place of the canvas's picture takes 100,400 with the other;
    // 200 x 200 is past the cap alone
    QTemporaryDir dir;
    const QString wider = dir.filePath("wider.png");
    const QString larger = dir.filePath("larger.png");
    ASSERT_TRUE(filledImage(101, 100, Qt::yellow).save(wider, "PNG"));
    ASSERT_TRUE(filledImage(200, 200, Qt::yellow).save(larger, "PNG"));
    dlg->clear();
    dlg->answerOpenFile(wider).answerMsgBox(MsgResult::OK);
    dlg->answerOpenFile(larger).answerMsgBox(MsgResult::OK);
    e.cmdLoadPicture->click();
    e.cmdLoadPicture->click();
    EXPECT_EQ(messageTexts(), (QStringList{patients::texts::DrawPictureTooLarge.arg("0.1", "0.1"),
                                           patients::texts::DrawFileTooLarge.arg("0.1")}));
    EXPECT_EQ(drawingOf(e).items().front().box.size(), QSizeF(100, 100));
    // "Duplicate for VTO" of the picture: its copy is a picture of its own
    drawingOf(e).select(drawingOf(e).items().back().number);
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    e.cmdDuplicateVto->click();
    EXPECT_EQ(messageTexts(), QStringList{patients::texts::DrawCopiesTooLarge.arg("0.1")});
    EXPECT_EQ(drawingOf(e).items().size(), 2u);

    // what it holds is stored (over the stored picture it could not lay again: asked first; the
    // record, which draws the drawing beside its pictures, given the room for it) and opens again
    // under the same cap
    imaging::setMaxPictureBytes(1'000'000);
    dlg->clear();
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::Yes);
    e.cmdSaveDrowing->click();
    imaging::setMaxPictureBytes(100'000);
    patients::CanvasDrawing back;
    ASSERT_TRUE(back.addDrawing(storedField(id, "Disegno1")));
    EXPECT_EQ(back.items().size(), 2u);
    EXPECT_EQ(dlg->messages().size(), 2u);
}

// A stored drawing that decodes for long (a PNG whose picture data runs on with 4 GiB of zeros)
// holds no window: the editor opened on it answers while it is decoded, and leaving its patient or
// closing the editor ends the decoding process. (The processes are stopped once seen at work, so
// that they still decode whatever the test's pace: only ending them gets them out of the way.)
TEST_F(DrawingEditorTest, AStoredDrawingThatDecodesForLongHoldsNoWindowAndLeavingOrClosingEndsItsDecode)
{
    const std::vector<std::pair<const char*, std::function<void(ADO_Form&)>>> leavings{
        {"another patient made current", [this](ADO_Form& e) {
             addPatient(QStringLiteral("Neri"));
             e.followCurrentPatient();  // (as the editor does when it is activated)
         }},
        {"the editor closed", [](ADO_Form& e) { Forms::unload(e); }},
    };
    for (const auto& [name, leave] : leavings) {
        SCOPED_TRACE(name);
        const qint64 id = addPatient();
        sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?",
            {test::hostile::pngRunningOnWithZeros(1000, 1000, 4 * 1024), id});
        imaging::decoder::endIdle();  // (fresh processes, which take a moment to start)
        std::vector<qint64> stopped;
        const auto stopNew = [&stopped] { return test::stopNewDecoders(&stopped); };
        // the clinical record on the patient (the editor finds the drawing there) decodes
        // nothing for itself while hidden, so the only process at work afterwards is the editor's
        auto& record = Forms::get<frmCartellaClinica>();
        ASSERT_TRUE(record.Data1->seekKey(id));
        EXPECT_FALSE(record.imgDisegno1->isDecoding());
        EXPECT_TRUE(imaging::decoder::busyProcesses().empty());
        dlg->clear();
        patients::openSuperimposition();
        ADO_Form& e = Forms::get<ADO_Form>();
        ASSERT_TRUE(e.isVisible());
        EXPECT_TRUE(e.decodingStoredDrawing());
        ASSERT_TRUE(turnEventsUntil([&stopNew] { return stopNew() >= 1; }, 60'000));
        ASSERT_EQ(stopped.size(), 1u);
        const qint64 editors = stopped.back();
        // the editor answers while its stored drawing is decoded
        e.cmdEdit[1]->click();
        EXPECT_EQ(e.DrawCanvas1->editMode(), DrawMode::Line);
        e.cmdPuntatore->click();
        EXPECT_EQ(e.DrawCanvas1->editMode(), DrawMode::Select);
        EXPECT_TRUE(e.decodingStoredDrawing());
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();

        leave(e);
        const auto busy = [](qint64 pid) {
            const std::vector<qint64> now = imaging::decoder::busyProcesses();
            return std::find(now.begin(), now.end(), pid) != now.end();
        };
        const bool ended = turnEventsUntil([&] { return !busy(editors); }, 5'000);
        EXPECT_TRUE(ended);
        for (const qint64 pid : stopped) {
            if (!ended)
                ::kill(pid_t(pid), SIGCONT);
            EXPECT_TRUE(turnEventsUntil([pid] { return ::kill(pid_t(pid), 0) != 0; }, 60'000)) << pid;
        }
        if (auto* still = Forms::ifLoaded<ADO_Form>()) {
            EXPECT_FALSE(still->decodingStoredDrawing());
            EXPECT_TRUE(drawingOf(*still).isEmpty());
        }
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
    }
}

// A store while the stored drawing is still being decoded waits for it: the stored drawing is
// placed first, over what the user drew meanwhile (which it never replaces), and stored with it;
// nothing of either is lost.
TEST_F(DrawingEditorTest, AStoreWhileTheStoredDrawingIsDecodedStoresItWithWhatWasDrawnMeanwhile)
{
    const qint64 id = addPatient();
    patients::CanvasDrawing before;
    before.addRectangle(QRectF(10, 10, 40, 30));
    ASSERT_TRUE(before.addPicture(filledImage(20, 20, Qt::blue)));
    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {before.toSvg(), id});
    dlg->clear();
    patients::openSuperimposition();  // (the stored drawing in place of the canvas's)
    ADO_Form& e = Forms::get<ADO_Form>();
    ASSERT_TRUE(e.decodingStoredDrawing());
    drawingOf(e).addLine({0, 0}, {30, 30});  // drawn before the decode is back
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdSaveDrowing->click();
    EXPECT_FALSE(e.decodingStoredDrawing());
    EXPECT_EQ(messageTexts(), QStringList{patients::texts::DrawStoreQuestion});
    EXPECT_FALSE(e.hasUnsavedDrawing());
    patients::CanvasDrawing back;
    ASSERT_TRUE(back.addDrawing(storedField(id, "Disegno1")));
    std::vector<DrawingItem::Kind> kinds;
    for (const DrawingItem& i : back.items())
        kinds.push_back(i.kind);
    EXPECT_EQ(kinds, (std::vector<DrawingItem::Kind>{DrawingItem::Kind::Line, DrawingItem::Kind::Rectangle,
                                                      DrawingItem::Kind::Picture}));
    // the decode given up for the store hands nothing on later
    EXPECT_TRUE(turnEventsUntil([] { return imaging::decoder::busyProcesses().empty(); }, 20'000));
    QCoreApplication::processEvents();
    EXPECT_EQ(drawingOf(e).items().size(), 3u);
}

namespace {

int picturesIn(const patients::CanvasDrawing& d)
{
    return int(std::count_if(d.items().begin(), d.items().end(),
                             [](const DrawingItem& i) { return i.kind == DrawingItem::Kind::Picture; }));
}

}  // namespace

// "Load 1° Drowing" on an untouched editor opened on the radiograph the drawing was made on: the
// stored drawing shown is no unsaved work (nothing to ask at the end), and storing it again keeps
// one copy of the radiograph: the stored drawing's pictures and size as they were.
TEST_F(DrawingEditorTest, LookingAtTheStoredDrawingAndStoringItAgainAddsNoCopy)
{
    const qint64 id = addPatient();
    const QImage rx = noisy(120, 90);
    ADO_Form* e = &openFromImageWindow(id, rx);
    drawingOf(*e).addLine({10, 10}, {110, 80});
    dlg->answerMsgBox(MsgResult::Yes);
    e->cmdSaveDrowing->click();
    const QByteArray first = storedField(id, "Disegno1");
    patients::CanvasDrawing firstBack;
    ASSERT_TRUE(firstBack.addDrawing(first));
    ASSERT_EQ(picturesIn(firstBack), 1);

    // the editor closed, and opened again on the same radiograph
    e->close();
    Forms::flushDestroyed();
    e = &openFromImageWindow(id, rx);
    ASSERT_FALSE(e->hasUnsavedDrawing());
    dlg->clear();
    e->HoverButton8->click();
    ASSERT_TRUE(storedDrawingPlaced(*e));
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(picturesIn(drawingOf(*e)), 1);
    EXPECT_EQ(drawingOf(*e).items().size(), 2u);  // the radiograph and the line
    EXPECT_FALSE(e->hasUnsavedDrawing());
    EXPECT_FALSE(e->patientBinding->holdsAskedWork());

    // stored again: only the store's question, and the same drawing as before
    dlg->answerMsgBox(MsgResult::Yes);
    e->cmdSaveDrowing->click();
    EXPECT_EQ(messageTexts(), QStringList{patients::texts::DrawStoreQuestion});
    const QByteArray again = storedField(id, "Disegno1");
    patients::CanvasDrawing againBack;
    ASSERT_TRUE(againBack.addDrawing(again));
    EXPECT_EQ(picturesIn(againBack), 1);
    EXPECT_EQ(again.size(), first.size());
}

// A stored drawing that is a picture cut short (BMP, PNG, JPEG, GIF, a TIFF of two pages inside
// its second) is told as damaged by "Load 1° Drowing", never shown with its missing rows black or
// grey (or as its first page); the whole picture is shown.
TEST_F(DrawingEditorTest, AStoredPictureCutShortIsToldAsDamaged)
{
    const qint64 id = addPatient();
    const QImage picture = noisy(80, 60);
    ADO_Form& e = openFromImageWindow(id, filledImage(20, 20, Qt::white));
    for (const char* format : {"BMP", "PNG", "JPEG", "GIF", "TIFF"}) {
        for (const bool cut : {true, false}) {
            SCOPED_TRACE(std::string(format) + (cut ? " cut" : " whole"));
            // (3/5 of the TIFF's 9,836 bytes: inside its second page's strip, from 5,036)
            QByteArray bytes = QByteArrayView(format) == "GIF"    ? test::hostile::gifOf(80, 60)
                               : QByteArrayView(format) == "TIFF" ? test::hostile::tiffOfPages(2, 80, 60)
                                                                  : fileBytesOf(picture, format);
            ASSERT_FALSE(bytes.isEmpty());
            if (cut)
                bytes = bytes.left(bytes.size() * 3 / 5);
            sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {bytes, id});
            drawingOf(e).clear();
            e.markSaved();
            dlg->clear();
            if (cut)
                dlg->answerMsgBox(MsgResult::OK);
            e.HoverButton8->click();
            ASSERT_TRUE(storedDrawingPlaced(e));
            if (cut) {
                EXPECT_EQ(messageTexts(),
                          QStringList{patients::texts::DrawStoredNotShown.arg(patients::texts::DrawStoredDamaged)});
                EXPECT_TRUE(drawingOf(e).isEmpty());
            } else {
                EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
                EXPECT_EQ(picturesIn(drawingOf(e)), 1);
            }
            EXPECT_EQ(storedField(id, "Disegno1"), bytes);
        }
    }
}

namespace {

// What the patient's stored drawing holds.
enum class StoredObjects { OneLine, LineAndText, RectangleCurveAndPicture, PlainPicture };
// How it is looked at and stored again: the patient's own drawing loaded, his superimposition
// loaded, or a partner's drawing (the same one) laid over by "Find Drowing", then stored.
enum class LookRoad { LoadFirstThenSave, LoadSuperimpositionThenStore, FindThenSave };

struct LookCase {
    StoredObjects stored;
    LookRoad road;
};

QByteArray storedDrawingOf(StoredObjects objects)
{
    patients::CanvasDrawing d;
    d.setPen(QColor(0, 0, 255), 2);
    switch (objects) {
    case StoredObjects::OneLine: d.addLine({12.5, 7.25}, {140, 95}); break;
    case StoredObjects::LineAndText:
        d.addLine({12.5, 7.25}, {140, 95});
        d.addText({30.5, 60}, QStringLiteral("Overjet 4 mm"));
        break;
    case StoredObjects::RectangleCurveAndPicture:
        d.addPicture(noisy(60, 40));
        d.addRectangle(QRectF(10.5, 12, 70, 30));
        d.addBezier({0, 60}, {20, 30}, {40, 90}, {70, 60});
        break;
    case StoredObjects::PlainPicture: return pngOf(noisy(60, 40));  // a picture, no drawing of ours
    }
    return d.toSvg();
}

// What the stored drawing shows in the editor: its objects, or a plain picture as one picture.
std::vector<DrawingItem> objectsOf(const QByteArray& stored)
{
    std::vector<DrawingItem> objects;
    if (patients::readDrawingSvg(stored, &objects))
        return objects;
    patients::CanvasDrawing picture;
    picture.addPicture(QImage::fromData(stored));
    return picture.items();
}

std::string lookCaseName(const ::testing::TestParamInfo<LookCase>& info)
{
    const char* stored[] = {"one_line", "line_and_text", "rectangle_curve_and_picture", "plain_picture"};
    const char* road[] = {"Load_1st_Drowing_then_Save_Drowing", "Load_Superimposition_then_Store_Superimposition",
                          "Find_Drowing_then_Save_Drowing"};
    return std::string(road[int(info.param.road)]) + "_of_" + stored[int(info.param.stored)];
}

class LookedAtAgain : public DrawingEditorTest, public ::testing::WithParamInterface<LookCase> {};

}  // namespace

// The patient's stored drawing looked at and stored again, round after round: each store writes
// the bytes that were stored (a plain picture: the drawing of it the first store wrote), the
// editor shows each object once, and nothing is left to ask about at the program's end. On the
// superimposition's road the superimposition stored is the patient's own drawing, laid over that
// drawing shown in the editor; on the finder's road a partner's drawing, the same as the
// patient's, is laid over the patient's drawing shown in the editor.
TEST_P(LookedAtAgain, StoresTheSameBytesEveryRoundAndLeavesNoUnsavedWork)
{
    const LookCase c = GetParam();
    const bool superimposition = c.road == LookRoad::LoadSuperimpositionThenStore;
    const bool find = c.road == LookRoad::FindThenSave;
    const QByteArray drawing = storedDrawingOf(c.stored);
    const qint64 partner = find ? addPatient(QStringLiteral("Partner")) : 0;
    if (find)
        sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {drawing, partner});
    const qint64 id = addPatient();
    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ?, \"Sovrapp\" = ? WHERE \"ID\" = ?",
        {drawing, superimposition ? QVariant(drawing) : QVariant(QMetaType(QMetaType::QByteArray)), id});
    const std::vector<DrawingItem> objects = objectsOf(drawing);
    ASSERT_FALSE(objects.empty());
    ADO_Form& e = Forms::show<ADO_Form>();
    ASSERT_TRUE(drawingOf(e).isEmpty());
    if (superimposition || find) {
        e.HoverButton8->click();
        ASSERT_TRUE(storedDrawingPlaced(e));
        ASSERT_EQ(drawingOf(e).items().size(), objects.size());
    }
    // the partner picked in the finder, as the user double-clicks him
    const auto findPartner = [&e, partner] { findPartnersDrawing(e, partner); };
    // a plain picture is stored as a drawing of it by the first store, which the next ones write again
    QByteArray stored = drawing;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        dlg->clear();
        if (find)
            findPartner();
        else
            (superimposition ? e.cmdLoadSuperimposition : e.HoverButton8)->click();
        ASSERT_TRUE(storedDrawingPlaced(e));
        EXPECT_EQ(drawingOf(e).items().size(), objects.size());
        EXPECT_TRUE(drawingOf(e).holdsExactly(objects));
        EXPECT_FALSE(e.hasUnsavedDrawing());
        dlg->answerMsgBox(MsgResult::Yes);
        (superimposition ? e.cmdStoreSuperimposition : e.cmdSaveDrowing)->click();
        EXPECT_EQ(messageTexts(), QStringList{patients::texts::DrawStoreQuestion});
        if (c.stored == StoredObjects::PlainPicture && round == 1) {
            stored = storedField(id, superimposition ? "Sovrapp" : "Disegno1");
            std::vector<DrawingItem> back;
            ASSERT_TRUE(patients::readDrawingSvg(stored, &back));
            EXPECT_TRUE(drawingOf(e).holdsExactly(back));
        }
        EXPECT_EQ(storedField(id, "Disegno1"), superimposition ? drawing : stored);
        EXPECT_EQ(storedField(id, "Sovrapp"), superimposition ? stored : QByteArray());
        EXPECT_FALSE(e.hasUnsavedDrawing());
    }
    // the program's end asks nothing (an unexpected question fails the test)
    dlg->clear();
    int ends = 0;
    setProgramEndAction([&ends] { ++ends; });
    EXPECT_TRUE(unloadAllAndEnd());
    EXPECT_EQ(ends, 1);
    setProgramEndAction({});
    EXPECT_TRUE(dlg->calls().empty()) << messageTexts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LookedAtAgain,
    ::testing::ValuesIn([] {
        std::vector<LookCase> cases;
        for (StoredObjects s : {StoredObjects::OneLine, StoredObjects::LineAndText,
                                StoredObjects::RectangleCurveAndPicture, StoredObjects::PlainPicture})
            for (LookRoad r :
                 {LookRoad::LoadFirstThenSave, LookRoad::LoadSuperimpositionThenStore, LookRoad::FindThenSave})
                cases.push_back({s, r});
        return cases;
    }()),
    lookCaseName);

// A drawing made in the editor and stored with an object the user undid by hand (drawn, then
// removed) holds exactly what is stored: "Load 1° Drowing" changes nothing and leaves no unsaved
// work; a drawing holding more than what is stored stays unsaved work.
TEST_F(DrawingEditorTest, LoadFirstDrowingOnAnEditorHoldingExactlyTheStoredDrawingLeavesNoUnsavedWork)
{
    const qint64 id = addPatient();
    const QByteArray drawing = storedDrawingOf(StoredObjects::LineAndText);
    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {drawing, id});
    ADO_Form& e = Forms::show<ADO_Form>();
    e.HoverButton8->click();
    ASSERT_TRUE(storedDrawingPlaced(e));
    ASSERT_FALSE(e.hasUnsavedDrawing());
    // a line drawn and deleted: the same objects, but changed since shown
    drawingOf(e).deleteObject(drawingOf(e).addLine({1, 1}, {9, 9}));
    ASSERT_TRUE(e.hasUnsavedDrawing());
    e.HoverButton8->click();
    ASSERT_TRUE(storedDrawingPlaced(e));
    EXPECT_EQ(drawingOf(e).items().size(), 2u);
    EXPECT_FALSE(e.hasUnsavedDrawing());
    // one object more than what is stored: laid over, it is still the user's work
    drawingOf(e).addLine({1, 1}, {9, 9});
    e.HoverButton8->click();
    ASSERT_TRUE(storedDrawingPlaced(e));
    EXPECT_EQ(drawingOf(e).items().size(), 3u);
    EXPECT_TRUE(e.hasUnsavedDrawing());
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(storedField(id, "Disegno1"), drawing);
}

// The image window's "Superimposition" lays the patient's stored drawing in place of the
// editor's: a line drawn there and not stored is asked about first, and each answer does what it
// says. Kept: the editor (hidden) and the image window stay as they were, nothing is read or
// stored. Discarded: the stored drawing is shown. Stored: the line is stored for the patient (over
// a stored drawing not seen in this run "Replace it?" comes first) and shown as stored now.
TEST_F(DrawingEditorTest, SuperimpositionOverALineNotStoredAsksFirst)
{
    using Kind = DrawingItem::Kind;
    const struct {
        const char* name;
        UnsavedAnswer answer;
        std::vector<Kind> shown;  // what the editor holds afterwards
    } rows[] = {
        {"kept", UnsavedAnswer::Stay, {Kind::Line}},
        {"discarded", UnsavedAnswer::Discard, {Kind::Rectangle}},
        {"stored", UnsavedAnswer::Store, {Kind::Line}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const qint64 id = addPatient();
        patients::CanvasDrawing rectangle;
        rectangle.addRectangle(QRectF(10, 10, 40, 30));
        const QByteArray stored = rectangle.toSvg();
        sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {stored, id});
        ADO_Form& e = openFromImageWindow(id);
        drawingOf(e).removeRadiograph();
        drawingOf(e).addLine({5, 5}, {60, 45});
        ASSERT_TRUE(e.hasUnsavedDrawing());
        // back in the image window, which offers "Superimposition"
        Forms::hide(e);
        frmMain& w = Forms::show<frmMain>();
        dlg->clear();
        dlg->answerUnsaved(row.answer);
        const bool kept = row.answer == UnsavedAnswer::Stay, storing = row.answer == UnsavedAnswer::Store;
        if (storing)
            dlg->answerMsgBox(MsgResult::Yes);
        patients::openSuperimposition();
        ASSERT_TRUE(storedDrawingPlaced(e));
        const QString whose = QStringLiteral("Ada Disegni (%1)").arg(id);
        QStringList asked{patients::texts::DrawUnsavedQuestion.arg(whose)};
        if (storing)
            asked << patients::texts::DrawStoredUnseen.arg(patients::texts::DrawFieldDrawing, whose) + ' ' +
                         patients::texts::DrawReplacedByDrawing + ' ' + patients::texts::DrawReplaceIt;
        EXPECT_EQ(messageTexts(), asked);
        EXPECT_EQ(dlg->pending(), 0);
        std::vector<Kind> kinds;
        for (const DrawingItem& i : drawingOf(e).items())
            kinds.push_back(i.kind);
        EXPECT_EQ(kinds, row.shown);
        EXPECT_EQ(e.hasUnsavedDrawing(), kept);
        EXPECT_EQ(e.isVisible(), !kept);
        EXPECT_EQ(w.isVisible(), kept);
        patients::CanvasDrawing back;
        ASSERT_TRUE(back.addDrawing(storedField(id, "Disegno1")));
        ASSERT_EQ(back.items().size(), 1u);
        EXPECT_EQ(back.items()[0].kind, storing ? Kind::Line : Kind::Rectangle);
        unloadEverything();
    }
}

// A line the editor holds once and that is stored twice comes back twice: each object held stands
// for one stored copy. "Load 1° Drowing" lays the second copy (the editor then holds exactly the
// stored drawing: no unsaved work) and "Save Drowing" stores both.
TEST_F(DrawingEditorTest, ALineHeldOnceAndStoredTwiceIsStoredTwiceAgain)
{
    const qint64 id = addPatient();
    patients::CanvasDrawing twice;
    twice.addLine({10, 10}, {80, 60});
    twice.addLine({10, 10}, {80, 60});
    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?", {twice.toSvg(), id});
    ADO_Form& e = openFromImageWindow(id);
    drawingOf(e).removeRadiograph();
    drawingOf(e).addLine({10, 10}, {80, 60});
    dlg->clear();
    e.HoverButton8->click();
    ASSERT_TRUE(storedDrawingPlaced(e));
    EXPECT_EQ(drawingOf(e).items().size(), 2u);
    EXPECT_FALSE(e.hasUnsavedDrawing());
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdSaveDrowing->click();
    EXPECT_EQ(messageTexts(), QStringList{patients::texts::DrawStoreQuestion});
    std::vector<DrawingItem> back;
    ASSERT_TRUE(patients::readDrawingSvg(storedField(id, "Disegno1"), &back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(patients::sameStoredObject(back[0], back[1]));
    EXPECT_EQ(back[0].kind, DrawingItem::Kind::Line);
}

// A stored drawing with no object left (the editor stored it emptied) loads as no object, by every
// road that reads one: never as its blank canvas, a white picture the next store would keep. The
// editor that shows it holds nothing unsaved, and storing it again stores no object either.
TEST_F(DrawingEditorTest, AStoredDrawingWithNoObjectLoadsAsNoObject)
{
    const QByteArray empty = patients::CanvasDrawing().toSvg();
    // read here, read away and placed, each also in place of a drawing
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "in place" : "laid over");
        patients::CanvasDrawing read, placed;
        for (patients::CanvasDrawing* d : {&read, &placed})
            d->addLine({0, 0}, {20, 20});
        EXPECT_EQ(patients::readStoredDrawing(read, empty, replace).state, patients::StoredDrawingRead::State::Shown);
        EXPECT_EQ(patients::placeStoredDrawing(placed, patients::decodeStoredDrawing(empty), replace).state,
                  patients::StoredDrawingRead::State::Shown);
        EXPECT_EQ(read.items().size(), replace ? 0u : 1u);
        EXPECT_EQ(placed.items().size(), replace ? 0u : 1u);
    }

    const qint64 id = addPatient();
    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ?, \"Sovrapp\" = ? WHERE \"ID\" = ?", {empty, empty, id});
    ADO_Form& e = Forms::show<ADO_Form>();
    dlg->clear();
    for (QPushButton* road : {static_cast<QPushButton*>(e.HoverButton8), static_cast<QPushButton*>(e.cmdLoadSuperimposition)}) {
        road->click();
        ASSERT_TRUE(storedDrawingPlaced(e));
        EXPECT_TRUE(drawingOf(e).isEmpty());
        EXPECT_FALSE(e.hasUnsavedDrawing());
    }
    // the image window's "Superimposition"
    Forms::hide(e);
    patients::openSuperimposition();
    ASSERT_TRUE(storedDrawingPlaced(e));
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(drawingOf(e).isEmpty());
    EXPECT_FALSE(e.hasUnsavedDrawing());
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    dlg->answerMsgBox(MsgResult::Yes);
    e.cmdSaveDrowing->click();
    EXPECT_EQ(storedField(id, "Disegno1"), empty);
}

// The simulation of nobody's drawing names nobody: the drawing begun on the free image window's
// picture while the card stands on the reserved record (or kept nobody's once a patient is current)
// goes to the simulation with no names on its panel, none on its printed page, and its "Edit"
// binds the image window to nobody. A patient's drawing names him.
TEST_F(DrawingEditorTest, TheSimulationOfNobodysDrawingNamesNobody)
{
    const auto onTheReservedRecord = [] {
        auto& card = Forms::get<frmScheda>();
        card.Data1->setIndex("PrimaryKey");
        return card.Data1->seekKey(1);
    };
    ASSERT_TRUE(onTheReservedRecord());
    ASSERT_FALSE(CurrentPatient::surname().isEmpty());  // the reserved record's names
    ASSERT_EQ(patients::currentPatient().patientId(), 0);
    const auto nobodysDrawing = [this]() -> ADO_Form& {
        imagewindow::showFree();
        frmMain& w = Forms::get<frmMain>();
        w.importPicture(filledImage(120, 90, Qt::white));
        w.Command8->click();
        ADO_Form& e = Forms::get<ADO_Form>();
        drawingOf(e).addLine({10, 10}, {100, 70});
        return e;
    };
    const auto unnamed = [](const FrmVTO& vto) {
        EXPECT_TRUE(vto.isVisible());
        EXPECT_TRUE(vto.Label1->text().isEmpty()) << vto.Label1->text().toStdString();
        EXPECT_TRUE(vto.Label2->text().isEmpty()) << vto.Label2->text().toStdString();
        EXPECT_FALSE(vto.patientBinding->isBound());
    };

    ADO_Form& e = nobodysDrawing();
    ASSERT_FALSE(e.patientBinding->isBound());
    dlg->clear();
    e.cmdVto->click();
    FrmVTO& vto = Forms::get<FrmVTO>();
    unnamed(vto);
    EXPECT_TRUE(vto.windowTitle().isEmpty());
    // its printed page names nobody either
    if (havePdfToText()) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("vto.pdf");
        dlg->answerInput("Forecast").answerPrint(pdf);
        vto.mnuimm_Click();
        const PdfWords words = readPdfWords(pdf);
        ASSERT_TRUE(words.read);
        EXPECT_TRUE(words.contains("Forecast"));
        QStringList all;
        for (const PdfWord& word : words.words)
            all << word.text;
        for (const QString& name : {CurrentPatient::firstName(), CurrentPatient::surname(), QStringLiteral("Paziente:")})
            EXPECT_FALSE(all.join(' ').contains(name)) << name.toStdString() << ": " << all.join(' ').toStdString();
    }
    // "Edit": the image window takes the picture for nobody (its own free picture discarded)
    dlg->clear();
    dlg->answerUnsaved(UnsavedAnswer::Discard);
    vto.mnumodifica_Click();
    EXPECT_EQ(dlg->pending(), 0);
    frmMain& w = Forms::get<frmMain>();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(vto.isVisible());  // (the picture was taken in)
    EXPECT_FALSE(w.patientBinding->isBound());
    EXPECT_NE(w.Label3->text(), QStringLiteral("1"));
    unloadEverything();

    // kept nobody's while a patient is made current
    ASSERT_TRUE(onTheReservedRecord());
    ADO_Form& kept = nobodysDrawing();
    const qint64 id = addPatient();
    QCoreApplication::processEvents();
    ASSERT_FALSE(kept.patientBinding->isBound());
    Forms::show(kept);
    kept.cmdVto->click();
    unnamed(Forms::get<FrmVTO>());

    // a patient's own drawing names him
    Forms::hide(Forms::get<FrmVTO>());
    dlg->answerUnsaved(UnsavedAnswer::Discard);
    openFromImageWindow(id).cmdVto->click();
    FrmVTO& his = Forms::get<FrmVTO>();
    EXPECT_EQ(his.Label1->text(), "Ada");
    EXPECT_EQ(his.Label2->text(), "Disegni");
    EXPECT_EQ(his.patientBinding->patient(), id);
}

namespace {

// What was looked at before a store into one of the patient's two fields.
enum class Looked { Drawing, Superimposition, DrawingThenSuperimposition, SuperimpositionThenDrawing };

struct SeenCase {
    bool superimposition;  // the field stored into: "Store Superimposition", else "Save Drowing"
    Looked looked;
    bool changedBehind;    // the field's stored drawing changed meanwhile in the database
    bool asked;            // "Replace it?"
    bool recordLoad = false;  // stored by the clinical record's "Load picture" on the field's page
};

class SeenBeforeStoring : public DrawingEditorTest, public ::testing::WithParamInterface<SeenCase> {
protected:
    // The patient's row, field by field.
    static QVariantMap rowOf(qint64 id)
    {
        QSqlQuery q = sql(QStringLiteral("SELECT * FROM \"Pazienti\" WHERE \"ID\" = ?"), {id});
        QVariantMap row;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                row[q.record().fieldName(i)] = q.value(i);
        return row;
    }
};

std::string looksName(Looked l)
{
    switch (l) {
    case Looked::Drawing: return "drawing_seen";
    case Looked::Superimposition: return "superimposition_seen";
    case Looked::DrawingThenSuperimposition: return "drawing_then_superimposition_seen";
    case Looked::SuperimpositionThenDrawing: return "superimposition_then_drawing_seen";
    }
    return {};
}

std::vector<SeenCase> seenCases()
{
    const SeenCase editor[] = {
        {false, Looked::Drawing, false, false},
        {false, Looked::Drawing, true, true},
        {false, Looked::Superimposition, false, true},
        {false, Looked::SuperimpositionThenDrawing, false, false},
        {false, Looked::DrawingThenSuperimposition, false, false},
        {true, Looked::Superimposition, false, false},
        {true, Looked::Superimposition, true, true},
        {true, Looked::Drawing, false, true},
        {true, Looked::DrawingThenSuperimposition, false, false},
        {true, Looked::SuperimpositionThenDrawing, false, false},
    };
    std::vector<SeenCase> cases;
    for (const bool recordLoad : {false, true})
        for (SeenCase c : editor) {
            c.recordLoad = recordLoad;
            cases.push_back(c);
        }
    return cases;
}

std::string seenCaseName(const ::testing::TestParamInfo<SeenCase>& info)
{
    const SeenCase& c = info.param;
    const std::string road = c.recordLoad ? (c.superimposition ? "records_Superimposition_load" : "records_Base_for_tracing_load")
                                          : (c.superimposition ? "Store_Superimposition" : "Save_Drowing");
    return road + "_" + looksName(c.looked) + (c.changedBehind ? "_then_changed_behind" : "");
}

}  // namespace

// A store (the editor's, or the clinical record's picture load) replaces unasked only the stored
// drawing of its own field as the user saw it in this run: one changed since in the database
// behind the program (as a second copy of the program would), or that field never seen while the
// other was, is "Replace it?" first, and No leaves the row as it is.
TEST_P(SeenBeforeStoring, ReplaceItIsAskedUnlessTheFieldsStoredBytesWereSeen)
{
    const SeenCase c = GetParam();
    const qint64 id = addPatient();
    const auto drawingOfLine = [](QPointF to) {
        patients::CanvasDrawing d;
        d.addLine({0, 0}, to);
        return d.toSvg();
    };
    const QByteArray drawing = drawingOfLine({40, 30}), superimposition = drawingOfLine({70, 10});
    sql("UPDATE \"Pazienti\" SET \"Disegno1\" = ?, \"Sovrapp\" = ? WHERE \"ID\" = ?", {drawing, superimposition, id});
    ADO_Form& e = Forms::show<ADO_Form>();
    const auto look = [&e](QPushButton* button) {
        button->click();
        ASSERT_TRUE(storedDrawingPlaced(e));
    };
    switch (c.looked) {
    case Looked::Drawing: look(e.HoverButton8); break;
    case Looked::Superimposition: look(e.cmdLoadSuperimposition); break;
    case Looked::DrawingThenSuperimposition:
        look(e.HoverButton8);
        look(e.cmdLoadSuperimposition);
        break;
    case Looked::SuperimpositionThenDrawing:
        look(e.cmdLoadSuperimposition);
        look(e.HoverButton8);
        break;
    }
    ASSERT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    const char* field = c.superimposition ? "Sovrapp" : "Disegno1";
    if (c.changedBehind)
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"%1\" = ? WHERE \"ID\" = ?").arg(field),
            {drawingOfLine({5, 90}), id});
    const QString named = QStringLiteral("Ada Disegni (%1)").arg(id);
    const QString what = c.superimposition ? patients::texts::DrawFieldSuperimposition : patients::texts::DrawFieldDrawing;
    if (c.recordLoad) {
        auto& record = Forms::show<frmCartellaClinica>();
        ASSERT_TRUE(record.standOnCurrentPatient());
        const QVariantMap before = rowOf(id);
        // No to the question; with none, the file dialog comes and is cancelled
        if (c.asked)
            dlg->answerMsgBox(MsgResult::No);
        else
            dlg->cancelOpenFile();
        for (const auto& page : record.picturePages)
            if (page.holder == (c.superimposition ? record.ImgSovr : record.imgDisegno1))
                page.load->click();
        EXPECT_EQ(dlg->pending(), 0);
        EXPECT_EQ(messageTexts(), c.asked ? QStringList{patients::texts::DrawStoredUnseen.arg(what, named) + ' ' +
                                                        patients::texts::DrawReplacedByImage + ' ' +
                                                        patients::texts::DrawReplaceIt}
                                          : QStringList{});
        EXPECT_TRUE(rowOf(id) == before) << "the patient's row changed";
        return;
    }
    drawingOf(e).addLine({20, 20}, {60, 20});
    const QVariantMap before = rowOf(id);
    dlg->answerMsgBox(MsgResult::Yes);
    if (c.asked)
        dlg->answerMsgBox(MsgResult::No);
    (c.superimposition ? e.cmdStoreSuperimposition : e.cmdSaveDrowing)->click();
    EXPECT_EQ(dlg->pending(), 0);
    if (c.asked) {
        EXPECT_EQ(messageTexts(), (QStringList{patients::texts::DrawStoreQuestion,
                                               patients::texts::DrawStoredUnseen.arg(what, named) + ' ' +
                                                   patients::texts::DrawReplacedByDrawing + ' ' +
                                                   patients::texts::DrawReplaceIt}));
        EXPECT_TRUE(rowOf(id) == before) << "the patient's row changed";
    } else {
        EXPECT_EQ(messageTexts(), QStringList{patients::texts::DrawStoreQuestion});
        EXPECT_EQ(storedField(id, field), drawingOf(e).toSvg());
        EXPECT_EQ(storedField(id, c.superimposition ? "Disegno1" : "Sovrapp"),
                  c.superimposition ? drawing : superimposition);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SeenBeforeStoring, ::testing::ValuesIn(seenCases()), seenCaseName);

// A stored drawing whose picture the decoder could not read for a cause of the decoder's own (here
// one that ends before it is ready, as a broken or missing one does) is not shown, told by that
// cause; the drawing is not called damaged, and it reads whole once the decoder works again.
TEST_F(DrawingEditorTest, AStoredDrawingsPictureTheDecoderDidNotReadIsToldByTheDecodersCause)
{
    const QByteArray drawing = storedDrawingOf(StoredObjects::RectangleCurveAndPicture);
    QTemporaryDir dir;
    const QString ending = decoderScript(dir, QStringLiteral("ending-decoder"), "kill -KILL $$");
    ASSERT_FALSE(ending.isEmpty());
    {
        const DecoderSettingsGuard guard;
        imaging::decoder::endIdle();
        imaging::decoder::setProgram(ending);
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);  // (the decoder that cannot be started is told once)
        patients::CanvasDrawing canvas;
        const patients::StoredDrawingRead read = patients::readStoredDrawing(canvas, drawing);
        EXPECT_EQ(read.state, patients::StoredDrawingRead::State::NotShown);
        EXPECT_EQ(read.why.toStdString(), platform::texts::StoredPictureNoDecoder.toStdString());
        EXPECT_TRUE(canvas.items().empty());
        imaging::decoder::endIdle();
    }
    imaging::decoder::endIdle();
    patients::CanvasDrawing canvas;
    EXPECT_EQ(patients::readStoredDrawing(canvas, drawing).state, patients::StoredDrawingRead::State::Shown);
    EXPECT_EQ(canvas.items().size(), 3u);
}
