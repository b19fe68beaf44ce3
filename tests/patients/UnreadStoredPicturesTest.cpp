// A stored picture whose decode fails for a cause outside it (a decoder ended on it from outside,
// as the out-of-memory killer ends one; a decode past its time, as on a busy machine) is still
// stored: every road that shows it tells that cause once and takes it for none nowhere (no
// new-record message, no "No picture stored! ", no empty window standing for it), and nothing is
// stored over it afterwards, the drawing editor's way back to the image window and the program's
// end included.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>

#include "WindowFixture.h"
#include "patients/frmScheda.h"
#include "imaging/ImagingTexts.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/PictureGuard.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "patients/ADO_Form.h"
#include "patients/PatientTexts.h"
#include "patients/StoredDrawing.h"
#include "patients/ToothSizeForms.h"
#include "patients/core/CanvasDrawing.h"
#include "patients/frmCartellaClinica.h"
#include "patients/port/ProgramEnd.h"
#include "platform/BoundControl.h"
#include "platform/PictureFile.h"
#include "platform/PlatformTexts.h"
#include "support/DecoderSettings.h"
#include "support/Deadline.h"
#include "support/PendingPictures.h"
#include "support/PictureBytes.h"

using namespace quendra;
using namespace quendra::test;

namespace {

enum class Decoder { Ends, TooSlow };

struct Road {
    const char* name;
    std::function<void()> take;  // the user's command
    bool shownLater = false;     // its picture is decoded in the background: told when it arrives
};

const char* decoderName(Decoder d) { return d == Decoder::Ends ? "ends" : "too_slow"; }

std::vector<Road> roads()
{
    auto card = [] { return &Forms::get<frmScheda>(); };
    auto record = [] {
        auto& r = Forms::show<frmCartellaClinica>();
        return &r;
    };
    auto methodology = [](bool tracing) {
        auto& m = Forms::show<frmMetodica>();
        if (tracing) {
            m.Check1->click();  // (ticking "More Analysis" starts its road at once)
            return;
        }
        m.CheckZavro->setChecked(true);  // (a built-in analysis places landmarks on it)
        m.cmdLocaliza->click();
    };
    return {
        {"cards_Image", [card] { card()->ImageCommand(); }},
        {"Get_Image", [card] { card()->GetImage(); }},
        {"cards_Analysis", [card] { card()->Analysis(); }},
        {"methodology", [methodology] { methodology(false); }},
        {"tracing", [methodology] { methodology(true); }},
        {"Bolton", [record] { record()->cmdBolton->click(); }},
        {"anterior_ratio", [record] { record()->cmdDiscrAnt->click(); }},
        {"Superimposition",
         [] {
             auto& editor = Forms::show<ADO_Form>();
             editor.cmdLoadSuperimposition->click();
         },
         true},
    };
}

struct Case {
    size_t road;
    Decoder decoder;
};

std::vector<Case> casesOf(size_t from, size_t to)
{
    std::vector<Case> out;
    for (size_t r = from; r < to && r < roads().size(); ++r)
        for (Decoder d : {Decoder::Ends, Decoder::TooSlow})
            out.push_back({r, d});
    return out;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(roads()[info.param.road].name) + "_" + decoderName(info.param.decoder);
}

class UnreadStoredPicture : public WindowTest, public ::testing::WithParamInterface<Case> {
protected:
    // A with a complete card and three stored pictures, each of its own bytes: the radiograph, the
    // plaster-model photograph and the superimposition picture (a plain picture); current on the
    // card, as a run that starts with them stored leaves him.
    void storePictures()
    {
        radiograph = pngOf(filled(60, 50, Qt::gray));
        photo = pngOf(filled(300, 200, QColor(200, 180, 160)));
        superimposition = pngOf(filled(40, 30, Qt::darkCyan));
        a = sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                               "\"Data RX\", \"TeleRX\", \"Modgesso\", \"Sovrapp\") "
                               "VALUES ('Alfieri', 'Aldo', 1, '2009-02-03', '2021-04-05', ?, ?, ?)"),
                {radiograph, photo, superimposition})
                .lastInsertId()
                .toLongLong();
        wireProgram();
        auto& card = Forms::show<frmScheda>();
        ASSERT_TRUE(card.Data1->seekKey(a));
        QCoreApplication::processEvents();
    }
    void expectPicturesUnchanged(const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_TRUE(stored(a, "TeleRX").toByteArray() == radiograph) << "the radiograph changed";
        EXPECT_TRUE(stored(a, "Modgesso").toByteArray() == photo) << "the photograph changed";
        EXPECT_TRUE(stored(a, "Sovrapp").toByteArray() == superimposition) << "the superimposition changed";
    }
    QByteArray radiograph, photo, superimposition;
    qint64 a = 0;
};

// Whether a box tells this cause: under its title, or in the words of a picture that cannot be shown.
bool tellsCause(const DialogCall& c, imaging::PictureGate why)
{
    return c.title == imaging::refusalTitle(why) || c.text.contains(storedPictureCause(why));
}

}  // namespace

TEST_P(UnreadStoredPicture, IsToldByItsCauseAndNothingIsStoredOverIt)
{
    const Case c = GetParam();
    const Road road = roads()[c.road];
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // ends on every picture by SIGKILL, but reads the program's check of one pixel, so the decoder
    // is known to work: the picture is told as one the decoder ended on; or takes a minute of CPU
    // for each picture, far past the one second allowed
    const QString program = decoderScript(
        dir, QStringLiteral("stand-in"),
        c.decoder == Decoder::Ends ? QByteArray("exec " QUENDRA_STAND_IN_DECODER " 0 crash-but-check 9")
                                   : QByteArray("exec " QUENDRA_STAND_IN_DECODER " 0 answer 60000"));
    ASSERT_FALSE(program.isEmpty());
    const imaging::PictureGate why =
        c.decoder == Decoder::Ends ? imaging::PictureGate::DecoderEnded : imaging::PictureGate::TookTooLong;
    {
        const DecoderSettingsGuard guard;
        imaging::decoder::Limits l = guard.limits;
        l.cpuSeconds = 1;  // (a wall-clock end at 2 s: past it whatever the machine's load)
        l.cpuSecondsWithStop = 1;
        l.progressAfterMs = 600'000;  // (no box with Stop: each wait ends on its own)
        imaging::decoder::setLimits(l);
        imaging::decoder::endIdle();
        imaging::decoder::setProgram(program);
        forgetPicturePreviews();
        storePictures();
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);  // the cause, once
        {
            // each decode ends in 2 s at most (a stand-in that ends on each picture, sooner)
            const Deadline deadline(120'000, std::string("the road ") + road.name + " with its stand-in decoder");
            road.take();
            if (road.shownLater) {
                EXPECT_TRUE(turnEventsUntil([this] { return !dlg->messages().empty(); }, 60'000))
                    << "the superimposition picture's decode in the background was never told";
            }
        }
        const std::vector<DialogCall> told = dlg->messages();
        ASSERT_EQ(told.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_TRUE(tellsCause(told.front(), why))
            << told.front().title.toStdString() << ": " << told.front().text.toStdString();
        for (const DialogCall& m : told) {
            EXPECT_NE(m.text, patients::texts::LongNames);
            EXPECT_NE(m.text, patients::texts::NoPicture);
        }
        // no image window stands for A's radiograph with nothing in it
        if (auto* w = Forms::ifLoaded<frmMain>()) {
            EXPECT_FALSE(w->isVisible() && w->noImage() && w->patientBinding->patient() == a)
                << "an empty image window stands for the radiograph";
        }
        expectPicturesUnchanged("after the road");

        // "CAD", then the drawing editor's "Main Form", then the program's end, the user storing
        // whatever is offered: nothing offered may be stored over A's pictures
        dlg->setFailureHandler({});
        dlg->clear();
        for (int i = 0; i < 6; ++i)
            dlg->answerUnsaved(UnsavedAnswer::Store);
        auto& w = Forms::show<frmMain>();
        w.Command8->click();
        if (auto* editor = Forms::ifLoaded<ADO_Form>(); editor && editor->isVisible())
            editor->cmdMainForm->click();
        QCoreApplication::processEvents();
        unloadAllAndEnd();
        dlg->clear();  // (the answers no question took)
        imaging::decoder::endIdle();
    }
    expectPicturesUnchanged("after the end");
}

INSTANTIATE_TEST_SUITE_P(Roads, UnreadStoredPicture, ::testing::ValuesIn(casesOf(0, 99)), caseName);

// The drawing editor tells a stored picture it could not read in the words every road tells it:
// a plain picture (no drawing of ours) and a drawing's own picture alike, a decoder that ended on
// it as such (never "no picture"), a decode past its time as taking too long (never as a picture of
// far more parts than a picture needs, nor as one too large).
TEST(StoredDrawingRefusal, IsToldInTheWordsOfEveryRoad)
{
    patients::CanvasDrawing withPicture;
    ASSERT_TRUE(withPicture.addPicture(filled(30, 20, Qt::darkRed)));
    const struct {
        const char* what;
        QByteArray bytes;
    } pictures[] = {{"a plain picture", pngOf(filled(40, 30, Qt::darkCyan))},
                    {"a drawing's picture", withPicture.toSvg()}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (Decoder d : {Decoder::Ends, Decoder::TooSlow}) {
        const QString program = decoderScript(
            dir, QStringLiteral("stand-in-%1").arg(decoderName(d)),
            d == Decoder::Ends ? QByteArray("exec " QUENDRA_STAND_IN_DECODER " 0 crash-but-check 9")
                               : QByteArray("exec " QUENDRA_STAND_IN_DECODER " 0 answer 60000"));
        ASSERT_FALSE(program.isEmpty());
        for (const auto& p : pictures) {
            SCOPED_TRACE(std::string(p.what) + ", " + decoderName(d));
            const DecoderSettingsGuard guard;
            imaging::decoder::Limits l = guard.limits;
            l.cpuSeconds = 1;
            l.cpuSecondsWithStop = 1;
            l.progressAfterMs = 600'000;
            imaging::decoder::setLimits(l);
            imaging::decoder::endIdle();
            imaging::decoder::setProgram(program);
            patients::StoredDrawingRead read;
            {
                const Deadline deadline(60'000, std::string("the stored drawing's read: ") + p.what);
                patients::CanvasDrawing canvas;
                read = patients::readStoredDrawing(canvas, p.bytes);
                EXPECT_TRUE(canvas.items().empty());
            }
            EXPECT_EQ(read.state, patients::StoredDrawingRead::State::NotShown);
            const QString expected = d == Decoder::Ends
                                         ? platform::texts::StoredPictureDecoderEnded.arg(imaging::decoder::endedHow())
                                         : platform::texts::StoredPictureTookTooLong;
            EXPECT_EQ(read.why.toStdString(), expected.toStdString());
            imaging::decoder::endIdle();
        }
    }
}
