#pragma once
// Scripted dialogs for tests: installs a fresh ScriptedDialogs as the dialog service and returns
// it. Every unexpected dialog (none queued, or another kind queued) becomes a GoogleTest failure
// with its text and title, and is answered with its kind's cancel so the test runs on.
#include <vector>

#include "platform/ScriptedDialogs.h"

namespace quendra::test {

ScriptedDialogs& scriptDialogs();

// The questions asked so far about unsaved work, each naming its patient.
inline std::vector<DialogCall> questionsIn(const ScriptedDialogs& dlg)
{
    std::vector<DialogCall> out;
    for (const DialogCall& c : dlg.messages())
        if (c.unsaved)
            out.push_back(c);
    return out;
}

}  // namespace quendra::test
