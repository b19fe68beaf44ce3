// The clinical examination record: every field it binds goes to the patient record and comes back,
// the pictures of its folder are written only by "Load picture" and "Delete" with the file's own
// bytes, leaving it keeps what was typed, the bookkeeping notes open with the code, and the
// sketch on its "Tracing" page rewrites the comparative rows it measures. The notes' pictures are
// laid out by short names while what is stored is what a plain rich-text box stores, every road
// that hides the record or ends a window ends their decodes, and a picture pasted into a note is
// the clipboard's first readable form, stored with the note.
#include <future>
#include <algorithm>
#include <array>
#include <csignal>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QWindow>
#include <QGridLayout>
#include <QScrollBar>
#include <QTabBar>

#include "common/LandmarkSet.h"
#include "WindowFixture.h"
#include "Composition.h"
#include "diagnosis/ComparativeTracing.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/core/DiagnosticSketch.h"
#include "imaging/ImagingTexts.h"
#include "intake/core/PuntiModel.h"
#include "intake/frmMain.h"
#include "patients/PatientTexts.h"
#include "patients/ClinicalSketch.h"
#include "patients/ShortTextBox.h"
#include "patients/core/PatientModels.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "platform/MemoryPeak.h"
#include "platform/PictureFile.h"
#include "platform/PlatformTexts.h"
#include "platform/Clipboard.h"
#include "support/BlockingFiles.h"
#include "support/HostilePictures.h"
#include "imaging/core/DecoderProcess.h"
#include "support/PendingPictures.h"
#include "support/PictureBytes.h"
#include "tracing/frmTrace.h"
#include "imaging/core/ImageTypes.h"

using namespace quendra;
using namespace quendra::test;

namespace {

// The comparative tracing made small enough to lie on the "Tracing" page.
std::map<int, QPointF> smallTracing()
{
    auto points = comparativeTracing();
    for (auto& [slot, p] : points)
        p *= 0.25;
    return points;
}

// A tracing whose sketch was worked by hand (millimetres of the radiograph; no line the sketch
// measures on is level or upright).
std::map<int, QPointF> handTracing()
{
    using P = RecordPunti;
    return {{P::S, {20, 22}},    {P::N, {88, 16}},     {P::BA, {8, 58}},   {P::PC, {12, 36}},
            {P::PT, {24, 40}},   {P::PO, {6, 40}},     {P::OR, {76, 36}},  {P::SNA, {92, 52}},
            {P::SNP, {40, 56}},  {P::A, {90, 60}},     {P::IS, {94, 82}},  {P::AIS, {84, 58}},
            {P::II, {90, 84}},   {P::AII, {80, 104}},  {P::B, {86, 100}},  {P::PG, {90, 112}},
            {P::GN, {84, 118}},  {P::GO, {28, 96}},    {P::EN, {104, 50}}, {P::PGC, {96, 114}},
            {P::LI, {98, 92}},   {P::OCLA, {90, 80}},  {P::OCLP, {40, 86}}, {P::TMJ, {16, 38}}};
}

class ClinicalRecordTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // every test has a database of its own: the landmark record stands on no patient yet
        intake::landmarkRecord().reset();
        diagnosis::comparativeRowsModel().reset();
        patients::workingCalibration().reset();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        intake::landmarkRecord().reset();
        diagnosis::comparativeRowsModel().reset();
        patients::workingCalibration().reset();
    }
    qint64 addPatient(const QString& surname = QStringLiteral("Foti"))
    {
        QSqlQuery q = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                          "\"Data RX\") VALUES (?, 'Ada', 1, '2001-05-01', '2012-06-01')",
                          {surname});
        return q.lastInsertId().toLongLong();
    }
    // The patient made current by the card, and the record opened on it as the card opens it.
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
    static void reactivate(frmCartellaClinica& w)
    {
        Forms::hide(w);
        Forms::show(w);
    }
    // The record opened on the patient after his landmarks are written, the comparative rows his.
    frmCartellaClinica& openWithLandmarks(qint64 id, const std::map<int, QPointF>& points)
    {
        writeLandmarks(id, points);
        auto& w = openOn(id);
        diagnosis::comparativeRowsModel().setPatientId(id);
        return w;
    }
    void writeLandmarks(qint64 id, const std::map<int, QPointF>& points)
    {
        for (const auto& [slot, p] : points) {
            sql(QStringLiteral("UPDATE \"Pazienti\" SET \"%1\" = ?, \"%2\" = ? WHERE \"ID\" = ?")
                    .arg(RecordPunti::fieldName(slot), RecordPunti::fieldName(RecordPunti::yOf(slot))),
                {QString::number(p.x(), 'g', 10), QString::number(p.y(), 'g', 10), id});
        }
    }
};

}  // namespace

TEST_F(ClinicalRecordTest, EveryFieldGoesToThePatientRecordAndComesBack)
{
    const QLocale before;
    for (const QLocale& locale : {before, QLocale(QLocale::Italian, QLocale::Italy)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        const qint64 id = addPatient();
        auto& w = openOn(id);
        ASSERT_EQ(w.checks.size(), 52u);
        ASSERT_EQ(w.lists.size(), 7u);
        ASSERT_EQ(w.texts.size(), 5u);
        ASSERT_EQ(w.notes.size(), 11u);
        int n = 0;
        for (auto& [field, c] : w.checks)
            c->setChecked(n++ % 2 == 0);
        for (auto& [field, c] : w.lists)
            c->setCurrentIndex(1 + (n++ % (c->count() - 1)));
        for (auto& [field, t] : w.texts)
            t->setText(QStringLiteral("text of ") + field);
        for (auto& [field, t] : w.notes) {
            t->clear();
            QTextCursor cur(t->document());
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            cur.insertText(QStringLiteral("note of ") + field, bold);
        }
        // the tooth-size results, as the tooth-size forms write them
        w.Text7[0]->setText(locale.toString(94.5, 'f', 1));
        w.Label18[1]->setText(locale.toString(77.2, 'f', 1));
        w.Label21->setText(QStringLiteral("Correct ratio."));
        // leaving by "&Menu" keeps what was typed
        w.mnuMnu->trigger();

        int m = 0;
        for (auto& [field, c] : w.checks)
            EXPECT_EQ(stored(id, field).toInt(), m++ % 2 == 0 ? 1 : 0) << field.toStdString();
        for (auto& [field, c] : w.lists)
            EXPECT_EQ(stored(id, field).toString(), c->currentText()) << field.toStdString();
        for (auto& [field, t] : w.texts)
            EXPECT_EQ(stored(id, field).toString(), QStringLiteral("text of ") + field);
        for (auto& [field, t] : w.notes) {
            const QString html = stored(id, field).toString();
            EXPECT_TRUE(html.contains(QStringLiteral("note of ") + field)) << field.toStdString();
            EXPECT_TRUE(html.contains(QStringLiteral("font-weight"))) << field.toStdString();
        }
        EXPECT_EQ(stored(id, "16 26").toString(), QStringLiteral("94.5"));
        EXPECT_EQ(stored(id, "risrappant").toString(), QStringLiteral("77.2"));
        EXPECT_EQ(stored(id, "labeltot").toString(), QStringLiteral("Correct ratio."));

        // another patient empties the controls; coming back shows every value again
        const qint64 other = addPatient(QStringLiteral("Neri"));
        w.Data1->seekKey(other);
        EXPECT_FALSE(w.checks.at(QStringLiteral("ansia"))->isChecked() && w.checks.at(QStringLiteral("aden"))->isChecked());
        w.Data1->seekKey(id);
        // (the notes are read when the record is shown: hidden, it reads none)
        EXPECT_TRUE(w.notes.at(QStringLiteral("conclus"))->toPlainText().isEmpty());
        Forms::show(w);
        w.Data1->seekKey(id);
        m = 0;
        for (auto& [field, c] : w.checks)
            EXPECT_EQ(c->isChecked(), m++ % 2 == 0) << field.toStdString();
        for (auto& [field, t] : w.notes) {
            QTextCursor cur(t->document());
            cur.movePosition(QTextCursor::NextCharacter);
            EXPECT_EQ(t->toPlainText(), QStringLiteral("note of ") + field);
            EXPECT_EQ(cur.charFormat().fontWeight(), QFont::Bold) << field.toStdString();
        }
        EXPECT_EQ(w.Text7[0]->text(), locale.toString(94.5, 'f', 1));
        EXPECT_EQ(w.Label18[1]->text(), locale.toString(77.2, 'f', 1));
        // the two "remember" boxes are one note
        EXPECT_EQ(w.remember2->toPlainText(), QStringLiteral("note of remember"));

        unloadEverything();
    }
    QLocale::setDefault(before);
}

TEST_F(ClinicalRecordTest, TheLeftClassesAndTheLipsKeepTheirOwnValues)
{
    const qint64 id = addPatient();
    auto& w = openOn(id);
    w.lists.at(QStringLiteral("clmoldx"))->setCurrentText(QStringLiteral("I"));
    w.lists.at(QStringLiteral("clmolsx"))->setCurrentText(QStringLiteral("II"));
    w.lists.at(QStringLiteral("clcandx"))->setCurrentText(QStringLiteral("III"));
    w.lists.at(QStringLiteral("clcansx"))->setCurrentText(QStringLiteral("I"));
    // a patient never examined ticks neither lip box
    EXPECT_FALSE(w.chkCompetent->isChecked());
    EXPECT_FALSE(w.chkIncompetent->isChecked());
    w.chkIncompetent->setChecked(true);
    EXPECT_FALSE(w.chkCompetent->isChecked());
    w.chkCompetent->setChecked(true);
    EXPECT_FALSE(w.chkIncompetent->isChecked());
    w.mnucerca->trigger();
    EXPECT_EQ(stored(id, "clmoldx").toString(), QStringLiteral("I"));
    EXPECT_EQ(stored(id, "clmolsx").toString(), QStringLiteral("II"));
    EXPECT_EQ(stored(id, "clcandx").toString(), QStringLiteral("III"));
    EXPECT_EQ(stored(id, "clcansx").toString(), QStringLiteral("I"));
    EXPECT_EQ(stored(id, "compet").toInt(), 1);
    const qint64 other = addPatient(QStringLiteral("Neri"));
    w.Data1->seekKey(other);
    EXPECT_FALSE(w.chkCompetent->isChecked());
    EXPECT_FALSE(w.chkIncompetent->isChecked());
    w.Data1->seekKey(id);
    EXPECT_TRUE(w.chkCompetent->isChecked());
    EXPECT_FALSE(w.chkIncompetent->isChecked());

    // "Incompetent" ticked on a patient never examined is stored as such
    w.Data1->seekKey(other);
    w.chkIncompetent->click();
    EXPECT_TRUE(w.chkIncompetent->isChecked());
    EXPECT_FALSE(w.chkCompetent->isChecked());
    w.mnucerca->trigger();
    EXPECT_EQ(stored(other, "compet").toInt(), 0);
    EXPECT_FALSE(stored(other, "compet").isNull());
    w.Data1->seekKey(id);
    w.Data1->seekKey(other);
    EXPECT_TRUE(w.chkIncompetent->isChecked());
    EXPECT_FALSE(w.chkCompetent->isChecked());
}

TEST_F(ClinicalRecordTest, PicturesAreWrittenOnlyByLoadAndDeleteWithTheFilesOwnBytes)
{
    const qint64 id = addPatient();
    auto& w = openOn(id);
    QTemporaryDir dir;
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString file = dir.filePath("photo.png");
    ASSERT_TRUE(img.save(file, "PNG"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const std::pair<PictureHolder*, const char*> pages[] = {
        {w.imgDisegno1, "Disegno1"}, {w.ImgSovr, "Sovrapp"}, {w.ImgGipso, "Modgesso"},
        {w.Picture8, "Foto2"},       {w.Picture4, "Foto3"},  {w.Picture5, "imm1"},
    };
    ASSERT_EQ(w.picturePages.size(), std::size(pages));
    for (const auto& page : w.picturePages) {
        const char* field = nullptr;
        for (const auto& [holder, name] : pages)
            if (holder == page.holder)
                field = name;
        ASSERT_NE(field, nullptr);
        SCOPED_TRACE(field);
        dlg->answerOpenFile(file);
        page.load->click();
        EXPECT_EQ(stored(id, field).toByteArray(), bytes);
        // a cancelled dialog changes nothing
        dlg->cancelOpenFile();
        page.load->click();
        EXPECT_EQ(stored(id, field).toByteArray(), bytes);
        // "Delete" answered No keeps it, Yes empties it
        dlg->answerMsgBox(MsgResult::No);
        page.remove->click();
        EXPECT_EQ(stored(id, field).toByteArray(), bytes);
        dlg->answerMsgBox(MsgResult::Yes);
        page.remove->click();
        EXPECT_TRUE(stored(id, field).toByteArray().isEmpty());
    }
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Do you really want to delete the picture?")));
}

// "Load picture" checks the chosen file before reading it: a file beyond the picture cap is
// refused from its size (nothing of it read) and a FIFO is never waited for; the page keeps its
// picture either way.
TEST_F(ClinicalRecordTest, LoadPictureRefusesAFileBeyondTheCapOrNotRegularBeforeReadingIt)
{
    const qint64 before = imaging::maxPictureBytes();
    const auto restore = qScopeGuard([before] { imaging::setMaxPictureBytes(before); });
    const qint64 id = addPatient();
    auto& w = openOn(id);
    QTemporaryDir dir;
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString photo = dir.filePath("photo.png");
    ASSERT_TRUE(img.save(photo, "PNG"));
    const auto& page = w.picturePages.front();
    ASSERT_EQ(page.holder, w.imgDisegno1);
    dlg->answerOpenFile(photo);
    page.load->click();
    const QByteArray kept = stored(id, "Disegno1").toByteArray();
    ASSERT_FALSE(kept.isEmpty());

    const QString huge = dir.filePath("huge.png");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kept);
        ASSERT_TRUE(f.resize(qint64(64) * 1024 * 1024));  // sparse: takes no disk
    }
    const QString fifo = dir.filePath("pipe");
    ASSERT_TRUE(test::makeFifo(fifo));
    imaging::setMaxPictureBytes(32 * 1024 * 1024);
    for (const QString& file : {huge, fifo}) {
        SCOPED_TRACE(file.toStdString());
        test::FifoWatchdog watchdog(fifo);
        MemoryPeak peak;
        dlg->answerOpenFile(file).answerMsgBox(MsgResult::OK);
        page.load->click();
        watchdog.finished();
        EXPECT_EQ(dlg->messages().back().text, patients::texts::InvalidImage);
        EXPECT_FALSE(watchdog.blocked());
        if (peak.supported()) {
            EXPECT_LT(peak.riseBytes(), 16 * 1024 * 1024);
        }
        EXPECT_EQ(stored(id, "Disegno1").toByteArray(), kept);
    }
}

// A file "Load picture" cannot take is told why, and the page keeps its picture: no picture at
// all is an invalid image; a picture of a kind the program does not read (PPM) says which kinds
// it reads, under a title of its own.
TEST_F(ClinicalRecordTest, LoadPictureTellsWhyAFileIsRefused)
{
    const qint64 id = addPatient();
    auto& w = openOn(id);
    QTemporaryDir dir;
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString photo = dir.filePath("photo.png");
    ASSERT_TRUE(img.save(photo, "PNG"));
    const QString ppm = dir.filePath("photo.ppm");
    ASSERT_TRUE(img.save(ppm, "PPM"));
    const QString text = dir.filePath("notes.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text, no picture");
    }
    const auto& page = w.picturePages.front();
    dlg->answerOpenFile(photo);
    page.load->click();
    const QByteArray kept = stored(id, "Disegno1").toByteArray();
    ASSERT_FALSE(kept.isEmpty());
    struct Case {
        QString file;
        QString text;
        QString title;
    };
    for (const Case& c : {Case{text, patients::texts::InvalidImage, QString()},
                          Case{ppm, imaging::texts::notOfferedKind(), QStringLiteral("Picture Kind Not Read")}}) {
        SCOPED_TRACE(c.file.toStdString());
        dlg->clear();
        dlg->answerOpenFile(c.file).answerMsgBox(MsgResult::OK);
        page.load->click();
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages().front().text, c.text);
        if (!c.title.isEmpty()) {  // (else the program's own)
            EXPECT_EQ(dlg->messages().front().title, c.title);
        }
        EXPECT_EQ(stored(id, "Disegno1").toByteArray(), kept);
    }
}

// A JPEG, BMP, PNG or GIF of 530 x 530 cut short (to half its length, or to 900 bytes), and a
// TIFF of three such pages whose first is whole and second cut, are told as damaged on every road
// that takes a picture from outside, in the words each road has for a damaged picture, and
// nothing is stored: "Load Picture" of the image window ("Invalid Image") and its "Paste from
// clipboard", the card's "Photo" ("Invalid image", the field as it was), a note's picture (why it
// is not shown, in its place), a picture pasted into a note, the tooth-size photograph ("Calculate
// Bolton index", Yes, the file: "Invalid image", the record without one) and the tracing's
// background ("Tracing on predefined background", Yes, the file: "Invalid image", no drawing
// stored). Qt's readers would show the JPEG, the BMP and the GIF whole, their missing rows grey or
// black, and the TIFF as its first page.
TEST_F(ClinicalRecordTest, APictureCutShortIsToldAsDamagedOnEveryRoad)
{
    const QImage picture = test::noisy(530, 530);
    struct Case {
        std::string name;
        QByteArray bytes;
        const char* type;  // as the clipboard offers it
    };
    std::vector<Case> cases;
    for (const char* format : {"JPEG", "BMP", "PNG", "GIF"}) {
        const QByteArray whole = QByteArrayView(format) == "GIF" ? hostile::gifOf(530, 530)
                                                                 : test::fileBytesOf(picture, format);
        ASSERT_GT(whole.size(), 1800);
        const char* type = QByteArrayView(format) == "JPEG" ? "image/jpeg"
                           : QByteArrayView(format) == "BMP" ? "image/bmp"
                           : QByteArrayView(format) == "PNG" ? "image/png"
                                                             : "image/gif";
        cases.push_back({std::string(format) + " cut to half", whole.left(whole.size() / 2), type});
        cases.push_back({std::string(format) + " cut to 900 bytes", whole.left(900), type});
    }
    // (each page's directory of 114 bytes before its strip)
    const QByteArray pages = hostile::tiffOfPages(3, 530, 530);
    cases.push_back({"TIFF of three pages cut inside its second", pages.left(8 + 2 * 114 + 530 * 530 + 1000),
                     "image/tiff"});
    ASSERT_EQ(readPictureData(pages).image.size(), QSize(530, 530));  // (whole, it reads)
    const auto url = [](const Case& c) {
        return QStringLiteral("data:image/x;base64,") + QString::fromLatin1(c.bytes.toBase64());
    };
    QString note = QStringLiteral("<p>note");
    for (const Case& c : cases)
        note += QStringLiteral(" <img src=\"%1\">").arg(url(c));
    const QByteArray photo("the photo as it was", 19);
    const qint64 id = addPatient();
    sql("UPDATE \"Pazienti\" SET \"conclus\" = ?, \"imm1\" = ? WHERE \"ID\" = ?", {note + "</p>", photo, id});
    auto& record = openOn(id);
    RichTextBox* box = record.notes.at(QStringLiteral("conclus"));
    auto& card = Forms::get<frmScheda>();
    auto& imageWindow = Forms::get<frmMain>();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString damaged = platform::texts::StoredPictureNotShown.arg(platform::texts::StoredPictureDamaged);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("cut%1").arg(++n));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        // a note's picture
        box->document()->resource(QTextDocument::ImageResource, QUrl(url(c)));  // (asked for)
        EXPECT_TRUE(test::picturesArrived(*box));
        EXPECT_EQ(box->pictures()->refusal(url(c)), damaged);
        // the card's "Photo"
        dlg->clear();
        dlg->answerOpenFile(file).answerMsgBox(MsgResult::OK);
        card.LoadPicture(1);
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages().front().text, patients::texts::InvalidImage);
        EXPECT_EQ(stored(id, "imm1").toByteArray(), photo);
        // the image window's "Load Picture"
        dlg->clear();
        dlg->answerOpenFile(file).answerMsgBox(MsgResult::OK);
        imageWindow.Command15scan->click();
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages().front().title, QStringLiteral("Invalid Image"));
        EXPECT_EQ(dlg->messages().front().text, QStringLiteral("The image you selected is corrupt or not supported."));
        EXPECT_EQ(imageWindow.doc().count(), 0);
        // offered on the clipboard by another program: the image window's "Paste from clipboard"
        // and a note's paste
        auto* offered = new QMimeData;
        offered->setData(QString::fromLatin1(c.type), c.bytes);
        QGuiApplication::clipboard()->setMimeData(offered);
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        imageWindow.PasteFromClipboard();
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages().front().text, platform::texts::ClipboardPictureDamaged);
        EXPECT_EQ(imageWindow.doc().count(), 0);
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        const QString noteBefore = box->toHtml();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages().front().text, platform::texts::ClipboardPictureDamaged);
        EXPECT_EQ(box->toHtml(), noteBefore);
        QGuiApplication::clipboard()->clear();
        // the tooth-size photograph, chosen when the record has none
        dlg->clear();
        dlg->answerMsgBox(MsgResult::Yes).answerOpenFile(file).answerMsgBox(MsgResult::OK);
        record.cmdBolton->click();
        ASSERT_EQ(dlg->messages().size(), 2u);
        EXPECT_EQ(dlg->messages().back().text, patients::texts::InvalidImage);
        EXPECT_FALSE(record.ImgGipso->hasPicture());
        EXPECT_TRUE(stored(id, "Modgesso").isNull());
        // the tracing's background, when the patient has no drawing (the file of all files)
        dlg->clear();
        dlg->answerMsgBox(MsgResult::Yes).answerOpenFile(file, 3).answerMsgBox(MsgResult::OK);
        Forms::get<frmTrace>().mnuTracesuDisegno->trigger();
        ASSERT_EQ(dlg->messages().size(), 2u);
        EXPECT_EQ(dlg->messages().back().text, patients::texts::InvalidImage);
        EXPECT_TRUE(stored(id, "Disegno1").isNull());
        Forms::hide(Forms::get<frmTrace>());
        Forms::show(record);
    }
}

// The notes are shown at once, so their pictures share one cap: under 400,000 bytes, pictures of
// 160,000, 160,800 and 161,600 bytes (200 x 200, 201 and 202 at 4 bytes a pixel) in two notes
// show two and in the third's place why it is not shown. Another patient's notes give them back:
// his one picture is drawn.
TEST_F(ClinicalRecordTest, TheNotesPicturesShareOneCap)
{
    const qint64 before = imaging::maxPictureBytes();
    const auto restore = qScopeGuard([before] { imaging::setMaxPictureBytes(before); });
    imaging::setMaxPictureBytes(400'000);
    QStringList urls;
    for (int h : {200, 201, 202}) {
        QImage img(200, h, QImage::Format_RGB32);
        img.fill(QColor(30, h, 90));
        urls << QStringLiteral("data:image/png;base64,") + QString::fromLatin1(encodePng(img).toBase64());
    }
    const auto html = [](const QStringList& sources) {
        QString out = QStringLiteral("<p>note");
        for (const QString& s : sources)
            out += QStringLiteral(" <img src=\"%1\">").arg(s);
        return out + QStringLiteral("</p>");
    };
    const qint64 id = addPatient();
    const qint64 other = addPatient(QStringLiteral("Neri"));
    sql("UPDATE \"Pazienti\" SET \"conclus\" = ?, \"conten\" = ? WHERE \"ID\" = ?",
        {html({urls[0], urls[1]}), html({urls[2]}), id});
    sql("UPDATE \"Pazienti\" SET \"conten\" = ? WHERE \"ID\" = ?", {html({urls[2]}), other});
    auto& w = openOn(id);
    const QString tooLarge = platform::texts::StoredPictureNotShown.arg(platform::texts::StoredPictureTooLarge);
    std::vector<QString> why;
    const auto shown = [&w, &why](const char* field, const QString& url) {
        RichTextBox* box = w.notes.at(QString::fromLatin1(field));
        box->document()->resource(QTextDocument::ImageResource, QUrl(url));  // asked for
        EXPECT_TRUE(test::picturesArrived(*box));  // (decoded in the background)
        why.push_back(box->pictures()->refusal(url));
        return box->document()->resource(QTextDocument::ImageResource, QUrl(url)).value<QImage>().size();
    };
    const std::vector<QSize> got{shown("conclus", urls[0]), shown("conclus", urls[1]), shown("conten", urls[2])};
    const std::vector<QSize> whole{QSize(200, 200), QSize(200, 201), QSize(200, 202)};
    int refused = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(got[i] == whole[i] ? why[i].isEmpty() : why[i] == tooLarge) << i;
        refused += got[i] == whole[i] ? 0 : 1;
    }
    EXPECT_EQ(refused, 1);
    w.Data1->seekKey(other);
    EXPECT_EQ(shown("conten", urls[2]), QSize(200, 202));
}

// A note with three hostile pictures (normal PNGs whose picture data runs on with 4 GiB of zeros,
// each decoded for seconds) is shown at once and takes what the user types while its pictures are
// decoded; moving to another patient ends their decoding processes at once. (The processes are
// stopped once seen at work, so that they are still decoding whatever the test's own pace: only
// ending them gets them out of the way.)
TEST_F(ClinicalRecordTest, ANoteWithHostilePicturesTakesTypingAtOnceAndLeavingThePatientEndsTheirDecodes)
{
    QString html = QStringLiteral("<p>hostile");
    for (int i = 0; i < 3; ++i) {
        // (three pictures, each its own bytes)
        const QByteArray png = test::hostile::pngRunningOnWithZeros(1000, 1000, 4 * 1024) + QByteArray(i, '\0');
        html += QStringLiteral(" <img src=\"data:image/png;base64,%1\">").arg(QString::fromLatin1(png.toBase64()));
    }
    html += QStringLiteral("</p>");
    const qint64 id = addPatient();
    const qint64 other = addPatient(QStringLiteral("Neri"));
    auto& w = openOn(id);
    RichTextBox* note = w.notes.at(QStringLiteral("conclus"));
    sql("UPDATE \"Pazienti\" SET \"conclus\" = ? WHERE \"ID\" = ?", {html, id});
    imaging::decoder::endIdle();  // (fresh processes, which take a moment to start)
    ASSERT_TRUE(w.Data1->Refresh());  // the note as stored: it is shown at once
    ASSERT_TRUE(w.Data1->seekKey(id));
    std::vector<qint64> decoding;
    ASSERT_TRUE(test::turnEventsUntil(
        [&decoding] {
            return test::stopNewDecoders(&decoding) > 0;
        },
        20'000));
    EXPECT_TRUE(note->decodingPictures());
    QTextCursor end(note->document());
    end.movePosition(QTextCursor::End);
    note->setTextCursor(end);
    QTest::keyClicks(note, QStringLiteral("!"));
    EXPECT_TRUE(note->toPlainText().endsWith(QStringLiteral("!")));
    EXPECT_TRUE(note->decodingPictures());
    // one at a time: the others wait for their turn, and start no process before it
    EXPECT_EQ(imaging::decoder::busyProcesses(), decoding);
    EXPECT_EQ(note->pictures()->kept(), 3);

    Forms::get<frmScheda>().Data1->seekKey(other);
    w.Data1->seekKey(other);
    const bool ended = test::turnEventsUntil([] { return imaging::decoder::busyProcesses().empty(); }, 5'000);
    EXPECT_TRUE(ended);
    for (const qint64 pid : decoding) {
        if (!ended)
            ::kill(pid_t(pid), SIGCONT);
        EXPECT_TRUE(test::turnEventsUntil([pid] { return ::kill(pid_t(pid), 0) != 0; }, 60'000)) << pid;
    }
    EXPECT_FALSE(note->decodingPictures());
    EXPECT_EQ(note->pictures()->kept(), 0);
}

// A note shown in both "remember" boxes decodes its pictures once and both boxes show them: four
// pictures of 12 MiB (2048 x 1536 at 4 bytes a pixel) under a cap of 64 MiB take 48 MiB once, in
// the form the boxes draw (translucent, they are converted for drawing: kept as decoded, each
// layout and drawing would make a converted copy of 12 MiB), so laid out and drawn in both boxes
// they take the program's memory up by those 48 MiB and a little for the text, within the cap.
// The next patient's four take their place in both boxes.
TEST_F(ClinicalRecordTest, ANoteInBothBoxesDecodesItsPicturesOnceWithinTheCap)
{
    constexpr qint64 kMiB = 1024 * 1024;
    const qint64 before = imaging::maxPictureBytes();
    const auto restore = qScopeGuard([before] { imaging::setMaxPictureBytes(before); });
    imaging::setMaxPictureBytes(64 * kMiB);
    const auto note = [](int shade, QStringList* urls) {
        QString html = QStringLiteral("<p>remember");
        for (int i = 0; i < 4; ++i) {
            QImage img(2048, 1536, QImage::Format_ARGB32);
            img.fill(QColor(40 * i, shade, 90, 160));
            urls->append(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(encodePng(img).toBase64()));
            html += QStringLiteral(" <img src=\"%1\">").arg(urls->back());
        }
        return html + QStringLiteral("</p>");
    };
    QStringList first, second;
    const qint64 empty = addPatient(QStringLiteral("Neri"));
    const qint64 id = addPatient();
    const qint64 next = addPatient(QStringLiteral("Bianchi"));
    sql("UPDATE \"Pazienti\" SET \"remember\" = ? WHERE \"ID\" = ?", {note(100, &first), id});
    sql("UPDATE \"Pazienti\" SET \"remember\" = ? WHERE \"ID\" = ?", {note(200, &second), next});
    auto& w = openOn(empty);
    const std::array<QTextEdit*, 2> boxes{w.notes.at(QStringLiteral("remember")), w.remember2};
    const auto showBoth = [&boxes] {
        for (QTextEdit* box : boxes) {
            box->resize(400, 300);
            QImage shown(400, 300, QImage::Format_RGB32);
            box->render(&shown);  // lays the note out and draws it, pictures and all
            box->viewport()->render(&shown);
        }
        for (QTextEdit* box : boxes)  // (decoded in the background)
            EXPECT_TRUE(test::picturesShown(*static_cast<RichTextBox*>(box)));
    };
    const auto shown = [](QTextEdit* box, const QString& url) {
        return box->document()->resource(QTextDocument::ImageResource, QUrl(url)).value<QPixmap>();
    };
    for (const auto& [patient, urls] : {std::pair{id, first}, std::pair{next, second}}) {
        SCOPED_TRACE(patient);
        platform::handBackFreedMemory();
        MemoryPeak peak;
        // (the patient current too: the record stands on him again whenever it is activated,
        // while its pictures are decoded)
        ASSERT_TRUE(Forms::get<frmScheda>().Data1->seekKey(patient));
        ASSERT_TRUE(w.Data1->seekKey(patient));
        showBoth();
        for (const QString& url : urls) {
            const QPixmap one = shown(boxes[0], url);
            const QPixmap two = shown(boxes[1], url);
            EXPECT_EQ(one.size(), QSize(2048, 1536));
            EXPECT_EQ(two.size(), QSize(2048, 1536));
            EXPECT_EQ(one.cacheKey(), two.cacheKey());  // one copy
        }
        // within the cap: the four pictures kept once (48 MiB; decoded once per box, they would
        // be 96), beside which one picture's pixels, as the decoding process hands them back,
        // stand for a moment while they become the form the boxes draw (60 MiB); the rest is the
        // words' layout and the allocator's own, under one more picture (12 MiB)
        if (peak.supported() && !kFreedMemoryStaysResident) {
            EXPECT_LE(peak.riseBytes(), 70 * kMiB);
        }
    }
}

// A stored note is rich text, and its <img> names a file: shown in the record's own note boxes
// (both boxes of "remember" and the hidden bookkeeping notes too) no file it names is opened,
// a FIFO that would hold the program for good least of all, and the words around it are shown.
TEST_F(ClinicalRecordTest, ANotesPictureNamingAFileOpensNothing)
{
    const NamedFiles files;
    ASSERT_TRUE(files.ready);
    const QString& fifo = files.fifo;
    OpenWatch opened(fifo);
    ASSERT_TRUE(opened.watching());
    const qint64 id = addPatient();
    frmCartellaClinica* record = nullptr;
    {
        FifoWatchdog watchdog(fifo);
        // every note field of the record, each with its own words around the picture
        const auto& fields = Forms::get<frmCartellaClinica>().notes;
        ASSERT_FALSE(fields.empty());
        for (const auto& [field, box] : fields)
            sql(QStringLiteral("UPDATE \"Pazienti\" SET \"%1\" = ? WHERE \"ID\" = ?").arg(field),
                {QStringLiteral("<p>before %1 <img src=\"%2\"> after</p>").arg(field, fifo), id});
        Forms::unload<frmCartellaClinica>();
        record = &openOn(id);
        record->RichTextBox4->show();
        for (QTextEdit* box : record->findChildren<QTextEdit*>()) {
            box->resize(300, 120);
            QImage shown(300, 120, QImage::Format_RGB32);
            box->render(&shown);  // lays the note out and draws it, pictures and all
            box->viewport()->render(&shown);
        }
        watchdog.finished();
        EXPECT_FALSE(watchdog.blocked());
    }
    EXPECT_FALSE(opened.touched());
    for (const auto& [field, box] : record->notes) {
        SCOPED_TRACE(field.toStdString());
        EXPECT_TRUE(box->toPlainText().startsWith(QStringLiteral("before ") + field + QStringLiteral(" ")));
        EXPECT_TRUE(box->toPlainText().endsWith(QStringLiteral(" after")));
    }
    EXPECT_TRUE(record->remember2->toPlainText().startsWith(QStringLiteral("before remember ")));
}

TEST_F(ClinicalRecordTest, TheBookkeepingNotesOpenWithTheCodeAndCloseAfterTheReset)
{
    const qint64 id = addPatient();
    auto& w = openOn(id);
    EXPECT_EQ(w.Text6[2]->text(), QStringLiteral("Quendra"));
    w.SSTab1->setCurrentIndex(5);  // "Diary"
    EXPECT_FALSE(w.RichTextBox4->isVisible());
    w.Text6[2]->setText(QStringLiteral("917"));
    w.Command4->click();
    EXPECT_TRUE(w.RichTextBox4->isVisible());
    EXPECT_TRUE(w.Label54->isVisible());
    moveOver(w.Command4);
    EXPECT_EQ(w.Text6[2]->text(), QStringLiteral("Quendra"));
    w.Command4->click();
    EXPECT_FALSE(w.RichTextBox4->isVisible());
}

// "OK" pressed and released with the mouse where the user holds it, through the window system:
// showing the logo while the button is down must not move the button from under the pointer.
TEST_F(ClinicalRecordTest, TheBookkeepingOkButtonStaysUnderThePointerWhileHeld)
{
    const qint64 id = addPatient();
    auto& w = openOn(id);
    w.SSTab1->setCurrentIndex(5);  // "Diary"
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWindow* window = w.windowHandle();
    const auto atButton = [&w] { return w.Command4->mapTo(&w, w.Command4->rect().center()); };
    int clicks = 0;
    QObject::connect(w.Command4, &QPushButton::clicked, &w, [&clicks] { ++clicks; });

    w.Text6[2]->setText(QStringLiteral("917"));
    const QPoint pointer = atButton();
    QTest::mousePress(window, Qt::LeftButton, {}, pointer);
    EXPECT_TRUE(w.Image3->isVisible());
    EXPECT_EQ(atButton(), pointer);
    QTest::mouseRelease(window, Qt::LeftButton, {}, pointer);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(w.Image3->isVisible());
    EXPECT_TRUE(w.RichTextBox4->isVisible());
    EXPECT_TRUE(w.Label54->isVisible());

    // the pointer moved over "OK" resets the code; the next click there hides the notes again
    QTest::mouseMove(window, atButton());
    EXPECT_EQ(w.Text6[2]->text(), QStringLiteral("Quendra"));
    const QPoint again = atButton();
    QTest::mousePress(window, Qt::LeftButton, {}, again);
    QTest::mouseRelease(window, Qt::LeftButton, {}, again);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(w.Image3->isVisible());
    EXPECT_FALSE(w.RichTextBox4->isVisible());
}

// The nine rows and CC of the hand-worked tracing (angles counter-clockwise as seen, from the first
// ray to the second):
//   SnaSnp^GoGn: SNA-SNP meets GO-GN at (-55.181, 63.322); from the ray to GN to the ray to SNA
//     25.846 -> "25.8";  PoOr^GoGn at (-99.238, 46.014): 24.718 -> "24.7";
//   NPg^GoGn at (90.176, 120.426): from N to GO 67.359 -> "67.4";
//   SN^GoGn at (-127.284, 34.996): from GN to N 26.490 -> "26.5";
//   lower lip: LI lies 0.7442 left (in x) of its foot on EN-PGC, x 1.264 = -0.9407 -> "-0.9";
//   N S Pc 124.787 -> "124.8"; S Pc Go 135.324 -> "135.3"; Pc Go Gn 126.379 -> "126.4";
//   Pc Go N 51.801 -> "51.8";  CC = GN-PT x BA-N = (29.2603, 46.8384).
TEST_F(ClinicalRecordTest, TheSketchRewritesTheNineRowsAndCC)
{
    const qint64 id = addPatient();
    patients::workingCalibration().setFactor(1.264, QStringLiteral("1.264"), id);
    auto& w = openWithLandmarks(id, handTracing());
    auto& rows = diagnosis::comparativeRowsModel();
    reactivate(w);
    const std::pair<const char*, double> expected[] = {
        {"Label122", 25.8},    {"Label129", 24.7},    {"Label109", 67.4},
        {"Label115", 26.5},    {"Label63", -0.9},     {"Label173(1)", 124.8},
        {"Label167(1)", 135.3}, {"Label179(2)", 126.4}, {"Label179(3)", 51.8},
    };
    for (const auto& [label, value] : expected)
        EXPECT_EQ(rows.text(QString::fromLatin1(label)), formatOneDecimal(value)) << label;
    const QLocale c(QLocale::C);
    EXPECT_NEAR(c.toDouble(stored(id, RecordPunti::fieldName(RecordPunti::CC)).toString()), 29.2603, 1e-3);
    EXPECT_NEAR(c.toDouble(stored(id, RecordPunti::fieldName(RecordPunti::CCY)).toString()), 46.8384, 1e-3);
}

// The sketch of a tracing in millimetres of the radiograph (landmarks at 6 to 104 mm, the box
// 37 x 35 units) is scaled to lie whole in its box; each landmark's red mark is where the landmark
// is, and each line the sketch draws between landmarks passes through its middle.
TEST_F(ClinicalRecordTest, TheSketchFitsItsBoxWithItsMarksAndLinesInPlace)
{
    const qint64 id = addPatient();
    const auto points = handTracing();
    writeLandmarks(id, points);
    patients::workingCalibration().setFactor(1, QStringLiteral("1"));
    auto& w = openOn(id);
    reactivate(w);
    PictureBox* box = w.Picture7;
    const QRectF inside = QRectF(box->rect());
    const QImage shown = box->image();
    const QColor background = shown.pixelColor(1, 1);
    // Whether a pixel within one of the point is drawn (in the colour given, or in any).
    const auto drawnNear = [&](QPointF mm, std::optional<QColor> colour = std::nullopt) {
        const QPoint at = box->toPixels(mm).toPoint();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QPoint p = at + QPoint(dx, dy);
                if (!shown.valid(p))
                    continue;
                const QColor c = shown.pixelColor(p);
                if (colour ? c == *colour : c != background)
                    return true;
            }
        return false;
    };
    using P = RecordPunti;
    for (const int slot : {P::N, P::S, P::A, P::B, P::PG, P::OR, P::TMJ, P::SNA, P::SNP, P::GO, P::GN,
                           P::PO, P::PC, P::BA}) {
        const QPointF mm = points.at(slot);
        EXPECT_TRUE(inside.contains(box->toPixels(mm))) << P::fieldName(slot).toStdString();
        EXPECT_TRUE(drawnNear(mm, QColor(255, 0, 0))) << P::fieldName(slot).toStdString();
    }
    const std::pair<int, int> lines[] = {
        {P::N, P::S},     {P::N, P::A},     {P::N, P::B},    {P::A, P::PG},   {P::PO, P::OR},
        {P::OCLA, P::OCLP}, {P::SNA, P::TMJ}, {P::PG, P::TMJ}, {P::IS, P::AIS}, {P::II, P::AII},
        {P::EN, P::PGC},  {P::PC, P::S},    {P::PC, P::GO},  {P::GO, P::N},   {P::BA, P::N},
        {P::GN, P::PT},
    };
    for (const auto& [a, b] : lines)
        EXPECT_TRUE(drawnNear((points.at(a) + points.at(b)) / 2))
            << P::fieldName(a).toStdString() << "-" << P::fieldName(b).toStdString();
    // a place no line or mark of the sketch comes near stays empty
    EXPECT_FALSE(drawnNear({100, 32}));
}

// Landmarks placed but never computed (no OCLA): the page stays empty and no row is written.
TEST_F(ClinicalRecordTest, AnUncomputedTracingIsNotSketched)
{
    const qint64 id = addPatient();
    auto points = handTracing();
    points.erase(RecordPunti::OCLA);
    auto& w = openWithLandmarks(id, points);
    auto& rows = diagnosis::comparativeRowsModel();
    rows.setText(QStringLiteral("Label122"), QStringLiteral("11.1"));
    reactivate(w);
    const QImage shown = w.Picture7->image();
    const QColor background = shown.pixelColor(0, 0);
    int drawn = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            drawn += shown.pixelColor(x, y) != background;
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(rows.text(QStringLiteral("Label122")), QStringLiteral("11.1"));
    EXPECT_TRUE(stored(id, RecordPunti::fieldName(RecordPunti::CC)).isNull());
}

TEST_F(ClinicalRecordTest, ASketchWithALandmarkMissingLeavesThatRowEmpty)
{
    const qint64 id = addPatient();
    auto points = smallTracing();
    points.erase(RecordPunti::PC);
    auto& w = openWithLandmarks(id, points);
    auto& rows = diagnosis::comparativeRowsModel();
    rows.setText(QString::fromUtf8(diagnosis::comparativeRow(34).resultLabel), QStringLiteral("99.9"));
    reactivate(w);
    // the sella angle needs PC: empty; the facial conicity does not
    EXPECT_TRUE(rows.result(34).text.isEmpty());
    EXPECT_FALSE(rows.result(18).text.isEmpty());
}

TEST_F(ClinicalRecordTest, TheSketchLeavesAnotherPatientsRowsAlone)
{
    const qint64 id = addPatient();
    writeLandmarks(id, smallTracing());
    auto& rows = diagnosis::comparativeRowsModel();
    auto& w = openOn(id);
    rows.setPatientId(id + 100);
    rows.setText(QString::fromUtf8(diagnosis::comparativeRow(18).resultLabel), QStringLiteral("11.1"));
    reactivate(w);
    EXPECT_EQ(rows.result(18).text, QStringLiteral("11.1"));
}

// Every line of the sketch, in the order it is drawn, between the points the sketch names: the
// hand-worked tracing's landmarks and the crossings and foot worked by hand from it
//   I1 = N-PG x PO-OR = (88.4019, 35.2913);  F = the foot of A on PO-OR = (88.5875, 35.2807);
//   I2 = SNA-SNP x GO-GN, I3 = PO-OR x GN-GO, I4 = N-PG x GN-GO, I5 = N-S x GN-GO (as above).
// A line drawn between any other two points (PC-GN for PC-GO, say) fails the table.
TEST(ClinicalSketchLines, EveryLineJoinsThePointsItsConstructionNames)
{
    using P = RecordPunti;
    const auto tracing = handTracing();
    LandmarkSet points;
    for (const auto& [slot, at] : tracing) {
        points.setCoordinate(slot, at.x());
        points.setCoordinate(P::yOf(slot), at.y());
    }
    std::vector<std::pair<QString, QPointF>> named;
    for (const auto& [slot, at] : tracing)
        named.emplace_back(P::landmarkName(slot), at);
    named.emplace_back(QStringLiteral("I1"), QPointF(88.4019, 35.2913));
    named.emplace_back(QStringLiteral("F"), QPointF(88.5875, 35.2807));
    named.emplace_back(QStringLiteral("I2"), QPointF(-55.1813, 63.3216));
    named.emplace_back(QStringLiteral("I3"), QPointF(-99.2381, 46.0136));
    named.emplace_back(QStringLiteral("I4"), QPointF(90.1755, 120.4261));
    named.emplace_back(QStringLiteral("I5"), QPointF(-127.2838, 34.9956));
    const auto nameOf = [&](QPointF p) {
        for (const auto& [name, at] : named)
            if (std::hypot(p.x() - at.x(), p.y() - at.y()) < 2e-3)
                return name;
        return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    };
    QStringList drawn;
    for (const DrawCommand& c : patients::clinicalSketch(points, 1.0, QLocale::c()).commands)
        if (const auto* l = std::get_if<draw::Line>(&c))
            drawn << nameOf(l->from) + QLatin1Char('-') + nameOf(l->to);
    const QStringList expected = {
        "N-S",   "N-A",   "N-S",  "N-B",   "A-N",    "A-PG",   "PO-OR",  "I1-OR",
        "I1-PG", "F-OR",  "OCLA-OCLP", "SNA-TMJ", "PG-TMJ", "I2-GN", "I2-SNA", "I3-GN",
        "I3-OR", "I4-N",  "I4-GO", "I5-S", "I5-GO",  "IS-AIS", "II-AII", "EN-PGC",
        "PC-S",  "PC-GO", "GO-PC", "GO-N", "BA-N",   "GN-PT",
    };
    EXPECT_EQ(drawn.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
}

TEST(ClinicalSketchFactor, WorkingElsePatientsElseUsual)
{
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(patients::sketchFactor(1.1, QStringLiteral("1.2"), QStringLiteral("1.3"), c), 1.1);
    EXPECT_EQ(patients::sketchFactor(std::nullopt, QStringLiteral("1.2"), QStringLiteral("1.3"), c), 1.2);
    EXPECT_EQ(patients::sketchFactor(std::nullopt, QString(), QStringLiteral("1.3"), c), 1.3);
    EXPECT_FALSE(patients::sketchFactor(std::nullopt, QString(), QString(), c));
}

// The pages at the window's size: every tab of the ten pages is on screen without scroll arrows;
// the patient form's copy of the card lists "Sex:" after the first name; the short findings are
// small boxes of one line of at most 50 characters, wrapped (Enter starts no second line); both
// "remember" boxes wrap the note at their own width, so neither cuts it, and what is typed in one
// shows in the other.
TEST_F(ClinicalRecordTest, ThePagesShowTheirTextsWhole)
{
    const qint64 id = addPatient();
    auto& w = openOn(id);
    QApplication::processEvents();
    QTabBar* tabs = w.SSTab1->tabBar();
    ASSERT_EQ(tabs->count(), 10);
    EXPECT_LE(tabs->tabRect(9).right(), tabs->width());
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();

    QStringList captions;
    auto* patientForm = w.SSTab2->widget(4);
    auto* grid = qobject_cast<QGridLayout*>(patientForm->layout());
    ASSERT_NE(grid, nullptr);
    for (int r = 0; r < grid->rowCount(); ++r)
        if (auto* item = grid->itemAtPosition(r, 0); item && qobject_cast<QLabel*>(item->widget()))
            captions << qobject_cast<QLabel*>(item->widget())->text();
    EXPECT_EQ(captions, (QStringList{"ID:", "Last name:", "First name:", "Sex:", "Address:", "Phone:",
                                     "Birth date:", "X Ray date:", "Date:"}));

    auto* leeway = w.texts.at(QStringLiteral("leeway"));
    QTest::keyClicks(leeway, QStringLiteral("one line"));
    QTest::keyClick(leeway, Qt::Key_Return);
    QTest::keyClicks(leeway, QString(60, QLatin1Char('x')));
    EXPECT_EQ(leeway->text(), QStringLiteral("one line") + QString(42, QLatin1Char('x')));

    w.SSTab1->setCurrentIndex(4);  // "Current treatment"
    QApplication::processEvents();
    auto* remember1 = w.notes.at(QStringLiteral("remember"));
    const QString longLine = QStringLiteral("Bands 16 26 36 46, ligatures, elastics 3/16 medium, check in four weeks");
    w.remember2->setPlainText(longLine);
    QApplication::processEvents();
    EXPECT_EQ(remember1->toPlainText(), longLine);
    for (QTextEdit* box : {remember1, w.remember2})
        EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    remember1->setPlainText(QStringLiteral("Prescription"));
    EXPECT_EQ(w.remember2->toPlainText(), QStringLiteral("Prescription"));
    w.mnuMnu->trigger();
    EXPECT_EQ(stored(id, "leeway").toString(), QStringLiteral("one line") + QString(42, QLatin1Char('x')));
    EXPECT_TRUE(stored(id, "remember").toString().contains(QStringLiteral("Prescription")));
}

namespace {

// ---- the notes' pictures -------------------------------------------------------------------

QString embedded(const QByteArray& png)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QByteArray filledPng(int w, int h, QRgb colour)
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

void typeAtEnd(RichTextBox* note, const QString& text)
{
    QTextCursor end(note->document());
    end.movePosition(QTextCursor::End);
    note->setTextCursor(end);
    QTest::keyClicks(note, text);
}

}  // namespace

// A stored note reads as it did and is stored as a plain rich-text box stores it, character for
// character, while the text the box lays out names its embedded pictures briefly: for each text
// below, what the box hands back to be stored is what a box naming the pictures in full writes,
// and that again reads the same. Pictures the box cannot name briefly without changing what the
// text says (a value with an entity, the characters of a source in the words) stay in full.
TEST_F(ClinicalRecordTest, AStoredNoteIsStoredAsAPlainBoxStoresIt)
{
    const QString red = embedded(filledPng(6, 4, qRgb(220, 20, 20)));
    const QString blue = embedded(filledPng(3, 5, qRgb(20, 20, 220)));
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
TEST_F(ClinicalRecordTest, ANoteTypedIntoIsStoredWithItsPicturesAsBefore)
{
    QString html = QStringLiteral("<p>Control");
    for (int i = 0; i < 3; ++i)
        html += QStringLiteral(" <img src=\"%1\">").arg(embedded(filledPng(40 + i, 30, qRgb(30 * i, 90, 160))));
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
TEST_F(ClinicalRecordTest, EveryRoadThatHidesTheRecordEndsItsDecodes)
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
        EXPECT_TRUE(decodersEnded(decoding));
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

// The record moved while hidden (another window reads a picture of it) starts no decode: no
// process works for a window nobody sees, even for a moment. Shown, it decodes its pictures.
TEST_F(ClinicalRecordTest, AHiddenRecordMovedDecodesNothingUntilShown)
{
    const QByteArray hostile = hostile::pngRunningOnWithZeros(1000, 1000, 4 * 1024);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const qint64 id = addPatient();
        sql("UPDATE \"Pazienti\" SET \"conclus\" = ?, \"Foto2\" = ? WHERE \"ID\" = ?",
            {QStringLiteral("<p>note <img src=\"%1\"></p>").arg(embedded(hostile + QByteArray(1, char(round)))),
             QVariant(hostile + QByteArray(2, char(round))), id});
        // the patient made current by the card, the record moved to it unseen
        wireProgram();
        auto& card = Forms::show<frmScheda>();
        card.Data1->setIndex(QStringLiteral("PrimaryKey"));
        card.Data1->Seek(QStringLiteral("="), id);
        auto& w = Forms::get<frmCartellaClinica>();
        ASSERT_FALSE(w.isVisible());
        ASSERT_TRUE(w.Data1->seekKey(id));
        EXPECT_FALSE(w.Picture8->isDecoding());
        // (a decode begun and abandoned at once would still take a process for a moment)
        bool anyAtWork = false;
        turnEventsUntil([&anyAtWork] {
            anyAtWork = anyAtWork || !imaging::decoder::busyProcesses().empty();
            return false;
        }, 300);
        EXPECT_FALSE(anyAtWork);
        EXPECT_FALSE(w.notes.at(QStringLiteral("conclus"))->decodingPictures());
        Forms::show(w);
        EXPECT_TRUE(w.Picture8->isDecoding());
        std::vector<qint64> decoding;
        EXPECT_TRUE(turnEventsUntil([&decoding] { return stopNewDecoders(&decoding) >= 1; }, 20'000));
        unloadEverything(true);
        EXPECT_TRUE(decodersEnded(decoding));
        dlg->clear();
    }
}

// A hidden record follows the card without reading a note: the card moved to a patient whose
// notes (a picture among them) it would show, it stands on him, has read no note, started no
// decode, and its boxes hold nobody's words (not those of the patient it left either). What was
// typed into it before it was hidden is still stored for its own patient at that move; a field
// written into it while hidden (as the tooth-size forms write theirs) is stored for the patient
// it stands on at the next move, his unread notes left as stored. Shown again, it shows the
// notes of the patient it stands on, read then.
TEST_F(ClinicalRecordTest, AHiddenRecordReadsNoNoteForACardMoveAndReadsItWhenShown)
{
    const qint64 a = addPatient(QStringLiteral("Foti"));
    const qint64 b = addPatient(QStringLiteral("Neri"));
    const QString noteOfA = QStringLiteral("<p>words of Foti</p>");
    const QString noteOfB = QStringLiteral("<p>words of Neri <img src=\"%1\"></p>").arg(embedded(filledPng(6, 4, qRgb(9, 9, 9))));
    sql("UPDATE \"Pazienti\" SET \"Diario clinico\" = ? WHERE \"ID\" = ?", {noteOfA, a});
    sql("UPDATE \"Pazienti\" SET \"Diario clinico\" = ?, \"conclus\" = ? WHERE \"ID\" = ?",
        {noteOfB, QStringLiteral("<p>conclusion of Neri</p>"), b});
    auto& w = openOn(a);
    auto& card = Forms::get<frmScheda>();
    RichTextBox* diary = w.notes.at(QStringLiteral("Diario clinico"));
    RichTextBox* conclusion = w.notes.at(QStringLiteral("conclus"));
    ASSERT_EQ(diary->toPlainText(), QStringLiteral("words of Foti"));
    typeAtEnd(diary, QStringLiteral(" ok"));
    Forms::hide(w);  // (hidden by another window, the typing not stored yet)
    ASSERT_FALSE(w.isVisible());
    ASSERT_TRUE(w.Data1->hasChanges());

    const qint64 reads = w.Data1->notesRead();
    ASSERT_TRUE(card.Data1->seekKey(b));
    ASSERT_TRUE(turnEventsUntil([&w, b] { return w.recordPatient() == b; }, 5'000)) << "the record follows the card";
    EXPECT_EQ(stored(a, "Diario clinico").toString(), storedByAPlainBox(noteOfA, QStringLiteral(" ok")));
    EXPECT_EQ(w.Data1->notesRead(), reads) << "no note read for a window nobody sees";
    EXPECT_TRUE(diary->toPlainText().isEmpty());
    EXPECT_TRUE(conclusion->toPlainText().isEmpty());
    EXPECT_EQ(diary->pictures()->kept(), 0);
    EXPECT_FALSE(w.Data1->hasChanges());

    // written while hidden: stored for him at the next move, his notes untouched
    w.Text6[3]->setText(QStringLiteral("7"));
    ASSERT_TRUE(card.Data1->seekKey(a));
    ASSERT_TRUE(turnEventsUntil([&w, a] { return w.recordPatient() == a; }, 5'000));
    EXPECT_EQ(stored(b, "spdissup").toString(), QStringLiteral("7"));
    EXPECT_EQ(stored(b, "Diario clinico").toString(), noteOfB);
    EXPECT_EQ(stored(b, "conclus").toString(), QStringLiteral("<p>conclusion of Neri</p>"));
    EXPECT_EQ(w.Data1->notesRead(), reads);

    // shown on B (the card moved there): his notes, read now, and his picture decoded
    ASSERT_TRUE(card.Data1->seekKey(b));
    Forms::show(w);
    EXPECT_EQ(w.recordPatient(), b);
    EXPECT_TRUE(diary->toPlainText().startsWith(QStringLiteral("words of Neri")));
    EXPECT_EQ(conclusion->toPlainText(), QStringLiteral("conclusion of Neri"));
    EXPECT_GT(w.Data1->notesRead(), reads);
    diary->resize(300, 200);
    EXPECT_TRUE(picturesShown(*diary));
    EXPECT_EQ(diary->pictures()->kept(), 1);
    EXPECT_FALSE(w.Data1->hasChanges());
    EXPECT_EQ(diary->storedText(), storedByAPlainBox(noteOfB));
}

// A note of many megabytes (here 12 MB: a "picture" of 9 MiB of noise, which no reader takes) is
// read on another thread when the record is shown: the record answers at once, the box empty and
// taking no typing until the note is there; then it shows the note, the picture's place telling
// why it is not shown, and holds no change. Moved to another patient before the note arrived, the
// record drops it and shows that patient's note.
TEST_F(ClinicalRecordTest, ALargeNoteIsReadApartWhenTheRecordIsShown)
{
    QByteArray noise(9 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QString large = QStringLiteral("<p>large <img src=\"%1\"></p>").arg(embedded(noise));
    ASSERT_GE(large.size(), DataControl::kNoteReadApart);
    const qint64 a = addPatient(QStringLiteral("Foti"));
    const qint64 b = addPatient(QStringLiteral("Neri"));
    // the reads held until the typing below is done (on a busy machine they could come first)
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    DataControl::setNoteReadHookForTests([released] { released.wait_for(std::chrono::seconds(30)); });
    bool let = false;
    const auto letReadsGo = [&release, &let] {
        if (!std::exchange(let, true))
            release.set_value();
    };
    const auto unhook = qScopeGuard([&letReadsGo] {
        letReadsGo();
        DataControl::setNoteReadHookForTests({});
    });
    sql("UPDATE \"Pazienti\" SET \"Diario clinico\" = ?, \"remember\" = ? WHERE \"ID\" = ?", {large, large, a});
    sql("UPDATE \"Pazienti\" SET \"Diario clinico\" = ? WHERE \"ID\" = ?", {QStringLiteral("<p>small of Neri</p>"), b});
    auto& w = openOn(a);
    auto& card = Forms::get<frmScheda>();
    RichTextBox* diary = w.notes.at(QStringLiteral("Diario clinico"));
    EXPECT_TRUE(w.Data1->readingNotes());
    EXPECT_TRUE(diary->toPlainText().isEmpty());
    EXPECT_TRUE(diary->isReadOnly());
    EXPECT_TRUE(w.Data1->readingNotes());
    letReadsGo();
    ASSERT_TRUE(turnEventsUntil([&w] { return !w.Data1->readingNotes(); }, 20'000)) << "the note read apart";
    EXPECT_TRUE(diary->toPlainText().startsWith(QStringLiteral("large")));
    EXPECT_FALSE(diary->isReadOnly());
    EXPECT_TRUE(w.remember2->toPlainText().startsWith(QStringLiteral("large")));
    diary->resize(400, 300);
    // (the box asks for the picture when its line is first laid out and drawn, which the box's
    // own laying out in parts may leave to a later turn of the event loop)
    ASSERT_TRUE(turnEventsUntil(
        [diary, &noise] {
            return picturesShown(*diary) && !diary->pictures()->refusal(embedded(noise)).isEmpty();
        },
        20'000))
        << "the picture's place tells why it is not shown";
    EXPECT_FALSE(w.Data1->hasChanges());

    // hidden, moved away and back, shown: the read under way is dropped by a move to B
    Forms::hide(w);
    ASSERT_TRUE(card.Data1->seekKey(b));
    ASSERT_TRUE(turnEventsUntil([&w, b] { return w.recordPatient() == b; }, 5'000));
    ASSERT_TRUE(card.Data1->seekKey(a));
    ASSERT_TRUE(turnEventsUntil([&w, a] { return w.recordPatient() == a; }, 5'000));
    Forms::show(w);
    ASSERT_TRUE(w.Data1->readingNotes());
    ASSERT_TRUE(card.Data1->seekKey(b));
    ASSERT_TRUE(turnEventsUntil([&w, b] { return w.recordPatient() == b; }, 5'000));
    EXPECT_FALSE(w.Data1->readingNotes());
    turnEventsUntil([] { return false; }, 500);  // (time for the dropped read to come back)
    EXPECT_EQ(diary->toPlainText(), QStringLiteral("small of Neri"));
    EXPECT_FALSE(diary->isReadOnly());
    EXPECT_FALSE(w.Data1->hasChanges());
}

namespace {

// A note of 12 MB (a "picture" of 9 MiB of noise, which no reader takes): read apart when shown.
QString largeNoiseNote(quint32 seed)
{
    QByteArray noise(9 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    return QStringLiteral("<p>large <img src=\"%1\"></p>").arg(embedded(noise));
}

// Holds every note read apart until let go (at the latest when it goes), whatever the machine's pace.
class HeldNoteReads {
public:
    HeldNoteReads()
    {
        DataControl::setNoteReadHookForTests([released = m_released] { released.wait_for(std::chrono::seconds(30)); });
    }
    ~HeldNoteReads()
    {
        letGo();
        DataControl::setNoteReadHookForTests({});
    }
    void letGo()
    {
        if (!std::exchange(m_let, true))
            m_release.set_value();
    }

private:
    std::promise<void> m_release;
    std::shared_future<void> m_released = m_release.get_future().share();
    bool m_let = false;
};

}  // namespace

// Keys typed into a large note's box while the note is read are kept: once the note is there
// they follow its last word (the box stood empty: the caret the user typed at was after all it
// held), the caret after them, and leaving the record stores them there. Typed at once, 50 ms and
// 200 ms after the record is shown; with the note arriving halfway through the typing (the rest
// lands at the caret); into the second box of the note shown twice; and with the record left
// before the note arrived (it is read then, for the keys). The reads are held until the keys are
// typed, so the machine's pace decides nothing.
TEST_F(ClinicalRecordTest, KeysTypedWhileALargeNoteIsReadLandAfterItAtTheCaret)
{
    const QString keys = QStringLiteral("recall in 6 weeks: upper arch is stable.");
    ASSERT_EQ(keys.size(), 40);
    const QString large = largeNoiseNote(11);
    ASSERT_GE(large.size(), DataControl::kNoteReadApart);
    // (what a box given the note stores with the keys typed after its last word)
    const QString expected = storedByAPlainBox(large, keys);
    struct Case {
        const char* name;
        const char* field;
        int afterMs;          // the first key typed this long after the record is shown
        int beforeArrival;    // keys typed before the note arrives (the rest after)
        bool secondBox;       // typed into the second "remember" box
        bool leaveFirst;      // the record left before the note arrives
    };
    const Case cases[] = {
        {"typed at once", "Diario clinico", 0, 40, false, false},
        {"typed after 50 ms", "Diario clinico", 50, 40, false, false},
        {"typed after 200 ms", "Diario clinico", 200, 40, false, false},
        {"the note arriving halfway", "Diario clinico", 0, 20, false, false},
        {"into the second box of a note shown twice", "remember", 0, 40, true, false},
        {"the record left before the note arrived", "Diario clinico", 0, 40, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = addPatient();
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"%1\" = ? WHERE \"ID\" = ?").arg(QString::fromLatin1(c.field)),
            {large, id});
        auto reads = std::make_unique<HeldNoteReads>();
        auto& w = openOn(id);
        RichTextBox* box = w.notes.at(QString::fromLatin1(c.field));
        QTextEdit* typedInto = c.secondBox ? static_cast<QTextEdit*>(w.remember2) : box;
        ASSERT_TRUE(w.Data1->readingNotes());
        turnEventsUntil([] { return false; }, c.afterMs);
        QTest::keyClicks(typedInto, keys.left(c.beforeArrival));
        QCoreApplication::processEvents();
        EXPECT_TRUE(box->toPlainText().isEmpty()) << "nothing shown over a note not there yet";
        ASSERT_TRUE(w.Data1->readingNotes());
        EXPECT_TRUE(w.Data1->hasChanges()) << "the keys kept are a change of the note";
        if (c.leaveFirst) {
            w.mnuelenco->trigger();
            EXPECT_FALSE(w.isVisible());
            EXPECT_FALSE(w.Data1->readingNotes());
            reads.reset();
            EXPECT_EQ(stored(id, QString::fromLatin1(c.field)).toString(), expected);
            unloadEverything(true);
            continue;
        }
        reads->letGo();
        ASSERT_TRUE(turnEventsUntil([&w] { return !w.Data1->readingNotes(); }, 20'000)) << "the note read apart";
        QTest::keyClicks(typedInto, keys.mid(c.beforeArrival));
        EXPECT_TRUE(box->toPlainText().startsWith(QStringLiteral("large"))) << box->toPlainText().left(40).toStdString();
        EXPECT_TRUE(box->toPlainText().endsWith(keys)) << box->toPlainText().right(60).toStdString();
        EXPECT_TRUE(typedInto->toPlainText().endsWith(keys));
        QTextCursor end(typedInto->document());
        end.movePosition(QTextCursor::End);
        EXPECT_EQ(typedInto->textCursor().position(), end.position()) << "the caret after the keys";
        w.mnuelenco->trigger();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(stored(id, QString::fromLatin1(c.field)).toString(), expected);
        unloadEverything(true);
    }
}

namespace {

// Types keys into a box: '\b' is Backspace, '\x7f' Delete, '\x16' Ctrl+V, anything else itself.
void typeNoteKeys(QWidget* box, const QString& keys)
{
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (c == QChar(0x7f))
            QTest::keyClick(box, Qt::Key_Delete);
        else if (c == QChar(0x16))
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(box, c.toLatin1());
    }
}

}  // namespace

// Keys typed while a large note opens, at once, 50 ms and 250 ms after the record is shown and just
// after the note is laid into its box (delivered as the event loop turns again, when the window
// had not drawn it yet), Delete, Backspace and Ctrl+V among them: the note is stored as it was,
// then the keys as they would have left an empty box (a Delete there erases nothing, a Backspace
// only what was typed or pasted), the caret after them; keys typed once the note is laid out go
// there too when none came before, and the record left as the note is laid in stores them so.
TEST_F(ClinicalRecordTest, KeysTypedAsALargeNoteOpensNeverReachItsText)
{
    const auto clipboard = qScopeGuard([] { QGuiApplication::clipboard()->clear(); });
    const QString large = largeNoiseNote(17);
    struct Case {
        const char* name;
        const char* at0;
        const char* at50;
        const char* at250;
        const char* asLaidIn;
        const char* afterwards;  // once the box takes typing again
        const char* kept;        // what the keys leave after the note
        bool leaveAsLaidIn = false;  // "List" right after the keys typed as the note is laid in
    };
    const Case cases[] = {
        {"Delete and Backspace among them", "ab", "\x7f", "cd\b", "ef\x7f", "", "abcef"},
        {"a paste among them", "ab", "\x16", "c", "d", "", "abXYcd"},
        {"more Backspaces than keys typed or pasted", "x\b\b\b", "\x16\b\b\b", "k", "\b\bmn", "", "mn"},
        {"only as the note is laid in, Delete and Backspace first", "", "", "", "\x7f\bq", "", "q"},
        {"none until the note is laid out", "", "", "", "", "z\x7f", "z"},
        {"the record left as the note is laid in", "ab", "", "", "\bc", "", "ac", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
        const qint64 id = addPatient();
        sql("UPDATE \"Pazienti\" SET \"Diario clinico\" = ? WHERE \"ID\" = ?", {large, id});
        auto reads = std::make_unique<HeldNoteReads>();
        auto& w = openOn(id);
        RichTextBox* box = w.notes.at(QStringLiteral("Diario clinico"));
        ASSERT_TRUE(w.Data1->readingNotes());
        int laidIn = 0;
        const auto typing = QObject::connect(box, &RichTextBox::documentReplaced, box, [&] {
            ++laidIn;
            QMetaObject::invokeMethod(
                box,
                [&] {
                    typeNoteKeys(box, QString::fromLatin1(c.asLaidIn));
                    if (c.leaveAsLaidIn)
                        w.mnuelenco->trigger();
                },
                Qt::QueuedConnection);
        });
        typeNoteKeys(box, QString::fromLatin1(c.at0));
        turnEventsUntil([] { return false; }, 50);
        typeNoteKeys(box, QString::fromLatin1(c.at50));
        turnEventsUntil([] { return false; }, 200);
        typeNoteKeys(box, QString::fromLatin1(c.at250));
        EXPECT_TRUE(box->toPlainText().isEmpty());
        reads->letGo();
        ASSERT_TRUE(turnEventsUntil([&w] { return !w.Data1->readingNotes(); }, 20'000)) << "the note read apart";
        QObject::disconnect(typing);
        EXPECT_EQ(laidIn, 1);
        const QString kept = QString::fromLatin1(c.kept);
        if (c.leaveAsLaidIn) {
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(stored(id, QStringLiteral("Diario clinico")).toString(), storedByAPlainBox(large, kept));
            unloadEverything(true);
            continue;
        }
        typeNoteKeys(box, QString::fromLatin1(c.afterwards));
        EXPECT_TRUE(box->toPlainText().startsWith(QStringLiteral("large "))) << box->toPlainText().left(40).toStdString();
        EXPECT_TRUE(box->toPlainText().endsWith(QStringLiteral("large ") + QChar::ObjectReplacementCharacter + kept))
            << box->toPlainText().right(20).toStdString();
        QTextCursor end(box->document());
        end.movePosition(QTextCursor::End);
        EXPECT_EQ(box->textCursor().position(), end.position()) << "the caret after the keys";
        w.mnuelenco->trigger();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(stored(id, QStringLiteral("Diario clinico")).toString(), storedByAPlainBox(large, kept));
        unloadEverything(true);
    }
}

// A large note still read when its record is closed, or when the program ends: nothing is put
// into a window that went, nothing is stored over the note, and the read and the note's document
// made apart end with nothing left behind (the sanitized build reads this too).
TEST_F(ClinicalRecordTest, ALargeNoteStillReadWhenItsWindowOrTheProgramEndsChangesNothing)
{
    const QString large = largeNoiseNote(19);
    for (const bool programEnds : {false, true}) {
        SCOPED_TRACE(programEnds ? "the program's end" : "the record closed");
        const qint64 id = addPatient();
        sql("UPDATE \"Pazienti\" SET \"Diario clinico\" = ?, \"remember\" = ? WHERE \"ID\" = ?", {large, large, id});
        const QVariant before = stored(id, QStringLiteral("Diario clinico"));
        auto reads = std::make_unique<HeldNoteReads>();
        auto& w = openOn(id);
        ASSERT_TRUE(w.Data1->readingNotes());
        if (programEnds) {
            int ends = 0;
            setProgramEndAction([&ends] { ++ends; });
            EXPECT_TRUE(unloadAllAndEnd());
            EXPECT_EQ(ends, 1);
            setProgramEndAction({});
        } else {
            EXPECT_TRUE(Forms::unload(w));
        }
        Forms::flushDestroyed();
        EXPECT_EQ(Forms::ifLoaded<frmCartellaClinica>(), nullptr);
        reads->letGo();
        // (the reads come back to nobody, or are made ready for nobody)
        turnEventsUntil([] { return false; }, 500);
        reads.reset();
        EXPECT_EQ(stored(id, QStringLiteral("Diario clinico")), before);
        EXPECT_EQ(stored(id, QStringLiteral("remember")), before);
        unloadEverything(true);
    }
}

// A large note's read that arrives after the record was hidden is not put into the hidden record:
// its box stays empty and unread (no note read, no picture kept, nothing to store), and the
// record shown again reads the note afresh.
TEST_F(ClinicalRecordTest, ALargeNoteArrivingAfterTheRecordHidIsNotPutIntoIt)
{
    const QString large = largeNoiseNote(13);
    const qint64 id = addPatient();
    sql("UPDATE \"Pazienti\" SET \"Diario clinico\" = ? WHERE \"ID\" = ?", {large, id});
    auto reads = std::make_unique<HeldNoteReads>();
    auto& w = openOn(id);
    RichTextBox* diary = w.notes.at(QStringLiteral("Diario clinico"));
    ASSERT_TRUE(w.Data1->readingNotes());
    const qint64 before = w.Data1->notesRead();
    Forms::hide(w);
    ASSERT_FALSE(w.isVisible());
    ASSERT_TRUE(w.Data1->readingNotes()) << "the read still held";
    reads->letGo();
    ASSERT_TRUE(turnEventsUntil([&w] { return !w.Data1->readingNotes(); }, 20'000)) << "the read came back";
    turnEventsUntil([] { return false; }, 100);  // (its answer handed on)
    EXPECT_EQ(w.Data1->notesRead(), before) << "no note put into a record nobody sees";
    EXPECT_TRUE(diary->toPlainText().isEmpty());
    EXPECT_EQ(diary->pictures()->kept(), 0);
    EXPECT_FALSE(w.Data1->hasChanges());
    reads.reset();

    Forms::show(w);
    ASSERT_TRUE(turnEventsUntil([&w] { return !w.Data1->readingNotes(); }, 20'000));
    EXPECT_TRUE(diary->toPlainText().startsWith(QStringLiteral("large")));
    EXPECT_EQ(w.Data1->notesRead(), before + 1);
    EXPECT_FALSE(w.Data1->hasChanges());
}

// A window's end, with its pictures being decoded, ends their processes: the clinical record (a
// note's picture and a picture of its folder) and the card (its two photos), each destroyed as it
// stands, without the unload that abandons them first.
TEST_F(ClinicalRecordTest, AWindowsEndEndsTheDecodesOfItsPictures)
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
        EXPECT_TRUE(decodersEnded(decoding));
        unloadEverything(true);
    }
}

// A picture pasted into a note: of the forms on offer, in the sender's order, the first of a kind
// the program reads is inserted at the cursor, shown, and stored with the note as it came (the
// program's own picture as PNG); with none, one message and nothing inserted.
TEST_F(ClinicalRecordTest, APastedPictureIsTheFirstReadableFormAtTheCursorStoredWithTheNote)
{
    const auto clipboard = qScopeGuard([] { QGuiApplication::clipboard()->clear(); });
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

// A drop on a note is taken as text, never read as a picture: a picture dragged from another
// program inserts nothing and says nothing of a clipboard; a file's address and words go in as
// text.
TEST_F(ClinicalRecordTest, ADropOnANoteIsTakenOnlyAsText)
{
    const qint64 id = addPatient();
    sql("UPDATE \"Pazienti\" SET \"conclus\" = '<p>ab</p>' WHERE \"ID\" = ?", {id});
    auto& w = openOn(id);
    RichTextBox* note = w.notes.at(QStringLiteral("conclus"));
    const auto drop = [note](QMimeData& data) {
        const QPoint at = note->cursorRect(note->textCursor()).center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(note->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(note->viewport(), &move);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(note->viewport(), &event);
    };
    dlg->clear();
    QMimeData picture;
    picture.setData(QStringLiteral("image/png"), hostile::written("png", 7, 3));
    drop(picture);
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(note->toPlainText(), QStringLiteral("ab"));
    QMimeData address;
    address.setData(QStringLiteral("text/uri-list"), "file:///tmp/photo.png\r\n");
    drop(address);
    QMimeData words;
    words.setText(QStringLiteral("cd"));
    drop(words);
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(pictureNames(*note->document()).empty());
    const QString text = note->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("file:///tmp/photo.png")) && text.contains(QStringLiteral("cd")))
        << text.toStdString();
    unloadEverything(true);
    dlg->clear();
}

// The notes' pictures share one budget: a pasted picture that the pictures shown leave no room for
// is refused with the reason, once, and nothing is inserted; one that fits is taken. Under a cap of
// 400,000 bytes the note shows a picture of 200 x 200 (160,000); a pasted one of 200 x 301
// (240,800) would take it past, one of 200 x 300 (240,000) just fits.
TEST_F(ClinicalRecordTest, APastedPictureBeyondTheNotesBudgetIsRefusedWithTheReason)
{
    const auto clipboard = qScopeGuard([] { QGuiApplication::clipboard()->clear(); });
    const qint64 before = imaging::maxPictureBytes();
    const auto restore = qScopeGuard([before] { imaging::setMaxPictureBytes(before); });
    imaging::setMaxPictureBytes(400'000);
    const qint64 id = addPatient();
    sql("UPDATE \"Pazienti\" SET \"conclus\" = ? WHERE \"ID\" = ?",
        {QStringLiteral("<p>x <img src=\"%1\"></p>").arg(embedded(filledPng(200, 200, qRgb(1, 2, 3)))), id});
    auto& w = openOn(id);
    RichTextBox* note = w.notes.at(QStringLiteral("conclus"));
    ASSERT_TRUE(picturesShown(*note));
    for (const auto& [height, taken] : {std::pair{301, false}, std::pair{300, true}}) {
        SCOPED_TRACE(height);
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), filledPng(200, height, qRgb(9, 9, 9)));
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
