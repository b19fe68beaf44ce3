// Quendra: one running instance, the splash window, then the start menu.
#include <QApplication>

#include "Composition.h"
#include "imaging/core/DecoderProcess.h"
#include "patients/StartUp.h"
#include "platform/CommandWait.h"
#include "platform/Database.h"
#include "platform/DataControl.h"
#include "platform/Forms.h"
#include "platform/ProcessSignals.h"
#include "platform/SingleInstance.h"
#include "startup/ProgramSetup.h"

int main(int argc, char** argv)
{
    quendra::protectFromBrokenPipes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendra"));
    QApplication::setOrganizationName(QStringLiteral("Quendra"));
    // Windows are hidden and shown as the user moves between them; only the program's own end
    // (or the close box of the start menu) leaves it.
    QApplication::setQuitOnLastWindowClosed(false);
    quendra::wireProgram();
    // the process that decodes pictures from outside, started in the background now so the first
    // picture does not wait for it (the test programs start theirs at their first picture)
    quendra::imaging::decoder::warmUp();
    quendra::prepareProgram();
    quendra::SingleInstance instance;
    if (!quendra::startProgram(instance))
        return 0;
    quendra::tidyAfterStart();
    const int code = quendra::CommandWait::runProgram();
    // Windows unloaded at the end are destroyed now, so every data control saves its record.
    quendra::Forms::flushDestroyed();
    // (a note still made ready elsewhere uses the program's fonts, which go with the application)
    quendra::DataControl::endReadsApart();
    // closed while the program still runs: what was written is in the file itself
    quendra::Database::close();
    return code;
}
