// The methodology dialog: the exclusive choice, activation, "Show tracing" and its two roads,
// and the copy of the landmarks into the personal point store.
#include "common/RecordPunti.h"
#include "intake/DemoPatient.h"
#include "intake/IntakeTexts.h"
#include "intake/LandmarkCards.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "intake/frmPunti.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"

#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace quendra;
namespace texts = quendra::intake::texts;

namespace {

QStringList ticked(const frmMetodica& m)
{
    QStringList out;
    for (QCheckBox* b : m.allBoxes())
        if (b->isChecked())
            out << b->text();
    return out;
}

struct MetodicaTest : ::testing::Test {
    ScriptedDialogs* dlg = nullptr;
    void SetUp() override
    {
        test::useFreshDataFolder();
        Database::closeForTests();
        intake::registerDemoPatient();
        ASSERT_TRUE(Database::open().isOpen());
        dlg = &test::scriptDialogs();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        Database::closeForTests();
        EXPECT_EQ(dlg->pending(), 0);
    }
};

}  // namespace

TEST_F(MetodicaTest, AtMostOneBoxIsTickedWhoeverTicksIt)
{
    auto& m = Forms::show<frmMetodica>();
    EXPECT_EQ(m.windowTitle(), texts::metodicaCaption);
    EXPECT_EQ(ticked(m), QStringList{texts::checkZavro});  // load and activation

    m.CheckStainer->click();  // the user
    EXPECT_EQ(ticked(m), QStringList{texts::checkStainer});
    m.CheckDowns->setChecked(true);  // code
    EXPECT_EQ(ticked(m), QStringList{texts::checkDowns});
    m.CheckDowns->click();  // a click that leaves the box unticked does nothing else
    EXPECT_TRUE(ticked(m).isEmpty());

    // Captions keep their blanks.
    EXPECT_EQ(m.CheckDowns->text(), QStringLiteral(" Downs"));
    EXPECT_EQ(m.CheckMcNamara->text(), QStringLiteral("McNamara "));
    EXPECT_EQ(m.CheckRicketts->text(), QStringLiteral(" Ricketts"));
    EXPECT_EQ(m.CheckStainer->text(), QStringLiteral(" Steiner"));

    // A later activation by our code ticks "Comparative analyses" again.
    m.CheckRicketts->setChecked(true);
    Forms::hide(m);
    Forms::show(m);
    EXPECT_EQ(ticked(m), QStringList{texts::checkZavro});
}

TEST_F(MetodicaTest, NoChoiceGivesTheMessageAndLeavesTheChoiceUnchanged)
{
    auto& m = Forms::show<frmMetodica>();
    m.CheckZavro->setChecked(false);
    dlg->answerMsgBox(MsgResult::OK);
    m.cmdLocaliza->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, texts::noMethod);
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::OK);
    EXPECT_EQ(dlg->messages()[0].title, texts::programName);
    // The closing message box gives the focus back to the dialog: that is no activation by our
    // code, so nothing is ticked again, and the dialog stays on screen.
    m.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ticked(m).isEmpty());
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(Forms::ifLoaded<frmPictura>(), nullptr);
}
