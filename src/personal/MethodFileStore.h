#pragma once
// Writing a method file from the windows: the file is rewritten whole, and a write that fails is
// told to the user (the old file then stays as it was).
#include <QString>
#include <QStringList>

namespace quendra::personal {

// True when the method's file now holds exactly these entries.
bool storeMethodFile(const QString& name, const QStringList& entries);

}  // namespace quendra::personal
