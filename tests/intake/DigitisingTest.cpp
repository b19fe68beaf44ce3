// The digitising form on a fresh database with the demonstration patient: placing the 30
// landmarks by clicks, the last-landmark question, the Delete menu and the next-point rule.
#include "analyses/frmFine.h"
#include "common/NumberText.h"
#include "common/RecordPunti.h"
#include "intake/DemoPatient.h"
#include "intake/IntakeTexts.h"
#include "intake/LandmarkCards.h"
#include "intake/core/DemoRadiograph.h"
#include "intake/frmPictura.h"
#include "intake/frmPunti.h"
#include "patients/frmLente.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace quendra;
namespace texts = quendra::intake::texts;

namespace {

constexpr double mmPerPixel = 25.4 / 96.0;

QString shownCard()
{
    const auto loaded = intake::cards::loaded();
    return loaded.size() == 1 ? loaded.front()->landmark() : QStringLiteral("<%1 cards>").arg(loaded.size());
}

QVariant storedField(qint64 id, const QString& field)
{
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT %1 FROM \"Pazienti\" WHERE \"ID\" = ?").arg(Database::quoted(field)));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

// A field of the patient row as another program would read the database file right now: its own
// connection, nothing of this program's saving or unloading in between.
QString witnessRead(qint64 id, const QString& field)
{
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("witness"));
        db.setDatabaseName(Database::path());
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT %1 FROM \"Pazienti\" WHERE \"ID\" = ?").arg(Database::quoted(field)));
            q.addBindValue(id);
            if (q.exec() && q.next())
                value = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("witness"));
    return value;
}

struct DigitiseTest : ::testing::Test {
    ScriptedDialogs* dlg = nullptr;
    frmPictura* pictura = nullptr;
    frmPunti* punti = nullptr;

    void SetUp() override
    {
        test::useFreshDataFolder();
        Database::closeForTests();
        intake::registerDemoPatient();
        ASSERT_TRUE(Database::open().isOpen());
        dlg = &test::scriptDialogs();
        punti = &Forms::get<frmPunti>();
        ASSERT_TRUE(punti->positionOn(intake::demoPatientId));
        pictura = &Forms::show<frmPictura>();
        ASSERT_TRUE(pictura->positionOn(intake::demoPatientId));
    }

    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        Database::closeForTests();
        EXPECT_EQ(dlg->pending(), 0);
    }

    QString slot(int i) const { return punti->txtFields[i]->text(); }

    // A left click on the radiograph at a position in millimetres; returns the pixel clicked.
    QPoint clickAt(QPointF mm, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint px(int(std::lround(mm.x() / mmPerPixel)), int(std::lround(mm.y() / mmPerPixel)));
        QTest::mouseClick(pictura->Picture1, button, {}, px);
        return px;
    }

    // The text a click on that pixel stores.
    static QString textOf(double pixel) { return formatOneDecimal(pixel * mmPerPixel); }

    // Clicks the landmarks of the acquisition order from `from` to `to` (positions 0..29) where
    // they lie on the demonstration radiograph.
    void placeLandmarks(int from, int to)
    {
        const auto& order = RecordPunti::acquisitionOrder();
        for (int i = from; i <= to; ++i)
            clickAt(intake::demoLandmarkMm(RecordPunti::landmarkName(order[size_t(i)])));
    }
};

}  // namespace

TEST_F(DigitiseTest, ThirtyClicksStoreTheLandmarksInOrderAndAskAboutTheLast)
{
    EXPECT_TRUE(pictura->Picture1->hasPicture());
    const auto& order = RecordPunti::acquisitionOrder();
    for (int i = 0; i < 29; ++i) {
        const int x = order[size_t(i)];
        const QPoint px = clickAt(intake::demoLandmarkMm(RecordPunti::landmarkName(x)));
        ASSERT_EQ(slot(x), textOf(px.x())) << RecordPunti::landmarkName(x).toStdString();
        ASSERT_EQ(slot(RecordPunti::yOf(x)), textOf(px.y()));
        EXPECT_EQ(punti->model().markedSlot(), x);
        EXPECT_EQ(shownCard(), RecordPunti::landmarkName(order[size_t(i) + 1]));
        EXPECT_TRUE(pictura->lblX->text().isEmpty());
    }
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_TRUE(slot(RecordPunti::LS).isEmpty());
    EXPECT_TRUE(slot(RecordPunti::yOf(RecordPunti::LS)).isEmpty());

    // The thirtieth asks; No takes TMJ back and shows its card again.
    const QImage clean = pictura->Picture1->composite();
    dlg->answerMsgBox(MsgResult::No);
    const QPoint tmj = clickAt(intake::demoLandmarkMm(QStringLiteral("TMJ")));
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, texts::lastLandmarkQuestion);
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(dlg->messages()[0].title, texts::programName);
    EXPECT_TRUE(slot(RecordPunti::TMJ).isEmpty());
    EXPECT_EQ(slot(RecordPunti::TMJY), textOf(tmj.y()));  // y waits for the next click
    EXPECT_EQ(shownCard(), QStringLiteral("TMJ"));
    // The dot went and the radiograph under it is as it was (no white paint over it).
    EXPECT_EQ(pictura->Picture1->composite().pixel(tmj), clean.pixel(tmj));
    EXPECT_NE(pictura->Picture1->composite().pixel(tmj), qRgb(255, 255, 255));
    EXPECT_EQ(pictura->dots().size(), 29);

    // The next click stores TMJ again and asks again; Yes ends the placing run.
    dlg->answerMsgBox(MsgResult::Yes);
    const QPoint again = clickAt(intake::demoLandmarkMm(QStringLiteral("TMJ")) + QPointF(0.5, 0));
    EXPECT_EQ(dlg->messages().size(), 2u);
    EXPECT_EQ(slot(RecordPunti::TMJ), textOf(again.x()));
    EXPECT_TRUE(punti->model().isComplete());
    EXPECT_TRUE(intake::cards::loaded().isEmpty());
    EXPECT_FALSE(pictura->isVisible());
    ASSERT_NE(Forms::ifLoaded<frmFine>(), nullptr);
    EXPECT_TRUE(Forms::ifLoaded<frmFine>()->isVisible());

    // The landmarks reach the patient row, in the stored form, when the record is saved.
    ASSERT_TRUE(punti->Data1->UpdateRecord());
    EXPECT_EQ(storedField(intake::demoPatientId, QStringLiteral("TmjX")).toString(),
              *storedFromDisplay(textOf(again.x())));
    EXPECT_TRUE(storedField(intake::demoPatientId, QStringLiteral("LS")).toString().isEmpty());

    // A click on a complete record stores nothing and asks nothing.
    const RecordPunti before = punti->model().record();
    clickAt(QPointF(5, 5));
    EXPECT_EQ(punti->model().record(), before);
    EXPECT_EQ(dlg->messages().size(), 2u);
}

// Each landmark is in the database file the moment it is placed or taken back: a program stopped
// right after the thirtieth click keeps all thirty.
TEST_F(DigitiseTest, EveryClickIsInTheDatabaseAtOnce)
{
    const auto& order = RecordPunti::acquisitionOrder();
    dlg->answerMsgBox(MsgResult::Yes);
    for (int x : order) {
        const QPoint px = clickAt(intake::demoLandmarkMm(RecordPunti::landmarkName(x)));
        const QString field = RecordPunti::fieldName(x);
        ASSERT_EQ(witnessRead(intake::demoPatientId, field), *storedFromDisplay(textOf(px.x())))
            << field.toStdString();
        ASSERT_EQ(witnessRead(intake::demoPatientId, RecordPunti::fieldName(RecordPunti::yOf(x))),
                  *storedFromDisplay(textOf(px.y())));
    }
    for (int x : order)
        EXPECT_FALSE(witnessRead(intake::demoPatientId, RecordPunti::fieldName(x)).isEmpty());

    // Taken back: gone from the file at once; all taken back: every slot empty in the file.
    Forms::hide(Forms::ifLoaded<frmFine>());
    pictura = &Forms::show<frmPictura>();
    punti->model().setMarkedSlot(RecordPunti::TMJ);
    pictura->mnuDeleteLast->trigger();
    EXPECT_TRUE(witnessRead(intake::demoPatientId, QStringLiteral("TmjX")).isEmpty());
    EXPECT_FALSE(witnessRead(intake::demoPatientId, QStringLiteral("OCLP")).isEmpty());
    dlg->answerMsgBox(MsgResult::Yes);
    pictura->mnuDeleteAll->trigger();
    for (int x : order)
        EXPECT_TRUE(witnessRead(intake::demoPatientId, RecordPunti::fieldName(x)).isEmpty());
}

// A click on one patient's radiograph goes into that patient's landmarks, whatever patient another
// window left the landmark record on; when the record cannot stand on that patient (its row is
// gone), the click is refused with a message and leaves no dot, no coordinates and no landmark.
TEST_F(DigitiseTest, AClickGoesIntoTheLandmarksOfThePatientWhoseRadiographIsShown)
{
    const struct {
        const char* name;
        bool ownRowGone;
    } cases[] = {{"record left on another patient", false}, {"own row gone", true}};
    const int first = RecordPunti::acquisitionOrder().front();
    const QString field = RecordPunti::fieldName(first);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSqlQuery q(Database::open());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES ('Altro', 'Aldo')")));
        const qint64 other = q.lastInsertId().toLongLong();
        ASSERT_TRUE(punti->positionOn(other));
        if (c.ownRowGone) {
            ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = %1").arg(intake::demoPatientId)));
            dlg->answerMsgBox(MsgResult::OK);
        }
        const int dotsBefore = int(pictura->dots().size());
        const QPoint px = clickAt(intake::demoLandmarkMm(RecordPunti::landmarkName(first)));

        EXPECT_TRUE(storedField(other, field).isNull());
        if (c.ownRowGone) {
            EXPECT_EQ(dlg->messages().size(), 1u);
            if (!dlg->messages().empty()) {
                EXPECT_EQ(dlg->messages().back().text, texts::clickNotStored);
            }
            EXPECT_EQ(int(pictura->dots().size()), dotsBefore);
            for (QLabel* l : {pictura->lblX, pictura->lblY, pictura->lblXX, pictura->lblYY})
                EXPECT_TRUE(l->text().isEmpty());
            EXPECT_NE(intake::landmarkRecord().key(), std::optional<qint64>(intake::demoPatientId));
        } else {
            EXPECT_TRUE(dlg->messages().empty());
            EXPECT_EQ(storedField(intake::demoPatientId, field).toString(), *storedFromDisplay(textOf(px.x())));
            EXPECT_EQ(intake::landmarkRecord().key(), std::optional<qint64>(intake::demoPatientId));
        }
        dlg->clear();
    }
}

// Another patient made current between the press and the release on the first patient's
// radiograph: the form follows that patient, and the click, made on the radiograph it showed
// before, is stored for neither.
TEST_F(DigitiseTest, AClickWhoseRadiographWentWithItsPatientIsRefused)
{
    QSqlQuery q(Database::open());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES ('Altro', 'Aldo')")));
    const qint64 other = q.lastInsertId().toLongLong();
    ASSERT_TRUE(CurrentPatient::makeCurrent(qint64(intake::demoPatientId)));
    QCoreApplication::processEvents();
    const int first = RecordPunti::acquisitionOrder().front();
    const QPointF mm = intake::demoLandmarkMm(RecordPunti::landmarkName(first));
    pictura->Picture1_MouseDown(Qt::LeftButton, mm.x(), mm.y());
    ASSERT_TRUE(CurrentPatient::makeCurrent(other));
    dlg->answerMsgBox(MsgResult::OK);
    pictura->Picture1_Click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, texts::clickOnAnotherPatient);
    EXPECT_EQ(pictura->Data1->boundKey(), std::optional<qint64>(other));
    EXPECT_TRUE(pictura->dots().isEmpty());
    for (qint64 id : {qint64(intake::demoPatientId), other})
        EXPECT_TRUE(storedField(id, RecordPunti::fieldName(first)).toString().isEmpty()) << id;
}

TEST_F(DigitiseTest, DeleteLastLandmarkTakesBackOneLandmarkOnly)
{
    placeLandmarks(0, 28);  // N .. OCLP
    ASSERT_FALSE(slot(RecordPunti::OCLP).isEmpty());
    pictura->mnuDeleteLast->trigger();
    EXPECT_TRUE(slot(RecordPunti::OCLP).isEmpty());
    EXPECT_EQ(shownCard(), QStringLiteral("OCLP"));
    EXPECT_EQ(pictura->dots().size(), 28);
    // The mark stays on OCLP: a second time empties OCLP again and nothing else.
    pictura->mnuDeleteLast->trigger();
    EXPECT_EQ(pictura->dots().size(), 28);
    int placed = 0;
    for (int x : RecordPunti::acquisitionOrder())
        placed += punti->model().isPlaced(x) ? 1 : 0;
    EXPECT_EQ(placed, 28);  // N .. 6S
    EXPECT_FALSE(slot(RecordPunti::M6S).isEmpty());
    // The next click stores OCLP again.
    placeLandmarks(28, 28);
    EXPECT_FALSE(slot(RecordPunti::OCLP).isEmpty());
    EXPECT_EQ(shownCard(), QStringLiteral("TMJ"));

    // On a fresh form no box is red, so nothing is emptied.
    Forms::unload<frmPictura>();
    pictura = &Forms::show<frmPictura>();
    pictura->positionOn(intake::demoPatientId);
    punti->model().setMarkedSlot(-1);
    pictura->mnuDeleteLast->trigger();
    EXPECT_FALSE(slot(RecordPunti::OCLP).isEmpty());
}

TEST_F(DigitiseTest, DeleteAllTheLandmarks)
{
    placeLandmarks(0, 4);
    const QPoint n = QPoint(int(std::lround(intake::demoLandmarkMm("N").x() / mmPerPixel)),
                            int(std::lround(intake::demoLandmarkMm("N").y() / mmPerPixel)));
    const QRgb dotted = pictura->Picture1->composite().pixel(n);

    dlg->answerMsgBox(MsgResult::No);
    pictura->mnuDeleteAll->trigger();
    EXPECT_FALSE(slot(RecordPunti::A).isEmpty());
    EXPECT_EQ(shownCard(), QStringLiteral("LI"));

    dlg->answerMsgBox(MsgResult::Yes);
    pictura->mnuDeleteAll->trigger();
    const auto msgs = dlg->messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[1].text, texts::deleteAllQuestion);
    EXPECT_EQ(msgs[1].title, texts::attention);
    for (int x : RecordPunti::acquisitionOrder())
        EXPECT_TRUE(slot(x).isEmpty());
    EXPECT_EQ(slot(RecordPunti::ID), QStringLiteral("4"));
    // The clean radiograph stays, without the dots; the card of N is shown.
    EXPECT_TRUE(pictura->Picture1->hasPicture());
    EXPECT_NE(pictura->Picture1->composite().pixel(n), dotted);
    EXPECT_EQ(pictura->Picture1->composite().pixel(n), pictura->Picture1->image().pixel(n));
    EXPECT_EQ(shownCard(), QStringLiteral("N"));

    // With the light-box marker the picture box is left empty.
    pictura->TextFileName->setText(texts::lightBoxMarker);
    dlg->answerMsgBox(MsgResult::Yes);
    pictura->mnuDeleteAll->trigger();
    EXPECT_FALSE(pictura->Picture1->hasPicture());
}

TEST_F(DigitiseTest, DeletePictureRemovesTheRadiographAndTheLandmarks)
{
    placeLandmarks(0, 2);
    dlg->answerMsgBox(MsgResult::No);
    pictura->mnuDeletePicture->trigger();
    EXPECT_TRUE(pictura->Picture1->hasPicture());
    EXPECT_EQ(shownCard(), QStringLiteral("SNA"));

    dlg->answerMsgBox(MsgResult::Yes);
    pictura->mnuDeletePicture->trigger();
    EXPECT_EQ(dlg->messages().back().text, texts::deletePictureQuestion);
    EXPECT_EQ(dlg->messages().back().title, texts::attention);
    EXPECT_FALSE(pictura->Picture1->hasPicture());
    EXPECT_TRUE(slot(RecordPunti::N).isEmpty());
    EXPECT_FALSE(pictura->isVisible());
    EXPECT_TRUE(intake::cards::loaded().isEmpty());
    // Saving the record removes the stored radiograph.
    ASSERT_TRUE(pictura->Data1->UpdateRecord());
    EXPECT_TRUE(storedField(intake::demoPatientId, QStringLiteral("TeleRX")).toByteArray().isEmpty());
}

TEST_F(DigitiseTest, PressesMovesAndThePanel)
{
    // A right press pops up the Delete menu and stores nothing.
    clickAt(QPointF(30, 30), Qt::RightButton);
    EXPECT_TRUE(pictura->mnuDelete->isVisible());
    pictura->mnuDelete->hide();
    EXPECT_TRUE(slot(RecordPunti::N).isEmpty());
    EXPECT_TRUE(pictura->dots().isEmpty());

    // Moving over the picture or clicking the panel shows the card of the first missing
    // landmark, loading it again when it had been unloaded.
    intake::cards::unloadAll();
    QTest::mouseMove(pictura->Picture1, QPoint(100, 100));
    EXPECT_EQ(shownCard(), QStringLiteral("N"));
    intake::cards::unloadAll();
    QTest::mouseClick(pictura->Picture2, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shownCard(), QStringLiteral("N"));
}

TEST_F(DigitiseTest, TheWholeOfTheLargestAcceptedPictureCanBeReached)
{
    QImage big(530, 530, QImage::Format_RGB32);
    big.fill(Qt::gray);
    pictura->Picture1->setPicture(big);
    QTest::mouseClick(pictura->Picture1, Qt::LeftButton, {}, QPoint(529, 529));
    EXPECT_EQ(slot(RecordPunti::N), textOf(529));
    EXPECT_EQ(slot(RecordPunti::yOf(RecordPunti::N)), textOf(529));
    EXPECT_GE(pictura->Picture1->width(), 530);
    EXPECT_GE(pictura->Picture1->height(), 530);
}

TEST_F(DigitiseTest, CoordinatesAreShownInTheLocaleAndStoredInTheFixedForm)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const QPoint px = clickAt(QPointF(63.4, 20.2));
    const QString shown = slot(RecordPunti::N);
    EXPECT_TRUE(shown.contains(QLatin1Char(','))) << shown.toStdString();
    ASSERT_TRUE(punti->Data1->UpdateRecord());
    const QString stored = storedField(intake::demoPatientId, QStringLiteral("N")).toString();
    EXPECT_EQ(stored, toStoredNumber(double(roundedScaled(px.x() * mmPerPixel, 1)) / 10));
    EXPECT_FALSE(stored.contains(QLatin1Char(',')));
    QLocale::setDefault(before);
}

TEST_F(DigitiseTest, ZoomMenuAndUnload)
{
    pictura->mnuZoomShow->trigger();
    ASSERT_NE(Forms::ifLoaded<frmLente>(), nullptr);
    EXPECT_EQ(Forms::ifLoaded<frmLente>()->pos(), QPoint(7, 67)); // 100 and 1000 twips, rounded to pixels (6.67, 66.67)
    pictura->mnuZoomRemove->trigger();
    EXPECT_EQ(Forms::ifLoaded<frmLente>(), nullptr);

    // Closing the form takes the magnifier and the cards with it and shows the patient card.
    pictura->mnuZoomShow->trigger();
    pictura->ProssimoPunto();
    ASSERT_FALSE(intake::cards::loaded().isEmpty());
    Forms::unload<frmPictura>();
    EXPECT_EQ(Forms::ifLoaded<frmLente>(), nullptr);
    EXPECT_TRUE(intake::cards::loaded().isEmpty());
    EXPECT_TRUE(Forms::get<frmScheda>().isVisible());
}
