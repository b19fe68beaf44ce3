// The simulation form on the demonstration patient with the comparative analysis computed: the
// growth period's captions and increments, the sliders that refuse without a growth period, the
// synchronisation and the automatic rotation, the zoom, the printed page and the print of the
// window, the picture handed to the image window and the drawing editor, and the close box.
#include "Composition.h"
#include <QApplication>
#include <QBuffer>
#include <QSqlQuery>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QFileInfo>
#include <QWindow>

#include "analyses/ResultsRoadFixture.h"
#include "analyses/frmFine.h"
#include "common/NumberText.h"
#include "common/Units.h"
#include "diagnosis/core/ComparativeRowsModel.h"
#include "diagnosis/frmZav.h"
#include "intake/IntakeTexts.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "intake/core/PuntiModel.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/core/Letterhead.h"
#include "patients/ADO_Form.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "personal/frmPicturaPersonal.h"
#include "patients/port/PatientsPort.h"
#include "platform/Clipboard.h"
#include "platform/Database.h"
#include "platform/LinePrinter.h"
#include "platform/PlatformTexts.h"
#include "support/PdfWords.h"
#include "support/TextFit.h"
#include "tracing/FrmVTO.h"
#include "tracing/core/TracingCopies.h"
#include "tracing/core/WorkingTracing.h"
#include "tracing/frmTrace.h"
#include "tracing/port/TracingPort.h"

namespace quendra::test {
namespace {

// A drawing as the drawing editor hands it over: white with a green block, so the picture can be
// found again wherever it goes.
QImage simulationDrawing()
{
    QImage img(320, 240, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(40, 30, 200, 150, QColor(0, 160, 0));
    return img;
}

// The images a PDF holds, extracted as PNG files.
QList<QImage> simulationPdfImages(const QString& pdf, const QString& folder)
{
    QProcess proc;
    proc.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, folder + QStringLiteral("/vto")});
    if (!proc.waitForStarted(10000) || !proc.waitForFinished(30000))
        return {};
    QList<QImage> out;
    for (int i = 0;; ++i) {
        QImage img(folder + QStringLiteral("/vto-%1.png").arg(i, 3, 10, QLatin1Char('0')));
        if (img.isNull())
            break;
        out << img.convertToFormat(QImage::Format_RGB32);
    }
    return out;
}

bool havePdfImages()
{
    QProcess proc;
    proc.start(QStringLiteral("pdfimages"), {QStringLiteral("-v")});
    return proc.waitForStarted(10000) && proc.waitForFinished(10000);
}

class SimulationForm : public ResultsRoad {
protected:
    void TearDown() override
    {
        ResultsRoad::TearDown();
        tracing::FrmPuntiBis().unload();
        Clipboard::clear();
    }

    // The demonstration patient traced and computed with the comparative analysis, then the
    // simulation opened on a drawing.
    FrmVTO& openOnDemoPatient()
    {
        frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
        EXPECT_EQ(hub.CmdRisultati_Click(), analyses::RunOutcome::Drawn);
        dlg->clear();
        tracing::openSimulation(simulationDrawing(), CurrentPatient::id());
        auto* w = Forms::ifLoaded<FrmVTO>();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        return *w;
    }

    static QStringList growthBoxes(const FrmVTO& w)
    {
        return {w.TextNX->text(),  w.TextBaX->text(), w.TextDcX->text(),
                w.TextXIX->text(), w.TextPmX->text(), w.TextEnX->text()};
    }
    static std::vector<int> growthSliders(const FrmVTO& w)
    {
        return {w.Slider8->value(),  w.Slider9->value(),  w.Slider10->value(),
                w.Slider11->value(), w.Slider12->value(), w.Slider13->value()};
    }

    // The growth period chosen with the mouse: the thumb moved there, hovered, released.
    static void chooseGrowthPeriod(FrmVTO& w, int position)
    {
        w.Slider1_MouseDown();
        w.Slider1->setValue(position);
        w.Slider1_MouseMove();
        w.Slider1_MouseUp();
    }

    // A mouse movement over the growth slider, no button held.
    static void moveOverSlider(FrmVTO& w)
    {
        const QPointF at(5, 5);
        QMouseEvent e(QEvent::MouseMove, at, w.Slider1->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w.Slider1, &e);
    }

    static void setCranialBaseAngle(const QString& text)
    {
        auto& rows = diagnosis::comparativeRowsModel();
        rows.setText(QString::fromUtf8(diagnosis::comparativeRow(39).resultLabel), text);
    }
};

}  // namespace

TEST_F(SimulationForm, OpensMaximisedWithTheDrawingAndThePatientAndTheDrawingOnTheClipboard)
{
    FrmVTO& w = openOnDemoPatient();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.PIC->image(), simulationDrawing());
    EXPECT_EQ(w.PicLoad->image(), simulationDrawing());
    EXPECT_EQ(Clipboard::image().convertToFormat(QImage::Format_RGB32), simulationDrawing());
    EXPECT_EQ(w.Label1->text(), CurrentPatient::firstName());
    EXPECT_EQ(w.Label2->text(), CurrentPatient::surname());
    EXPECT_FALSE(w.Label1->text().isEmpty());
    EXPECT_EQ(w.Slider1->value(), 0);
    EXPECT_TRUE(w.TextAX->text().isEmpty());
    EXPECT_EQ(w.CrescitaPostRotate->text(), "0");
    EXPECT_TRUE(w.OptRotMand->isChecked());
    EXPECT_TRUE(w.Slider5->isEnabled());
    EXPECT_FALSE(w.Slider7->isEnabled());
    EXPECT_TRUE(w.HoverButton3->isHidden());
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
}

// The panel row by row: the label beside each slider, the slider's range, small and large change,
// and the value box its movement writes.
TEST_F(SimulationForm, EachPanelRowHasItsLabelRangeAndValueBox)
{
    FrmVTO& w = openOnDemoPatient();
    w.Slider1->setValue(2);  // a growth period, so that every slider writes its box
    struct Row {
        const char* label;
        VtoSlider* FrmVTO::*slider;
        QLineEdit* FrmVTO::*box;
        int minimum, maximum, largeChange;
    };
    const Row rows[] = {
        {"Anterior skull base  (N)", &FrmVTO::Slider8, &FrmVTO::TextNX, 0, 10, 2},
        {"Posterior skull base  (Ba)", &FrmVTO::Slider9, &FrmVTO::TextBaX, 0, 10, 2},
        {"Position of ramus  (Dc)", &FrmVTO::Slider10, &FrmVTO::TextDcX, 0, 8, 2},
        {"Condylar axis   (Xi)", &FrmVTO::Slider11, &FrmVTO::TextXIX, 0, 10, 2},
        {"Body axis  (Pm)", &FrmVTO::Slider12, &FrmVTO::TextPmX, 0, 20, 2},
        {"Nasal prominence  (En)", &FrmVTO::Slider13, &FrmVTO::TextEnX, 0, 15, 2},
        {"Maxilla  (A)", &FrmVTO::Slider4, &FrmVTO::TextAX, 0, 10, 2},
        {"Posterior occlusal point", &FrmVTO::Slider14, &FrmVTO::TextPocclAX, -10, 10, 2},
        {"Punto occlusale posteriore", &FrmVTO::Slider6, &FrmVTO::TextPocclPX, -10, 10, 2},
        {" Mandibular rotation", &FrmVTO::Slider5, &FrmVTO::TextRuota, -20, 20, 5},
        {"Angle of the mandible", &FrmVTO::Slider7, &FrmVTO::TextAngGon, -30, 30, 5},
        {"Maxillary rotation", &FrmVTO::Slider3, &FrmVTO::TextRotmax, -8, 8, 5},
        {"Upper incisor inclination", &FrmVTO::Slider16, &FrmVTO::TextIncSup, -25, 25, 2},
        {"Inclinazione incisivo inf.", &FrmVTO::Slider15, &FrmVTO::TextIncInf, -25, 25, 5},
        {"Dental arches", &FrmVTO::Slider2, &FrmVTO::Textall, -10, 10, 5},
    };
    // The text box standing left of a control on its row.
    const auto labelBeside = [&w](const QWidget* control) {
        for (const QLineEdit* e : w.findChildren<QLineEdit*>())
            if (e != control && e->y() == control->y() && e->x() < control->x() && e->isReadOnly())
                return e->text();
        return QString();
    };
    int previousTop = -1;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        VtoSlider* slider = w.*r.slider;
        QLineEdit* box = w.*r.box;
        EXPECT_EQ(labelBeside(slider), QString::fromLatin1(r.label));
        EXPECT_EQ(box->y(), slider->y());
        EXPECT_GT(slider->y(), previousTop);  // top to bottom in the order of the table
        previousTop = slider->y();
        EXPECT_EQ(slider->minimum(), r.minimum);
        EXPECT_EQ(slider->maximum(), r.maximum);
        EXPECT_EQ(slider->singleStep(), 1);
        EXPECT_EQ(slider->pageStep(), r.largeChange);
        EXPECT_EQ(slider->value(), 0);
        slider->setValue(r.maximum);
        EXPECT_EQ(box->text(), QString::number(r.maximum));
        slider->setValue(r.minimum);
        EXPECT_EQ(box->text(), QLocale().toString(r.minimum));
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }
    // The last row has no slider: the vertical growth the construction writes.
    EXPECT_EQ(labelBeside(w.CrescitaPostRotate), "Total anterior vertical growt");
    EXPECT_GT(w.CrescitaPostRotate->y(), previousTop);
    // The growth period: 0..9, a large change of 5.
    EXPECT_EQ(w.Slider1->minimum(), 0);
    EXPECT_EQ(w.Slider1->maximum(), 9);
    EXPECT_EQ(w.Slider1->pageStep(), 5);
    EXPECT_TRUE(dlg->messages().empty()) << messageTextsOf(*dlg);
}

// Hovering over the growth slider names the period and sets the six increments to the yearly
// rates (1, 0.7, 0.7, 0.8, 1.6, 1 mm) times the period; at 0 and 9 only the caption changes.
TEST_F(SimulationForm, HoveringOverTheGrowthSliderShowsThePeriodAndItsIncrements)
{
    FrmVTO& w = openOnDemoPatient();
    struct Case {
        int position;
        const char* caption;
        std::array<double, 6> increments;
    };
    const Case cases[] = {
        {1, "6 Months", {0.5, 0.35, 0.35, 0.4, 0.8, 0.5}},
        {2, "12 Months", {1, 0.7, 0.7, 0.8, 1.6, 1}},
        {3, "18 Months", {1.5, 1.05, 1.05, 1.2, 2.4, 1.5}},
        {4, "24 Months", {2, 1.4, 1.4, 1.6, 3.2, 2}},
        {5, "30 Months", {2.5, 1.75, 1.75, 2, 4, 2.5}},
        {6, "36 Months", {3, 2.1, 2.1, 2.4, 4.8, 3}},
        {7, "Four Years ", {4, 2.8, 2.8, 3.2, 6.4, 4}},
        {8, "Five Years", {5, 3.5, 3.5, 4, 8, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        w.Slider1->setValue(c.position);
        moveOverSlider(w);
        EXPECT_EQ(w.Label6->text(), QString::fromLatin1(c.caption));
        QStringList expected;
        for (double v : c.increments)
            expected << QLocale().toString(v, 'g', 15);
        EXPECT_EQ(growthBoxes(w), expected);
    }
    // The two ends name the state and leave the increments of the last period.
    const QStringList lastIncrements = growthBoxes(w);
    w.Slider1->setValue(0);
    moveOverSlider(w);
    EXPECT_EQ(w.Label6->text(), "Growth Period");
    EXPECT_EQ(growthBoxes(w), lastIncrements);
    w.Slider1->setValue(9);
    moveOverSlider(w);
    EXPECT_EQ(w.Label6->text(), "Growth Period Completed");
    EXPECT_EQ(growthBoxes(w), lastIncrements);
    // The keyboard moves the thumb without naming the period or writing the increments.
    w.Slider1->setFocus();
    w.Slider1->setValue(3);
    QTest::keyClick(w.Slider1, Qt::Key_Right);
    EXPECT_EQ(w.Slider1->value(), 4);
    EXPECT_EQ(w.Label6->text(), "Growth Period Completed");
    EXPECT_EQ(growthBoxes(w), lastIncrements);
}

// Opened again, for the same patient or another one, the growth slider starts at 0 and its caption
// says so, as on the first opening: no period of the run before stays named beside it.
TEST_F(SimulationForm, ReopenedItsGrowthCaptionMatchesItsSlider)
{
    QSqlQuery add(Database::open());
    ASSERT_TRUE(add.exec(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", "
                                        "\"Data di nascita\") VALUES ('Altro', 'Ugo', 1, '2009-01-01')")));
    const qint64 other = add.lastInsertId().toLongLong();
    struct Case {
        const char* name;
        qint64 patient;
        int period;
    };
    const Case cases[] = {
        {"the same patient after Completed", 4, 9},
        {"another patient after Completed", other, 9},
        {"the same patient after 24 months", 4, 4},
        {"another patient after 24 months", other, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrmVTO& w = openOnDemoPatient();
        EXPECT_EQ(w.Label6->text().toStdString(), "Growth Period:");
        w.Slider1->setValue(c.period);
        moveOverSlider(w);
        ASSERT_NE(w.Label6->text().toStdString(), "Growth Period:");
        Forms::hide(w);
        ASSERT_TRUE(CurrentPatient::makeCurrent(c.patient));
        QCoreApplication::processEvents();
        tracing::openSimulation(simulationDrawing(), CurrentPatient::id());
        ASSERT_EQ(Forms::ifLoaded<FrmVTO>(), &w);
        EXPECT_EQ(w.Slider1->value(), 0);
        EXPECT_EQ(w.Label6->text().toStdString(), "Growth Period:");
        EXPECT_EQ(w.Label2->text(), CurrentPatient::surname());
        beginProgramEnd();
        Forms::unloadAll();
        Forms::flushDestroyed();
        setProgramEndAction([this] { ++ends; });
        resetSharedModels();
        tracing::FrmPuntiBis().unload();
        dlg->clear();
    }
}

TEST_F(SimulationForm, IncrementsAreWrittenAndReadInTheLocaleOfTheForm)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    FrmVTO& w = openOnDemoPatient();
    w.Slider1->setValue(4);
    moveOverSlider(w);
    EXPECT_EQ(growthBoxes(w), (QStringList{"2", "1,4", "1,4", "1,6", "3,2", "2"}));
    w.Slider1->setValue(5);
    w.Slider1_MouseMove();
    w.Command4_Click();
    // 2.5 and 1.75 read back with the decimal comma: 2 and 2.
    EXPECT_EQ(growthSliders(w), (std::vector<int>{2, 2, 2, 2, 4, 2}));
    QLocale::setDefault(before);
}

// Releasing at 30 months brings the growth sliders to the increments as whole numbers, a half
// going to the even neighbour (2.5 to 2, 1.75 to 2); the treatment boxes are zeroed.
TEST_F(SimulationForm, ReleasingTheGrowthSliderBringsTheSlidersToTheIncrements)
{
    FrmVTO& w = openOnDemoPatient();
    w.TextIncSup->setText("7");
    chooseGrowthPeriod(w, 5);
    EXPECT_EQ(growthSliders(w), (std::vector<int>{2, 2, 2, 2, 4, 2}));
    EXPECT_EQ(w.TextIncSup->text(), "0");
    EXPECT_EQ(w.Slider16->value(), 0);
    // The working tracing is the patient's landmark record, LS counted as 0.001.
    const auto& working = tracing::FrmPuntiBis();
    ASSERT_TRUE(working.holdsTracing());
    EXPECT_EQ(working.patientId(), 4);
    const LandmarkSet& live = intake::landmarkRecord().landmarks();
    for (int slot : {int(RecordPunti::N), int(RecordPunti::S), RecordPunti::yOf(RecordPunti::GN),
                     int(RecordPunti::CC), int(RecordPunti::OCLAY)})
        EXPECT_EQ(working.points().coordinate(slot), live.coordinate(slot)) << slot;
    EXPECT_EQ(working.points().coordinate(RecordPunti::LS), tracing::LsPlaceholder);
    EXPECT_EQ(working.points().coordinate(RecordPunti::yOf(RecordPunti::LS)), tracing::LsPlaceholder);
    // ... and the placeholder never reaches the patient's own record.
    EXPECT_TRUE(intake::landmarkRecord().text(RecordPunti::LS).isEmpty());
    EXPECT_TRUE(storedRow().value(RecordPunti::fieldName(RecordPunti::LS)).isNull());
}

// Row 39 of the comparative report (N-S-Ba) turns the mandible by one degree outside 123..135;
// inside it the rotation box keeps what the rotation slider showed before the release.
TEST_F(SimulationForm, TheCranialBaseAngleOfThisPatientTurnsTheMandible)
{
    FrmVTO& w = openOnDemoPatient();
    struct Case {
        const char* angle;
        int slider;
        const char* box;
    };
    const Case cases[] = {{"140.0", 1, "1"}, {"120.0", -1, "-1"}, {"130.0", 0, "3"}, {"135.0", 0, "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        setCranialBaseAngle(displayFromStored(QString::fromLatin1(c.angle)));
        for (int period : {1, 4, 8}) {
            w.Slider1->setValue(period);  // the rotation slider shows 3 before the release
            w.Slider5->setValue(3);
            chooseGrowthPeriod(w, period);
            EXPECT_EQ(w.Slider5->value(), c.slider) << period;
            EXPECT_EQ(w.TextRuota->text(), QString::fromLatin1(c.box)) << period;
        }
    }
}

TEST_F(SimulationForm, SlidersThatNeedAGrowthPeriodRefuseWithTheirMessage)
{
    FrmVTO& w = openOnDemoPatient();
    struct Case {
        VtoSlider* FrmVTO::*slider;
        QLineEdit* FrmVTO::*box;
        const char* message;
    };
    const Case refusing[] = {{&FrmVTO::Slider8, &FrmVTO::TextNX, "Set Growth Period!"},
                             {&FrmVTO::Slider5, &FrmVTO::TextRuota, "Set Growth Period!"},
                             {&FrmVTO::Slider4, &FrmVTO::TextAX, " Set Growth Period!"},
                             {&FrmVTO::Slider12, &FrmVTO::TextPmX, "Set Growth Period "}};
    for (const Case& c : refusing) {
        SCOPED_TRACE(c.message);
        dlg->clear();
        const QString before = (w.*c.box)->text();
        dlg->answerMsgBox(MsgResult::OK);
        (w.*c.slider)->setValue(3);
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages()[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::OK);
        EXPECT_EQ((w.*c.box)->text(), before);
    }
    // The others write their box at any period; the keyboard writes it as the mouse does.
    dlg->clear();
    w.Slider9->setValue(4);
    EXPECT_EQ(w.TextBaX->text(), "4");
    w.Slider15->setFocus();
    QTest::keyClick(w.Slider15, Qt::Key_Left);
    EXPECT_EQ(w.TextIncInf->text(), "-1");
    w.Slider1->setValue(2);
    w.Slider8->setValue(6);
    EXPECT_EQ(w.TextNX->text(), "6");
    EXPECT_TRUE(dlg->messages().empty());
}

// A rotation refused without a growth period is not applied later: a click on the groove of the
// rotation slider, pressed and released through the window system, says so once and the thumb stays
// where it stood, so the next growth period's release finds no rotation in it.
TEST_F(SimulationForm, ARefusedRotationLeavesTheThumbAndIsNotAppliedLater)
{
    FrmVTO& w = openOnDemoPatient();
    setCranialBaseAngle(displayFromStored(QStringLiteral("130.0")));  // no automatic rotation
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWindow* window = w.windowHandle();
    const QPoint groove = w.Slider5->mapTo(&w, QPoint(w.Slider5->width() - 4, w.Slider5->height() / 2));
    for (int i = 0; i < 2; ++i)
        dlg->answerMsgBox(MsgResult::OK);
    QTest::mousePress(window, Qt::LeftButton, {}, groove);
    EXPECT_EQ(w.Slider5->value(), 0);
    EXPECT_EQ(w.Slider5->sliderPosition(), 0);
    // no step is repeated behind the message while the button is held
    EXPECT_FALSE(w.Slider5->repeating());
    QTest::mouseRelease(window, Qt::LeftButton, {}, groove);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Set Growth Period!"));
    EXPECT_EQ(w.TextRuota->text(), "0");
    // the keyboard is refused the same way
    w.Slider5->setFocus();
    QTest::keyClick(w.Slider5, Qt::Key_Right);
    EXPECT_EQ(w.Slider5->value(), 0);
    EXPECT_EQ(dlg->messages().size(), 2u);

    chooseGrowthPeriod(w, 4);
    EXPECT_EQ(w.Slider5->value(), 0);
    EXPECT_EQ(w.TextRuota->text(), "0");
}

// The coupled boxes: Ba's release copies Ba into Dc in both modes, Dc's copies Dc into Ba only in
// rotation mode; N's empties the maxilla so the construction derives it again.
TEST_F(SimulationForm, ReleasesCoupleTheSkullBaseBoxes)
{
    FrmVTO& w = openOnDemoPatient();
    w.Slider9->setValue(5);
    w.panelSlider_MouseUp(w.Slider9);
    EXPECT_EQ(w.TextDcX->text(), "5");
    w.Slider10->setValue(2);
    w.panelSlider_MouseUp(w.Slider10);
    EXPECT_EQ(w.TextBaX->text(), "2");

    w.OptAngGon->click();
    EXPECT_FALSE(w.Slider5->isEnabled());
    EXPECT_TRUE(w.Slider7->isEnabled());
    w.Slider9->setValue(7);
    w.panelSlider_MouseUp(w.Slider9);
    EXPECT_EQ(w.TextDcX->text(), "7");
    w.Slider10->setValue(1);
    w.panelSlider_MouseUp(w.Slider10);
    EXPECT_EQ(w.TextBaX->text(), "7");

    w.OptRotMand->click();
    EXPECT_TRUE(w.Slider5->isEnabled());
    EXPECT_FALSE(w.Slider7->isEnabled());
    w.TextAX->setText("3");
    w.Slider1->setValue(2);
    w.Slider8->setValue(2);
    w.panelSlider_MouseUp(w.Slider8);
    // derived again by the construction from the growth of N and Pm
    EXPECT_NE(w.TextAX->text(), "3");
    EXPECT_FALSE(w.TextAX->text().isEmpty());
    EXPECT_TRUE(dlg->messages().empty());
}

// At 9 every growth and treatment value goes back to 0; back at 0 the drawing is the one on the
// clipboard, without any construction.
TEST_F(SimulationForm, TheEndsOfTheGrowthPeriodResetThePanelAndThePicture)
{
    FrmVTO& w = openOnDemoPatient();
    chooseGrowthPeriod(w, 4);
    w.Slider3->setValue(4);
    w.Slider15->setValue(-5);
    chooseGrowthPeriod(w, 9);
    for (QLineEdit* b : {w.TextNX, w.TextBaX, w.TextDcX, w.TextXIX, w.TextPmX, w.TextEnX,
                         w.TextRuota, w.TextAngGon, w.TextRotmax, w.TextIncInf, w.TextIncSup,
                         w.Textall, w.TextPocclAX, w.TextPocclPX})
        EXPECT_EQ(b->text(), "0") << b->objectName().toStdString();
    for (QSlider* s : {w.Slider3, w.Slider15, w.Slider8, w.Slider12, w.Slider5, w.Slider7})
        EXPECT_EQ(s->value(), 0);
    // ... and the construction ran with no growth: no maxilla move, no growth at the chin.
    EXPECT_EQ(w.TextAX->text(), formatOneDecimal(0));
    EXPECT_EQ(w.CrescitaPostRotate->text(), formatOneDecimal(0));

    chooseGrowthPeriod(w, 6);
    chooseGrowthPeriod(w, 0);
    EXPECT_EQ(w.PicLoad->image(), simulationDrawing());
    EXPECT_EQ(w.PIC->image(), simulationDrawing());
    EXPECT_EQ(growthBoxes(w), QStringList(6, "0"));
    EXPECT_EQ(w.CrescitaPostRotate->text(), "0");
    // The sliders of N and Pm: N stays where the synchronisation put it, Pm goes to 0.
    EXPECT_EQ(w.Slider8->value(), 3);
    EXPECT_EQ(w.Slider12->value(), 0);
}

TEST_F(SimulationForm, ZoomScalesTheShownPictureAndStopsNearTheScreenHeight)
{
    FrmVTO& w = openOnDemoPatient();
    const QSize full = w.PicLoad->size();
    w.ZoomxM_Click();
    EXPECT_FLOAT_EQ(w.ZoomX, 0.95f);
    EXPECT_EQ(w.ZoomY, w.ZoomX);
    EXPECT_EQ(w.PIC->size(), QSize(qRound(full.width() * 0.95), qRound(full.height() * 0.95)));
    for (int i = 0; i < 200; ++i)
        w.ZoomxM_Click();
    EXPECT_GE(w.PIC->width(), 1);  // no lower limit, but never a box of no size
    // "+" grows until the picture comes within 2000 twips of the screen height.
    const int screenPx = w.screen()->geometry().height();
    for (int i = 0; i < 1000; ++i)
        w.ZoomxP_Click();
    EXPECT_LE(pixelsToTwips(screenPx - w.PIC->height()), 2000 + 15 * 20);
    const QSize stopped = w.PIC->size();
    w.ZoomxP_Click();
    EXPECT_EQ(w.PIC->size(), stopped);
    // Reactivation keeps the zoom.
    Forms::show<frmInizio>();
    Forms::show(w);
    EXPECT_EQ(w.PIC->size(), stopped);
}

TEST_F(SimulationForm, ImagePrintsTheTitledPageWithTheLetterheadThePatientAndThePicture)
{
    if (!test::havePdfToText() || !havePdfImages())
        GTEST_SKIP() << "pdftotext or pdfimages (poppler-utils) is not installed";
    auto& head = patients::Letterhead::instance();
    const QStringList letterhead{"Studio Ortodontico Rossi", "Via Roma 12", "Milano", "02 1234567"};
    for (int i = 0; i < 4; ++i)
        head.setLine(i + 1, letterhead[i]);
    FrmVTO& w = openOnDemoPatient();
    Forms::show<frmTrace>();  // its activation copies the letterhead into its labels
    Forms::show(w);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("vto.pdf");
    dlg->answerInput("Forecast after two years").answerPrint(pdf);
    w.mnuimm_Click();
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
    ASSERT_EQ(dlg->calls().size(), 2u);
    EXPECT_EQ(dlg->calls()[0].text, "Scivi la dicitura che desideri utilizzare come titolo.");
    EXPECT_EQ(dlg->calls()[0].defaultText, " ");

    const PdfWords words = readPdfWords(pdf);
    ASSERT_TRUE(words.read);
    const QStringList expected{
        "Quendra",
        "Software per analisi cefalometrica e gestione clinica del paziente ortodontico",
        letterhead[0], letterhead[1], letterhead[2], letterhead[3],
        "Forecast after two years",
        "Paziente: " + CurrentPatient::firstName() + " " + CurrentPatient::surname(),
        "Età: " + CurrentPatient::ageYears() + " anni e " + CurrentPatient::ageMonths() + " mesi"};
    for (const QString& t : expected)
        EXPECT_TRUE(words.contains(t)) << t.toStdString();
    QStringList all;
    for (const PdfWord& word : words.words)
        all << word.text;
    SCOPED_TRACE(all.join(' ').left(600).toStdString());
    EXPECT_TRUE(words.outsideMargins(10.0).isEmpty()) << words.outsideMargins(10.0).join(" / ").toStdString();
    const QList<QImage> images = simulationPdfImages(pdf, dir.path());
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].size(), w.PIC->image().size());
    EXPECT_EQ(images[0].pixel(100, 100), qRgb(0, 160, 0));
    // The picture's corner stands 1500 twips right of and 2850 twips below the printable area's
    // (10 mm margins): its green block (40, 30 pixels into it, 15 twips a pixel) begins at
    // 567 + 1500 + 600 = 2667 twips (133 pt) across and 567 + 2850 + 450 = 3867 twips (193 pt)
    // down.
    if (test::havePdfToPpm()) {
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), pdf, dir.filePath("page")});
        ASSERT_TRUE(render.waitForFinished(30000));
        const QImage page = QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(page.isNull());
        const auto green = [&](int x, int y) { return qGreen(page.pixel(x, y)) > 120 && qRed(page.pixel(x, y)) < 60; };
        EXPECT_TRUE(green(136, 196));
        EXPECT_TRUE(green(130 + 148, 190 + 110));
        EXPECT_FALSE(green(129, 196));
        EXPECT_FALSE(green(136, 189));
    }
}

TEST_F(SimulationForm, ACancelledPrintSaysNothingAndLeavesTheShownPictureOnTheClipboard)
{
    FrmVTO& w = openOnDemoPatient();
    w.ZoomxM_Click();
    auto record = std::make_shared<PrintRecord>();
    LinePrinter::recordInto(record);
    dlg->answerInput(" ").cancelPrint();
    w.mnuimm_Click();
    LinePrinter::recordInto(nullptr);
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(record->documents, 0);
    EXPECT_EQ(Clipboard::image().convertToFormat(QImage::Format_RGB32),
              w.PIC->image().convertToFormat(QImage::Format_RGB32));
}

// Back at no growth period the working picture is the drawing received, whatever "&Image" (printed
// or cancelled) left on the clipboard: never the zoomed copy with the old forecast drawn into it,
// over which the next forecast would be drawn at another scale.
TEST_F(SimulationForm, NoGrowthPeriodBringsBackTheReceivedDrawingAfterImage)
{
    FrmVTO& w = openOnDemoPatient();
    QTemporaryDir dir;
    for (const bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "printed" : "cancelled");
        chooseGrowthPeriod(w, 4);
        ASSERT_NE(w.PicLoad->image(), simulationDrawing());  // the forecast is drawn
        w.ZoomxM_Click();
        dlg->answerInput(" ");
        if (printed)
            dlg->answerPrint(dir.filePath(QStringLiteral("vto.pdf")));
        else
            dlg->cancelPrint();
        w.mnuimm_Click();
        EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QStringLiteral("vto.pdf"))), printed);
        ASSERT_NE(Clipboard::image().convertToFormat(QImage::Format_RGB32), simulationDrawing());
        chooseGrowthPeriod(w, 0);
        EXPECT_EQ(w.PicLoad->image().convertToFormat(QImage::Format_RGB32), simulationDrawing());
        EXPECT_EQ(w.PicLoad->size(), simulationDrawing().size());
        EXPECT_EQ(w.PIC->size(), QSize(qRound(320 * w.ZoomX), qRound(240 * w.ZoomY)));
    }
}

TEST_F(SimulationForm, PrintingTheWindowLeavesOutThePictureAndThenOffersMorphing)
{
    FrmVTO& w = openOnDemoPatient();
    auto record = std::make_shared<PrintRecord>();
    LinePrinter::recordInto(record);
    dlg->cancelPrint();
    w.mnufrm_Click();
    EXPECT_TRUE(w.HoverButton3->isHidden());
    dlg->answerPrint();
    w.mnufrm_Click();
    LinePrinter::recordInto(nullptr);
    EXPECT_TRUE(dlg->messages().empty());
    ASSERT_EQ(record->documents, 1);
    EXPECT_TRUE(record->ended);
    int images = 0;
    for (const PrintItem& item : record->items)
        if (item.kind == PrintItem::Image) {
            ++images;
            // The printed window does not hold the drawing's green block.
            const QImage page = item.image.convertToFormat(QImage::Format_RGB32);
            int green = 0;
            for (int y = 0; y < page.height(); y += 2)
                for (int x = 0; x < page.width(); x += 2)
                    green += page.pixel(x, y) == qRgb(0, 160, 0);
            EXPECT_EQ(green, 0);
        }
    EXPECT_EQ(images, 1);
    for (QWidget* c : std::initializer_list<QWidget*>{w.ZoomxP, w.ZoomxM, w.HoverButton1, w.PIC})
        EXPECT_FALSE(c->isHidden());
    EXPECT_FALSE(w.HoverButton3->isHidden());
}

TEST_F(SimulationForm, EditHandsTheShownPictureToTheImageWindow)
{
    FrmVTO& w = openOnDemoPatient();
    w.ZoomxM_Click();
    const QImage shown = w.PIC->image().convertToFormat(QImage::Format_RGB32);
    w.mnumodifica_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(imagewindow::isShown());
    EXPECT_EQ(imagewindow::picture().convertToFormat(QImage::Format_RGB32), shown);
    auto& images = Forms::get<frmMain>();
    EXPECT_TRUE(images.Command26->isEnabled());
    EXPECT_TRUE(images.Command29tara->isEnabled());
    EXPECT_TRUE(images.Label1->isVisible());
    EXPECT_EQ(images.Label3->text(), "4");
    EXPECT_TRUE(dlg->messages().empty());
}

TEST_F(SimulationForm, EditWithABusyClipboardSaysSoAndStays)
{
    FrmVTO& w = openOnDemoPatient();
    Clipboard::simulateBusy(true);
    dlg->answerMsgBox(MsgResult::OK);
    w.mnumodifica_Click();
    Clipboard::simulateBusy(false);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, platform::texts::ClipboardBusy);
    EXPECT_TRUE(w.isVisible());
}

// "Modify" while the image window stays on another patient's picture, not stored: asked about
// that picture, "stay" keeps it there and the simulation's picture is not taken in, with the
// reason; the simulation stays on screen, the forecast within reach (as the tracing form's "&Edit").
TEST_F(SimulationForm, ModifyRefusedByTheImageWindowLeavesTheSimulationShown)
{
    FrmVTO& w = openOnDemoPatient();
    QSqlQuery q(Database::open());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES ('Altri', 'Ada')")));
    const QString other = q.lastInsertId().toString();
    imagewindow::showForPatient(QStringLiteral("Ada"), QStringLiteral("Altri"), other, true);
    auto& images = Forms::get<frmMain>();
    QImage film(40, 30, QImage::Format_RGB32);
    film.fill(Qt::darkGreen);
    ASSERT_TRUE(images.importPicture(film));
    Forms::show(w);
    const QImage forecast = w.PIC->image();
    dlg->clear();
    dlg->answerUnsaved(UnsavedAnswer::Stay).answerMsgBox(MsgResult::OK);
    w.mnumodifica_Click();
    ASSERT_EQ(dlg->messages().size(), 2u);
    EXPECT_TRUE(dlg->messages()[0].unsaved);
    EXPECT_EQ(dlg->messages()[1].text, intake::texts::imagewin::pictureNotTakenIn.arg("Ada Altri (" + other + ")"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.PIC->image(), forecast);
    EXPECT_EQ(images.patientBinding->patient(), other.toLongLong());
    EXPECT_EQ(images.picture().size(), QSize(40, 30));
}

TEST_F(SimulationForm, CadHandsTheWorkingPictureAndTheNamesToTheDrawingEditor)
{
    FrmVTO& w = openOnDemoPatient();
    chooseGrowthPeriod(w, 4);
    ASSERT_TRUE(w.HoverButton1->isEnabled());
    w.ZoomxM_Click();
    const QImage forecast = w.PicLoad->image().convertToFormat(QImage::Format_RGB32);
    w.HoverButton1->click();
    EXPECT_FALSE(w.isVisible());
    auto* editor = Forms::ifLoaded<ADO_Form>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // full size with the forecast, not the zoomed display
    ASSERT_TRUE(editor->DrawCanvas1->drawing().hasPicture());
    const QImage handed = editor->DrawCanvas1->drawing().render().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(handed.width(), forecast.width());
    ASSERT_GE(handed.height(), forecast.height());
    EXPECT_EQ(handed.copy(QRect(QPoint(0, 0), forecast.size())), forecast);
    EXPECT_EQ(editor->Label1->text(), w.Label1->text());
    EXPECT_EQ(editor->Label2->text(), w.Label2->text());
}

// "C A D" while the hidden drawing editor holds a drawing begun for nobody, not saved: asked about
// it, "stay" stops the command where the user was: the simulation on screen, the editor hidden
// with its own drawing and nothing of the forecast.
TEST_F(SimulationForm, CadKeptOutByTheEditorsOwnDrawingLeavesTheSimulationShown)
{
    Forms::show<frmInizio>();  // no patient current: the editor's drawing is nobody's
    QCoreApplication::processEvents();
    ASSERT_TRUE(patients::openDrawingEditorFromImageWindow(simulationDrawing()));
    auto& editor = Forms::get<ADO_Form>();
    ASSERT_FALSE(editor.patientBinding->isBound());
    editor.DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
    ASSERT_TRUE(editor.holdsNobodysDrawing());
    Forms::hide(editor);
    const QImage nobodys = editor.DrawCanvas1->drawing().render();

    FrmVTO& w = openOnDemoPatient();
    chooseGrowthPeriod(w, 4);
    dlg->clear();
    dlg->answerUnsaved(UnsavedAnswer::Stay);
    w.HoverButton1->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_TRUE(dlg->messages()[0].unsaved);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(editor.patientBinding->isBound());
    EXPECT_TRUE(editor.holdsNobodysDrawing());
    ASSERT_EQ(editor.DrawCanvas1->drawing().items().size(), 2u);  // the picture and the line
    EXPECT_EQ(editor.DrawCanvas1->drawing().render(), nobodys);
}

// The drawing editor's "VTO" opens the simulation on its drawing.
TEST_F(SimulationForm, TheDrawingEditorsVtoOpensTheSimulation)
{
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    ASSERT_EQ(hub.CmdRisultati_Click(), analyses::RunOutcome::Drawn);
    dlg->clear();
    patients::openDrawingEditor(simulationDrawing());
    auto& editor = Forms::get<ADO_Form>();
    ASSERT_TRUE(editor.cmdVto->isEnabled());
    editor.cmdVto->click();
    auto* w = Forms::ifLoaded<FrmVTO>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(editor.isVisible());
    const QImage received = w->PicLoad->picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(received.width(), simulationDrawing().width());
    EXPECT_EQ(received.copy(QRect(QPoint(0, 0), simulationDrawing().size())), simulationDrawing());
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
}

TEST_F(SimulationForm, TheCloseBoxLeavesTheStartScreenAndAReopeningStartsAtZoomOne)
{
    FrmVTO& w = openOnDemoPatient();
    w.ZoomxM_Click();
    // the patient card goes with the window, and the personal digitising window with the card
    Forms::show<frmScheda>();
    auto& digitising = Forms::show<frmPicturaPersonal>();
    Forms::show(w);
    w.close();
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<FrmVTO>(), nullptr);
    auto* start = Forms::ifLoaded<frmInizio>();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(Forms::get<frmScheda>().isVisible());
    EXPECT_FALSE(digitising.isVisible());
    tracing::openSimulation(simulationDrawing(), CurrentPatient::id());
    FrmVTO& again = Forms::get<FrmVTO>();
    EXPECT_EQ(again.ZoomX, 1.0f);
    EXPECT_EQ(again.PIC->size(), simulationDrawing().size());
}

TEST_F(SimulationForm, ReportAndExitLeaveTheWindowHiddenWithAnotherShown)
{
    FrmVTO& w = openOnDemoPatient();
    w.mnurep->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_NE(Forms::ifLoaded<frmZav>(), nullptr);
    EXPECT_TRUE(Forms::get<frmZav>().isVisible());
    Forms::show(w);
    w.mnuesci->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());
    EXPECT_EQ(Forms::ifLoaded<FrmVTO>(), &w);
}

}  // namespace quendra::test

namespace quendra::test {

// A release at a growth period draws the forecast over the received drawing (both runs), shows
// it on PIC and writes the derived maxilla move and the chin's vertical growth; the gonial
// construction without a growth period leaves the picture as it is.
TEST_F(SimulationForm, AReleaseDrawsTheForecastOverTheDrawing)
{
    FrmVTO& w = openOnDemoPatient();
    chooseGrowthPeriod(w, 4);
    EXPECT_TRUE(dlg->messages().empty()) << messageTextsOf(*dlg);
    EXPECT_NE(w.PicLoad->image(), simulationDrawing());
    EXPECT_EQ(w.PicLoad->picture(), simulationDrawing());  // drawn over it, the picture kept
    EXPECT_EQ(w.PIC->image(), w.PicLoad->image());
    EXPECT_FALSE(w.TextAX->text().isEmpty());
    ASSERT_TRUE(parseNumber(w.CrescitaPostRotate->text()).has_value());
    EXPECT_GT(*parseNumber(w.CrescitaPostRotate->text()), 0);  // two years of growth lower the chin

    const QImage drawn = w.PicLoad->image();
    w.Slider1->setValue(0);
    w.gonialRecompute();
    EXPECT_EQ(w.PicLoad->image(), drawn);
}

// Rows of the comparative report that belong to another patient never turn this patient's
// mandible: the angle is then measured on this patient's own landmarks.
TEST_F(SimulationForm, AnotherPatientsCranialBaseAngleIsNotTaken)
{
    FrmVTO& w = openOnDemoPatient();
    auto& rows = diagnosis::comparativeRowsModel();
    const QString own = rows.result(39).text;
    ASSERT_FALSE(own.isEmpty());
    const auto turnAfterRelease = [&w] {
        w.Slider5->setValue(0);
        chooseGrowthPeriod(w, 2);
        return std::pair{w.Slider5->value(), w.TextRuota->text()};
    };
    const auto withOwnRows = turnAfterRelease();
    ASSERT_NE(withOwnRows.first, 1) << "the demonstration patient's own angle " << own.toStdString();
    rows.claim(99);  // another patient's rows, showing a large angle
    setCranialBaseAngle(displayFromStored(QStringLiteral("150.0")));
    EXPECT_EQ(turnAfterRelease(), withOwnRows);
    // This patient's own row, once it says so, is taken.
    rows.claim(4);
    setCranialBaseAngle(displayFromStored(QStringLiteral("150.0")));
    EXPECT_EQ(turnAfterRelease(), (std::pair{1, QStringLiteral("1")}));
}

// "Morphing" leaves the full-size forecast on the clipboard for the clinical record only when the
// record holds neither its picture nor a stored drawing.
TEST_F(SimulationForm, MorphingLeavesTheForecastOnTheClipboardOnlyForARecordWithoutPictures)
{
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    const struct {
        const char* what;
        const char* field;  // filled before, or none
        bool kept;
    } cases[] = {{"neither", nullptr, true}, {"a picture", "imm1", false}, {"a drawing", "Disegno1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.field) {
            QSqlQuery q(Database::open());
            q.prepare(QStringLiteral("UPDATE \"Pazienti\" SET \"%1\" = ? WHERE \"ID\" = 4").arg(QLatin1String(c.field)));
            q.addBindValue(png);
            ASSERT_TRUE(q.exec());
        }
        FrmVTO& w = openOnDemoPatient();
        chooseGrowthPeriod(w, 3);
        const QImage forecast = w.PicLoad->image().convertToFormat(QImage::Format_RGB32);
        w.HoverButton3_Click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(Clipboard::hasImage(), c.kept);
        if (c.kept) {
            EXPECT_EQ(Clipboard::image().convertToFormat(QImage::Format_RGB32), forecast);
        }
        EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
        TearDown();
        SetUp();
    }
}

// Hiding the simulation must leave a window on screen: with nothing else shown, "Morphing" shows
// the clinical record, on this patient, for which the picture is meant.
TEST_F(SimulationForm, MorphingWithNoOtherWindowOnScreenShowsTheClinicalRecord)
{
    FrmVTO& w = openOnDemoPatient();
    chooseGrowthPeriod(w, 3);
    for (Form* f : Forms::loaded())
        if (f != &w)
            Forms::hide(*f);
    w.HoverButton3_Click();
    EXPECT_FALSE(w.isVisible());
    auto* record = Forms::ifLoaded<frmCartellaClinica>();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isVisible());
    EXPECT_EQ(record->Data1->value(QStringLiteral("ID")).toLongLong(), 4);
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
}

// The window wears the patient card's icon, from its first showing and after coming back to it.
TEST_F(SimulationForm, TheWindowWearsThePatientCardsIcon)
{
    FrmVTO& w = openOnDemoPatient();
    const QImage card = Forms::get<frmScheda>().windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(w.windowIcon().pixmap(32, 32).toImage(), card);
    w.setWindowIcon(QIcon());
    Forms::show<frmInizio>();
    Forms::show(w);
    EXPECT_EQ(w.windowIcon().pixmap(32, 32).toImage(), card);
}

// Coming back to the window resets the growth period and its increments; the treatment values
// set before stay in their boxes.
TEST_F(SimulationForm, ReactivationResetsTheGrowthButKeepsTheTreatment)
{
    FrmVTO& w = openOnDemoPatient();
    chooseGrowthPeriod(w, 4);
    w.Slider5->setValue(6);
    w.Slider16->setValue(-4);
    Forms::show<frmInizio>();
    Forms::show(w);
    EXPECT_EQ(w.Slider1->value(), 0);
    EXPECT_EQ(growthBoxes(w), QStringList(6, "0"));
    EXPECT_TRUE(w.TextAX->text().isEmpty());
    EXPECT_EQ(w.CrescitaPostRotate->text(), "0");
    EXPECT_EQ(w.TextRuota->text(), "6");
    EXPECT_EQ(w.TextIncSup->text(), "-4");
    EXPECT_EQ(w.Slider5->value(), 0);
    EXPECT_EQ(w.Slider16->value(), -4);
}

// A printer that cannot be opened is told once, by either print; the window's controls come back.
TEST_F(SimulationForm, APrinterThatCannotBeOpenedIsToldOnce)
{
    FrmVTO& w = openOnDemoPatient();
    auto record = std::make_shared<PrintRecord>();
    record->failOpen = QStringLiteral("the printer is offline");
    LinePrinter::recordInto(record);
    dlg->answerInput("Title").answerPrint().answerMsgBox(MsgResult::OK);
    w.mnuimm_Click();
    EXPECT_EQ(dlg->messages().size(), 1u);
    dlg->clear();
    dlg->answerPrint().answerMsgBox(MsgResult::OK);
    w.mnufrm_Click();
    LinePrinter::recordInto(nullptr);
    EXPECT_EQ(dlg->messages().size(), 1u);
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
    for (QWidget* c : std::initializer_list<QWidget*>{w.ZoomxP, w.ZoomxM, w.HoverButton1, w.PIC})
        EXPECT_FALSE(c->isHidden());
    EXPECT_TRUE(w.HoverButton3->isHidden());  // no print of the window was made
}

// A long patient name is shown whole under the panel.
TEST_F(SimulationForm, ALongPatientNameIsShownWhole)
{
    FrmVTO& w = openOnDemoPatient();
    auto& card = Forms::get<frmScheda>();
    card.txtFields[1]->setText(QStringLiteral("MWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMW"));
    card.txtFields[2]->setText(QStringLiteral("Massimiliano Ferdinando"));
    tracing::openSimulation(simulationDrawing(), CurrentPatient::id());
    ASSERT_GE(CurrentPatient::surname().size(), 30);  // as long as the card takes
    EXPECT_EQ(w.Label2->text(), CurrentPatient::surname());
    EXPECT_EQ(w.Label1->text(), CurrentPatient::firstName());
    EXPECT_TRUE(test::textsThatDoNotFit(w).isEmpty()) << test::textsThatDoNotFit(w).join(" | ").toStdString();
}

// A tracing the forecast cannot be computed on (a constructed point missing) is told once per
// release, however many runs the release starts, and the received drawing stays as it was.
TEST_F(SimulationForm, AForecastThatCannotBeComputedIsToldOnceAndChangesNothing)
{
    FrmVTO& w = openOnDemoPatient();
    intake::landmarkRecord().setText(RecordPunti::CC, QString());
    dlg->answerMsgBox(MsgResult::OK);
    chooseGrowthPeriod(w, 4);
    ASSERT_EQ(dlg->messages().size(), 1u) << messageTextsOf(*dlg);
    EXPECT_TRUE(dlg->messages()[0].text.contains(QStringLiteral("CC"))) << dlg->messages()[0].text.toStdString();
    EXPECT_EQ(w.PicLoad->image(), simulationDrawing());
    EXPECT_EQ(w.PIC->image(), simulationDrawing());
    EXPECT_EQ(w.CrescitaPostRotate->text(), "0");
    // A panel release starts the construction again: told again, once.
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    w.Slider3->setValue(2);
    w.panelSlider_MouseUp(w.Slider3);
    EXPECT_EQ(dlg->messages().size(), 1u) << messageTextsOf(*dlg);
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
}

}  // namespace quendra::test
