// The pictures of the clinical record's notes: the text a note box lays out names them briefly
// while what is stored is the text as a plain rich-text box writes it, every road that hides the
// record or ends a window ends the decodes of its pictures, and a picture pasted into a note is
// taken from the clipboard's first readable form and stored with the note.
#include <csignal>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "WindowFixture.h"
#include "Composition.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/ImageTypes.h"
#include "intake/core/PuntiModel.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmScheda.h"
#include "platform/Clipboard.h"
#include "platform/PictureFile.h"
#include "platform/PlatformTexts.h"
#include "support/HostilePictures.h"
#include "support/PendingPictures.h"

using namespace quendra;
using namespace quendra::test;

namespace {

QString embedded(const QByteArray& png)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QByteArray pngOf(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return encodePng(img);
}

// What a rich-text box that names its pictures in full (the build before) stores for a text.
QString storedByAPlainBox(const QString& text, const QString& typed = {})
{
    QTextEdit plain;
    plain.setHtml(text);
    if (!typed.isEmpty()) {
        QTextCursor end(plain.document());
        end.movePosition(QTextCursor::End);
        end.insertText(typed);
    }
    return plain.toHtml();
}

// The pictures (image fragments) of a document, by position: their names.
std::vector<QString> pictureNames(const QTextDocument& doc)
{
    std::vector<QString> out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out.push_back(it.fragment().charFormat().toImageFormat().name());
    return out;
}

class NotePicturesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        intake::landmarkRecord().reset();
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        WindowTest::TearDown();
        intake::landmarkRecord().reset();
    }
    qint64 addPatient(const QString& surname = QStringLiteral("Foti"))
    {
        QSqlQuery q = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                          "\"Data RX\") VALUES (?, 'Ada', 1, '2001-05-01', '2012-06-01')",
                          {surname});
        return q.lastInsertId().toLongLong();
    }
    // The record opened on the patient as the card's "Case history" opens it.
    frmCartellaClinica& openOn(qint64 id)
    {
        wireProgram();
        auto& card = Forms::show<frmScheda>();
        card.Data1->setIndex(QStringLiteral("PrimaryKey"));
        card.Data1->Seek(QStringLiteral("="), id);
        auto& record = Forms::get<frmCartellaClinica>();
        record.Data1->seekKey(id);
        Forms::show(record);
        return record;
    }
    static void typeAtEnd(RichTextBox* note, const QString& text)
    {
        QTextCursor end(note->document());
        end.movePosition(QTextCursor::End);
        note->setTextCursor(end);
        QTest::keyClicks(note, text);
    }
};

// A stored note reads as it did and is stored as a plain rich-text box stores it, character for
// character, while the text the box lays out names its embedded pictures briefly: for each text
// below, what the box hands back to be stored is what a box naming the pictures in full writes,
// and that again reads the same. Pictures the box cannot name briefly without changing what the
// text says (a value with an entity, the characters of a source in the words) stay in full.
TEST_F(NotePicturesTest, AStoredNoteIsStoredAsAPlainBoxStoresIt)
{
    const QString red = embedded(pngOf(6, 4, qRgb(220, 20, 20)));
    const QString blue = embedded(pngOf(3, 5, qRgb(20, 20, 220)));
    struct Case {
        const char* name;
        QString text;
        bool laidOutBriefly;  // no picture's text in what the box lays out
    };
    const Case cases[] = {
        {"two pictures, one of them twice, among words",
         QStringLiteral("<p>before <img src=\"%1\"> middle <img src=\"%2\" width=\"12\"> <b>and</b> <img src=\"%1\"></p>")
             .arg(red, blue),
         true},
        {"as the box wrote it", storedByAPlainBox(QStringLiteral("<p>x <img src=\"%1\"></p>").arg(red)), true},
        {"single quotes, a capital scheme, spaces round '='",
         QStringLiteral("<p><IMG SRC = '%1'> and <img src=\"DATA:%2\"></p>").arg(red, blue.mid(5)), true},
        {"in a table cell", QStringLiteral("<table><tr><td><img src=\"%1\"></td><td>b</td></tr></table>").arg(red),
         true},
        {"a source with an entity in it",
         QStringLiteral("<p><img src=\"%1&#61;\"></p>").arg(red.chopped(red.endsWith(QLatin1Char('=')) ? 1 : 0)), false},
        {"a source's characters among the words",
         QStringLiteral("<p>the src=\"%1\" as words <img src=\"%2\"></p>").arg(red, blue), false},
        {"a file name and words", QStringLiteral("<p>see <img src=\"secret.png\"> there</p>"), true},
        {"plain text", QStringLiteral("plain words, src=\"data:x\" too"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.setStoredText(c.text);
        const QString stored = box.storedText();
        const QString previous = Qt::mightBeRichText(c.text) ? storedByAPlainBox(c.text) : [&] {
            QTextEdit plain;
            plain.setPlainText(c.text);
            return plain.toHtml();
        }();
        EXPECT_EQ(stored, previous);
        EXPECT_EQ(storedByAPlainBox(stored), stored);  // read again (by the build before too)
        if (c.laidOutBriefly) {
            EXPECT_FALSE(box.toHtml().contains(QLatin1String("base64"))) << box.toHtml().left(300).toStdString();
        }
        // the pictures are there to be shown: each name of the text is a kept picture
        EXPECT_TRUE(picturesShown(box));
        for (const QString& name : pictureNames(*box.document())) {
            if (!name.startsWith(QLatin1String("quendra-note:")) && !name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                continue;
            const QSize shown =
                box.document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().size();
            EXPECT_TRUE(shown == QSize(6, 4) || shown == QSize(3, 5)) << name.left(60).toStdString();
        }
    }
}

// Through the record: a note stored with three pictures is shown, a word typed at its end, and
// "File" -> "List" stores it; the field then holds exactly what a box naming the pictures in full
// would have stored, and the document the note laid out never held a picture's text.
TEST_F(NotePicturesTest, ANoteTypedIntoIsStoredWithItsPicturesAsBefore)
{
    QString html = QStringLiteral("<p>Control");
    for (int i = 0; i < 3; ++i)
        html += QStringLiteral(" <img src=\"%1\">").arg(embedded(pngOf(40 + i, 30, qRgb(30 * i, 90, 160))));
    html += QStringLiteral("</p>");
    const qint64 id = addPatient();
    sql("UPDATE \"Pazienti\" SET \"Diario clinico\" = ? WHERE \"ID\" = ?", {html, id});
    auto& w = openOn(id);
    RichTextBox* note = w.notes.at(QStringLiteral("Diario clinico"));
    EXPECT_FALSE(note->toHtml().contains(QLatin1String("base64")));
    EXPECT_EQ(pictureNames(*note->document()).size(), 3u);
    ASSERT_TRUE(picturesShown(*note));
    typeAtEnd(note, QStringLiteral(" ok"));
    w.mnuelenco->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored(id, QStringLiteral("Diario clinico")).toString(), storedByAPlainBox(html, QStringLiteral(" ok")));
    EXPECT_TRUE(dlg->unexpected().isEmpty());
}

// Every road that hides the record, and the record shown again: a note's picture and a picture of
// the folder are decoded (their processes stopped once seen at work, so they are still decoding
// whatever the test's pace); the road ends both processes, and showing the record again decodes
// them again.
TEST_F(NotePicturesTest, EveryRoadThatHidesTheRecordEndsItsDecodes)
{
    struct Road {
        const char* name;
        std::function<void(frmCartellaClinica&)> go;
        bool patientStays = true;  // (the start menu closes the card: no patient is current)
    };
    const Road roads[] = {
        {"File -> List", [](frmCartellaClinica& w) { w.mnuelenco->trigger(); }},
        {"File -> Menu", [](frmCartellaClinica& w) { w.mnuMnu->trigger(); }, false},
        {"File -> Find", [](frmCartellaClinica& w) { w.mnucerca->trigger(); }},
        {"File -> Setup", [](frmCartellaClinica& w) { w.mnusetup->trigger(); }},
        {"Patient form", [](frmCartellaClinica& w) { w.mnuScheda->trigger(); }},
        {"hidden by another window", [](frmCartellaClinica& w) { Forms::hide(w); }},
    };
    const QByteArray hostile = hostile::pngRunningOnWithZeros(1000, 1000, 4 * 1024);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const qint64 id = addPatient();
        sql("UPDATE \"Pazienti\" SET \"conclus\" = ?, \"Foto2\" = ? WHERE \"ID\" = ?",
            {QStringLiteral("<p>note <img src=\"%1\"></p>").arg(embedded(hostile + QByteArray(1, char(id)))),
             QVariant(hostile + QByteArray(2, char(id))), id});
        imaging::decoder::endIdle();
        auto& w = openOn(id);
        RichTextBox* note = w.notes.at(QStringLiteral("conclus"));
        std::vector<qint64> decoding;
        ASSERT_TRUE(turnEventsUntil([&decoding] { return stopNewDecoders(&decoding) >= 2; }, 20'000));
        EXPECT_TRUE(note->decodingPictures());
        EXPECT_TRUE(w.Picture8->isDecoding());
        dlg->answerMsgBox(MsgResult::OK);  // (should a road ask)
        road.go(w);
        ASSERT_FALSE(w.isVisible());
        const bool ended = turnEventsUntil([] { return imaging::decoder::busyProcesses().empty(); }, 5'000);
        EXPECT_TRUE(ended);
        for (const qint64 pid : decoding) {
            if (!ended)
                ::kill(pid_t(pid), SIGCONT);
            EXPECT_TRUE(turnEventsUntil([pid] { return ::kill(pid_t(pid), 0) != 0; }, 60'000)) << pid;
        }
        EXPECT_FALSE(note->decodingPictures());
        EXPECT_FALSE(w.Picture8->isDecoding());
        // shown again on the patient, it decodes its pictures again
        if (road.patientStays) {
            Forms::show(w);
            EXPECT_TRUE(note->decodingPictures());
            EXPECT_TRUE(w.Picture8->isDecoding());
        }
        unloadEverything(true);
        dlg->clear();
    }
}

// A window's end, with its pictures being decoded, ends their processes: the clinical record (a
// note's picture and a picture of its folder) and the card (its two photos), each destroyed as it
// stands, without the unload that abandons them first.
TEST_F(NotePicturesTest, AWindowsEndEndsTheDecodesOfItsPictures)
{
    const QByteArray hostile = hostile::pngRunningOnWithZeros(1000, 1000, 4 * 1024);
    struct Window {
        const char* name;
        std::function<Form*(qint64 id)> open;
    };
    const Window windows[] = {
        {"clinical record",
         [this, &hostile](qint64 id) -> Form* {
             sql("UPDATE \"Pazienti\" SET \"conclus\" = ?, \"Foto2\" = ? WHERE \"ID\" = ?",
                 {QStringLiteral("<p><img src=\"%1\"></p>").arg(embedded(hostile + "\1")), QVariant(hostile + "\2"), id});
             return &openOn(id);
         }},
        {"card",
         [this, &hostile](qint64 id) -> Form* {
             sql("UPDATE \"Pazienti\" SET \"imm1\" = ?, \"Foto3\" = ? WHERE \"ID\" = ?",
                 {QVariant(hostile + "\3"), QVariant(hostile + "\4"), id});
             forgetPicturePreviews();
             wireProgram();
             auto& card = Forms::show<frmScheda>();
             card.Data1->seekKey(id);
             return &card;
         }},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        const qint64 id = addPatient();
        imaging::decoder::endIdle();
        Form* w = window.open(id);
        std::vector<qint64> decoding;
        ASSERT_TRUE(turnEventsUntil([&decoding] { return stopNewDecoders(&decoding) >= 2; }, 20'000));
        delete w;
        const bool ended = turnEventsUntil([] { return imaging::decoder::busyProcesses().empty(); }, 5'000);
        EXPECT_TRUE(ended);
        for (const qint64 pid : decoding) {
            if (!ended)
                ::kill(pid_t(pid), SIGCONT);
            EXPECT_TRUE(turnEventsUntil([pid] { return ::kill(pid_t(pid), 0) != 0; }, 60'000)) << pid;
        }
        unloadEverything(true);
    }
}

// A picture pasted into a note: of the forms on offer, in the sender's order, the first of a kind
// the program reads is inserted at the cursor, shown, and stored with the note as it came (the
// program's own picture as PNG); with none, one message and nothing inserted.
TEST_F(NotePicturesTest, APastedPictureIsTheFirstReadableFormAtTheCursorStoredWithTheNote)
{
    const QByteArray webp = hostile::written("webp", 5, 5);
    const QByteArray png = hostile::written("png", 7, 3);
    const QByteArray bmp = hostile::written("bmp", 6, 4);
    ASSERT_FALSE(webp.isEmpty());
    ASSERT_FALSE(png.isEmpty());
    struct Form {
        const char* type;
        QByteArray bytes;
    };
    struct Case {
        const char* name;
        std::vector<Form> offered;  // empty: the program's own picture ("Load on Clipboard")
        QSize pasted;               // invalid: nothing
    };
    const Case cases[] = {
        {"WebP alone", {{"image/webp", webp}}, QSize()},
        {"PNG", {{"image/png", png}}, QSize(7, 3)},
        {"WebP, then PNG", {{"image/webp", webp}, {"image/png", png}}, QSize(7, 3)},
        {"PNG, then WebP", {{"image/png", png}, {"image/webp", webp}}, QSize(7, 3)},
        {"PNG, then BMP", {{"image/png", png}, {"image/bmp", bmp}}, QSize(7, 3)},
        {"this program's own picture", {}, QSize(9, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = addPatient();
        sql("UPDATE \"Pazienti\" SET \"conclus\" = '<p>ab</p>' WHERE \"ID\" = ?", {id});
        auto& w = openOn(id);
        RichTextBox* note = w.notes.at(QStringLiteral("conclus"));
        if (c.offered.empty()) {
            QImage own(9, 2, QImage::Format_RGB32);
            own.fill(qRgb(10, 200, 10));
            ASSERT_EQ(Clipboard::setImage(own), ClipboardStatus::Ok);
        } else {
            auto* data = new QMimeData;
            for (const Form& f : c.offered)
                data->setData(QString::fromLatin1(f.type), f.bytes);
            QGuiApplication::clipboard()->setMimeData(data);
        }
        QTextCursor between(note->document());
        between.setPosition(1);  // a|b
        note->setTextCursor(between);
        if (!c.pasted.isValid())
            dlg->answerMsgBox(MsgResult::OK);
        note->setFocus();
        QTest::keyClick(note, Qt::Key_V, Qt::ControlModifier);
        const std::vector<QString> names = pictureNames(*note->document());
        if (!c.pasted.isValid()) {
            EXPECT_TRUE(names.empty());
            ASSERT_EQ(dlg->messages().size(), 1u);
            EXPECT_EQ(dlg->messages().front().text, platform::texts::ClipboardNoPicture);
            EXPECT_EQ(note->toPlainText(), QStringLiteral("ab"));
        } else {
            EXPECT_TRUE(dlg->messages().empty());
            ASSERT_EQ(names.size(), 1u);
            EXPECT_EQ(note->toPlainText(), QStringLiteral("a") + QChar::ObjectReplacementCharacter + QStringLiteral("b"));
            EXPECT_EQ(note->document()->resource(QTextDocument::ImageResource, QUrl(names[0])).value<QImage>().size(),
                      c.pasted);
            w.mnuelenco->trigger();
            const QString storedNote = stored(id, QStringLiteral("conclus")).toString();
            // stored as it came, and read again as that picture
            const QByteArray expected = c.offered.empty() ? QByteArray() : png;
            if (!expected.isEmpty()) {
                EXPECT_TRUE(storedNote.contains(embedded(expected))) << storedNote.left(300).toStdString();
            }
            EXPECT_FALSE(storedNote.contains(QLatin1String("quendra-note:")));
            RichTextBox again;
            again.setStoredText(storedNote);
            again.resize(200, 100);
            ASSERT_TRUE(picturesShown(again));
            const std::vector<QString> read = pictureNames(*again.document());
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(again.document()->resource(QTextDocument::ImageResource, QUrl(read[0])).value<QImage>().size(),
                      c.pasted);
        }
        EXPECT_TRUE(dlg->unexpected().isEmpty());
        unloadEverything(true);
        dlg->clear();
    }
}

// The notes' pictures share one budget: a pasted picture that the pictures shown leave no room for
// is refused with the reason, once, and nothing is inserted; one that fits is taken. Under a cap of
// 400,000 bytes the note shows a picture of 200 x 200 (160,000); a pasted one of 200 x 301
// (240,800) would take it past, one of 200 x 300 (240,000) just fits.
TEST_F(NotePicturesTest, APastedPictureBeyondTheNotesBudgetIsRefusedWithTheReason)
{
    const qint64 before = imaging::maxPictureBytes();
    const auto restore = qScopeGuard([before] { imaging::setMaxPictureBytes(before); });
    imaging::setMaxPictureBytes(400'000);
    const qint64 id = addPatient();
    sql("UPDATE \"Pazienti\" SET \"conclus\" = ? WHERE \"ID\" = ?",
        {QStringLiteral("<p>x <img src=\"%1\"></p>").arg(embedded(pngOf(200, 200, qRgb(1, 2, 3)))), id});
    auto& w = openOn(id);
    RichTextBox* note = w.notes.at(QStringLiteral("conclus"));
    ASSERT_TRUE(picturesShown(*note));
    for (const auto& [height, taken] : {std::pair{301, false}, std::pair{300, true}}) {
        SCOPED_TRACE(height);
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), pngOf(200, height, qRgb(9, 9, 9)));
        QGuiApplication::clipboard()->setMimeData(data);
        if (!taken)
            dlg->answerMsgBox(MsgResult::OK);
        note->setFocus();
        QTest::keyClick(note, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(pictureNames(*note->document()).size(), taken ? 2u : 1u);
        if (taken) {
            EXPECT_TRUE(dlg->messages().empty());
        } else {
            ASSERT_EQ(dlg->messages().size(), 1u);
            EXPECT_EQ(dlg->messages().front().text, platform::texts::NotePictureBeyondBudget);
        }
        dlg->clear();
    }
    EXPECT_TRUE(dlg->unexpected().isEmpty());
}

}  // namespace
