// Every command that waits for the decode of a stored picture (the radiograph, the plaster-model
// photograph, a stored drawing or superimposition picture) waits in the box with Stop once the
// decode takes more than a moment, whatever the road. Stop ends that road as a picture that
// cannot be read ends it: told once as stopped, nothing stored, every stored picture as it was.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "WindowFixture.h"
#include "analyses/frmFine.h"
#include "imaging/core/DecoderProcess.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "intake/frmProgress.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "platform/BoundControl.h"
#include "platform/PictureFile.h"
#include "tracing/frmTrace.h"
#include "support/DecoderSettings.h"
#include "support/Deadline.h"
#include "support/PendingPictures.h"
#include "support/PictureBytes.h"

using namespace quendra;
using namespace quendra::test;

namespace {

// Presses Stop on the decode box each time it comes up, and counts how often it came up.
class StopEveryDecodeBox {
public:
    StopEveryDecodeBox()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            frmProgress* box = Forms::ifLoaded<frmProgress>();
            const bool up = box && box->isVisible();
            if (up && !m_pressed) {
                ++shown;
                m_pressed = true;
                box->btnCancel->click();
            } else if (!up) {
                m_pressed = false;
            }
        });
        m_timer.start();
    }
    int shown = 0;

private:
    QTimer m_timer;
    bool m_pressed = false;
};

struct StopRoad {
    const char* name;
    std::function<void()> take;                 // the user's command
    MsgResult answer = MsgResult::OK;           // to the one box that tells the stop
};

std::vector<StopRoad> stopRoads()
{
    auto card = [] { return &Forms::get<frmScheda>(); };
    auto record = [] { return &Forms::show<frmCartellaClinica>(); };
    auto loadOver = [record](bool superimposition) {
        frmCartellaClinica* r = record();
        const PictureHolder* h = superimposition ? r->ImgSovr : r->imgDisegno1;
        for (const auto& page : r->picturePages)
            if (page.holder == h)
                page.load->click();
    };
    auto methodology = [](bool tracing) {
        auto& m = Forms::show<frmMetodica>();
        if (tracing) {
            m.Check1->click();
            return;
        }
        m.CheckZavro->setChecked(true);
        m.cmdLocaliza->click();
    };
    // the image window for the current patient holding a picture of the user's, then one of its
    // hand-over buttons
    auto handOver = [](QPushButton* frmMain::*button) {
        auto& w = Forms::get<frmMain>();
        w.setTracingMode(QStringLiteral("Aldo"), QStringLiteral("Alfieri"), CurrentPatient::idText());
        Forms::show(w);
        ASSERT_TRUE(w.importPicture(filled(120, 90, Qt::darkYellow)));
        (w.*button)->click();
    };
    // (The roads that read the radiograph as the digitising form moves to the patient read it
    // before the move, with the box: a box inside the move would turn the event loop there.)
    return {
        {"Start_Tracing", [handOver] { handOver(&frmMain::Command17); }},
        {"Replace_radiograph", [handOver] { handOver(&frmMain::Command2); }},
        {"cards_Image", [card] { card()->ImageCommand(); }},
        {"Get_Image", [card] { card()->GetImage(); }},
        {"cards_Analysis", [card] { card()->Analysis(); }},
        {"methodology", [methodology] { methodology(false); }},
        {"tracing", [methodology] { methodology(true); }},
        {"Edit_radiograph", [card] { card()->EditRadiograph(); }},
        {"Bolton", [record] { record()->cmdBolton->click(); }},
        {"anterior_ratio", [record] { record()->cmdDiscrAnt->click(); }},
        // a picture loaded over the stored drawing asks first, naming what is stored
        {"load_over_drawing", [loadOver] { loadOver(false); }, MsgResult::No},
        {"load_over_superimposition", [loadOver] { loadOver(true); }, MsgResult::No},
        {"tracings_load", [] { Forms::get<frmTrace>().mnuDisegno->trigger(); }, MsgResult::No},
        {"tracing_on_predefined_background", [] { Forms::get<frmTrace>().mnuTracesuDisegno->trigger(); }},
    };
}

std::string stopRoadName(const ::testing::TestParamInfo<size_t>& info)
{
    return stopRoads()[info.param].name;
}

class StoredPictureStop : public WindowTest, public ::testing::WithParamInterface<size_t> {
protected:
    // A with a complete card and four stored pictures, each of its own bytes, current on the card.
    void storePictures()
    {
        radiograph = pngOf(filled(61, 47, Qt::gray));
        photo = pngOf(filled(290, 210, QColor(200, 180, 160)));
        drawing = pngOf(filled(37, 29, Qt::darkMagenta));
        superimposition = pngOf(filled(41, 31, Qt::darkCyan));
        a = sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                               "\"Data RX\", \"TeleRX\", \"Modgesso\", \"Disegno1\", \"Sovrapp\") "
                               "VALUES ('Alfieri', 'Aldo', 1, '2009-02-03', '2021-04-05', ?, ?, ?, ?)"),
                {radiograph, photo, drawing, superimposition})
                .lastInsertId()
                .toLongLong();
        wireProgram();
        auto& card = Forms::show<frmScheda>();
        ASSERT_TRUE(card.Data1->seekKey(a));
        QCoreApplication::processEvents();
    }
    void expectPicturesUnchanged()
    {
        EXPECT_TRUE(stored(a, "TeleRX").toByteArray() == radiograph) << "the radiograph changed";
        EXPECT_TRUE(stored(a, "Modgesso").toByteArray() == photo) << "the photograph changed";
        EXPECT_TRUE(stored(a, "Disegno1").toByteArray() == drawing) << "the drawing changed";
        EXPECT_TRUE(stored(a, "Sovrapp").toByteArray() == superimposition) << "the superimposition changed";
    }
    // storePictures(), every decode from then on going to a decoder that never answers (without
    // the box each wait would end by itself in a few seconds, told as taking too long), its box
    // put up after 100 ms; `guard` puts the decoder back
    void storePicturesForASleeper(const DecoderSettingsGuard& guard)
    {
        ASSERT_NO_FATAL_FAILURE(decodeWithASleeper(guard));
        storePictures();
        dlg->clear();
    }
    // Every decode from now on goes to the decoder that never answers, its box put up after 100 ms
    // (no picture kept from before); `guard` puts the decoder back.
    void decodeWithASleeper(const DecoderSettingsGuard& guard)
    {
        ASSERT_TRUE(sleeperDir.isValid());
        if (sleeper.isEmpty())
            sleeper = sleepingDecoder(sleeperDir);
        ASSERT_FALSE(sleeper.isEmpty());
        guard.decodeWith(sleeper, 100);
        forgetPicturePreviews();
        dlg->clear();
    }
    // B, another patient with a complete card and a radiograph of his own (`otherRadiograph`)
    qint64 storeOtherPatient()
    {
        otherRadiograph = pngOf(filled(53, 43, Qt::darkGreen));
        return sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", "
                                  "\"Data di nascita\", \"Data RX\", \"TeleRX\") "
                                  "VALUES ('Bruni', 'Bice', 0, '2010-06-07', '2022-08-09', ?)"),
                   {otherRadiograph})
            .lastInsertId()
            .toLongLong();
    }
    // The results' "Reset" for A (the digitising form on his radiograph, or on the light box for
    // him) with a decoder that never answers, each box stopped: it came up `boxes` times.
    void resetTheResults(bool lightBox, int boxes)
    {
        const DecoderSettingsGuard guard;
        storePictures();
        auto& digitising = Forms::get<frmPictura>();
        if (lightBox) {
            ASSERT_TRUE(digitising.positionOnCurrentPatient());
            digitising.showLightBox();
        }
        ASSERT_NO_FATAL_FAILURE(decodeWithASleeper(guard));
        dlg->answerMsgBox(MsgResult::Yes);
        {
            const Deadline deadline(60'000, "the results' reset with a decoder that never answers");
            StopEveryDecodeBox stopper;
            Forms::get<frmFine>().mnureset_Click();
            EXPECT_EQ(stopper.shown, boxes) << "the user waited in the box that many times";
        }
        EXPECT_EQ(digitising.showsLightBox(), lightBox);
        expectPicturesUnchanged();
        unloadEverything();
        imaging::decoder::endIdle();
        expectPicturesUnchanged();
    }
    // The digitising form on A, then on B (another patient with a radiograph of his own) with a
    // decoder that never answers: moved there itself, or following the card to B (`follow`). No
    // box comes up, and it holds B's radiograph it could not read.
    void moveTheDigitisingFormWithoutABox(bool follow)
    {
        const DecoderSettingsGuard guard;
        ASSERT_NO_FATAL_FAILURE(storePicturesForASleeper(guard));
        const qint64 b = storeOtherPatient();
        auto& digitising = Forms::get<frmPictura>();
        {
            const imaging::decoder::QuietDecodes quiet;  // (A's radiograph is no part of the test)
            ASSERT_TRUE(digitising.positionOn(a));
        }
        int boxes = 0;
        {
            const Deadline deadline(60'000, "the digitising form moved with a decoder that never answers");
            StopEveryDecodeBox stopper;
            if (follow) {
                ASSERT_TRUE(Forms::get<frmScheda>().Data1->seekKey(b));
                turnEventsUntil([&] { return digitising.Data1->boundKey() == b; }, 30'000);
            } else {
                ASSERT_TRUE(digitising.Data1->seekKey(b));
            }
            boxes = stopper.shown;
            EXPECT_EQ(digitising.Data1->boundKey(), b);
            EXPECT_TRUE(digitising.Picture1->hasStoredPicture()) << "the radiograph it could not read is still held";
        }
        EXPECT_EQ(boxes, 0) << "a box turned the event loop inside the data control's move";
        expectPicturesUnchanged();
        unloadEverything();
        imaging::decoder::endIdle();
        expectPicturesUnchanged();
        EXPECT_TRUE(stored(b, "TeleRX").toByteArray() == otherRadiograph) << "B's radiograph changed";
    }
    QByteArray radiograph, photo, drawing, superimposition, otherRadiograph;
    qint64 a = 0;
    QTemporaryDir sleeperDir;
    QString sleeper;
};

}  // namespace

TEST_P(StoredPictureStop, TheBoxShowsAndStopEndsTheRoadStoringNothing)
{
    const StopRoad road = stopRoads()[GetParam()];
    const DecoderSettingsGuard guard;
    ASSERT_NO_FATAL_FAILURE(storePicturesForASleeper(guard));
    dlg->answerMsgBox(road.answer);
    int boxes = 0;
    {
        const Deadline deadline(60'000, std::string("the road ") + road.name + " with a decoder that never answers");
        StopEveryDecodeBox stopper;
        road.take();
        boxes = stopper.shown;
    }
    EXPECT_EQ(boxes, 1) << "the road waited in the box with Stop that many times";
    EXPECT_EQ(imaging::decoder::lastOutcome().ended, imaging::decoder::Ended::Stopped);
    const std::vector<DialogCall> told = dlg->messages();
    ASSERT_EQ(told.size(), 1u) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(told.front().text.contains(storedPictureCause(imaging::PictureGate::Stopped)))
        << told.front().text.toStdString();
    // no image window stands for A's radiograph with nothing in it, and none went from the screen
    // with the user's picture
    if (auto* w = Forms::ifLoaded<frmMain>()) {
        EXPECT_FALSE(w->isVisible() && w->noImage() && w->patientBinding->patient() == a)
            << "an empty image window stands for the radiograph";
        EXPECT_TRUE(w->noImage() || w->isVisible()) << "the image window went, holding the user's picture";
    }
    expectPicturesUnchanged();
    unloadEverything();
    imaging::decoder::endIdle();
    expectPicturesUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Roads, StoredPictureStop, ::testing::Range<size_t>(0, stopRoads().size()), stopRoadName);

// A data control moving to a record loads the pictures bound to it without the box, however long
// their decode: a box there would turn the event loop in the middle of the move, where a window
// following another patient could move the control under it (and the end's emptying of the
// reserved record's pictures then empty a patient's). The digitising form following the patient
// the card moved to is such a move too.
TEST_F(StoredPictureStop, ADataControlMovingToARecordShowsNoBox)
{
    ASSERT_NO_FATAL_FAILURE(moveTheDigitisingFormWithoutABox(false));
}

TEST_F(StoredPictureStop, TheDigitisingFormFollowingTheCardShowsNoBox)
{
    ASSERT_NO_FATAL_FAILURE(moveTheDigitisingFormWithoutABox(true));
}

// A command that moves the digitising form to the radiograph it shows already does not wait for its
// decode again: the decoder gone meanwhile, the form still shows it, and no box comes up.
TEST_F(StoredPictureStop, TheRadiographShownAlreadyIsNotDecodedAgain)
{
    const DecoderSettingsGuard guard;
    storePictures();
    auto& digitising = Forms::get<frmPictura>();
    ASSERT_TRUE(digitising.positionOnCurrentPatient());
    ASSERT_EQ(digitising.Picture1->picture().size(), QSize(61, 47));
    ASSERT_NO_FATAL_FAILURE(decodeWithASleeper(guard));
    {
        const Deadline deadline(60'000, "the digitising form moved again with a decoder that never answers");
        StopEveryDecodeBox stopper;
        ASSERT_TRUE(digitising.positionOnCurrentPatient());
        EXPECT_EQ(stopper.shown, 0) << "the radiograph shown was decoded again";
    }
    EXPECT_EQ(digitising.Picture1->picture().size(), QSize(61, 47));
    EXPECT_FALSE(digitising.radiographUnread());
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join(" | ").toStdString();
    expectPicturesUnchanged();
}

// A film the user stores as the image window leaves his patient replaces the stored radiograph
// without reading it first: no box comes up while the change of patient is told, and the film is
// stored.
TEST_F(StoredPictureStop, AFilmStoredAsTheWindowLeavesItsPatientWaitsForNoBox)
{
    const DecoderSettingsGuard guard;
    ASSERT_NO_FATAL_FAILURE(storePicturesForASleeper(guard));
    const qint64 b = storeOtherPatient();
    auto& w = Forms::get<frmMain>();
    w.setTracingMode(QStringLiteral("Aldo"), QStringLiteral("Alfieri"), CurrentPatient::idText());
    Forms::show(w);
    const QImage film = filled(120, 90, Qt::darkYellow);
    ASSERT_TRUE(w.importPicture(film));
    dlg->answerUnsaved(UnsavedAnswer::Store);
    int boxes = 0;
    {
        const Deadline deadline(60'000, "the film stored as the card moves on, with a decoder that never answers");
        StopEveryDecodeBox stopper;
        ASSERT_TRUE(Forms::get<frmScheda>().Data1->seekKey(b));
        turnEventsUntil([&] { return stored(a, "TeleRX").toByteArray() != radiograph; }, 30'000);
        boxes = stopper.shown;
    }
    EXPECT_EQ(boxes, 0) << "a box turned the event loop while the change of patient was told";
    const QImage storedRx = QImage::fromData(stored(a, "TeleRX").toByteArray(), "PNG");
    EXPECT_EQ(storedRx.convertToFormat(QImage::Format_RGB32), film.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(stored(b, "TeleRX").toByteArray() == otherRadiograph) << "B's radiograph changed";
    dlg->clear();
    unloadEverything();
    imaging::decoder::endIdle();
}

// The results' "Reset" puts the radiograph back clean on the digitising form moved to the patient:
// one read for the move and the putting back, so a Stop is not asked for again. Over the light box
// it puts the blank back and reads no radiograph at all.
TEST_F(StoredPictureStop, PuttingTheRadiographBackWaitsOnce)
{
    ASSERT_NO_FATAL_FAILURE(resetTheResults(false, 1));
}

TEST_F(StoredPictureStop, PuttingTheLightBoxBackReadsNoRadiograph)
{
    ASSERT_NO_FATAL_FAILURE(resetTheResults(true, 0));
}

// A Stop ends the wait it was pressed in, no more: the same command given again decodes the stored
// picture again, and goes on with it once it is read.
TEST_F(StoredPictureStop, TheSameCommandGivenAgainDecodesAgain)
{
    const struct {
        const char* name;
        std::function<void()> take;
        std::function<bool()> wentOn;
    } rows[] = {
        {"Bolton", [] { Forms::show<frmCartellaClinica>().cmdBolton->click(); },
         [] { return Forms::get<frmCartellaClinica>().ImgGipso->shownImage().size() == QSize(290, 210); }},
        {"Edit_radiograph", [] { Forms::get<frmScheda>().EditRadiograph(); },
         [] {
             auto* w = Forms::ifLoaded<frmMain>();
             return w && w->isVisible() && !w->noImage() && w->doc().width() == 61;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DecoderSettingsGuard guard;
        ASSERT_NO_FATAL_FAILURE(storePicturesForASleeper(guard));
        dlg->answerMsgBox(MsgResult::OK);
        {
            const Deadline deadline(60'000, std::string(row.name) + " stopped");
            StopEveryDecodeBox stopper;
            row.take();
            EXPECT_EQ(stopper.shown, 1);
        }
        ASSERT_EQ(dlg->messages().size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_FALSE(row.wentOn());
        // the decoder works again: the command given again reads the picture and goes on
        imaging::decoder::setProgram(guard.program);
        imaging::decoder::setLimits(guard.limits);
        dlg->clear();
        {
            const Deadline deadline(60'000, std::string(row.name) + " again");
            row.take();
        }
        EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_TRUE(row.wentOn());
        expectPicturesUnchanged();
        unloadEverything(true);
        imaging::decoder::endIdle();
    }
}
