/*
 * Installs a new ScriptedDialogs as the dialog service, reporting each of its failures as a
 * non-fatal GoogleTest failure, and returns a reference to it.
 */
#include "support/DialogScript.h"

#include <gtest/gtest.h>
#include <memory>

namespace quendra::test {

ScriptedDialogs& scriptDialogs()
{
    auto owned = std::make_unique<ScriptedDialogs>();
    // Taken before the move below, which leaves `owned` empty.
    ScriptedDialogs& s = *owned;
    s.setFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    Dialogs::install(std::move(owned));
    return s;
}

}  // namespace quendra::test
