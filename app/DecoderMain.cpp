// quendra-decoder: the process in which the program decodes pictures from outside (see
// imaging/core/DecoderProcess.h). The program starts it with its end of a socket pair as
// descriptor 3 and holds it to its limits; it answers requests until the program closes the pair
// or goes.
#include <QGuiApplication>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "imaging/core/DecoderProcess.h"
#include "platform/FontSubstitutes.h"

int main(int argc, char** argv)
{
    // it goes with the program, whatever way the program ends (the program starts every decoder
    // from one thread that lives as long as it does: the signal comes when that thread ends)
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        return 1;
    std::signal(SIGPIPE, SIG_IGN);
    // fonts for an SVG's text and Qt's picture plugins, with no screen
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    quendra::installFontSubstitutes();  // an SVG's text in the families the program shows
    // serves in its sandbox (imaging/core/DecoderSandbox.h) until the program closes the socket;
    // then it ends at once: nothing is left to write, and a sanitized build's leak check would
    // trace the process, which the sandbox refuses
    _exit(quendra::imaging::decoder::serve(3, QCoreApplication::arguments().mid(1)));
}
