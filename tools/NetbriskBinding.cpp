/*
 * Binds one library function by its ordinal and calls it with the user's choice. Load has to
 * succeed before Apply can reach the library; after Free or ClearEntry, Apply returns Failed.
 * Module and entry are separate atomics, so each is swapped on its own.
 */
#include "tools/NetbriskBinding.h"
#include "classlib/String.h"
#include "foundation/sysinfo/CPUInfo.h"
#include <atomic>

namespace {
std::atomic<SetAllPropertiesFn> g_entry{nullptr};
std::atomic<HMODULE> g_module{nullptr};
} // namespace

bool CNetbriskBinding::Load()
{
    CString path = CCPUInfo().GetInstallPath() + kLibraryName;
    HMODULE module = LoadLibraryW(path);
    if (!module)
        return false;
    auto entry = reinterpret_cast<SetAllPropertiesFn>(
        reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(kSetAllPropertiesOrdinal))));
    if (!entry) {
        // Gives this load back; the module and entry kept from an earlier Load stay as they were.
        FreeLibrary(module);
        return false;
    }
    g_module.store(module);
    g_entry.store(entry);
    return true;
}

void CNetbriskBinding::Free()
{
    // Cleared before the library is released, so Entry stops handing out its address first.
    g_entry.store(nullptr);
    if (HMODULE module = g_module.exchange(nullptr))
        FreeLibrary(module);
}

void CNetbriskBinding::ClearEntry()
{
    g_entry.store(nullptr);
}

SetAllPropertiesFn CNetbriskBinding::Entry()
{
    return g_entry.load();
}

NetbriskOutcome CNetbriskBinding::Apply(const InternetChoice& choice, BYTE mode)
{
    SetAllPropertiesFn entry = Entry();
    if (!entry)
        return NetbriskOutcome::Failed;
    auto flags = LibraryFlags(choice);
    // LibraryFlags has already put the flags in argument order.
    switch (entry(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6], flags[7], flags[8], mode)) {
    case kNetbriskChanged:
        return NetbriskOutcome::Changed;
    case kNetbriskNothingToDo:
        return NetbriskOutcome::NothingToDo;
    default:
        return NetbriskOutcome::Failed;
    }
}
