// The card's two pictures: only a load or remove on the card writes their fields, with the file's
// own bytes; stepping away from the card never rewrites them. And the commands that leave the card
// for the radiograph or end the program after erasing the landmarks.
#include <QElapsedTimer>
#include <algorithm>
#include <csignal>
#include <QTemporaryDir>
#include <QTimer>

#include "WindowFixture.h"
#include "platform/MemoryPeak.h"
#include "imaging/frmSplines.h"
#include "imaging/core/DecoderProcess.h"
#include "intake/frmMain.h"
#include "intake/frmProgress.h"
#include "Composition.h"
#include "imaging/ImagingTexts.h"
#include "patients/PatientTexts.h"
#include "patients/frmScheda.h"
#include "imaging/core/DecoderProcess.h"
#include "platform/PictureFile.h"
#include "support/DecoderSettings.h"
#include "support/HostilePictures.h"
#include "support/PendingPictures.h"
#include "support/PictureBytes.h"

using namespace quendra;
using namespace quendra::test;

class CardPicturesTest : public WindowTest {
protected:
    qint64 addPatient(const QByteArray& imm1, const QByteArray& foto3)
    {
        QSqlQuery q = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                          "\"Data RX\", \"imm1\", \"Foto3\") VALUES ('Foti', 'Ada', 1, '2001-05-01', '2012-06-01', ?, ?)",
                          {imm1, foto3});
        const qint64 id = q.lastInsertId().toLongLong();
        card = &Forms::show<frmScheda>();
        card->Data1->setIndex("PrimaryKey");
        card->Data1->Seek("=", id);
        return id;
    }
    frmScheda* card = nullptr;
};

TEST_F(CardPicturesTest, AnUndecodablePictureSurvivesActivationsByteForByte)
{
    const QByteArray odd("QNDR\x00\x01 not a picture the program can show", 40);
    const QByteArray other("another unknown format", 22);
    const qint64 id = addPatient(odd, other);
    wireProgram();
    auto& w = Forms::get<frmMain>();
    QImage shown(30, 20, QImage::Format_RGB32);
    shown.fill(Qt::blue);
    w.importPicture(shown);
    for (int i = 0; i < 10; ++i) {
        Forms::show(w);
        Forms::show(*card);
    }
    Forms::show(w);
    EXPECT_EQ(stored(id, "imm1").toByteArray(), odd);
    EXPECT_EQ(stored(id, "Foto3").toByteArray(), other);
    // each time the card stepped back, the curve tool got the image window's picture
    EXPECT_EQ(Forms::get<frmSplines>().picQuadro->picture().size(), QSize(30, 20));
}

TEST_F(CardPicturesTest, LoadAndRemoveChangeExactlyTheirField)
{
    const QByteArray first("first unknown", 13);
    const QByteArray second("second unknown", 14);
    const qint64 id = addPatient(first, second);
    QTemporaryDir dir;
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString file = dir.filePath("photo.png");
    ASSERT_TRUE(img.save(file, "PNG"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray fileBytes = f.readAll();

    dlg->answerOpenFile(file);
    card->LoadPicture(1);
    EXPECT_EQ(stored(id, "imm1").toByteArray(), fileBytes);
    EXPECT_EQ(stored(id, "Foto3").toByteArray(), second);

    dlg->answerMsgBox(MsgResult::Yes);
    card->RemovePicture(2);
    EXPECT_TRUE(stored(id, "Foto3").toByteArray().isEmpty());
    EXPECT_EQ(stored(id, "imm1").toByteArray(), fileBytes);

    // a file that is no picture: the message, and the field as it was
    const QString text = dir.filePath("notes.txt");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("plain text");
    t.close();
    dlg->answerOpenFile(text).answerMsgBox(MsgResult::OK);
    card->LoadPicture(1);
    EXPECT_EQ(dlg->messages().back().text, patients::texts::InvalidImage);
    EXPECT_EQ(stored(id, "imm1").toByteArray(), fileBytes);
}

// A picture file of 2.5 GB offered to "Photo" is refused from its size at once: nothing of it is
// read, and the field stays as it was.
TEST_F(CardPicturesTest, AFileBeyondThePictureCapIsRefusedBeforeItIsRead)
{
    const QByteArray first("first unknown", 13);
    const qint64 id = addPatient(first, QByteArray());
    QTemporaryDir dir;
    const QString file = dir.filePath("huge.jpg");
    {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(file, "JPG"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(qint64(2500) * 1000 * 1000));  // sparse: takes no disk
    }
    dlg->answerOpenFile(file).answerMsgBox(MsgResult::OK);
    MemoryPeak peak;
    QElapsedTimer clock;
    clock.start();
    card->LoadPicture(1);
    EXPECT_LT(clock.elapsed(), 2000);
    if (peak.supported()) {
        EXPECT_LT(peak.riseBytes(), qint64(64) * 1024 * 1024);
    }
    ASSERT_FALSE(dlg->messages().empty());
    EXPECT_EQ(dlg->messages().back().text, patients::texts::InvalidImage);
    EXPECT_EQ(stored(id, "imm1").toByteArray(), first);
}

// A picture "Photo" is refused for its kind or its time is told why, under a title of its own (a
// damaged one stays "Invalid image"); the field stays as it was.
TEST_F(CardPicturesTest, PhotoTellsWhyAPictureIsRefused)
{
    const QByteArray first("first unknown", 13);
    const qint64 id = addPatient(first, QByteArray());
    QTemporaryDir dir;
    QImage img(9, 7, QImage::Format_RGB32);
    img.fill(qRgb(201, 99, 17));
    const QString ppm = dir.filePath("photo.ppm");
    ASSERT_TRUE(img.save(ppm, "PPM"));
    const QString png = dir.filePath("photo.png");
    ASSERT_TRUE(img.save(png, "PNG"));
    const QString sleeper = sleepingDecoder(dir);
    ASSERT_FALSE(sleeper.isEmpty());
    const DecoderSettingsGuard guard;
    struct Case {
        QString file;
        QString decoder;  // empty: the program's own
        QString text;
        QString title;
    };
    for (const Case& c :
         {Case{ppm, QString(), imaging::texts::notOfferedKind(), QStringLiteral("Picture Kind Not Read")},
          Case{png, sleeper, imaging::texts::tookTooLong(), QStringLiteral("Picture Took Too Long")}}) {
        SCOPED_TRACE(c.file.toStdString());
        forgetPicturePreviews();
        imaging::decoder::endIdle();
        imaging::decoder::Limits l = guard.limits;
        if (!c.decoder.isEmpty())
            l.cpuSecondsWithStop = 1;  // the sleeper's wall end at 2 s (the real decoder's own,
                                       // starting on a loaded machine, may take longer than that)
        l.progressAfterMs = 600'000;  // (no box: the wait ends on its own)
        imaging::decoder::setLimits(l);
        imaging::decoder::setProgram(c.decoder.isEmpty() ? guard.program : c.decoder);
        dlg->clear();
        dlg->answerOpenFile(c.file).answerMsgBox(MsgResult::OK);
        card->LoadPicture(1);
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages().front().text, c.text);
        EXPECT_EQ(dlg->messages().front().title, c.title);
        EXPECT_EQ(stored(id, "imm1").toByteArray(), first);
    }
}

// "Photo" is a road where the user waits for the picture: a decoder that does not answer (here a
// program that only sleeps) puts up the box with Stop, and Stop ends the wait with the field as
// it was and nothing more to tell.
TEST_F(CardPicturesTest, PhotoWaitsForItsPictureInTheBoxWithStop)
{
    const QByteArray first("first unknown", 13);
    const qint64 id = addPatient(first, QByteArray());
    QTemporaryDir dir;
    const QString sleeper = sleepingDecoder(dir);
    ASSERT_FALSE(sleeper.isEmpty());
    QImage img(11, 7, QImage::Format_RGB32);  // (a picture no earlier showing keeps a copy of)
    img.fill(qRgb(17, 99, 201));
    const QString file = dir.filePath("photo.png");
    ASSERT_TRUE(img.save(file, "PNG"));
    const DecoderSettingsGuard guard;
    imaging::decoder::Limits l = guard.limits;
    l.progressAfterMs = 100;
    l.cpuSeconds = 1;  // a wait without the box would end in 2 s
    imaging::decoder::setLimits(l);
    imaging::decoder::setProgram(sleeper);

    bool boxShown = false;
    QTimer stop;
    stop.setInterval(20);
    QObject::connect(&stop, &QTimer::timeout, [&] {
        auto& box = Forms::get<frmProgress>();
        if (!box.isVisible())
            return;
        boxShown = true;
        box.btnCancel->click();
    });
    stop.start();
    dlg->answerOpenFile(file);
    card->LoadPicture(1);
    stop.stop();
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(imaging::decoder::lastOutcome().ended, imaging::decoder::Ended::Stopped);
    EXPECT_FALSE(Forms::get<frmProgress>().isVisible());
    EXPECT_EQ(stored(id, "imm1").toByteArray(), first);
    for (const DialogCall& c : dlg->messages())
        EXPECT_NE(c.text, patients::texts::InvalidImage);
}

TEST_F(CardPicturesTest, EditRefusesTheReservedRecord)
{
    card = &Forms::show<frmScheda>();
    card->Data1->setIndex("PrimaryKey");
    card->Data1->Seek("=", 1);
    dlg->answerMsgBox(MsgResult::OK);
    card->cmdEdit->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, " The record ID n. 1  is not running.");
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(Forms::ifLoaded<frmMain>() && Forms::ifLoaded<frmMain>()->isVisible());
}

// The reserved record is nobody's and takes no picture (the program's end empties its fields):
// "Photo" and "Drow/Profile" refuse it in the words "Image" does, before a file is asked for.
TEST_F(CardPicturesTest, PhotoAndDrowRefuseTheReservedRecord)
{
    card = &Forms::show<frmScheda>();
    card->Data1->setIndex("PrimaryKey");
    card->Data1->Seek("=", 1);
    ASSERT_EQ(card->txtFields[0]->text().trimmed(), "1");
    for (HoverButton* button : {card->cmdPhoto, card->cmdDrow}) {
        SCOPED_TRACE(button == card->cmdPhoto ? "Photo" : "Drow/Profile");
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);  // (a file dialog would be one the script did not expect)
        button->click();
        EXPECT_EQ(messageTexts(), QStringList{patients::texts::ReservedRecord});
        EXPECT_EQ(dlg->pending(), 0);
        EXPECT_TRUE(card->isVisible());
        dlg->clear();
    }
    EXPECT_TRUE(stored(1, "imm1").isNull());
    EXPECT_TRUE(stored(1, "Foto3").isNull());
}

TEST_F(CardPicturesTest, EraseAllTheLandmarksDeletesThePatientsWholePointRangeThenEnds)
{
    const qint64 id = addPatient({}, {});
    const qint64 base = id * 1000000;
    // a code no measure names, the lowest and the highest key of the patient, and the neighbours
    for (qint64 key : {base, base + 7, base + 999999, base - 1, base + 1000000})
        sql("INSERT INTO \"TuttiPunti\" (\"ID\", \"X\", \"Y\") VALUES (?, '1', '2')", {key});
    card->txtFields[9]->setText("Dr. Neri");  // an edit not saved yet
    dlg->answerMsgBox(MsgResult::Yes).answerMsgBox(MsgResult::OK);
    card->EraseLandmarks();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"TuttiPunti\" WHERE \"ID\" >= ? AND \"ID\" < ?", {base, base + 1000000})
                  .toInt(),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"TuttiPunti\"").toInt(), 2);
    EXPECT_EQ(stored(id, "Operatore").toString(), "Dr. Neri");
}

// The card never waits for its pictures: on a patient whose two stored photos are hostile (a
// normal PNG whose picture data runs on with 4 GiB of zeros, decoded for seconds), the card is
// there and acts on the next click while both are decoded by their processes; moving to another
// patient ends both processes at once, and the new patient's damaged picture shows why it cannot
// be shown in the viewer's place, its bytes left as they are. (The processes are stopped once
// seen at work, so that they are still decoding whatever the test's own pace.)
TEST_F(CardPicturesTest, TheCardAnswersWhileHostilePhotosDecodeAndLeavingThePatientEndsThem)
{
    const QByteArray hostile = hostile::pngRunningOnWithZeros(1000, 1000, 4 * 1024);
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QByteArray damaged = encodePng(img).left(60);
    const qint64 other = addPatient(damaged, {});
    const qint64 id = addPatient(hostile, hostile + QByteArray("\0", 1));  // (two pictures, not one kept copy)
    forgetPicturePreviews();
    imaging::decoder::endIdle();  // (fresh processes, which take a moment to start)
    card->Data1->seekKey(id);
    // both decode in processes of their own, and the card answers meanwhile
    std::vector<qint64> decoding;
    ASSERT_TRUE(turnEventsUntil(
        [&decoding] {
            return test::stopNewDecoders(&decoding) >= 2;
        },
        20'000));
    EXPECT_TRUE(card->Picture5->isDecoding());
    EXPECT_TRUE(card->Picture1->isDecoding());
    EXPECT_TRUE(card->isVisible());
    dlg->answerMsgBox(MsgResult::No);
    card->cmdCancelPhoto->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages().back().text, patients::texts::RemoveAsk);
    EXPECT_TRUE(card->Picture5->isDecoding());
    EXPECT_TRUE(card->ImagingCtrl1->pixmap().isNull());

    card->Data1->seekKey(other);
    const bool ended = turnEventsUntil([] { return imaging::decoder::busyProcesses().empty(); }, 5'000);
    EXPECT_TRUE(ended);
    for (const qint64 pid : decoding) {
        if (!ended)
            ::kill(pid_t(pid), SIGCONT);
        EXPECT_TRUE(turnEventsUntil([pid] { return ::kill(pid_t(pid), 0) != 0; }, 60'000)) << pid;
    }
    ASSERT_TRUE(pictureArrived(*card->Picture5));
    EXPECT_EQ(card->ImagingCtrl1->text(), storedPictureReason(imaging::PictureGate::Invalid));
    EXPECT_TRUE(card->ImagingCtrl2->text().isEmpty());
    EXPECT_EQ(stored(other, "imm1").toByteArray(), damaged);
    EXPECT_EQ(stored(id, "imm1").toByteArray(), hostile);
}

// The card's viewers are fed by their background decodes at the size they show: a stored JPEG of
// 9999 x 9999 (400 MB of pixels in full) arrives in the holder at most 340 pixels a side (twice
// the viewer's side, 170), and the viewer holds a picture no larger than itself.
TEST_F(CardPicturesTest, AHugeStoredPhotoArrivesAtTheViewersSize)
{
    const QByteArray jpeg = fileBytesOf(filled(9999, 9999, QColor(30, 120, 200)), "JPG");
    ASSERT_FALSE(jpeg.isEmpty());
    const qint64 id = addPatient(jpeg, {});
    forgetPicturePreviews();
    imaging::decoder::endIdle();
    card->Data1->seekKey(id);
    ASSERT_TRUE(pictureArrived(*card->Picture5, 30'000));
    const QImage held = card->Picture5->shownImage();
    ASSERT_FALSE(held.isNull()) << card->Picture5->shownReason().toStdString();
    EXPECT_LE(std::max(held.width(), held.height()), 340);
    const QPixmap shown = card->ImagingCtrl1->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), card->ImagingCtrl1->width());
    EXPECT_LE(shown.height(), card->ImagingCtrl1->height());
    EXPECT_NEAR(QColor(shown.toImage().pixel(shown.width() / 2, shown.height() / 2)).blue(), 200, 4);
}
