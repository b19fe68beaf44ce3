#pragma once
// The image window's tests start with no window loaded, the window's links empty and the dialogs
// scripted; afterwards every scripted answer must have been taken, and every window is unloaded.
#include <gtest/gtest.h>

#include "intake/frmMain.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"

namespace quendra::test {

class ImageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        frmMain::links() = frmMain::Links{};
        dlg = &scriptDialogs();
    }
    void TearDown() override
    {
        EXPECT_EQ(dlg->pending(), 0) << dlg->pendingKinds().join(QStringLiteral(", ")).toStdString();
        Forms::unloadAll();
        Forms::flushDestroyed();
        frmMain::links() = frmMain::Links{};
    }
    ScriptedDialogs* dlg = nullptr;
};

}  // namespace quendra::test
