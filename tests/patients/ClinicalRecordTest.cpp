// The clinical examination record: every field it binds goes to the patient record and comes back,
// the pictures of its folder are written only by "Load picture" and "Delete" with the file's own
// bytes, leaving it keeps what was typed, the bookkeeping notes open with the code, and the
// sketch on its "Tracing" page rewrites the comparative rows it measures.
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextCursor>

#include "common/LandmarkSet.h"
#include "WindowFixture.h"
#include "Composition.h"
#include "diagnosis/ComparativeTracing.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/core/DiagnosticSketch.h"
#include "intake/core/PuntiModel.h"
#include "patients/ClinicalSketch.h"
#include "patients/core/PatientModels.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "platform/MemoryPeak.h"
#include "support/BlockingFiles.h"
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

        beginProgramEnd();
        Forms::unloadAll();
        Forms::flushDestroyed();
        setProgramEndAction([this] { ++ends; });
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
    w.chkIncompetent->setChecked(false);
    EXPECT_TRUE(w.chkCompetent->isChecked());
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
    EXPECT_TRUE(w.chkIncompetent->isChecked());
    w.Data1->seekKey(id);
    EXPECT_TRUE(w.chkCompetent->isChecked());
    EXPECT_FALSE(w.chkIncompetent->isChecked());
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
        dlg->answerOpenFile(file);
        page.load->click();
        watchdog.finished();
        EXPECT_FALSE(watchdog.blocked());
        if (peak.supported()) {
            EXPECT_LT(peak.riseBytes(), 16 * 1024 * 1024);
        }
        EXPECT_EQ(stored(id, "Disegno1").toByteArray(), kept);
    }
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

TEST_F(ClinicalRecordTest, TheSketchRewritesTheNineRowsAndCC)
{
    const qint64 id = addPatient();
    const auto points = smallTracing();
    writeLandmarks(id, points);
    patients::workingCalibration().setFactor(1.264, QStringLiteral("1.264"), id);
    auto& rows = diagnosis::comparativeRowsModel();
    auto& w = openOn(id);
    rows.setPatientId(id);
    reactivate(w);
    const auto expected = diagnosis::comparativeRowValues(LandmarkSet(recordOf(points)), 1.264);
    for (const int row : diagnosis::sketchRows()) {
        ASSERT_TRUE(expected.value(row)) << row;
        EXPECT_EQ(rows.result(row).text, formatOneDecimal(*expected.value(row))) << row;
    }
    ASSERT_TRUE(expected.cc);
    EXPECT_EQ(stored(id, RecordPunti::fieldName(RecordPunti::CC)).toString(), formatSingle(float(expected.cc->x())));
    EXPECT_EQ(stored(id, RecordPunti::fieldName(RecordPunti::CCY)).toString(), formatSingle(float(expected.cc->y())));
}

TEST_F(ClinicalRecordTest, ASketchWithALandmarkMissingLeavesThatRowEmpty)
{
    const qint64 id = addPatient();
    auto points = smallTracing();
    points.erase(RecordPunti::PC);
    writeLandmarks(id, points);
    auto& rows = diagnosis::comparativeRowsModel();
    auto& w = openOn(id);
    rows.setPatientId(id);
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

TEST(ClinicalSketchFactor, WorkingElsePatientsElseUsual)
{
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(patients::sketchFactor(1.1, QStringLiteral("1.2"), QStringLiteral("1.3"), c), 1.1);
    EXPECT_EQ(patients::sketchFactor(std::nullopt, QStringLiteral("1.2"), QStringLiteral("1.3"), c), 1.2);
    EXPECT_EQ(patients::sketchFactor(std::nullopt, QString(), QStringLiteral("1.3"), c), 1.3);
    EXPECT_FALSE(patients::sketchFactor(std::nullopt, QString(), QString(), c));
}
