// A personal method run through its windows: the method window's run button, the asking window
// answered by scripted clicks, the tracing surface with the drawing, the report sheet and its
// printout; then "Edit point" and a second run that asks for that point alone.
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <functional>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "common/NumberText.h"
#include "intake/core/AnalysisChoice.h"
#include "intake/frmPictura.h"
#include "patients/frmLente.h"
#include "patients/frmScheda.h"
#include "patients/WindowFixture.h"
#include "patients/core/PatientModels.h"
#include "personal/FrmAutori.h"
#include "personal/core/MeasureRules.h"
#include "personal/core/MethodFiles.h"
#include "personal/core/PersonalData.h"
#include "personal/core/PointStore.h"
#include "personal/frmPerRep.h"
#include "personal/frmPicturaPersonal.h"
#include "personal/frmTraceP.h"
#include "platform/LinePrinter.h"
#include "support/BlockingFiles.h"
#include "support/WindowManagerClose.h"
#include "support/PdfWords.h"
#include "support/TextFit.h"
#include "tracing/core/TracingSurface.h"

namespace quendra::test {
namespace {

using namespace quendra::personal;

// Fixture for running a personal method through its windows. Each test starts with one patient,
// Anna Rossi, a working factor of 1.0, landmarks 101 to 104 with descriptions, and the stored
// points N, S and A. makeMethod adds a six-measure method named Mine on top of that.
class PersonalRunTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The first added patient's ID is the one whose key block rows() counts and store() writes
        // into.
        patient = addPatients(1).front();
        patients::CurrentPatientModel::Fields f;
        f.idText = QString::number(patient);
        f.surname = QStringLiteral("Rossi");
        f.firstName = QStringLiteral("Anna");
        f.xrayDate = QStringLiteral("01/02/2020");
        f.birthDate = QStringLiteral("03/04/2010");
        // The run takes the patient's ID from these fields. The refused-ID test shows this by
        // changing only them.
        patients::currentPatient().setFields(f);
        // the working calibration factor the methodology dialog sets
        patients::workingCalibration().setFactor(1.0);
        // The four library landmarks carry descriptions. The asking window shows a description as
        // the point's definition, such as "Where Left lies".
        for (const auto& [code, name] : {std::pair{101, "Left"}, {102, "Right"}, {103, "Lower"}, {104, "Mid"}})
            sql(QStringLiteral("INSERT INTO \"Metodiche\" (\"ID\", \"Nome\", \"Descrizione\") VALUES (?, ?, ?)"),
                {code, QString::fromUtf8(name), QStringLiteral("Where ") + QString::fromUtf8(name) + " lies"});
        // N at (50, 50) has S to its left and A below it. With angles turning counter-clockwise on
        // the screen, SNA comes to 90.0, above the norm 10 ± 1, hence "Over Normal Value" in the
        // report.
        store(3, 50, 50);  // N
        store(2, 20, 50);  // S
        store(1, 50, 80);  // A
    }
    // Writes a point straight through PointStore under the key patient × 1000000 + code, with
    // numbers in the stored text form, so no asking window is involved.
    void store(qint64 code, double x, double y)
    {
        PointStore().put(patient * 1000000 + code, toStoredNumber(x), toStoredNumber(y));
    }
    // Inserts a measure with the fixed norm 10 ± 1 and the three judgement texts, and pads its
    // points to four with the excluded marker. It then appends the measure's method entry to
    // entries, so the method file lists measures in the order they were added.
    void addMeasure(const QString& description, const QString& kind, const QStringList& points,
                    const QString& colour = QStringLiteral("RED"), const QString& built = {})
    {
        QStringList p = points;
        while (p.size() < 4)
            p << kExcludedPoint;
        sql(QStringLiteral("INSERT INTO \"Misure\" (\"Dicitura\", \"Function\", \"Punto1\", \"Punto2\", "
                           "\"Punto3\", \"Punto4\", \"Colore\", \"Valore normale\", \"Scarto\", "
                           "\"Nella norma\", \"Sopra la norma\", \"Sotto la norma\", \"Spessore\", "
                           "\"PuntoCostruito\") "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, '10', '1', 'Normal Value', 'Over Normal Value', "
                           "'Under Normal Value', ?, ?)"),
            {description, kind, p[0], p[1], p[2], p[3], colour, kMidpoint, built});
        // The measure just inserted is taken to be the one with the highest ID, and that ID goes
        // into its method entry.
        const qint64 id = scalar(QStringLiteral("SELECT MAX(\"ID\") FROM \"Misure\"")).toLongLong();
        entries << methodEntry(description, id);
    }
    static QString point(const char* name, qint64 code) { return landmarkEntry(QString::fromUtf8(name), code); }

    // Six measures over the three landmarks the patient lacks (101, and 102 and 103 for a midpoint).
    void makeMethod()
    {
        // A title measure has no points; on the report sheet it appears as a heading line.
        addMeasure(QStringLiteral("Skeletal"), kKindTitle, {});
        addMeasure(QStringLiteral("SNA"), kKindAngle, {point("N", 3), point("S", 2), point("A", 1)});
        // Left (101) is not stored for the patient, so this distance needs a click.
        addMeasure(QStringLiteral("N to left"), kKindDistance, {point("N", 3), point("Left", 101)});
        addMeasure(QStringLiteral("S-N line"), kKindLine, {point("S", 2), point("N", 3)}, QStringLiteral("BLUE"));
        // Mid (104) is never clicked. It is the point the constructed measure below builds from
        // Right and Lower.
        addMeasure(QStringLiteral("N to mid"), kKindDistance, {point("N", 3), point("Mid", 104)},
                   QStringLiteral("GREEN"));
        // Builds Mid, code 104, from Right (102) and Lower (103). Neither is stored in SetUp, so
        // together they make one request for two clicks.
        addMeasure(QStringLiteral("Mid"), kKindConstructed, {point("Right", 102), point("Lower", 103)},
                   QStringLiteral("GREEN"), point("Mid", 104));
        // The method file is named Mine. Each test that runs it also inserts Mine into Autori.
        ASSERT_TRUE(writeMethodFile(QStringLiteral("Mine"), entries).ok);
    }

    // Gives the asking window a white 600 × 600 radiograph, puts the method window in run mode,
    // shows it and selects Mine. The white background lets pixel checks tell drawn colours from
    // nothing drawn.
    FrmAutori& runMode()
    {
        auto& asking = Forms::get<frmPicturaPersonal>();
        QImage radiograph(600, 600, QImage::Format_RGB32);
        radiograph.fill(Qt::white);
        asking.Picture1->setPicture(radiograph);
        auto& autori = Forms::get<FrmAutori>();
        autori.enterRunMode();
        Forms::show(autori);
        autori.Combo2->setCurrentIndex(autori.Combo2->findText(QStringLiteral("Mine")));
        return autori;
    }
    // Counts this patient's rows by its key block [patient × 1000000, (patient + 1) × 1000000).
    qint64 rows()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"TuttiPunti\" WHERE \"ID\" >= ? AND \"ID\" < ?"),
                      {patient * 1000000, (patient + 1) * 1000000})
            .toLongLong();
    }

    // Set in SetUp. entries collects method entries for writeMethodFile in the order addMeasure is
    // called.
    qint64 patient = 0;
    QStringList entries;
};

// Runs Mine with Left, Right and Lower missing. Two scripted modal answers place them, and the
// test then checks the tracing window and its drawing, the report sheet's lines and columns, and
// finally the printed report.
TEST_F(PersonalRunTest, ScriptedClicksAnswerTheRequestsAndTheReportHoldsEveryLine)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine')"));
    makeMethod();
    auto& autori = runMode();
    // Command8 is the run button, and it is enabled once Mine is chosen.
    ASSERT_TRUE(autori.Command8->isEnabled());
    QStringList shownNames;
    // the midpoint's sources first (one request, two clicks), then the landmark of "N to left"
    dlg->answerModal([&](QWidget& w) {
        auto& asking = static_cast<frmPicturaPersonal&>(w);
        shownNames << asking.txtName->text();
        // Right goes to (70, 20) and Lower to (90, 40), which makes Mid (80, 30), where green is
        // expected on the tracing.
        asking.placePoint(70, 20);
        // Within one request the name shown moves on from Right to Lower after the first click.
        shownNames << asking.txtName->text();
        asking.placePoint(90, 40);
    });
    dlg->answerModal([&](QWidget& w) {
        auto& asking = static_cast<frmPicturaPersonal&>(w);
        shownNames << asking.txtName->text();
        EXPECT_EQ(asking.txtDefinition->toPlainText(), QStringLiteral("Where Left lies"));
        // Left goes to (50, 60), ten below N.
        asking.placePoint(50, 60);
    });
    autori.Command8_Click();
    // Both scripted answers were used up.
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_EQ(shownNames, (QStringList{"Right", "Lower", "Left"}));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
    // Seven rows: N, S and A from SetUp, Right, Lower and Left from the clicks, and Mid stored by
    // the constructed measure.
    EXPECT_EQ(rows(), 7);  // N, S, A, the three clicks and the midpoint

    auto& trace = Forms::get<frmTraceP>();
    EXPECT_TRUE(trace.isVisible());
    EXPECT_FALSE(autori.isVisible());
    // Label 5 of the tracing window carries the method's name.
    EXPECT_EQ(trace.lblLabels[5]->text(), QStringLiteral("Mine"));
    // the blue S-N line, the red sides of the angle, the green midpoint
    EXPECT_EQ(trace.Picture1->point(35, 50), QColor(0, 0, 255));
    // (50, 65) lies beyond Left at (50, 60), so the red there comes from the angle's side from N
    // to A.
    EXPECT_EQ(trace.Picture1->point(50, 65), QColor(255, 0, 0));
    EXPECT_EQ(trace.Picture1->point(80, 30), QColor(0, 255, 0));
    // (20, 90) is on no drawn line and keeps the radiograph's white.
    EXPECT_EQ(trace.Picture1->point(20, 90), QColor(Qt::white));

    auto& report = Forms::get<frmPerRep>();
    // The S-N line and the constructed Mid give no report line.
    ASSERT_EQ(report.lines().size(), 4u);  // the title and the three measures with a value
    const QStringList sheet = report.sheetLines();
    // Seven sheet lines: the method, the patient, the column heading, then the four report lines.
    ASSERT_EQ(sheet.size(), 7);
    EXPECT_TRUE(sheet[0].startsWith(QStringLiteral(" Metodology:  Mine")));
    EXPECT_TRUE(sheet[1].contains(QStringLiteral("Anna  Rossi")));
    EXPECT_EQ(sheet[3].trimmed(), QStringLiteral("Skeletal"));
    EXPECT_TRUE(sheet[4].startsWith(QStringLiteral(" SNA")));
    EXPECT_TRUE(sheet[4].contains(QStringLiteral("10  \u00B11")));
    EXPECT_TRUE(sheet[4].contains(QStringLiteral("90.0")));
    EXPECT_TRUE(sheet[4].contains(QStringLiteral("Over Normal Value")));
    EXPECT_TRUE(sheet[5].contains(QStringLiteral("N to left")) && sheet[5].contains(QStringLiteral("Normal Value")));
    EXPECT_TRUE(sheet[6].contains(QStringLiteral("N to mid")));

    // every value stands under its heading
    const QString heading = sheet[2];
    // Columns are checked by character index: the norm, the result and the diagnosis each start
    // where their heading starts in the heading line.
    EXPECT_EQ(sheet[4].indexOf(QStringLiteral("10  \u00B11")), heading.indexOf(QStringLiteral("Normal")));
    EXPECT_EQ(sheet[4].indexOf(QStringLiteral("90.0")), heading.indexOf(QStringLiteral("Result")));
    EXPECT_EQ(sheet[4].indexOf(QStringLiteral("Over Normal Value")), heading.indexOf(QStringLiteral("Diagnosis")));

    // showReport trades the tracing window for the report.
    trace.showReport();
    EXPECT_TRUE(report.isVisible());
    EXPECT_FALSE(trace.isVisible());
    // Printing is read back with the external pdftotext tool. Without it the test stops here, with
    // the on-screen checks already done.
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    // Queues the answer to the print dialog, so the report prints to this PDF path.
    dlg->answerPrint(pdf);
    report.printReport();
    const PdfWords words = readPdfWords(pdf);
    ASSERT_TRUE(words.read);
    for (const QString& line : sheet)
        EXPECT_TRUE(words.contains(line.simplified())) << line.toStdString();
    EXPECT_TRUE(words.outsideMargins(9).isEmpty());
    // on paper too: the norm, the result and the judgement begin where their headings begin
    auto leftOf = [&](const QString& text) {
        for (const PdfWord& w : words.words)
            if (w.text == text)
                return w.box.left();
        return -1.0;
    };
    EXPECT_NEAR(leftOf(QStringLiteral("10")), leftOf(QStringLiteral("Normal")), 0.5);
    EXPECT_NEAR(leftOf(QStringLiteral("90.0")), leftOf(QStringLiteral("Result")), 0.5);
    EXPECT_NEAR(leftOf(QStringLiteral("Over")), leftOf(QStringLiteral("Diagnosis")), 0.5);
}

// After a run in which every point is already stored, Edit point deletes Right (102) and goes back
// to the method window. The next run asks for Right alone and rebuilds Mid from it.
TEST_F(PersonalRunTest, EditPointAsksForThatPointAloneOnTheNextRun)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine')"));
    makeMethod();
    store(101, 50, 60);
    store(102, 40, 50);
    store(103, 60, 70);
    auto& autori = runMode();
    autori.Command8_Click();  // the patient has every point: nothing is asked
    EXPECT_EQ(dlg->pending(), 0);
    auto& trace = Forms::get<frmTraceP>();
    ASSERT_TRUE(trace.isVisible());

    // editPoint shows a picker of library points, and pickPoint on an item deletes that point's
    // row for the patient.
    trace.editPoint();
    ASSERT_TRUE(trace.Combo2->isVisible());
    // codedEntry builds the picker's text for Right with code 102, and the item is found by that
    // text.
    const int right = trace.Combo2->findText(codedEntry(QStringLiteral("Right"), 17, 102));
    ASSERT_GE(right, 0);
    trace.pickPoint(right);
    // Seven rows before (N, S, A, 101 to 103 and the Mid the run stored at 104), six once Right's
    // row is gone.
    EXPECT_EQ(rows(), 6);
    EXPECT_TRUE(autori.isVisible());
    EXPECT_FALSE(trace.isVisible());

    QStringList asked;
    dlg->answerModal([&](QWidget& w) {
        auto& asking = static_cast<frmPicturaPersonal&>(w);
        asked << asking.txtName->text();
        asking.placePoint(40, 30);
    });
    // The method is chosen again before the second run.
    autori.Combo2->setCurrentIndex(autori.Combo2->findText(QStringLiteral("Mine")));
    autori.Command8_Click();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Right")});
    // the midpoint follows its moved source: (40 + 60) / 2, (30 + 70) / 2
    const auto mid = PointStore().find(patient * 1000000 + 104);
    ASSERT_TRUE(mid);
    EXPECT_EQ(fromStoredNumber(mid->y), 50.0);
    EXPECT_TRUE(trace.isVisible());
}

// A method's name is the user's: written like a picture's markup it is shown as its characters
// on the run's windows and its progress, and the file its <img> names (beside the program, where
// a relative name leads) is never opened.
TEST_F(PersonalRunTest, AMethodNamedLikeMarkupIsShownAsTextAndOpensNothing)
{
    // The directory and fifo come from NamedFiles, which must report ready before either is used.
    const test::NamedFiles files;
    ASSERT_TRUE(files.ready);
    const QString before = QDir::currentPath();
    // A relative src such as p resolves against the current directory, so that directory is
    // pointed at the watched files. The guard puts the old one back even when an assertion returns
    // early.
    ASSERT_TRUE(QDir::setCurrent(files.dir.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    makeMethod();
    store(101, 50, 60);
    store(102, 40, 50);
    store(103, 60, 70);
    for (const QString& named : {QStringLiteral("p"), QStringLiteral("a.png")}) {
        SCOPED_TRACE(named.toStdString());
        // The method name is the markup itself. It is both the Autori row and the method file's
        // name.
        const QString name = QStringLiteral("<img src=%1>").arg(named);
        sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES (?)"), {name});
        ASSERT_TRUE(writeMethodFile(name, entries).ok);
        // OpenWatch reports whether the named file was opened. The watchdog is finished after the
        // windows are drawn and reports whether anything blocked on the fifo.
        test::OpenWatch opened(files.dir.filePath(named));
        ASSERT_TRUE(opened.watching());
        test::FifoWatchdog watchdog(files.fifo);
        auto& autori = runMode();
        autori.Combo2->setCurrentIndex(autori.Combo2->findText(name));
        ASSERT_EQ(autori.Combo2->currentText(), name);
        autori.Command8_Click();  // the patient has every point: nothing is asked
        // Grabbing each visible top-level window makes it paint, which is where a name taken as
        // markup would try to load its image.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                (void)w->grab();
        watchdog.finished();
        EXPECT_FALSE(watchdog.blocked());
        EXPECT_FALSE(opened.touched());
        auto& trace = Forms::get<frmTraceP>();
        ASSERT_TRUE(trace.isVisible());
        // The label shows the name's characters as given.
        EXPECT_EQ(trace.lblLabels[5]->text(), name);
        // Every window is cleared before the next name is tried.
        unloadEverything(true);
    }
}

// The tracing window shows the patient of the run whole: name, ID, birth and X-ray dates with their
// captions, the letterhead in purple italic 13.5 and the product's name; the printed page carries
// them as words. The asking window shows the patient's ID.
TEST_F(PersonalRunTest, TheTracingWindowShowsAndPrintsThePatientOfTheRun)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine')"));
    makeMethod();
    // Right and Lower are stored and only Left is missing, so exactly one request is answered.
    store(102, 40, 50);
    store(103, 60, 70);
    auto& autori = runMode();
    QString askedId;
    bool idEnabled = true;
    dlg->answerModal([&](QWidget& w) {
        auto& asking = static_cast<frmPicturaPersonal&>(w);
        askedId = asking.txtPatientId->text();
        // The asking window shows the patient's ID but keeps it disabled.
        idEnabled = asking.txtPatientId->isEnabled();
        asking.placePoint(50, 60);
    });
    autori.Command8_Click();
    EXPECT_EQ(askedId, QString::number(patient));
    EXPECT_FALSE(idEnabled);

    auto& trace = Forms::get<frmTraceP>();
    ASSERT_TRUE(trace.isVisible());
    EXPECT_EQ(trace.Label7[0]->text(), QStringLiteral("Anna"));
    EXPECT_EQ(trace.Label7[1]->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(trace.Label9->text(), QStringLiteral("03/04/2010"));
    EXPECT_EQ(trace.Label10->text(), QStringLiteral("01/02/2020"));
    EXPECT_EQ(trace.txtFields[9]->text(), QString::number(patient));
    EXPECT_FALSE(trace.txtFields[9]->isEnabled());
    EXPECT_EQ(trace.lblProduct->text(), QStringLiteral("Quendra"));
    EXPECT_TRUE(trace.lblProduct->isVisible());
    QStringList captions;
    for (QLabel* l : trace.findChildren<QLabel*>())
        if (l->isVisible())
            captions << l->text();
    for (const char* c : {"Birth date:", "RX date:", "Methodology:", "Age:"})
        EXPECT_TRUE(captions.contains(QString::fromLatin1(c))) << c;
    EXPECT_EQ(textsThatDoNotFit(trace), QStringList());
    for (QLabel* l : {trace.Label198[1], trace.Label55[0], trace.Label199[1], trace.Label199[2]}) {
        EXPECT_TRUE(l->font().italic());
        EXPECT_EQ(l->font().pointSizeF(), 13.5);
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    }

    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tracing.pdf"));
    dlg->answerPrint(pdf);
    QAction* print = nullptr;
    // The toolbar's Print action is found by its text.
    for (QAction* a : trace.tbToolBar->actions())
        if (a->text() == QStringLiteral("Print"))
            print = a;
    ASSERT_NE(print, nullptr);
    print->trigger();
    // The toolbar is visible after printing.
    EXPECT_TRUE(trace.tbToolBar->isVisible());
    const PdfWords words = readPdfWords(pdf);
    ASSERT_TRUE(words.read);
    for (const QString& w : {QStringLiteral("Anna"), QStringLiteral("Rossi"), QString::number(patient),
                             QStringLiteral("Birth date:"), QStringLiteral("03/04/2010"), QStringLiteral("RX date:"),
                             QStringLiteral("01/02/2020"), QStringLiteral("Mine")})
        EXPECT_TRUE(words.contains(w)) << w.toStdString();
    EXPECT_TRUE(words.outsideMargins(0).isEmpty());
}

// Without a working calibration factor (the calibration form deleted its points) every measure
// multiplied by it is told, one by one, and prints no line.
TEST_F(PersonalRunTest, WithoutAWorkingFactorTheCalibratedMeasuresAreTold)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine')"));
    makeMethod();
    store(101, 50, 60);
    store(102, 40, 50);
    store(103, 60, 70);
    // With no working factor, the two distances, N to left and N to mid, cannot be scaled. The
    // angle needs no factor.
    patients::workingCalibration().reset();
    auto& autori = runMode();
    // Four message boxes are queued: each of the two distances raises an error heading and a line
    // naming the measure.
    for (int i = 0; i < 4; ++i)
        dlg->answerMsgBox(MsgResult::OK);
    autori.Command8_Click();
    const QStringList told = messageTexts();
    ASSERT_EQ(told.size(), 4);
    EXPECT_EQ(told[0], QStringLiteral("Quendra has located an error"));
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("The variable with error is:   N to left   ID =  ")));
    EXPECT_EQ(told[2], QStringLiteral("Quendra has located an error"));
    EXPECT_TRUE(told[3].startsWith(QStringLiteral("The variable with error is:   N to mid   ID =  ")));
    auto& report = Forms::get<frmPerRep>();
    ASSERT_EQ(report.lines().size(), 2u);  // the title and the angle
    EXPECT_EQ(report.lines()[1].description, QStringLiteral("SNA"));
}

// "&Edit point" keeps the method window's methods and its choice, and the asking window's
// radiograph keeps the dots of the points still placed, not the dot of the point placed again.
TEST_F(PersonalRunTest, EditPointKeepsTheChosenMethodAndOnlyTheDotsOfPlacedPoints)
{
    // Two methods are listed, so the count after Edit point shows that the list was kept whole.
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine'), ('Other')"));
    makeMethod();
    auto& autori = runMode();
    // Combo2_Click records the choice, and chosenMethod reads it back later.
    autori.Combo2_Click(autori.Combo2->currentIndex());
    dlg->answerModal([](QWidget& w) {
        auto& asking = static_cast<frmPicturaPersonal&>(w);
        asking.placePoint(70, 20);  // 102
        asking.placePoint(90, 40);  // 103
    });
    dlg->answerModal([](QWidget& w) { static_cast<frmPicturaPersonal&>(w).placePoint(50, 60); });
    autori.Command8_Click();
    const qint64 chosen = autori.chosenMethod();
    ASSERT_GT(chosen, 0);
    auto& asking = Forms::get<frmPicturaPersonal>();
    const QColor red(255, 0, 0);
    // The asking window's radiograph carries a red dot at each placed point.
    ASSERT_EQ(asking.Picture1->point(70, 20), red);

    auto& trace = Forms::get<frmTraceP>();
    trace.editPoint();
    trace.pickPoint(trace.Combo2->findText(codedEntry(QStringLiteral("Right"), 17, 102)));
    EXPECT_TRUE(autori.isVisible());
    EXPECT_EQ(autori.Combo2->count(), 2);
    EXPECT_EQ(autori.Combo2->currentText(), QStringLiteral("Mine"));
    EXPECT_EQ(autori.chosenMethod(), chosen);
    EXPECT_NE(asking.Picture1->point(70, 20), red);  // the point placed again
    EXPECT_EQ(asking.Picture1->point(90, 40), red);
    EXPECT_EQ(asking.Picture1->point(50, 60), red);
}

// A click is stored with four decimals, rounded half away from zero.
TEST_F(PersonalRunTest, AClickIsStoredWithFourDecimals)
{
    auto& asking = Forms::get<frmPicturaPersonal>();
    MeasureDefinition m;
    m.kind = kKindLine;
    m.points = {point("Left", 101), point("Right", 102), kExcludedPoint, kExcludedPoint};
    dlg->answerModal([&](QWidget&) {
        // 12.345678 rounds to 12.3457, and 8.76545 to 8.7655 with the half going away from zero.
        asking.placePoint(12.345678, 8.76545);
        asking.placePoint(3.14159, 2.71828);
    });
    // askForPoints is called directly, without a run. Both missing points are asked within one
    // request and stored.
    EXPECT_TRUE(asking.askForPoints(m, patient));
    const auto left = PointStore().find(patient * 1000000 + 101);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->x, QStringLiteral("12.3457"));
    EXPECT_EQ(left->y, QStringLiteral("8.7655"));
    const auto right = PointStore().find(patient * 1000000 + 102);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->x, QStringLiteral("3.1416"));
    EXPECT_EQ(right->y, QStringLiteral("2.7183"));
}

// The point list of "&Edit point" is sorted without regard to case.
TEST_F(PersonalRunTest, TheEditPointListIsSortedWithoutRegardToCase)
{
    // aardvark and zygion are lowercase, which a case-sensitive sort would put after capitalised
    // names such as Left.
    sql(QStringLiteral("INSERT INTO \"Metodiche\" (\"ID\", \"Nome\") VALUES (110, 'aardvark'), (111, 'zygion')"));
    auto& trace = Forms::get<frmTraceP>();
    trace.editPoint();
    QStringList items;
    for (int i = 0; i < trace.Combo2->count(); ++i)
        items << trace.Combo2->itemText(i);
    QStringList sorted = items;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(items, sorted);
    EXPECT_LT(items.indexOf(codedEntry(QStringLiteral("aardvark"), 17, 110)),
              items.indexOf(codedEntry(QStringLiteral("Left"), 17, 101)));
}

TEST_F(PersonalRunTest, AMissingMethodFileIsNamedAndTheMethodWindowStays)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine')"));
    auto& autori = runMode();
    dlg->answerMsgBox(MsgResult::OK);
    autori.Command8_Click();
    // No method file was written for Mine, so the run stops on this message.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No measures for:  Mine")});
    EXPECT_TRUE(autori.isVisible());
}

// A crafted patient ID whose point keys would wrap round onto this patient's is refused with a
// message before anything is asked, read or written.
TEST_F(PersonalRunTest, APatientWhosePointKeysDoNotFitIsRefusedBeforeTheRun)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine')"));
    makeMethod();
    const qint64 crafted = (qint64(1) << 58) + patient;  // x 1000000 wraps to this patient's block
    patients::CurrentPatientModel::Fields f;
    f.idText = QString::number(crafted);
    f.surname = QStringLiteral("Crafted");
    patients::currentPatient().setFields(f);
    auto& autori = runMode();
    dlg->answerMsgBox(MsgResult::OK);
    autori.Command8_Click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Patient ID %1 is outside the range of the stored points: its "
                                                         "points cannot be read or written.")
                                              .arg(crafted)});
    EXPECT_TRUE(autori.isVisible());
    // rows() counts the real patient's block, which still holds the three SetUp points, and the
    // table holds nothing more.
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"TuttiPunti\"")).toLongLong(), 3);
}

TEST_F(PersonalRunTest, AZeroDivisorSkipsThatMeasureAndKeepsEveryPoint)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine')"));
    // The last two points are both A, and the run reports a zero divisor for this measure.
    addMeasure(QStringLiteral("Broken"), kKindRatio, {point("N", 3), point("S", 2), point("A", 1), point("A", 1)});
    addMeasure(QStringLiteral("SNA"), kKindAngle, {point("N", 3), point("S", 2), point("A", 1)});
    ASSERT_TRUE(writeMethodFile(QStringLiteral("Mine"), entries).ok);
    auto& autori = runMode();
    dlg->answerMsgBox(MsgResult::OK);
    dlg->answerMsgBox(MsgResult::OK);
    autori.Command8_Click();
    ASSERT_EQ(messageTexts().size(), 2);
    EXPECT_TRUE(messageTexts()[0].startsWith(QStringLiteral("Error: Quendra cannot calculate with zero divisor.")));
    EXPECT_TRUE(messageTexts()[1].startsWith(QStringLiteral("The variable with error is:   Broken   ID =  ")));
    // ends counts program ends. A skipped measure does not end the program.
    EXPECT_EQ(ends, 0);
    // The run stores no point for the skipped measure and deletes none.
    EXPECT_EQ(rows(), 3);
    auto& report = Forms::get<frmPerRep>();
    ASSERT_EQ(report.lines().size(), 1u);
    EXPECT_EQ(report.lines()[0].description, QStringLiteral("SNA"));
    EXPECT_TRUE(Forms::get<frmTraceP>().isVisible());
}

TEST_F(PersonalRunTest, EndWhileAskingKeepsEveryPlacedPointAndEndsTheProgram)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine')"));
    makeMethod();
    auto& autori = runMode();
    dlg->answerModal([&](QWidget& w) {
        auto& asking = static_cast<frmPicturaPersonal&>(w);
        asking.placePoint(70, 20);
        // mnuEnd asks for the program to end from inside the modal request.
        asking.mnuEnd->trigger();
    });
    autori.Command8_Click();
    // the run is a command's wait: the end stops it and comes once it has returned
    EXPECT_EQ(ends, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(rows(), 4);  // N, S, A and the one click
}

// The run is one command's wait: what arrives while a point is asked for ends it as cancelled,
// stores nothing and touches no window that went; the end asked meanwhile comes after it.
TEST_F(PersonalRunTest, WhateverArrivesWhileAPointIsAskedEndsTheRunAsCancelled)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine')"));
    makeMethod();
    // Each road is something that reaches the modal asking window. ends says whether that road
    // must end the program, and placed how many points are stored before it arrives.
    struct Road {
        const char* name;
        std::function<void(frmPicturaPersonal&)> arrive;
        bool ends = false;
        int placed = 0;  // points the user placed before it came
    };
    const Road roads[] = {
        // (its point placed first: the measure is complete when its window goes)
        {"the asking window unloaded", [](frmPicturaPersonal& asking) {
             asking.placePoint(70, 20);
             // The point is placed before the window goes, so the one point is kept.
             Forms::unload(asking);
         }, false, 1},
        {"another window's close box", [](frmPicturaPersonal&) { test::closeFromWindowManager(Forms::get<FrmAutori>()); }},
        {"the program's end", [](frmPicturaPersonal&) { EXPECT_FALSE(unloadAllAndEnd()); }, true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const qint64 before = rows();
        auto& autori = runMode();
        QPointer<frmPicturaPersonal> asked;
        dlg->answerModal([&](QWidget& w) {
            asked = &static_cast<frmPicturaPersonal&>(w);
            road.arrive(*asked);
        });
        autori.Command8_Click();
        // The QPointer is still set, so the asking window was not destroyed during the run.
        EXPECT_FALSE(asked.isNull());  // kept while the run held it
        // a point placed is kept as placed; nothing else is stored
        EXPECT_EQ(rows(), before + road.placed);
        const frmTraceP* trace = Forms::ifLoaded<frmTraceP>();
        EXPECT_TRUE(!trace || !trace->isVisible());
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(ends, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(ends, road.ends ? 1 : 0);
        // Everything is unloaded and destroyed, so the QPointer must be null afterwards.
        Forms::unloadAll();
        Forms::flushDestroyed();
        EXPECT_TRUE(asked.isNull());
        setProgramEndAction([this] { ++ends; });  // (the program goes on: the next road)
        ends = 0;
    }
}

// Code 555 is not in the library. The panel names it "Landmark 555" with an empty definition, and
// its click is still stored under that code.
TEST_F(PersonalRunTest, ACodeMissingFromTheLibraryIsNamedOnThePanel)
{
    auto& asking = Forms::get<frmPicturaPersonal>();
    MeasureDefinition m;
    m.kind = kKindDistance;
    m.points = {point("Left", 101), point("Nowhere", 555), kExcludedPoint, kExcludedPoint};
    QStringList names;
    dlg->answerModal([&](QWidget&) {
        names << asking.txtName->text();
        asking.placePoint(10, 10);
        names << asking.txtName->text() + "|" + asking.txtDefinition->toPlainText();
        asking.placePoint(20, 20);
    });
    EXPECT_TRUE(asking.askForPoints(m, patient));
    EXPECT_EQ(names, (QStringList{"Left", "Landmark 555|"}));
    EXPECT_TRUE(PointStore().contains(patient * 1000000 + 555));
}

// 150 lines are more than one page. The sheet grows on screen to hold them, and the printout
// spreads over several pages with the first, middle and last lines present.
TEST_F(PersonalRunTest, TheReportPrintsEveryLineOnAsManyPagesAsItNeeds)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    auto& report = Forms::get<frmPerRep>();
    report.startReport({QStringLiteral("Long"), {}, QStringLiteral("Anna"), QStringLiteral("Rossi"), {}, {}});
    std::vector<ReportLine> lines;
    for (int i = 1; i <= 150; ++i)
        lines.push_back({false, QStringLiteral("Measure number %1").arg(i), QStringLiteral("10  \u00B11"),
                         QStringLiteral("12.0"), QStringLiteral("Over Normal Value"), QColor(Qt::red)});
    report.addLines(lines);
    // the sheet grows so that the last line can be scrolled to
    EXPECT_GT(report.Picture1->height(), 150 * QFontMetrics(report.Picture1->drawFont()).height());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    dlg->answerPrint(pdf);
    report.printReport();
    const PdfWords words = readPdfWords(pdf);
    ASSERT_TRUE(words.read);
    EXPECT_GT(words.pages.size(), 1u);
    for (int i : {1, 75, 150})
        EXPECT_TRUE(words.contains(QStringLiteral("Measure number %1 10 \u00B11 12.0 Over Normal Value").arg(i))) << i;
    EXPECT_TRUE(words.outsideMargins(9).isEmpty());
}

// A line that opens a page keeps its columns there: a measure's name one column in, a title in its
// column, as on a page tall enough for the whole report.
TEST_F(PersonalRunTest, ALineOpeningAPageOfTheReportKeepsItsColumns)
{
    auto& report = Forms::get<frmPerRep>();
    report.startReport({QStringLiteral("Long"), {}, QStringLiteral("Anna"), QStringLiteral("Rossi"), {}, {}});
    std::vector<ReportLine> lines;
    for (int i = 1; i <= 150; ++i) {
        // Every seventh measure is preceded by a title line, so titles fall at varying places
        // around the page breaks.
        if (i % 7 == 0)
            lines.push_back({true, QStringLiteral("Section %1").arg(i), {}, {}, {}, QColor(Qt::black)});
        lines.push_back({false, QStringLiteral("Measure number %1").arg(i), QStringLiteral("10  \u00B11"),
                         QStringLiteral("12.0"), QStringLiteral("Over Normal Value"), QColor(Qt::red)});
    }
    report.addLines(lines);
    // LinePrinter records into this PrintRecord. The guard stops recording when the test ends.
    auto record = std::make_shared<PrintRecord>();
    LinePrinter::recordInto(record);
    const auto stopRecording = qScopeGuard([] { LinePrinter::recordInto(nullptr); });
    // Each print clears the record, sets the page size, answers the print dialog, prints, and
    // returns the texts with their page and position.
    const auto print = [&](const QSizeF& page) {
        *record = PrintRecord{};
        record->pageSize = page;
        dlg->answerPrint();
        report.printReport();
        EXPECT_TRUE(record->ended);
        return record->texts();
    };
    const QSizeF a4 = PrintRecord{}.pageSize;
    // A page a billion points tall holds the whole report, which gives each text's column with no
    // breaks to compare the A4 run against.
    const std::vector<PrintItem> onePage = print(QSizeF(a4.width(), 1e9));
    const std::vector<PrintItem> paged = print(a4);
    ASSERT_EQ(paged.size(), onePage.size());
    int pagesOpeningInAColumn = 0;
    for (size_t i = 0; i < paged.size(); ++i) {
        EXPECT_EQ(paged[i].text, onePage[i].text);
        EXPECT_NEAR(paged[i].at.x(), onePage[i].at.x(), 0.01) << paged[i].text.toStdString();
        // Counts pages whose first text starts to the right of the left edge. The last check
        // expects this for every page after the first.
        if (i > 0 && paged[i].page != paged[i - 1].page && paged[i].at.x() > 0)
            ++pagesOpeningInAColumn;
    }
    EXPECT_GT(paged.back().page, 2);
    EXPECT_EQ(pagesOpeningInAColumn, paged.back().page - 1);
}

// The run unloads the digitising form frmPictura and leaves the patient card hidden or unloaded.
TEST_F(PersonalRunTest, TheRunClosesTheDigitisingFormAndHidesTheCard)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine')"));
    makeMethod();
    auto& autori = runMode();
    Forms::show<frmPictura>();
    dlg->answerModal([](QWidget& w) {
        auto& asking = static_cast<frmPicturaPersonal&>(w);
        asking.placePoint(70, 20);
        asking.placePoint(90, 40);
    });
    dlg->answerModal([](QWidget& w) { static_cast<frmPicturaPersonal&>(w).placePoint(50, 60); });
    autori.Command8_Click();
    // Deferred deletions are let through before the test asks whether the form is still loaded.
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<frmPictura>(), nullptr);
    auto* card = Forms::ifLoaded<frmScheda>();
    EXPECT_TRUE(card == nullptr || !card->isVisible());
    EXPECT_TRUE(Forms::get<frmTraceP>().isVisible());
}

TEST_F(PersonalRunTest, TheAskingWindowShowsAndRemovesTheMagnifier)
{
    auto& asking = Forms::get<frmPicturaPersonal>();
    ASSERT_TRUE(asking.mnuShow->isEnabled());
    asking.mnuShow->trigger();
    auto* lens = Forms::ifLoaded<frmLente>();
    ASSERT_NE(lens, nullptr);
    EXPECT_TRUE(lens->isVisible());
    EXPECT_TRUE(asking.mnuShow->isChecked());
    EXPECT_FALSE(asking.mnuRemove->isChecked());
    asking.mnuRemove->trigger();
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<frmLente>(), nullptr);
    // "Show" is no longer ticked: a release over the radiograph leaves the magnifier closed
    release(asking.Picture1);
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<frmLente>(), nullptr);
    asking.mnuShow->trigger();
    // With Show ticked, a release over the radiograph brings the magnifier back even after it was
    // unloaded.
    Forms::unload<frmLente>();
    release(asking.Picture1);
    ASSERT_NE(Forms::ifLoaded<frmLente>(), nullptr);
    EXPECT_TRUE(Forms::ifLoaded<frmLente>()->isVisible());
}

// The magnifier closes both when the tracing window loads and when the mouse moves over its
// picture.
TEST_F(PersonalRunTest, TheTracingWindowClosesTheMagnifierOnLoadAndOnAMouseMove)
{
    Forms::show<frmLente>();
    auto& trace = Forms::get<frmTraceP>();
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<frmLente>(), nullptr);
    Forms::show<frmLente>();
    moveOver(trace.Picture1);
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<frmLente>(), nullptr);
}

// What loading the personal tracing window writes into the tracing form's method label, by the
// analysis chosen on the methodology dialog.
TEST_F(PersonalRunTest, LoadingTheTracingWindowNamesTheChosenBuiltInAnalysis)
{
    struct Case {
        std::optional<intake::Analysis> chosen;
        const char* method;
    };
    // Only the four built-in analyses rename the method. Comparative, Personal and no choice leave
    // "Before" in place.
    const Case cases[] = {
        {intake::Analysis::Ricketts, "Ricketts"}, {intake::Analysis::Downs, "Downs"},
        {intake::Analysis::Steiner, "Steiner"},   {intake::Analysis::McNamara, "McNamara"},
        {intake::Analysis::Comparative, "Before"}, {intake::Analysis::Personal, "Before"},
        {std::nullopt, "Before"},
    };
    for (const Case& c : cases) {
        // "Before" is written first, so a case that keeps it shows the load left the label alone.
        tracing::tracingSurface().setMethod(QStringLiteral("Before"));
        intake::analysisChoice().choose(c.chosen);
        Forms::get<frmTraceP>();
        EXPECT_EQ(tracing::tracingSurface().method(), QString::fromUtf8(c.method)) << c.method;
        Forms::unload<frmTraceP>();
        Forms::flushDestroyed();
    }
    // The choice is reset so the shared analysis choice does not carry into other tests.
    intake::analysisChoice().reset();
}

// The diagnostic command, chosen under the personal analysis, shows this message, closes the
// report and switches the choice to Comparative.
TEST_F(PersonalRunTest, TheDiagnosticReportCommandChoosesTheComparativeAnalysis)
{
    intake::analysisChoice().choose(intake::Analysis::Personal);
    auto& report = Forms::get<frmPerRep>();
    Forms::show(report);
    dlg->answerMsgBox(MsgResult::OK);
    report.mnuDiagnostic->trigger();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("You must have Comparative analyses selected for this option!")});
    EXPECT_FALSE(report.isVisible());
    EXPECT_TRUE(intake::analysisChoice().isChosen(intake::Analysis::Comparative));
    intake::analysisChoice().reset();
}

}  // namespace
}  // namespace quendra::test
