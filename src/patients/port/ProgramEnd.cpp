#include "patients/port/ProgramEnd.h"

#include <QCoreApplication>

#include "patients/port/PatientsLinks.h"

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
}

bool programEnding()
{
    return state().ending;
}

void endProgram()
{
    state().ending = true;
    state().ended = true;
    if (state().action)
        state().action();
    else
        QCoreApplication::exit(0);
}

bool programEnded()
{
    return state().ended;
}

void unloadAllAndEnd()
{
    beginProgramEnd();
    patients::links::unloadAllWindows();
    endProgram();
}

void setProgramEndAction(std::function<void()> action)
{
    state().action = std::move(action);
    state().ending = false;
    state().ended = false;
}

}  // namespace quendra
