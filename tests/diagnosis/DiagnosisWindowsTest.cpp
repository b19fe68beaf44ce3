// The comparative report (frmZav), its printout and the diagnostic report (frmDiagnosi) on a
// fresh database, with the comparative rows of a traced patient.
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ComparativeTracing.h"
#include "common/LocaleText.h"
#include "diagnosis/ZavPrint.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/ComparativePrint.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/core/DiagnosisTexts.h"
#include "diagnosis/core/DiagnosticSketch.h"
#include "diagnosis/frmDiagnosi.h"
#include "patients/core/PatientModels.h"
#include "diagnosis/frmZav.h"
#include "intake/core/PuntiModel.h"
#include "intake/frmPunti.h"
#include "intake/port/IntakePort.h"
#include "patients/port/CurrentPatient.h"
#include "patients/WindowFixture.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmSetup.h"
#include "platform/LinePrinter.h"
#include "tracing/core/TracingSurface.h"
#include "analyses/core/ReportModels.h"

using namespace quendra;
using namespace quendra::diagnosis;
using quendra::test::comparativeTracing;
using quendra::test::localized;
using quendra::test::normsBoyOf9;
using quendra::test::recordOf;
using quendra::test::zavResultWritten;

namespace {

// The landmark record as it stands now (loaded, not repositioned).
RecordPunti landmarkRecordNow()
{
    intake::loadLandmarkRecord();
    return intake::landmarkRecord().record();
}

const char* kFlagFields[] = {"prima",  "seconda",  "terza",   "ipomand", "normomand", "ipermand",
                             "Ipomax", "Normomax", "Ipermax", "BL1_2",   "BL1_3"};

class DiagnosisWindows : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        comparativeRowsModel().reset();
        diagnosisSentences().reset();
        const auto ids = addPatients(2);
        anna = ids[0];
        bruno = ids[1];
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Nome\" = 'Anna', \"cognome\" = 'Rossi', "
                           "\"Data RX\" = '2024-03-01' WHERE \"ID\" = ?"),
            {anna});
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Nome\" = 'Bruno', \"cognome\" = 'Verdi' "
                           "WHERE \"ID\" = ?"),
            {bruno});
        storeLandmarks(anna);
        storeLandmarks(bruno);
        // each patient's own factor, which every computation for that patient takes
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Taratura\" = '1.000' WHERE \"ID\" IN (?, ?)"), {anna, bruno});
    }
    void TearDown() override
    {
        LinePrinter::recordInto(nullptr);
        WindowTest::TearDown();
        comparativeRowsModel().reset();
        diagnosisSentences().reset();
    }

    static void makeCurrent(qint64 id)
    {
        ASSERT_TRUE(CurrentPatient::makeCurrent(id));
        ASSERT_EQ(CurrentPatient::id(), id);
    }

    static void storeLandmarks(qint64 id)
    {
        auto& punti = Forms::get<frmPunti>();
        ASSERT_TRUE(punti.positionOn(id));
        const RecordPunti rec = recordOf(comparativeTracing());
        for (int slot = 0; slot < RecordPunti::ID; ++slot)
            punti.model().setText(slot, rec.text(slot));
        ASSERT_TRUE(punti.storeNow());
    }

    // The comparative rows as the results driver leaves them for `id`.
    static AnalysisOutput computeRowsFor(qint64 id)
    {
        auto& rows = comparativeRowsModel();
        for (const auto& [label, text] : normsBoyOf9())
            rows.setText(label, text);
        const auto out = analisiComparativa(LandmarkSet(recordOf(comparativeTracing())), 1.000, rows);
        EXPECT_TRUE(out.ok());
        rows.resetJudgements();
        rows.apply(out.cells);
        rows.setPatientId(id);
        tracing::tracingSurface().setMethod(texts::methodName);
        return out;
    }

    std::array<bool, 11> storedFlags(qint64 id) const
    {
        std::array<bool, 11> f{};
        for (int i = 0; i < 11; ++i)
            f[size_t(i)] = stored(id, QString::fromLatin1(kFlagFields[i])).toInt() != 0;
        return f;
    }

    qint64 anna = 0;
    qint64 bruno = 0;
};

QString pdfText(const QString& pdf)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(proc.waitForFinished(30000));
    return QString::fromUtf8(proc.readAllStandardOutput());
}

TEST_F(DiagnosisWindows, ReportShowsTheRowsInFiveSectionsWithTheHeader)
{
    makeCurrent(anna);
    computeRowsFor(anna);
    auto& zav = Forms::show<frmZav>();
    EXPECT_EQ(zav.windowTitle(), QStringLiteral("Comparative analyses report"));
    EXPECT_EQ(zav.Label199->text(), QStringLiteral("Anna"));
    EXPECT_EQ(zav.label(QStringLiteral("Label8(2)"))->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(zav.txtFields[9]->text(), QString::number(anna));
    EXPECT_EQ(zav.lblLabels[2]->text(), QStringLiteral("Comparative analyses"));

    const auto& rows = comparativeRowsModel();
    int red = 0;
    int previousTop = -1;
    for (const ComparativeRow& r : comparativeRows()) {
        for (const char* name : {r.titleLabel, r.normLabel, r.toleranceLabel, r.resultLabel,
                                 r.unitLabel, r.diagnosisLabel}) {
            QLabel* l = zav.label(QString::fromUtf8(name));
            ASSERT_NE(l, nullptr) << name;
            EXPECT_EQ(l->text(), rows.text(QString::fromUtf8(name))) << name;
            EXPECT_EQ(l->y(), zav.label(QString::fromUtf8(r.titleLabel))->y()) << name;
        }
        QLabel* d = zav.label(QString::fromUtf8(r.diagnosisLabel));
        EXPECT_FALSE(d->text().isEmpty()) << "row " << r.row;
        EXPECT_EQ(d->palette().color(QPalette::WindowText),
                  rows.color(QString::fromUtf8(r.diagnosisLabel)));
        red += rows.color(QString::fromUtf8(r.diagnosisLabel)) == QColor(255, 0, 0);
        const int top = zav.label(QString::fromUtf8(r.titleLabel))->y();
        EXPECT_GT(top, previousTop);
        previousTop = top;
    }
    EXPECT_GT(red, 0) << "the worked tracing has rows out of range";
    // The judged tolerance and unit are shown: row 13 and 43 "±3", row 33 "mm".
    EXPECT_EQ(zav.label(QStringLiteral("Label40"))->text(), QStringLiteral("±3"));
    EXPECT_EQ(zav.label(QStringLiteral("Label169(3)"))->text(), QStringLiteral("±3"));
    EXPECT_EQ(zav.label(QStringLiteral("Label180(1)"))->text(), QStringLiteral("mm"));
    // Section titles and the shared label arrays.
    EXPECT_EQ(zav.label(QStringLiteral("Label21"))->text(), QStringLiteral("GROWTH"));
    EXPECT_EQ(zav.Label2[0]->text(), QStringLiteral("±4"));  // row 18's tolerance
    EXPECT_TRUE(zav.Label2.contains(1) && zav.Label4.contains(2));

    // Scrolling: the page moves, the button bar stays; both ends exactly.
    EXPECT_EQ(zav.scrollValue(), 840);
    EXPECT_EQ(zav.Picture1->y(), 56);
    zav.VScroll1->setValue(zav.VScroll1->maximum());
    EXPECT_EQ(zav.scrollValue(), -15000);
    EXPECT_EQ(zav.Picture1->y(), -1000);
    EXPECT_EQ(zav.Picture2->y(), 0);
    zav.VScroll1->setValue(zav.VScroll1->minimum());
    EXPECT_EQ(zav.scrollValue(), 840);

    // The menu bar: File, Print, Diagnosis and the landmark record's Punti.
    QStringList bar;
    for (QAction* a : zav.menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&File", "&Print", "&Diagnosis", "Punti"}));
}

TEST_F(DiagnosisWindows, AnotherPatientsReportShowsThatPatientAndNoForeignNumbers)
{
    makeCurrent(anna);
    computeRowsFor(anna);
    makeCurrent(bruno);
    auto& zav = Forms::show<frmZav>();
    EXPECT_EQ(zav.Label199->text(), QStringLiteral("Bruno"));
    EXPECT_EQ(zav.label(QStringLiteral("Label8(2)"))->text(), QStringLiteral("Verdi"));
    for (const ComparativeRow& r : comparativeRows()) {
        EXPECT_TRUE(zav.label(QString::fromUtf8(r.resultLabel))->text().isEmpty()) << r.row;
        EXPECT_TRUE(zav.label(QString::fromUtf8(r.diagnosisLabel))->text().isEmpty()) << r.row;
        EXPECT_EQ(zav.label(QString::fromUtf8(r.titleLabel))->text(), r.titleText());
    }
    EXPECT_EQ(zav.label(QStringLiteral("Label9(0)"))->text(), QStringLiteral("82"));

    // The diagnosis opened now writes no flag into Bruno's record and no sentence.
    zav.diagnosisCommand();
    EXPECT_EQ(storedFlags(bruno), (std::array<bool, 11>{}));
    auto& report = Forms::get<frmDiagnosi>();
    EXPECT_TRUE(report.isVisible());
    EXPECT_EQ(report.Label17->text(), QStringLiteral("Verdi"));
    for (const auto& [n, l] : report.sentence) {
        if (n != 18) {
            EXPECT_TRUE(l->text().isEmpty()) << "Label" << n;
        }
    }
    // Anna's rows keep Anna's values: the sketch drawn for Bruno did not write into them.
    EXPECT_EQ(comparativeRowsModel().patientId(), anna);
}

// Anna's diagnosis written, the report opened for Bruno shows none of Anna's twelve sentences,
// whether opened by the Diagnosis command or brought forward again; Anna's come back with her.
TEST_F(DiagnosisWindows, TheReportOfAnotherPatientKeepsNoneOfThePreviousSentences)
{
    makeCurrent(anna);
    computeRowsFor(anna);
    auto& zav = Forms::show<frmZav>();
    zav.diagnosisCommand();
    auto& report = Forms::get<frmDiagnosi>();
    ASSERT_FALSE(report.sentence[18]->text().isEmpty());
    ASSERT_FALSE(report.sentence[1]->text().isEmpty());
    const QString annasFirst = report.sentence[1]->text();

    // by the Diagnosis command
    report.mnuReport->trigger();
    makeCurrent(bruno);
    Forms::show(zav);
    zav.diagnosisCommand();
    EXPECT_EQ(report.Label17->text(), QStringLiteral("Verdi"));
    for (const auto& [n, l] : report.sentence)
        EXPECT_TRUE(l->text().isEmpty()) << "Label" << n;

    // brought forward from the card
    report.mnuScheda->trigger();
    makeCurrent(anna);
    Forms::show(report);
    EXPECT_EQ(report.sentence[1]->text(), annasFirst);
    report.mnuScheda->trigger();
    makeCurrent(bruno);
    Forms::show(report);
    for (const auto& [n, l] : report.sentence)
        EXPECT_TRUE(l->text().isEmpty()) << "Label" << n;
    EXPECT_EQ(storedFlags(bruno), (std::array<bool, 11>{}));
}

TEST_F(DiagnosisWindows, DiagnosisCommandStoresFlagsAndGivesTheSameResultTwice)
{
    makeCurrent(anna);
    const AnalysisOutput analysis = computeRowsFor(anna);
    auto& zav = Forms::show<frmZav>();
    // A flag left from before is cleared by the command.
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"BL1_3\" = 1 WHERE \"ID\" = ?"), {anna});

    zav.diagnosisCommand();
    auto& report = Forms::get<frmDiagnosi>();
    EXPECT_TRUE(report.isVisible());
    EXPECT_FALSE(zav.isVisible());
    EXPECT_EQ(report.Label16->text(), QStringLiteral("Anna"));
    EXPECT_EQ(report.Label17->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(report.txtID[9]->text(), QString::number(anna));

    // The flags read back from the database are those of the rules on these rows.
    const auto expected = diagnosiAutomatica(comparativeRowsModel(), anna, {});
    ASSERT_TRUE(expected);
    std::array<bool, 11> want{};
    for (int i = 0; i < 11; ++i)
        want[size_t(i)] = expected->flags[static_cast<ClassFlag>(i)];
    EXPECT_EQ(storedFlags(anna), want);
    EXPECT_FALSE(storedFlags(anna)[10]);
    EXPECT_TRUE(expected->flags.any());

    const Sentences first = diagnosisSentences().sentences();
    EXPECT_EQ(first, expected->sentences);
    for (const auto& [n, l] : report.sentence)
        EXPECT_FALSE(l->text().isEmpty()) << "Label" << n;
    EXPECT_EQ(report.sentence[9]->text(), first[Sentence::Label9]);

    // The sketch's nine rows equal the comparative values (row 31 with the factor).
    for (const int row : sketchRows()) {
        const QString label = QString::fromUtf8(comparativeRow(row).resultLabel);
        EXPECT_EQ(comparativeRowsModel().text(label), zavResultWritten(analysis.cells, row))
            << "row " << row;
    }
    EXPECT_FALSE(report.Picture7->image().isNull());

    // Back to the report and the diagnosis once more: the same sentences and flags.
    report.mnuReport->trigger();
    EXPECT_TRUE(zav.isVisible());
    zav.MnuDiagnosi->trigger();
    EXPECT_EQ(diagnosisSentences().sentences(), first);
    EXPECT_EQ(storedFlags(anna), want);
}

TEST_F(DiagnosisWindows, HeaderDoubleClickOpensTheDiagnosisAndRightClickThePopup)
{
    makeCurrent(anna);
    computeRowsFor(anna);
    auto& zav = Forms::show<frmZav>();
    press(zav.Picture3, QPoint(5, 5), Qt::RightButton);
    EXPECT_TRUE(zav.mnuFile->isVisible());
    zav.mnuFile->hide();

    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), zav.Picture3->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zav.Picture3, &dbl);
    EXPECT_TRUE(Forms::get<frmDiagnosi>().isVisible());
    EXPECT_FALSE(diagnosisSentences().text(Sentence::Label1).isEmpty());
}

TEST_F(DiagnosisWindows, ComparativePrintoutReadsBackWithItsNormsAndRedRows)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    makeCurrent(anna);
    computeRowsFor(anna);
    auto& zav = Forms::show<frmZav>();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("zav.pdf"));
    dlg->answerPrint(pdf);
    zav.CommandStampa->click();
    EXPECT_TRUE(messageTexts().isEmpty());

    const QString text = pdfText(pdf);
    QStringList lines;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            lines << l.trimmed();
    ASSERT_GT(lines.size(), 50) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Quendra"));
    EXPECT_TRUE(text.contains(QStringLiteral("Methodology: Comparative analyses")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Patient: Anna\\s+Rossi"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Measurement\\s+Normal\\s+Result"))));
    EXPECT_TRUE(text.contains(QStringLiteral("GROWTH ANALYSIS")));

    // Every row in order, its printed title and printed norm (norm caption and tolerance).
    const auto& rows = comparativeRowsModel();
    qsizetype from = 0;
    for (const PrintedRow& p : printedRows()) {
        const PrintedRowTexts t = printedRow(rows, p.row, true);
        // pdftotext may give a double blank as one.
        QStringList words = t.title.simplified().split(QLatin1Char(' '));
        for (QString& w : words)
            w = QRegularExpression::escape(w);
        const qsizetype at =
            text.indexOf(QRegularExpression(words.join(QStringLiteral("\\s+"))), from);
        ASSERT_GE(at, 0) << "row " << p.row << " " << t.title.toStdString();
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
        const QString line = text.mid(at, lineEnd - at);
        EXPECT_TRUE(line.contains(t.norm)) << "row " << p.row << ": " << line.toStdString();
        EXPECT_TRUE(line.contains(t.result.trimmed())) << "row " << p.row << ": " << line.toStdString();
        from = at + 1;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("12±3")));  // row 43 as judged
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1±3\\s+\\S+mm"))));  // row 33
}

TEST_F(DiagnosisWindows, RedRowsPrintRedAndTheRestBlack)
{
    makeCurrent(anna);
    computeRowsFor(anna);
    auto record = std::make_shared<PrintRecord>();
    LinePrinter::recordInto(record);
    dlg->answerPrint();
    ASSERT_TRUE(printComparativeReport());
    EXPECT_TRUE(record->ended);
    const auto& rows = comparativeRowsModel();
    for (const PrintedRow& p : printedRows()) {
        const PrintedRowTexts t = printedRow(rows, p.row, true);
        const PrintItem* title = nullptr;
        for (const PrintItem& i : record->items) {
            if (i.kind == PrintItem::Text && i.text == t.title)
                title = &i;
        }
        ASSERT_NE(title, nullptr) << "row " << p.row;
        const QColor want = t.red ? QColor(255, 0, 0) : QColor(0, 0, 0);
        for (const PrintItem& i : record->items) {
            if (i.kind == PrintItem::Text && i.page == title->page && i.at.y() == title->at.y()) {
                EXPECT_EQ(i.color, want) << "row " << p.row << " " << i.text.toStdString();
            }
        }
        EXPECT_EQ(title->fontName.toLower(), QStringLiteral("times new roman"));
        EXPECT_EQ(title->fontSize, 11);
    }
}

TEST_F(DiagnosisWindows, PrintCancelIsSilentAndAFailureIsToldAndClosed)
{
    makeCurrent(anna);
    auto record = std::make_shared<PrintRecord>();
    LinePrinter::recordInto(record);
    dlg->cancelPrint();
    EXPECT_FALSE(printComparativeReport());
    EXPECT_TRUE(record->items.empty());
    EXPECT_TRUE(messageTexts().isEmpty());

    record->failOpen = QStringLiteral("no paper");
    dlg->answerPrint();
    dlg->answerMsgBox(MsgResult::OK);
    EXPECT_FALSE(printComparativeReport());
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts()[0].contains(QStringLiteral("no paper")));
}

TEST_F(DiagnosisWindows, CaseHistoryNeedsTheClinicalRecord)
{
    makeCurrent(anna);
    auto& zav = Forms::show<frmZav>();
    zav.Command3->click();
    EXPECT_TRUE(Forms::get<frmCartellaClinica>().isVisible());
    EXPECT_FALSE(zav.isVisible());

    Forms::hide(Forms::get<frmCartellaClinica>());
    Forms::show(zav);
    sql(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = ?"), {anna});
    dlg->answerMsgBox(MsgResult::OK);
    zav.mnuCartCl->trigger();
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_EQ(messageTexts()[0], texts::caseHistoryNotFound);
    EXPECT_FALSE(Forms::get<frmCartellaClinica>().isVisible());
    EXPECT_TRUE(zav.isVisible());
}

TEST_F(DiagnosisWindows, MessagesAndThePuntiMenu)
{
    makeCurrent(anna);
    auto& zav = Forms::show<frmZav>();
    dlg->answerMsgBox(MsgResult::OK);
    zav.mnuerror->trigger();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].title, QStringLiteral("Quendra"));
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::None);
    EXPECT_TRUE(dlg->messages()[0].text.startsWith(QStringLiteral("If any 'bugs' should")));
    EXPECT_TRUE(dlg->messages()[0].text.endsWith(QStringLiteral("Thankyou. ")));

    zav.mnupunti->trigger();
    auto& punti = Forms::get<frmPunti>();
    EXPECT_TRUE(punti.isVisible());
    EXPECT_EQ(punti.Data1->value(QStringLiteral("ID")).toLongLong(), anna);

    auto& report = Forms::show<frmDiagnosi>();
    dlg->answerMsgBox(MsgResult::OK);
    report.mnuinf->trigger();
    ASSERT_EQ(dlg->messages().size(), 2u);
    EXPECT_EQ(dlg->messages()[1].title, QStringLiteral("Attention please!"));
    EXPECT_EQ(dlg->messages()[1].icon, MsgIcon::Critical);
    EXPECT_TRUE(dlg->messages()[1].text.contains(QStringLiteral("will be  the same")));

    // Closing either report's window ends the program.
    report.close();
    EXPECT_EQ(ends, 1);
}

}  // namespace

namespace {

// Leaving the report by any way runs the diagnosis; returning to the diagnostic report draws the
// sketch and runs it again over what is there; the header follows the card only at activation.
TEST_F(DiagnosisWindows, DeactivationAndActivationRunTheDiagnosis)
{
    makeCurrent(anna);
    computeRowsFor(anna);
    auto& zav = Forms::show<frmZav>();
    EXPECT_TRUE(diagnosisSentences().text(Sentence::Label1).isEmpty());
    zav.Command1->click();  // to the patient card
    EXPECT_FALSE(zav.isVisible());
    EXPECT_FALSE(diagnosisSentences().text(Sentence::Label1).isEmpty());
    EXPECT_NE(storedFlags(anna), (std::array<bool, 11>{}));

    Forms::show(zav);
    zav.diagnosisCommand();
    auto& report = Forms::get<frmDiagnosi>();
    const Sentences shown = diagnosisSentences().sentences();

    // The card moves to Bruno while the report is hidden: the header changes only when it comes
    // forward again, and Bruno gets no flag from Anna's rows.
    report.mnuScheda->trigger();
    makeCurrent(bruno);
    EXPECT_EQ(report.Label17->text(), QStringLiteral("Rossi"));
    Forms::show(report);
    EXPECT_EQ(report.Label17->text(), QStringLiteral("Verdi"));
    EXPECT_EQ(report.txtID[9]->text(), QString::number(bruno));
    EXPECT_EQ(storedFlags(bruno), (std::array<bool, 11>{}));
    EXPECT_EQ(diagnosisSentences().sentences(), shown);
}

}  // namespace

namespace {

// A database failure while the command clears the stored flags: its message, the landmarks kept,
// the comparative report left on screen and the diagnostic report not opened.
TEST_F(DiagnosisWindows, DatabaseFailureKeepsTheLandmarks)
{
    makeCurrent(anna);
    computeRowsFor(anna);
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"BL1_3\" = 1 WHERE \"ID\" = ?"), {anna});
    auto& zav = Forms::show<frmZav>();
    sql(QStringLiteral("CREATE TRIGGER \"jam\" BEFORE UPDATE ON \"Pazienti\" "
                       "BEGIN SELECT RAISE(ABORT, 'disk jammed'); END"));
    dlg->answerMsgBox(MsgResult::OK);
    zav.CommandScheda->click();
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts()[0].contains(QStringLiteral("disk jammed")));
    EXPECT_TRUE(zav.isVisible());
    EXPECT_EQ(Forms::ifLoaded<frmDiagnosi>() ? Forms::get<frmDiagnosi>().isVisible() : false,
              false);
    const RecordPunti rec = recordOf(comparativeTracing());
    EXPECT_EQ(landmarkRecordNow().text(RecordPunti::N), rec.text(RecordPunti::N));
    EXPECT_EQ(landmarkRecordNow().text(RecordPunti::TMJY), rec.text(RecordPunti::TMJY));
    EXPECT_FALSE(stored(anna, QStringLiteral("N")).toString().isEmpty());
    EXPECT_TRUE(storedFlags(anna)[10]);
    sql(QStringLiteral("DROP TRIGGER \"jam\""));
}

}  // namespace

namespace {

bool holds(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// The sketch is drawn in blue while no tracing colour is chosen, in the chosen one after, with red
// landmarks; a tracing that cannot be measured leaves the box empty and the rows as they were.
TEST_F(DiagnosisWindows, SketchColoursAndAnUnmeasurableTracing)
{
    makeCurrent(anna);
    computeRowsFor(anna);
    // The box shows the first 37 x 35 millimetres of the picture: a small tracing fits in it.
    {
        auto& punti = Forms::get<frmPunti>();
        ASSERT_TRUE(punti.positionOn(anna));
        auto small = comparativeTracing();
        for (auto& [slot, p] : small)
            p /= 5.0;
        const RecordPunti rec = recordOf(small);
        for (int slot = 0; slot < RecordPunti::ID; ++slot)
            punti.model().setText(slot, rec.text(slot));
        ASSERT_TRUE(punti.storeNow());
    }
    auto& zav = Forms::show<frmZav>();
    zav.diagnosisCommand();
    auto& report = Forms::get<frmDiagnosi>();
    EXPECT_TRUE(holds(report.Picture7->image(), QColor(0, 0, 255)));
    EXPECT_TRUE(holds(report.Picture7->image(), QColor(255, 0, 0)));

    analyses::tracingColour().choose(QColor(0, 128, 0));
    Forms::show(zav);
    zav.diagnosisCommand();
    EXPECT_TRUE(holds(report.Picture7->image(), QColor(0, 128, 0)));
    EXPECT_FALSE(holds(report.Picture7->image(), QColor(0, 0, 255)));
    analyses::tracingColour().choose(std::nullopt);

    // GN on GO: the sketch cannot be measured.
    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.positionOn(anna));
    punti.model().setText(RecordPunti::GN, punti.model().text(RecordPunti::GO));
    punti.model().setText(RecordPunti::yOf(RecordPunti::GN),
                          punti.model().text(RecordPunti::yOf(RecordPunti::GO)));
    ASSERT_TRUE(punti.storeNow());
    const QString row12 = comparativeRowsModel().text(QStringLiteral("Label122"));
    Forms::show(zav);
    zav.diagnosisCommand();
    EXPECT_TRUE(report.isVisible());
    EXPECT_FALSE(holds(report.Picture7->image(), QColor(255, 0, 0)));
    EXPECT_EQ(comparativeRowsModel().text(QStringLiteral("Label122")), row12);
    EXPECT_TRUE(messageTexts().isEmpty());
}

}  // namespace

namespace {

// The diagnostic report's sketch of a full-size tracing is scaled to fit its box: every landmark
// it draws lies inside the box, with the same scale across and down, and its red dot is there.
TEST_F(DiagnosisWindows, TheSketchOfAFullTracingFitsItsBox)
{
    makeCurrent(anna);
    computeRowsFor(anna);
    auto& zav = Forms::show<frmZav>();
    zav.diagnosisCommand();
    auto& report = Forms::get<frmDiagnosi>();
    const PictureBox& box = *report.Picture7;
    const QPointF origin = box.toPixels(QPointF(0, 0));
    const QPointF unit = box.toPixels(QPointF(1, 1)) - origin;
    EXPECT_NEAR(unit.x(), unit.y(), 1e-6);
    const QImage sketch = box.image();
    for (const auto& [slot, p] : comparativeTracing()) {
        // the E-line's ends are drawn on the clinical record only
        if (slot == RecordPunti::EN || slot == RecordPunti::PGC)
            continue;
        SCOPED_TRACE(RecordPunti::landmarkName(slot).toStdString());
        const QPointF px = box.toPixels(QPointF(float(p.x()), float(p.y())));
        EXPECT_GE(px.x(), 0);
        EXPECT_LT(px.x(), box.width());
        EXPECT_GE(px.y(), 0);
        EXPECT_LT(px.y(), box.height());
    }
    const QPointF b = box.toPixels(comparativeTracing().at(RecordPunti::B));
    EXPECT_EQ(sketch.pixelColor(b.toPoint()), QColor(255, 0, 0));
}

}  // namespace
