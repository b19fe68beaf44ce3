#include "patients/StartUp.h"

#include "patients/PatientTexts.h"
#include "patients/frmSplash.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/SingleInstance.h"

namespace quendra {

bool startProgram(SingleInstance& instance)
{
    installFontSubstitutes();
    if (!instance.tryAcquire()) {
        Dialogs::msgBox(ptexts::AlreadyRunning, MsgButtons::OK);
        return false;
    }
    Forms::show<frmSplash>();
    return true;
}

}  // namespace quendra
