// The main road on a new installation: the demonstration patient from the card's Analysis
// command through the methodology dialog and the 30 landmarks to the results hub. With
// QUENDRA_WALKTHROUGH_DIR set (and a real X server) it saves screenshots of each step there.
#include "analyses/frmFine.h"
#include "common/RecordPunti.h"
#include "intake/frmPunti.h"
#include "intake/DemoPatient.h"
#include "intake/LandmarkCards.h"
#include "intake/core/DemoRadiograph.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "patients/port/CurrentPatient.h"
#include "patients/frmScheda.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace quendra;

TEST(DemoRoad, TheDemonstrationPatientIsTracedFromTheCardToTheResultsHub)
{
    // When this is empty, shot returns at once and the run takes no screenshots.
    const QString dir = qEnvironmentVariable("QUENDRA_WALKTHROUGH_DIR");
    test::useFreshDataFolder();
    // Closes any open connection so that the next open uses the fresh data folder, with the
    // demonstration patient registered first.
    Database::closeForTests();
    intake::registerDemoPatient();
    ASSERT_TRUE(Database::open().isOpen());
    auto& dlg = test::scriptDialogs();
    auto shot = [&](const QString& name) {
        if (dir.isEmpty())
            return;
        // Waits 600 ms so the newly shown window is painted before the whole primary screen is
        // grabbed.
        QTest::qWait(600);
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/" + name + ".png");
    };
    auto& card = Forms::show<frmScheda>();
    card.Data1->seekKey(4);
    shot("1_card");
    card.Analysis();
    shot("2_methodology");
    auto& m = Forms::get<frmMetodica>();
    ASSERT_TRUE(m.isVisible());
    m.CheckStainer->click();
    m.cmdLocaliza->click();
    shot("3_digitising");
    auto& p = Forms::get<frmPictura>();
    ASSERT_TRUE(p.isVisible());
    ASSERT_TRUE(p.Picture1->hasPicture());
    const auto& order = RecordPunti::acquisitionOrder();
    // Only the first 29 landmarks of the acquisition order are clicked here; the thirtieth, TMJ,
    // raises a question and is clicked below.
    for (int i = 0; i < 29; ++i) {
        const QPointF mm = intake::demoLandmarkMm(RecordPunti::landmarkName(order[size_t(i)]));
        // Converts millimetres to pixels at 96 per inch, rounded to nearest: 10 mm gives 37.8,
        // plus 0.5, truncated to 38.
        const QPoint px(int(mm.x() * 96 / 25.4 + 0.5), int(mm.y() * 96 / 25.4 + 0.5));
        QTest::mouseClick(p.Picture1, Qt::LeftButton, {}, px);
        if (i == 12)
            shot("4_halfway");
    }
    shot("5_before_last");
    // The Yes is queued before the click that asks about the last landmark, so the script answers
    // it.
    dlg.answerMsgBox(MsgResult::Yes);
    const QPointF mm = intake::demoLandmarkMm("TMJ");
    QTest::mouseClick(p.Picture1, Qt::LeftButton, {}, QPoint(int(mm.x() * 96 / 25.4 + 0.5), int(mm.y() * 96 / 25.4 + 0.5)));
    shot("6_hub");
    EXPECT_TRUE(Forms::get<frmFine>().isVisible());
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(intake::cards::loaded().isEmpty());
    // The last-landmark question is the only message shown on the whole road.
    EXPECT_EQ(dlg.messages().size(), 1u);
    for (const char* lm : {"XI", "S", "OCLP"}) {
        intake::cards::show(lm);
        shot(QStringLiteral("card_") + lm);
    }
    // Unloads every form and closes the database so that later tests start from nothing.
    Forms::unloadAll();
    Forms::flushDestroyed();
    Database::closeForTests();
}
