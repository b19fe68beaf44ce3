#pragma once
// Scripted dialogs for tests: installs a fresh ScriptedDialogs as the dialog service and returns
// it. Every unexpected dialog (none queued, or another kind queued) becomes a GoogleTest failure
// with its text and title, and is answered with its kind's cancel so the test runs on.
#include "platform/ScriptedDialogs.h"

namespace quendra::test {

ScriptedDialogs& scriptDialogs();

}  // namespace quendra::test
