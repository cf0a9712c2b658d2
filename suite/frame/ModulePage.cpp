#include "suite/frame/ModulePage.h"
#include <vector>

namespace suite {

namespace {

struct Registered {
    UINT command;
    ModulePageFactory make;
};

// Filled by static objects before the library's entry runs; read afterwards.
std::vector<Registered>& Registrations()
{
    static std::vector<Registered> registrations;
    return registrations;
}

} // namespace

bool CModulePage::WorkEnded() const
{
    HANDLE done = DoneEvent();
    if (!done || ::WaitForSingleObject(done, 0) != WAIT_OBJECT_0)
        return !done;
    // The look took the auto-reset event's signal: it is given back.
    ::SetEvent(done);
    return true;
}

void RegisterModulePage(UINT command, ModulePageFactory make)
{
    for (Registered& registered : Registrations())
        if (registered.command == command) {
            registered.make = make;
            return;
        }
    Registrations().push_back({command, make});
}

ModulePageFactory RegisteredModulePage(UINT command)
{
    for (const Registered& registered : Registrations())
        if (registered.command == command)
            return registered.make;
    return nullptr;
}

} // namespace suite
