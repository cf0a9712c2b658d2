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
