// No road leaves the user without a window: closing the results hub ends the program, closing
// the method list goes back to the start menu, and neither leaves the program running unseen.
#include "analyses/frmFine.h"
#include "intake/DemoPatient.h"
#include "intake/IntakeNeighbours.h"
#include "patients/ProgramEnd.h"
#include "patients/frmInizio.h"
#include "personal/FrmAutori.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

using namespace quendra;

namespace {

bool anyWindowVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

struct StandInRoadsTest : ::testing::Test {
    int ends = 0;
    void SetUp() override
    {
        test::useFreshDataFolder();
        Database::closeForTests();
        ASSERT_TRUE(Database::open().isOpen());
        test::scriptDialogs();
        setProgramEndAction([this] { ++ends; });
    }
    void TearDown() override
    {
        beginProgramEnd();
        Forms::unloadAll();
        Forms::flushDestroyed();
        setProgramEndAction([] {});
        Database::closeForTests();
    }
};

}  // namespace

TEST_F(StandInRoadsTest, ClosingAStandInEndsTheProgramOrShowsTheStartMenu)
{
    const struct {
        const char* what;
        std::function<Form*()> open;
        bool ends;  // else the start menu comes back
    } cases[] = {
        {"results hub", [] { intake::neighbours::showResultsHub(); return Forms::ifLoaded<frmFine>(); }, true},
        {"method list", [] { return &Forms::show<FrmAutori>(); }, false},
    };
    for (const auto& c : cases) {
        ends = 0;
        setProgramEndAction([this] { ++ends; });
        Form* w = c.open();
        ASSERT_NE(w, nullptr) << c.what;
        ASSERT_TRUE(w->isVisible()) << c.what;
        w->close();
        Forms::flushDestroyed();
        EXPECT_EQ(ends, c.ends ? 1 : 0) << c.what;
        if (c.ends) {
            EXPECT_TRUE(Forms::loaded().isEmpty()) << c.what;
        } else {
            auto* menu = Forms::ifLoaded<frmInizio>();
            ASSERT_NE(menu, nullptr) << c.what;
            EXPECT_TRUE(menu->isVisible()) << c.what;
        }
        // Running on means a window on screen.
        EXPECT_TRUE(ends > 0 || anyWindowVisible()) << c.what;
        beginProgramEnd();
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
}
