#include "patients/port/ProgramEnd.h"

#include <QCoreApplication>

#include "patients/core/PatientModels.h"
#include "patients/port/PatientsLinks.h"
#include "platform/ProgramEnding.h"

namespace quendra {

namespace {

struct EndState {
    std::function<void()> action;
    bool ending = false;
    bool ended = false;
};

EndState& state()
{
    static EndState s;
    return s;
}

}  // namespace

void beginProgramEnd()
{
    state().ending = true;
    platform::noteProgramEnding(true);  // (no decoder is started from now on)
}

bool programEnding()
{
    return state().ending;
}

void endProgram()
{
    state().ending = true;
    state().ended = true;
    platform::noteProgramEnding(true);
    if (state().action)
        state().action();
    else
        QCoreApplication::exit(0);
}

bool programEnded()
{
    return state().ended;
}

bool mayEndProgram()
{
    if (programEnding())
        return true;
    if (!patients::PatientBinding::settleAllBeforeProgramEnd())
        return false;
    // answered: the program ends now, and what was discarded is asked about no more
    beginProgramEnd();
    return true;
}

bool unloadAllAndEnd()
{
    if (!mayEndProgram())
        return false;
    beginProgramEnd();
    patients::links::unloadAllWindows();
    endProgram();
    return true;
}

void setProgramEndAction(std::function<void()> action)
{
    state().action = std::move(action);
    state().ending = false;
    state().ended = false;
    platform::noteProgramEnding(false);
}

}  // namespace quendra
