/*
 * Wraps the core method-file writer for the windows: a good write returns true at once, while a
 * failure is shown to the user and returns false.
 */
#include "personal/MethodFileStore.h"

#include "personal/PersonalTexts.h"
#include "personal/core/MethodFiles.h"
#include "platform/Dialogs.h"

namespace quendra::personal {

bool storeMethodFile(const QString& name, const QStringList& entries)
{
    const MethodFileResult written = writeMethodFile(name, entries);
    if (written.ok)
        return true;
    // The message, the file's path and the writer's error each take a line.
    Dialogs::msgBox(texts::MethodFileNotWritten + QLatin1Char('\n') + methodFilePath(name) + QLatin1Char('\n') +
                        written.error,
                    MsgButtons::OK, MsgIcon::Critical);
    return false;
}

}  // namespace quendra::personal
