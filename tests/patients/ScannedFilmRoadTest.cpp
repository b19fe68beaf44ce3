// The README's road "A scanned film, from file to tracing", walked for three new patients one
// after the other in one run, as a user does on a working day: each from the start menu's "Add new
// patient" through the card's "Image", the film loaded and resized to fit, the calibration by two
// clicks, "Start Tracing", the methodology dialog, the 30 landmarks, the results hub and the
// report, printed; then back through the card to the start menu for the next patient. The windows
// of one patient stay loaded for the next, as a real run leaves them, and the event loop turns
// between the user's actions.
#include <QPainter>
#include <QTemporaryDir>

#include "WindowFixture.h"
#include "Composition.h"
#include "analyses/ReportForm.h"
#include "analyses/frmFine.h"
#include "common/RecordPunti.h"
#include "imaging/frmDialog.h"
#include "intake/core/DemoRadiograph.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "patients/PatientTexts.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "patients/frmSetup.h"
#include "platform/LinePrinter.h"
#include "platform/PictureFile.h"
#include "tracing/frmTrace.h"

using namespace quendra;
using namespace quendra::test;

namespace {

class ScannedFilmRoadTest : public WindowTest {
protected:
    // The event loop turns between two actions of the user, as it does in the program: what an
    // action announced (a new current patient) reaches every window before the next one.
    static void settle() { QCoreApplication::processEvents(); }
};

// The demonstration skull scanned larger than tracing takes (650 pixels a side, 530 at most): the
// landmarks stand where the demonstration's stand once the film is resized to 520.
QImage scannedFilm()
{
    return intake::drawDemoRadiograph().scaled(650, 650, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

TEST_F(ScannedFilmRoadTest, ThreeNewPatientsGoFromTheCardToAPrintedReportInOneRun)
{
    QTemporaryDir dir;
    const QString film = dir.filePath(QStringLiteral("scan.png"));
    ASSERT_TRUE(scannedFilm().save(film, "PNG"));
    ASSERT_GT(scannedFilm().width(), 530);
    wireProgram();
    const QStringList surnames{QStringLiteral("Primavera"), QStringLiteral("Secondi"), QStringLiteral("Terzani")};
    auto& menu = Forms::show<frmInizio>();
    for (const QString& surname : surnames) {
        SCOPED_TRACE(surname.toStdString());
        // "Add new patient": the card on a new record, typed in
        ASSERT_TRUE(menu.isVisible());
        click(menu.lblNuovo);
        settle();
        auto& card = Forms::get<frmScheda>();
        ASSERT_TRUE(card.isVisible());
        card.txtFields[1]->setText(surname);
        card.txtFields[2]->setText(QStringLiteral("Anna"));
        card.Check2->setChecked(true);
        card.txtFields[6]->setText(QStringLiteral("01/02/2010"));
        card.txtFields[7]->setText(QStringLiteral("01/03/2022"));
        settle();

        // 1. "Image" opens the image window, "Load Picture" reads the scanned file. The last
        // patient takes the card's "Analysis" first, which finds no picture stored and sends the
        // user to the image window the same way.
        if (surname == surnames.last()) {
            dlg->answerMsgBox(MsgResult::OK);  // "No picture stored!"
            dlg->answerMsgBox(MsgResult::OK);  // the reminder on long names
            card.Toolbar1_ButtonClick(patients::texts::KeyAnalisi);
        } else {
            dlg->answerMsgBox(MsgResult::OK);  // the reminder on long names
            card.cmdImage->click();
        }
        settle();
        const qint64 id = scalar(QStringLiteral("SELECT \"ID\" FROM \"Pazienti\" WHERE \"cognome\" = ?"), {surname})
                              .toLongLong();
        ASSERT_GT(id, 0);
        auto& w = Forms::get<frmMain>();
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(w.Label2->text(), surname);
        EXPECT_EQ(w.Label3->text(), QString::number(id));
        dlg->answerOpenFile(film);
        w.OpenImageFile();
        settle();
        ASSERT_EQ(w.doc().width(), 650);

        // 2. "Resize" to 520 with "Keep Aspect Ratio" ticked
        dlg->answerModal([](QWidget& box) {
            auto& d = static_cast<frmDialog&>(box);
            EXPECT_TRUE(d.chkCheck[3]->isChecked());
            d.txtText[0]->setText(QStringLiteral("520"));
            d.cmdOK->click();
        });
        w.Command15->click();
        settle();
        ASSERT_EQ(w.doc().width(), 520);
        ASSERT_EQ(w.doc().height(), 520);

        // 3. "Calibration": the two ends of 100 mm clicked 84.4 pixels apart, for this tracing
        ASSERT_TRUE(w.Command29tara->isEnabled());
        w.Command29tara->click();
        settle();
        auto& setup = Forms::get<frmSetup>();
        ASSERT_TRUE(setup.isVisible());
        setup.Picture1_MouseDown(Qt::LeftButton, 10, 20);
        setup.Picture1_MouseDown(Qt::LeftButton, 10, 104.4);
        moveOver(setup.CmdDist);
        ASSERT_TRUE(setup.CmdDist->isEnabled());
        dlg->answerModal([](QWidget& box) { static_cast<FrmScegliBase&>(box).Command1->click(); });
        setup.CmdDist->click();
        settle();
        EXPECT_EQ(stored(id, "Taratura").toString(), "1.185");  // 100 / 84.4
        ASSERT_TRUE(w.isVisible());

        // 4. "Start Tracing" stores the film, an analysis is chosen, the 30 landmarks clicked
        ASSERT_TRUE(w.Command17->isEnabled()) << "the road is stranded for " << surname.toStdString();
        w.Command17->click();
        settle();
        EXPECT_EQ(readPictureData(stored(id, "TeleRX").toByteArray()).image.size(), QSize(520, 520));
        auto& m = Forms::get<frmMetodica>();
        ASSERT_TRUE(m.isVisible());
        m.CheckStainer->click();
        m.cmdLocaliza->click();
        settle();
        auto& p = Forms::get<frmPictura>();
        ASSERT_TRUE(p.isVisible());
        const auto& order = RecordPunti::acquisitionOrder();
        ASSERT_EQ(order.size(), 30u);
        for (size_t i = 0; i < order.size(); ++i) {
            if (i + 1 == order.size())
                dlg->answerMsgBox(MsgResult::Yes);  // all placed: go on
            const QPointF mm = intake::demoLandmarkMm(RecordPunti::landmarkName(order[i]));
            QTest::mouseClick(p.Picture1, Qt::LeftButton, {},
                              QPoint(int(mm.x() * 96 / 25.4 + 0.5), int(mm.y() * 96 / 25.4 + 0.5)));
            settle();
        }
        for (int slot : order)
            EXPECT_FALSE(stored(id, RecordPunti::fieldName(slot)).toString().isEmpty())
                << RecordPunti::landmarkName(slot).toStdString();

        // the results, the report, printed with the patient's name on it
        auto& hub = Forms::get<frmFine>();
        ASSERT_TRUE(hub.isVisible());
        ASSERT_EQ(hub.CmdRisultati_Click(), analyses::RunOutcome::Drawn) << messageTexts().join(" | ").toStdString();
        settle();
        auto& trace = Forms::get<frmTrace>();
        ASSERT_TRUE(trace.isVisible());
        trace.mnuReport_Click();
        settle();
        auto& report = Forms::get<frmSteiner>();
        ASSERT_TRUE(report.isVisible());
        auto printed = std::make_shared<PrintRecord>();
        LinePrinter::recordInto(printed);
        dlg->answerPrint();
        report.CommandStampa_Click();
        settle();
        LinePrinter::recordInto(nullptr);
        EXPECT_TRUE(printed->ended);
        const QString text = printed->lines().join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(surname)) << text.toStdString();
        for (const QString& other : surnames) {
            if (other != surname) {
                EXPECT_FALSE(text.contains(other)) << text.toStdString();
            }
        }

        // back through the card to the start menu, for the next patient
        report.Command1_Click();  // "Patient form"
        settle();
        ASSERT_TRUE(card.isVisible());
        EXPECT_EQ(card.txtFields[0]->text(), QString::number(id));
        card.Toolbar1_ButtonClick(patients::texts::KeyMenu);
        settle();
        EXPECT_EQ(dlg->pending(), 0);
        ASSERT_TRUE(dlg->unexpected().isEmpty()) << dlg->unexpected().join("; ").toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"TeleRX\" IS NOT NULL AND \"cognome\" "
                                    "IN ('Primavera', 'Secondi', 'Terzani')"))
                  .toInt(),
              3);
    EXPECT_EQ(ends, 0);
}
