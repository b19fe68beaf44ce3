// Every text the program shows is whole: each window along the demonstration patient's road,
// and every other window, shown with its data, has no text wider than its box.
#include "analyses/ReportForm.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmFind.h"
#include "patients/frmSelez.h"
#include "analyses/ResultsRun.h"
#include "diagnosis/frmDiagnosi.h"
#include "diagnosis/frmZav.h"
#include "intake/frmMain.h"
#include "patients/frmInizio.h"
#include "tracing/frmTrace.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "intake/LandmarkCards.h"
#include "support/XServer.h"
#include "support/TextFit.h"

#include "analyses/ResultsRoadFixture.h"

using namespace quendra;
using namespace quendra::analyses;
using test::ResultsRoad;

namespace {

std::string listed(const QStringList& l)
{
    return l.join(QStringLiteral("\n")).toStdString();
}

}  // namespace

TEST_F(ResultsRoad, EveryWindowOfTheRoadShowsItsTextsWhole)
{
    QStringList cut;
    auto look = [&](const char* step) {
        QCoreApplication::processEvents();
        for (const QString& s : test::textsThatDoNotFitInVisibleWindows())
            cut << QString::fromLatin1(step) + QStringLiteral(": ") + s;
    };
    // A letterhead of a real practice's length, shown in the hub's and the tracing form's header.
    auto& head = patients::Letterhead::instance();
    head.setLine(1, QStringLiteral("Studio Dentistico Associato Dott.ssa Maria Grazia Bellini"));
    head.setLine(2, QStringLiteral("Via Giuseppe Garibaldi 128, 40124 Bologna (BO)"));
    head.setLine(3, QStringLiteral("Specialista in Ortognatodonzia"));
    head.setLine(4, QStringLiteral("Tel. 051 234 5678 - studio.bellini@example.com"));
    // Names as long as the card takes them (30 letters each).
    {
        QSqlQuery q(Database::open());
        q.prepare(QStringLiteral(
            "UPDATE \"Pazienti\" SET \"Cognome\" = ?, \"Nome\" = ? WHERE \"ID\" = 4"));
        q.addBindValue(QStringLiteral("Della Valle Montecatini-Rossis"));
        q.addBindValue(QStringLiteral("Maria Alessandra Giovanna Pia"));
        ASSERT_TRUE(q.exec());
    }
    Forms::show<frmInizio>();
    look("start menu");
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    look("hub");
    struct {
        const char* name;
        QCheckBox* frmMetodica::*box;
    } const runs[] = {{"comparative", &frmMetodica::CheckZavro},
                      {"Steiner", &frmMetodica::CheckStainer},
                      {"Downs", &frmMetodica::CheckDowns},
                      {"McNamara", &frmMetodica::CheckMcNamara},
                      {"Ricketts", &frmMetodica::CheckRicketts}};
    for (const auto& r : runs) {
        choose(r.box);
        Forms::show(hub);
        ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn) << r.name;
        look(r.name);
        Forms::get<frmTrace>().mnuReport_Click();
        look(r.name);
    }
    Forms::show<frmDiagnosi>();
    look("diagnostic report");
    Forms::show<frmElenco>();
    look("patient list");
    Forms::show<frmMain>();
    look("image window");
    // The search windows with the long name found.
    const auto searchFor = [&](PatientSearchForm& w, const char* step) {
        w.OptionCogno->setChecked(true);
        w.ComboCerca->setEditText(QStringLiteral("Della Valle"));
        ASSERT_TRUE(w.search());
        look(step);
        Forms::hide(w);
    };
    searchFor(Forms::show<frmCerca>(), "search");
    searchFor(Forms::show<frmFind>(), "find");
    searchFor(Forms::show<frmSelez>(), "tracing search");
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
}

#include "imaging/frmAdjustRGB.h"
#include "imaging/frmBrightContrast.h"
#include "imaging/frmShift.h"
#include "imaging/frmColorize.h"
#include "imaging/frmDialog.h"
#include "imaging/frmNegativeColor.h"
#include "imaging/FormEtereo.h"
#include "imaging/frmSplines.h"
#include "imaging/frmText.h"
#include "imaging/frmHistogram.h"
#include "imaging/frmTransforms.h"
#include "intake/frmEXIF.h"
#include "intake/frmGetWindow.h"
#include "intake/frmJPEGMarkers.h"
#include "intake/frmProgress.h"
#include "intake/frmSpooling.h"
#include "patients/ADO_Form.h"
#include "patients/ToothSizeForms.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmFind.h"
#include "patients/frmInput.h"
#include "patients/frmLente.h"
#include "patients/frmSelez.h"
#include "patients/frmSetup.h"
#include "patients/frmSplash.h"
#include "personal/FrmAutori.h"
#include "personal/frmMisure.h"
#include "personal/frmPicturaPersonal.h"
#include "personal/frmPuntiBase.h"
#include "personal/frmTraceP.h"
#include "personal/frmPerRep.h"
#include "personal/FRMCOPRE.h"
#include "tracing/FrmSprite.h"
#include "tracing/FrmVTO.h"
#include "tracing/core/SimulationPanel.h"
#include "tracing/frmSovrapp.h"

namespace {

template <class T>
void lookAt(QStringList& cut)
{
    T& w = Forms::show<T>();
    QCoreApplication::processEvents();
    for (const QString& s : test::textsThatDoNotFit(w))
        cut << s;
}

}  // namespace

TEST_F(ResultsRoad, EveryOtherWindowShowsItsTextsWhole)
{
    walkToHub(&frmMetodica::CheckZavro);
    QStringList cut;
    lookAt<frmSplash>(cut);
    lookAt<frmInizio>(cut);
    lookAt<frmScheda>(cut);
    lookAt<frmSetup>(cut);
    lookAt<FrmScegli>(cut);
    lookAt<FrmScegliTar>(cut);
    lookAt<frmCartellaClinica>(cut);
    dlg->answerMsgBox(MsgResult::OK);  // the total form's reset finds no photograph
    lookAt<frmSchemaOccl>(cut);
    lookAt<frmDiscrAnt>(cut);
    lookAt<frmLente>(cut);
    lookAt<frmCerca>(cut);
    lookAt<frmElenco>(cut);
    lookAt<frmFind>(cut);
    lookAt<frmInput>(cut);
    lookAt<frmSelez>(cut);
    lookAt<ADO_Form>(cut);
    lookAt<frmMain>(cut);
    lookAt<frmEXIF>(cut);
    lookAt<frmJPEGMarkers>(cut);
    lookAt<frmGetWindow>(cut);
    lookAt<frmProgress>(cut);
    lookAt<frmSpooling>(cut);
    lookAt<frmMetodica>(cut);
    lookAt<frmPictura>(cut);
    lookAt<frmPunti>(cut);
    lookAt<frmFine>(cut);
    lookAt<frmTrace>(cut);
    {
        // The prompts of the plain background, each as the registration shows it.
        auto& trace = Forms::get<frmTrace>();
        for (QLabel* l : trace.PicDis->findChildren<QLabel*>()) {
            const bool was = l->isVisibleTo(trace.PicDis);
            l->setVisible(true);
            cut << test::textsThatDoNotFit(*trace.PicDis);
            l->setVisible(was);
        }
    }
    lookAt<frmSovrapp>(cut);
    lookAt<FrmSprite>(cut);
    lookAt<FrmVTO>(cut);
    {
        // The growth period's caption as each position names it, and the widest value boxes.
        auto& vto = Forms::get<FrmVTO>();
        for (int p = 0; p <= 9; ++p) {
            vto.Label6->setText(tracing::growthPeriodCaption(p));
            cut << test::textsThatDoNotFit(vto);
        }
        vto.TextIncSup->setText(QStringLiteral("-25"));
        vto.CrescitaPostRotate->setText(QLocale().toString(-12.3, 'f', 1));
        vto.TextBaX->setText(QLocale().toString(1.75, 'g', 15));
        vto.HoverButton3->show();
        cut << test::textsThatDoNotFit(vto);
    }
    lookAt<frmZav>(cut);
    lookAt<frmDiagnosi>(cut);
    lookAt<FrmAutori>(cut);
    lookAt<frmMisure>(cut);
    lookAt<frmPicturaPersonal>(cut);
    lookAt<frmPuntiBase>(cut);
    lookAt<frmTraceP>(cut);
    lookAt<frmPerRep>(cut);
    lookAt<FRMCOPRE>(cut);
    lookAt<frmSplines>(cut);
    lookAt<FormEtereo>(cut);
    lookAt<frmBrightContrast>(cut);
    lookAt<frmNegativeColor>(cut);
    lookAt<frmHistogram>(cut);
    {
        // the adjustment dialogs with their longest values
        auto& bc = Forms::get<frmBrightContrast>();
        bc.scrBrightness->setValue(-100);
        bc.scrContrast->setValue(-100);
        lookAt<frmBrightContrast>(cut);
        auto& cz = Forms::get<frmColorize>();
        for (QScrollBar* s : {cz.scrHue, cz.scrSat, cz.scrLum})
            s->setValue(255);
        lookAt<frmColorize>(cut);
    }
    {
        // the text dialog, made for each "Text..." with the image window as its host, in both modes
        ImagingDocument doc;
        imaging::TextDialogHost host;
        host.doc = &doc;
        auto* text = new frmText(host);
        for (bool multi : {false, true}) {
            text->chkMultiline->setChecked(multi);
            text->show();
            QCoreApplication::processEvents();
            cut << test::textsThatDoNotFit(*text);
        }
        Forms::unload(*text);
    }
    // the transforms dialog with its longest rows: a style row and five value rows
    for (const char* type : {"spin wave", "ripple", "offset"}) {
        Forms::get<frmTransforms>().setTransformType(QString::fromLatin1(type));
        lookAt<frmTransforms>(cut);
    }
    // the channel dialogs: the adjustment in both modes with its longest values, the shift
    {
        auto& ar = Forms::get<frmAdjustRGB>();
        for (bool hsl : {false, true}) {
            ar.setHSL(hsl);
            for (QLineEdit* box : {ar.txtRed, ar.txtGreen, ar.txtBlue, ar.txtAlpha})
                box->setText(QStringLiteral("-255"));
            lookAt<frmAdjustRGB>(cut);
        }
        Forms::hide(ar);
        auto& sh = Forms::get<frmShift>();
        sh.txtOffsetX->setText(QStringLiteral("-32767"));
        lookAt<frmShift>(cut);
    }
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
}

// The longest texts the cells of the reports can hold: results of five to seven characters on
// either side of zero, and each row's longest judgement (the comparative report), or the longest
// judgements of the built-in analyses in every row of theirs.
TEST_F(ResultsRoad, ReportCellsShowTheirLongestTextsWhole)
{
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
    const QString longestJudgements[] = {
        QStringLiteral("Right position of lower incisor and Pg in relation to NB"),
        QStringLiteral("Forward rotation of mandible in relation to cranial base"),
        QStringLiteral("Regular rotation of mandible in relation to cranial base"),
        QStringLiteral("Advanced position of posterior part of mandible")};
    QStringList cut;
    // (a value wider than the widest the box was made for keeps its sign: "-259.7" has wider digits
    // than "-188.8" in a proportional family, "-1259.7" one digit more)
    for (const QString& result : {QStringLiteral("188.8"), QStringLiteral("-88.8"), QStringLiteral("-188.8"),
                                  QStringLiteral("-259.7"), QStringLiteral("-1259.7")}) {
        auto& rows = diagnosis::comparativeRowsModel();
        for (const diagnosis::ComparativeRow& r : diagnosis::comparativeRows()) {
            rows.setText(QString::fromUtf8(r.resultLabel), result);
            QString longest = r.normalString();
            for (const QString& t : {r.lowString(), r.highString()})
                if (t.size() > longest.size())
                    longest = t;
            rows.setText(QString::fromUtf8(r.diagnosisLabel), longest);
        }
        auto& zav = Forms::show<frmZav>();
        QCoreApplication::processEvents();
        cut << test::textsThatDoNotFit(zav);
        for (Report report : AllReports) {
            ReportModel& m = reportModel(report);
            for (const ReportRow& row : reportRows(report)) {
                m.setText(QString::fromUtf8(row.resultLabel), result);
                for (const QString& j : longestJudgements) {
                    m.setText(QString::fromUtf8(row.diagnosisLabel), j);
                    ReportForm* w = nullptr;
                    switch (report) {
                    case Report::Steiner: w = &Forms::get<frmSteiner>(); break;
                    case Report::Downs: w = &Forms::get<frmDowns>(); break;
                    case Report::McNamara: w = &Forms::get<frmMcNamara>(); break;
                    case Report::Ricketts: w = &Forms::get<frmRicketts>(); break;
                    case Report::Comparative: continue;
                    }
                    w->showReport();
                    cut << test::textsThatDoNotFit(*w);
                }
            }
        }
    }
    cut.removeDuplicates();
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
}

// The help card of every landmark, each shown in its turn.
TEST_F(ResultsRoad, LandmarkCardsShowTheirTextsWhole)
{
    QStringList cut;
    for (int slot = 0; slot < 64; ++slot) {
        const QString name = RecordPunti::landmarkName(slot);
        if (name.isEmpty())
            continue;
        intake::cards::showForSlot(slot);
        QCoreApplication::processEvents();
        for (const QString& s : test::textsThatDoNotFitInVisibleWindows())
            cut << name + QStringLiteral(": ") + s;
        intake::cards::unloadAll();
    }
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
}

#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

// A number with one decimal as the report shows it in the user's locale.
QString shown(QString number)
{
    return number.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// The label of the comparative report that shows `number` as a result, or nullptr.
QLabel* resultShowing(const frmZav& zav, const QString& number)
{
    const QString text = shown(number);
    for (const diagnosis::ComparativeRow& r : diagnosis::comparativeRows())
        if (QLabel* l = zav.label(QString::fromUtf8(r.resultLabel)); l && l->text() == text)
            return l;
    return nullptr;
}

// Dark pixels in the column just inside the left frame of a label: a right-aligned number that
// is cut touches it.
int inkAtTheLeftEdge(const QImage& grab, const QLabel& l, const QWidget& window)
{
    const QRect r(l.mapTo(&window, QPoint(0, 0)), l.size());
    const qreal dpr = grab.devicePixelRatio();
    int dark = 0;
    for (int y = r.top() + 2; y < r.bottom() - 1; ++y) {
        const QColor c = grab.pixelColor(int((r.left() + 1) * dpr), int(y * dpr));
        dark += c.lightness() < 128;
    }
    return dark;
}

}  // namespace

// Runs in a child copy of this test program on the X server of QUENDRA_X_DISPLAY.
TEST_F(ResultsRoad, ComparativeReportOnARealScreenChild)
{
    if (qEnvironmentVariableIsEmpty("QUENDRA_FIT_CHILD"))
        GTEST_SKIP() << "only in the child program started by ComparativeReportShowsItsNumbersWholeOnARealScreen";
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
    Forms::get<frmTrace>().mnuReport_Click();
    auto& zav = Forms::get<frmZav>();
    ASSERT_TRUE(zav.isVisible());
    // The demonstration patient's angle of convexity is 181.3. Its Wits distance is a small
    // negative number; a patient of the third class has one of -10.5, shown in its place.
    ASSERT_NE(resultShowing(zav, QStringLiteral("181.3")), nullptr);
    diagnosis::comparativeRowsModel().setText(QStringLiteral("Label155(0)"), shown(QStringLiteral("-10.5")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zav, 5000));
    // Shown on the screen, the report is laid out again in the screen's fonts: every text fits
    // once that is done.
    QStringList cut;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (cut = test::textsThatDoNotFit(zav)).isEmpty(); }, 5000))
        << listed(cut);
    const QImage grab = zav.grab().toImage();
    const QString folder = qEnvironmentVariable("QUENDRA_SCREEN_GRABS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(grab.save(folder + QStringLiteral("/comparative-report.png")));
    }
    for (const QString& value : {QStringLiteral("181.3"), QStringLiteral("-10.5")}) {
        QLabel* l = resultShowing(zav, value);
        ASSERT_NE(l, nullptr) << value.toStdString();
        EXPECT_EQ(inkAtTheLeftEdge(grab, *l, zav), 0) << value.toStdString();
    }
}

TEST(WindowFitOnScreen, ComparativeReportShowsItsNumbersWholeOnARealScreen)
{
    if (!qEnvironmentVariableIsEmpty("QUENDRA_FIT_CHILD"))
        GTEST_SKIP() << "the child runs only the report itself";
    // a screen of its own: another test's window on a shared display would take the focus
    const test::XServerForTest server;
    const QString display = server.display();
    if (display.isEmpty())
        GTEST_SKIP() << "no X server: " << server.why().toStdString();
    const QString filter = QStringLiteral("ResultsRoad.ComparativeReportOnARealScreenChild");
    const test::ChildRun run = test::runTestOnDisplay(display, filter, "QUENDRA_FIT_CHILD");
    ASSERT_TRUE(run.started);
    if (!run.finished)
        FAIL() << "the child did not end";
    if (run.unreachable)
        GTEST_SKIP() << "the X server cannot be reached: " << run.output.left(300).toStdString();
    EXPECT_TRUE(run.passed(filter)) << run.output.toStdString();
}

#include "diagnosis/core/AutomaticDiagnosis.h"
#include "diagnosis/core/DiagnosisTexts.h"

namespace {

QString longestJudgementOfRow(int row)
{
    const diagnosis::ComparativeRow& r = diagnosis::comparativeRow(row);
    QString longest = r.normalString();
    for (const QString& t : {r.lowString(), r.highString()})
        if (t.size() > longest.size())
            longest = t;
    return longest;
}

}  // namespace

// The diagnostic report with the longest sentence each of its rules can write: every sentence
// whole, none under the sketch.
TEST_F(ResultsRoad, DiagnosticReportShowsItsLongestSentencesWhole)
{
    walkToHub(&frmMetodica::CheckZavro);
    namespace s = diagnosis::texts::sentence;
    using diagnosis::Sentence;
    diagnosis::Sentences longest;
    longest[Sentence::Label1] = s::ipermax;
    longest[Sentence::Label2] = s::ipermand;
    longest[Sentence::Label3] = s::prevalenceMandible;
    longest[Sentence::Label4] = s::secondBoth;
    longest[Sentence::Label5] = s::defined;
    longest[Sentence::Label6] = s::svdNotConverging;
    longest[Sentence::Label18] = longestJudgementOfRow(14) + s::onVerticalPlane;
    longest[Sentence::Label7] = s::goodAesthetics;
    longest[Sentence::Label8] = s::growthCompensates;
    longest[Sentence::Label9] = s::correctInclination;
    longest[Sentence::Label10] = longestJudgementOfRow(30);
    longest[Sentence::Label19] = s::incisorLimit;
    auto& report = Forms::show<frmDiagnosi>();
    diagnosis::diagnosisSentences().setSentences(CurrentPatient::id(), longest);
    QCoreApplication::processEvents();
    QStringList cut = test::textsThatDoNotFit(report);
    // Nothing of a sentence lies under the sketch, nor under another sentence.
    const QRect sketch = report.Picture7->geometry();
    for (QLabel* l : report.findChildren<QLabel*>()) {
        if (!l->objectName().startsWith(QStringLiteral("Label")) || l->text().isEmpty() ||
            l->parentWidget() != report.Picture7->parentWidget() || l == report.Label15 ||
            l == report.Label16 || l == report.Label17)
            continue;
        if (l->geometry().intersects(sketch))
            cut << l->objectName() + QStringLiteral(" lies under the sketch");
        for (QLabel* other : report.findChildren<QLabel*>())
            if (other != l && other->objectName().startsWith(QStringLiteral("Label")) &&
                other->parentWidget() == l->parentWidget() && !other->text().isEmpty() &&
                other->geometry().intersects(l->geometry()))
                cut << l->objectName() + QStringLiteral(" overlaps ") + other->objectName();
        if (l->geometry().bottom() >= l->parentWidget()->height())
            cut << l->objectName() + QStringLiteral(" runs off the page");
    }
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
}

// The image window's parameter dialogs, each as its command opens it.
TEST_F(ResultsRoad, ParameterDialogsShowTheirTextsWhole)
{
    frmMain& images = Forms::show<frmMain>();
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::white);
    images.importPicture(picture);
    QStringList cut;
    const auto open = [&](const char* name, void (frmMain::*command)(), bool asksToSave = false) {
        if (asksToSave)
            dlg->answerMsgBox(MsgResult::No);  // the picture shown is not saved first
        dlg->answerModal([&cut, name](QWidget& w) {
            w.show();
            QCoreApplication::processEvents();
            for (const QString& s : test::textsThatDoNotFit(w))
                cut << QString::fromLatin1(name) + QStringLiteral(": ") + s;
            if (auto* d = qobject_cast<frmDialog*>(&w))
                d->cmdCancel->click();
        });
        (images.*command)();
    };
    open("new image", &frmMain::NewImage, true);
    open("save settings", &frmMain::ImageSaveSettings);
    open("alpha", &frmMain::AlphaDisplaySettings);
    open("dither", &frmMain::DitherErrorSettings);
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
}

#include "imaging/core/FiltersMenu.h"

// The Filters menu's parameter dialogs, each as its item opens it.
TEST_F(ResultsRoad, FilterDialogsShowTheirTextsWhole)
{
    namespace fl = imaging::filters;
    frmMain& images = Forms::show<frmMain>();
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::white);
    images.importPicture(picture);
    images.doc().setSelection(QRect(4, 4, 10, 10));  // Red Eye asks only with a selection
    QStringList cut;
    for (int item : {fl::AutoBrightness, fl::Emboss, fl::MedianCut, fl::Mosaic, fl::RedEye, fl::ArithmeticMean,
                     fl::HarmonicMean, fl::YpMean, fl::Midpoint, fl::Maximum, fl::Minimum, fl::GeometricMean,
                     fl::Noise, fl::Threshold, fl::Tint, fl::Saturation, fl::HighPass}) {
        dlg->answerModal([&cut, item](QWidget& w) {
            w.show();
            QCoreApplication::processEvents();
            for (const QString& s : test::textsThatDoNotFit(w))
                cut << fl::items()[item].caption + QStringLiteral(": ") + s;
            if (auto* d = qobject_cast<frmDialog*>(&w))
                d->cmdCancel->click();
        });
        images.mnuFilters_Click(item);
    }
    dlg->answerModal([&cut](QWidget& w) {
        w.show();
        QCoreApplication::processEvents();
        for (const QString& s : test::textsThatDoNotFit(w))
            cut << QStringLiteral("Brightness and Contrast: ") + s;
        Forms::hide(static_cast<Form&>(w));
    });
    images.mnuFilters_Click(fl::BrightnessContrast);
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
    EXPECT_EQ(dlg->pending(), 0);
}

#include "intake/ScannerSourceDialog.h"

// The scanner choice with the names a SANE installation gives its devices.
TEST(WindowFit, ScannerChoiceShowsItsDevicesWhole)
{
    const QList<ScannerDevice> devices = {
        {QStringLiteral("test:0"), QStringLiteral("Noname"), QStringLiteral("frontend-tester"),
         QStringLiteral("virtual device")},
        {QStringLiteral("hpaio:/usb/Deskjet_3050_J610_series?serial=CN1AJ4J0Z105XK"),
         QStringLiteral("Hewlett-Packard"), QStringLiteral("Deskjet_3050_J610_series"),
         QStringLiteral("all-in-one")}};
    ScannerSourceDialog choice(devices, QStringLiteral("test:0"));
    choice.show();
    QCoreApplication::processEvents();
    const QStringList cut = test::textsThatDoNotFit(choice);
    EXPECT_TRUE(cut.isEmpty()) << listed(cut);
}
