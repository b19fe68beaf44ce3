// A stored picture whose decode fails for a cause outside it (a decoder ended on it from outside,
// as the out-of-memory killer ends one; a decode past its time, as on a busy machine) is still
// stored: every road that shows it tells that cause once and takes it for none nowhere (no
// new-record message, no "No picture stored! "), and nothing is stored over it unasked afterwards,
// the drawing editor's way back to the image window and the program's end included. The card's
// roads to the radiograph then open the image window empty for that patient, where a sound one
// replaces it only when the user says so; a refusal on the drawing editor's own "Load Picture" is
// told in the same words.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>

#include "WindowFixture.h"
#include "analyses/ResultsRoadFixture.h"
#include "analyses/ResultsRun.h"
#include "common/NumberText.h"
#include "intake/frmPunti.h"
#include "patients/frmScheda.h"
#include "imaging/ImagingTexts.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/PictureGuard.h"
#include "intake/IntakeTexts.h"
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
    bool windowForSound = false;  // then the image window stands empty for a sound radiograph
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
        {"cards_Image", [card] { card()->ImageCommand(); }, false, true},
        {"Get_Image", [card] { card()->GetImage(); }, false, true},
        {"cards_Analysis", [card] { card()->Analysis(); }, false, true},
        {"Edit_radiograph", [card] { card()->cmdEdit->click(); }, false, true},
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

// A decoder that ends on every picture by SIGKILL, but reads the program's check of one pixel, so
// the decoder is known to work: the picture is told as one the decoder ended on; or one that takes
// a minute of CPU for each picture, far past the one second allowed, each of its decodes ended in
// 2 s at most.
QString unreadStandIn(const QTemporaryDir& dir, Decoder d, const DecoderSettingsGuard& guard)
{
    const QString program = decoderScript(
        dir, QStringLiteral("stand-in-%1").arg(decoderName(d)),
        d == Decoder::Ends ? QByteArray("exec " QUENDRA_STAND_IN_DECODER " 0 crash-but-check 9")
                           : QByteArray("exec " QUENDRA_STAND_IN_DECODER " 0 answer 60000"));
    if (program.isEmpty())
        return {};
    imaging::decoder::Limits l = guard.limits;
    if (d == Decoder::TooSlow) {
        l.cpuSeconds = 1;  // (a wall-clock end at 2 s: past it whatever the machine's load)
        l.cpuSecondsWithStop = 1;
    }
    // (the one that ends keeps the usual limits: on a loaded machine its start alone may pass a
    // wall-clock end of 2 s, and the picture would be told as taking too long)
    l.progressAfterMs = 600'000;  // (no box with Stop: each wait ends on its own)
    imaging::decoder::setLimits(l);
    imaging::decoder::endIdle();
    imaging::decoder::setProgram(program);
    forgetPicturePreviews();
    return program;
}

imaging::PictureGate causeOf(Decoder d)
{
    return d == Decoder::Ends ? imaging::PictureGate::DecoderEnded : imaging::PictureGate::TookTooLong;
}

struct Case {
    size_t road;
    Decoder decoder;
};

std::vector<Case> casesOf(size_t from, size_t to, bool onlyWindowForSound = false)
{
    std::vector<Case> out;
    for (size_t r = from; r < to && r < roads().size(); ++r)
        if (!onlyWindowForSound || roads()[r].windowForSound)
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
    const imaging::PictureGate why = causeOf(c.decoder);
    {
        const DecoderSettingsGuard guard;
        ASSERT_FALSE(unreadStandIn(dir, c.decoder, guard).isEmpty());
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
        // the card's roads to the radiograph: the image window, empty, for A, to load a sound one
        // in its place; on the others no image window stands for A's radiograph with nothing in it
        auto* shown = Forms::ifLoaded<frmMain>();
        const bool emptyForA = shown && shown->isVisible() && shown->noImage() && shown->patientBinding->patient() == a;
        if (road.windowForSound) {
            EXPECT_TRUE(emptyForA) << "no empty image window for A to load a sound radiograph in";
            EXPECT_FALSE(Forms::get<frmScheda>().isVisible());
        } else {
            EXPECT_FALSE(emptyForA) << "an empty image window stands for the radiograph";
        }
        expectPicturesUnchanged("after the road");

        // "CAD", then the drawing editor's "Main Form", then the program's end, the user storing
        // whatever is offered: nothing offered may be stored over A's pictures. Where the image
        // window stood for A, the drawing handed back is his picture there, and storing it over
        // his radiograph is offered in words that say it could not be read: the user discards.
        dlg->setFailureHandler({});
        dlg->clear();
        for (int i = 0; i < 6; ++i)
            dlg->answerUnsaved(road.windowForSound ? UnsavedAnswer::Discard : UnsavedAnswer::Store);
        auto& w = Forms::show<frmMain>();
        w.Command8->click();
        if (auto* editor = Forms::ifLoaded<ADO_Form>(); editor && editor->isVisible())
            editor->cmdMainForm->click();
        QCoreApplication::processEvents();
        unloadAllAndEnd();
        if (road.windowForSound) {
            const std::vector<DialogCall> asked = questionsIn(*dlg);
            EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [why](const DialogCall& q) {
                return q.text.contains(storedPictureCause(why));
            })) << "the question over A's radiograph does not say it could not be read: "
                << messageTexts().join(" | ").toStdString();
        }
        dlg->clear();  // (the answers no question took)
        imaging::decoder::endIdle();
    }
    expectPicturesUnchanged("after the end");
}

INSTANTIATE_TEST_SUITE_P(Roads, UnreadStoredPicture, ::testing::ValuesIn(casesOf(0, 99)), caseName);

// In the image window the card opened for A in place of his unread radiograph, a sound picture
// handed on by "Start Tracing" is asked about in words that say the stored one could not be read:
// "No" stores nothing and leaves the picture in the window (there is nothing stored to trace on);
// "Yes" stores it as his radiograph, his other pictures untouched. "Download from Clipboard" asks
// the same.
class SoundRadiographInPlaceOfUnread : public UnreadStoredPicture {};

TEST_P(SoundRadiographInPlaceOfUnread, IsStoredOnlyWhenTheUserSaysSo)
{
    const Case c = GetParam();
    const Road road = roads()[c.road];
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const imaging::PictureGate why = causeOf(c.decoder);
    const QImage sound = filled(70, 40, QColor(10, 120, 200));
    {
        const DecoderSettingsGuard guard;
        ASSERT_FALSE(unreadStandIn(dir, c.decoder, guard).isEmpty());
        storePictures();
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);  // the cause
        {
            const Deadline deadline(120'000, std::string("the road ") + road.name + " and Start Tracing");
            road.take();
            ASSERT_EQ(dlg->messages().size(), 1u) << messageTexts().join(" | ").toStdString();
            auto* w = Forms::ifLoaded<frmMain>();
            ASSERT_TRUE(w && w->isVisible() && w->noImage());
            ASSERT_EQ(w->patientBinding->patient(), a);
            ASSERT_TRUE(w->importPicture(sound));
            const QString question = intake::texts::imagewin::replaceUnreadQuestion.arg(storedPictureCause(why));

            for (QPushButton* button : {w->Command17, w->Command2}) {  // "Start Tracing", "Download from Clipboard"
                SCOPED_TRACE(button->text().toStdString());
                dlg->clear();
                dlg->answerMsgBox(MsgResult::No);
                button->click();
                EXPECT_EQ(messageTexts(), QStringList{question});
                expectPicturesUnchanged("after No");
                EXPECT_TRUE(w->isVisible());
                EXPECT_FALSE(w->noImage());
                auto* methodology = Forms::ifLoaded<frmMetodica>();
                EXPECT_FALSE(methodology && methodology->isVisible()) << "the methodology over an unread radiograph";
            }

            dlg->clear();
            dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
            w->Command17->click();
            ASSERT_EQ(dlg->messages().size(), 2u) << messageTexts().join(" | ").toStdString();
            EXPECT_EQ(dlg->messages().front().text, question);
            EXPECT_EQ(dlg->messages().back().text, intake::texts::imagewin::radiographReplaced);
        }
        const QImage storedRx = QImage::fromData(stored(a, "TeleRX").toByteArray(), "PNG");
        EXPECT_EQ(storedRx.convertToFormat(QImage::Format_RGB32), sound.convertToFormat(QImage::Format_RGB32));
        EXPECT_TRUE(stored(a, "Modgesso").toByteArray() == photo);
        EXPECT_TRUE(stored(a, "Sovrapp").toByteArray() == superimposition);
        EXPECT_TRUE(Forms::get<frmScheda>().isVisible());
        dlg->clear();
        unloadAllAndEnd();
        dlg->clear();
        imaging::decoder::endIdle();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, SoundRadiographInPlaceOfUnread, ::testing::ValuesIn(casesOf(0, 99, true)), caseName);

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

// The tooth-size form over a photograph that cannot be read: shown for Gamma, it follows Delta,
// whose photograph the decoder fails on, and is left blank. "&Reset", "Calculate Bolton index"
// and the form shown again each tell the cause once and do not leave the form open with nothing
// to measure on: back to the clinical record; no picture of either patient changes.
namespace {

struct ToothSizeRoad {
    const char* name;
    std::function<void(frmSchemaOccl&, frmCartellaClinica&)> take;
};

std::vector<ToothSizeRoad> toothSizeRoads()
{
    return {
        {"Reset", [](frmSchemaOccl& form, frmCartellaClinica&) { form.cmdLocalizza->click(); }},
        {"Bolton", [](frmSchemaOccl&, frmCartellaClinica& record) { record.cmdBolton->click(); }},
        {"shown_again",
         [](frmSchemaOccl& form, frmCartellaClinica& record) {
             Forms::show(record);  // the user on the record, then back on the form
             Forms::show(form);
         }},
    };
}

std::vector<Case> toothSizeCases()
{
    std::vector<Case> out;
    for (size_t r = 0; r < toothSizeRoads().size(); ++r)
        for (Decoder d : {Decoder::Ends, Decoder::TooSlow})
            out.push_back({r, d});
    return out;
}

std::string toothSizeCaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(toothSizeRoads()[info.param.road].name) + "_" + decoderName(info.param.decoder);
}

class UnreadToothSizePhoto : public WindowTest, public ::testing::WithParamInterface<Case> {
protected:
    qint64 addToothSizePatient(const char* surname, const QByteArray& photo)
    {
        return sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", "
                                  "\"Data di nascita\", \"Data RX\", \"Modgesso\") "
                                  "VALUES (?, 'Ugo', 1, '2001-05-01', '2012-06-01', ?)"),
                   {QString::fromLatin1(surname), photo})
            .lastInsertId()
            .toLongLong();
    }
};

}  // namespace

TEST_P(UnreadToothSizePhoto, IsToldAndTheFormIsNotLeftBlank)
{
    const ToothSizeRoad road = toothSizeRoads()[GetParam().road];
    const Decoder d = GetParam().decoder;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray gammaPhoto = pngOf(filled(300, 200, QColor(200, 180, 160)));
    const QByteArray deltaPhoto = pngOf(filled(280, 190, QColor(190, 170, 150)));
    const qint64 gamma = addToothSizePatient("Gamma", gammaPhoto);
    const qint64 delta = addToothSizePatient("Delta", deltaPhoto);
    wireProgram();
    auto& card = Forms::show<frmScheda>();
    ASSERT_TRUE(card.Data1->seekKey(gamma));
    auto& record = Forms::get<frmCartellaClinica>();
    record.Data1->seekKey(gamma);
    Forms::show(record);
    record.cmdBolton->click();
    auto& form = Forms::get<frmSchemaOccl>();
    ASSERT_TRUE(form.isVisible() && form.Picture1->hasPicture());
    {
        const DecoderSettingsGuard guard;
        ASSERT_FALSE(unreadStandIn(dir, d, guard).isEmpty());
        card.Data1->seekKey(delta);  // Delta current: the form follows him, blank
        QCoreApplication::processEvents();
        ASSERT_EQ(form.measuredPatient(), delta);
        ASSERT_TRUE(form.isVisible() && !form.Picture1->hasPicture());
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        {
            const Deadline deadline(60'000, std::string("the tooth-size road ") + road.name);
            road.take(form, record);
        }
        const std::vector<DialogCall> told = dlg->messages();
        ASSERT_EQ(told.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_TRUE(tellsCause(told.front(), causeOf(d)))
            << told.front().title.toStdString() << ": " << told.front().text.toStdString();
        EXPECT_FALSE(form.isVisible()) << "the form left open with nothing to measure on";
        EXPECT_TRUE(record.isVisible());
        dlg->clear();
        unloadAllAndEnd();
        dlg->clear();
        imaging::decoder::endIdle();
    }
    EXPECT_TRUE(stored(gamma, "Modgesso").toByteArray() == gammaPhoto);
    EXPECT_TRUE(stored(delta, "Modgesso").toByteArray() == deltaPhoto);
}

INSTANTIATE_TEST_SUITE_P(Roads, UnreadToothSizePhoto, ::testing::ValuesIn(toothSizeCases()), toothSizeCaseName);

// The drawing editor's own "Load Picture" (and "Load 1° Drowing" with no drawing stored, which
// offers it) tells every refusal in the words of every road: a decoder that ended on the file as
// such (not as a cancelled dialog), a decode past its time as taking too long (never as a file too
// large), a damaged file as an invalid image; the canvas stays as it was.
class DrawingEditorLoadRefusal : public WindowTest {};

TEST_F(DrawingEditorLoadRefusal, IsToldInTheWordsOfEveryRoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString soundFile = dir.filePath("sound.png");
    const QString cutFile = dir.filePath("cut.png");
    {
        QFile f(soundFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngOf(noisy(120, 90)));
        QFile g(cutFile);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        const QByteArray whole = pngOf(noisy(120, 90));
        g.write(whole.left(whole.size() / 2));
    }
    sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", \"Data RX\") "
        "VALUES ('Disegni', 'Dora', 1, '2009-02-03', '2021-04-05')");
    wireProgram();
    auto& editor = Forms::show<ADO_Form>();
    const struct {
        const char* name;
        std::optional<Decoder> decoder;  // none: the program's own decoder
        QString file;
    } cases[] = {{"decoder ends", Decoder::Ends, soundFile},
                 {"decoder too slow", Decoder::TooSlow, soundFile},
                 {"damaged file", std::nullopt, cutFile}};
    for (const bool offered : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (offered ? ", offered by Load 1° Drowing" : ""));
            const DecoderSettingsGuard guard;
            if (c.decoder) {
                ASSERT_FALSE(unreadStandIn(dir, *c.decoder, guard).isEmpty());
            }
            dlg->clear();
            if (offered)
                dlg->answerMsgBox(MsgResult::Yes);  // no drawing stored: load a picture?
            dlg->answerOpenFile(c.file).answerMsgBox(MsgResult::OK);
            {
                const Deadline deadline(60'000, std::string("Load Picture: ") + c.name);
                (offered ? editor.HoverButton8 : editor.cmdLoadPicture)->click();
            }
            std::vector<DialogCall> told = dlg->messages();
            if (offered) {
                ASSERT_FALSE(told.empty());
                EXPECT_EQ(told.front().text, patients::texts::DrawNoFirst);
                told.erase(told.begin());
            }
            ASSERT_EQ(told.size(), 1u) << "the refusal was not told once: " << messageTexts().join(" | ").toStdString();
            if (c.decoder) {
                EXPECT_EQ(told.front().title, imaging::refusalTitle(causeOf(*c.decoder)));
                EXPECT_EQ(told.front().text, imaging::refusalText(causeOf(*c.decoder)));
            } else {
                EXPECT_EQ(told.front().text, patients::texts::InvalidImage);
            }
            EXPECT_TRUE(editor.DrawCanvas1->drawing().items().empty());
            imaging::decoder::endIdle();
        }
    }
    // the program's own decoder takes the sound file
    dlg->clear();
    dlg->answerOpenFile(soundFile);
    editor.cmdLoadPicture->click();
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(editor.DrawCanvas1->drawing().items().size(), 1u);
}

// The digitising form's radiograph put back clean after the landmarks go: the results hub's
// reset and an incongruent comparative analysis, the decoder failing on the stored radiograph
// when it is read again. It stays stored as it is: the blank light box is never put over it.
namespace {

struct CleanRadiographRoad {
    const char* name;
    std::function<void(ScriptedDialogs&, frmFine&)> take;
};

std::vector<CleanRadiographRoad> cleanRadiographRoads()
{
    return {
        {"results_reset",
         [](ScriptedDialogs& dialogs, frmFine& hub) {
             dialogs.answerMsgBox(MsgResult::Yes);
             hub.mnureset_Click();
         }},
        {"incongruent_comparative",
         [](ScriptedDialogs& dialogs, frmFine& hub) {
             placeAFarFromN();
             dialogs.answerMsgBox(MsgResult::OK);
             EXPECT_EQ(hub.CmdRisultati_Click(), analyses::RunOutcome::Incongruent);
         }},
    };
}

std::vector<Case> cleanRadiographCases()
{
    std::vector<Case> out;
    for (size_t r = 0; r < cleanRadiographRoads().size(); ++r)
        for (Decoder d : {Decoder::Ends, Decoder::TooSlow})
            out.push_back({r, d});
    return out;
}

std::string cleanRadiographCaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(cleanRadiographRoads()[info.param.road].name) + "_" + decoderName(info.param.decoder);
}

class UnreadRadiographPutBackClean : public ResultsRoad, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(UnreadRadiographPutBackClean, StaysStoredAsItIs)
{
    const CleanRadiographRoad road = cleanRadiographRoads()[GetParam().road];
    const Decoder d = GetParam().decoder;
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    ASSERT_FALSE(Forms::get<frmPictura>().Picture1->picture().isNull());
    const QSqlRecord before = storedRow();
    ASSERT_FALSE(before.value("TeleRX").toByteArray().isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        const DecoderSettingsGuard guard;
        ASSERT_FALSE(unreadStandIn(dir, d, guard).isEmpty());
        // (the digitising form loaded afresh: a radiograph it shows already is taken as read, so
        // only a form that has not shown it decodes it as the road puts it back)
        Forms::unload<frmPictura>();
        Forms::flushDestroyed();
        dlg->clear();
        {
            const Deadline deadline(60'000, std::string("the road ") + road.name);
            Forms::show(hub);
            road.take(*dlg, hub);
        }
        auto& pictura = Forms::get<frmPictura>();
        EXPECT_TRUE(pictura.radiographUnread());
        EXPECT_TRUE(Forms::get<frmScheda>().isVisible());
        imaging::decoder::endIdle();
    }
    // the landmarks go; every picture and the file name stay as stored
    const QSqlRecord after = storedRow();
    for (const char* field : {"TeleRX", "FileName", "Modgesso", "Sovrapp", "Disegno1", "imm1", "Foto3", "Foto2"}) {
        EXPECT_TRUE(after.value(field) == before.value(field)) << field << " changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, UnreadRadiographPutBackClean, ::testing::ValuesIn(cleanRadiographCases()),
                         cleanRadiographCaseName);
