// A patient's whole road with a radiograph from a file: the card's Image, the file opened in the
// image window, the calibration by scan resolution, Start Tracing, Show tracing, the 30 landmarks
// and the results hub, which works with the factor just stored.
#include <QTemporaryDir>

#include "WindowFixture.h"
#include "analyses/frmFine.h"
#include "common/RecordPunti.h"
#include "intake/core/DemoRadiograph.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "patients/ImageWindowLink.h"
#include "patients/frmScheda.h"
#include "patients/frmSetup.h"
#include "platform/PictureFile.h"

using namespace quendra;
using namespace quendra::test;

class RadiographRoadTest : public WindowTest {};

TEST_F(RadiographRoadTest, NewPatientFromAFileThroughCalibrationToTheResultsHub)
{
    QSqlQuery q = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Femminile\", \"Data di nascita\", "
                      "\"Data RX\") VALUES ('Nuova', 'Lia', 1, '2010-03-01', '2022-09-01')");
    const qint64 id = q.lastInsertId().toLongLong();
    QTemporaryDir dir;
    const QString file = dir.filePath("ceph.png");
    ASSERT_TRUE(intake::drawDemoRadiograph().save(file, "PNG"));

    auto& card = Forms::show<frmScheda>();
    card.Data1->setIndex("PrimaryKey");
    card.Data1->Seek("=", id);
    imagewindow::connectImageWindow();
    // Queued before the click, because the box shows up while the card's Image runs and needs an
    // answer already waiting.
    dlg->answerMsgBox(MsgResult::OK);  // the reminder on long names
    card.cmdImage->click();
    auto& w = Forms::get<frmMain>();
    ASSERT_TRUE(w.isVisible());
    ASSERT_TRUE(w.Label3->isVisible());

    // The file answer is queued before OpenImageFile so that its open-file dialog returns this
    // PNG.
    dlg->answerOpenFile(file);
    w.OpenImageFile();
    ASSERT_FALSE(w.noImage());

    w.Command29tara->click();
    auto& setup = Forms::get<frmSetup>();
    ASSERT_TRUE(setup.isVisible());
    setup.Combo1->setEditText("75 DPI");
    // Queued before moveOver, whose step raises the chooser box; clicking its Command1 accepts the
    // typed "75 DPI".
    dlg->answerModal([](QWidget& box) { static_cast<FrmScegliBase&>(box).Command1->click(); });
    moveOver(setup.Picture2);
    EXPECT_EQ(stored(id, "Taratura").toString(), "1.264");
    ASSERT_TRUE(w.isVisible());

    ASSERT_TRUE(w.Command17->isEnabled());
    w.Command17->click();
    EXPECT_EQ(readPictureData(stored(id, "TeleRX").toByteArray()).image.size(), intake::drawDemoRadiograph().size());
    auto& m = Forms::get<frmMetodica>();
    ASSERT_TRUE(m.isVisible());
    m.CheckStainer->click();
    m.cmdLocaliza->click();
    // Formatted by QLocale, because the text box shows the locale's decimal separator, so it may
    // read "1,264" rather than "1.264".
    EXPECT_EQ(setup.TextTaratura->text(), QLocale().toString(1.264, 'f', 3));  // the factor the analysis uses

    auto& p = Forms::get<frmPictura>();
    ASSERT_TRUE(p.isVisible());
    const auto& order = RecordPunti::acquisitionOrder();
    // Landmarks are clicked in RecordPunti's acquisition order. Before the 30th click a Yes is
    // queued for the question that click raises.
    for (int i = 0; i < 30; ++i) {
        if (i == 29)
            dlg->answerMsgBox(MsgResult::Yes);
        const QPointF mm = intake::demoLandmarkMm(RecordPunti::landmarkName(order[size_t(i)]));
        // Millimetres become pixels at 96 per inch, and adding 0.5 rounds to the nearest pixel.
        // For example, 25.4 mm gives 96 px.
        QTest::mouseClick(p.Picture1, Qt::LeftButton, {}, QPoint(int(mm.x() * 96 / 25.4 + 0.5), int(mm.y() * 96 / 25.4 + 0.5)));
    }
    EXPECT_TRUE(Forms::get<frmFine>().isVisible());
    EXPECT_FALSE(p.isVisible());
    // Every queued answer was used, so no dialog the road should have raised was skipped.
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_TRUE(dlg->unexpected().isEmpty()) << dlg->unexpected().join("; ").toStdString();
    EXPECT_EQ(stored(id, "Taratura").toString(), "1.264");
}
