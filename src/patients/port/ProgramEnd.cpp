#include "patients/port/ProgramEnd.h"

#include <QCoreApplication>

#include "patients/core/PatientModels.h"
#include "patients/port/PatientsLinks.h"
#include "platform/CommandWait.h"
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

namespace {

// The question before the end (see endProgramAfter): true when the program may end.
bool mayEndProgram()
{
    if (programEnding())
        return true;
    // The end is marked as soon as the user answered to end, before what he chose is stored: no
    // decoder starts from then on (a store that shows what it stored decodes nothing for windows
    // about to go). Should the program go on after all (a later holder stays, a store fails),
    // the mark goes: the program needs its decoders again.
    switch (patients::PatientBinding::settleAllBeforeProgramEnd([] { platform::noteProgramEnding(true); })) {
    case patients::EndSettlement::Settled: break;
    case patients::EndSettlement::Stayed:
        platform::noteProgramEnding(false);
        return false;
    case patients::EndSettlement::NotStored:
        platform::noteProgramEnding(false);
        // the store has said why; the user learns that the program goes on, with the work
        patients::links::tellNotEnded();
        return false;
    }
    // answered: the program ends now, and what was discarded is asked about no more
    beginProgramEnd();
    return true;
}

}  // namespace

bool endProgramAfter(const std::function<void()>& lastSteps)
{
    // Asked while a command waits (its modal window's own "End", a timer): the command is stopped
    // and the end, question first, runs once it has ended; nothing ends meanwhile.
    if (CommandWait::active()) {
        CommandWait::afterWaits([lastSteps] { endProgramAfter(lastSteps); });
        return false;
    }
    if (!mayEndProgram())
        return false;
    if (lastSteps)
        lastSteps();
    beginProgramEnd();
    patients::links::unloadAllWindows();
    endProgram();
    return true;
}

bool unloadAllAndEnd()
{
    return endProgramAfter({});
}

void setProgramEndAction(std::function<void()> action)
{
    state().action = std::move(action);
    state().ending = false;
    state().ended = false;
    platform::noteProgramEnding(false);
}

}  // namespace quendra
