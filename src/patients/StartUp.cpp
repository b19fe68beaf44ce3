#include "patients/StartUp.h"

#include <QDir>

#include "patients/PatientTexts.h"
#include "patients/frmSplash.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/SingleInstance.h"

namespace quendra {

bool startProgram(SingleInstance& instance)
{
    installProgramFonts();
    if (!instance.tryAcquire()) {
        if (instance.failure() == SingleInstance::Failure::DiskFull)
            Dialogs::msgBox(patients::texts::DataFolderDiskFull.arg(QDir::toNativeSeparators(instance.folder())),
                            MsgButtons::OK, MsgIcon::Critical);
        else if (instance.failure() == SingleInstance::Failure::FolderUnusable)
            Dialogs::msgBox(patients::texts::DataFolderUnusable.arg(QDir::toNativeSeparators(instance.folder())),
                            MsgButtons::OK, MsgIcon::Critical);
        else
            Dialogs::msgBox(patients::texts::AlreadyRunning, MsgButtons::OK);
        return false;
    }
    // Opened now, under the lock: a new installation gets its tables and the demonstration
    // patient before any window asks. A file that cannot be opened is reported by the first
    // window that needs it.
    Database::open();
    Forms::show<frmSplash>();
    return true;
}

}  // namespace quendra
