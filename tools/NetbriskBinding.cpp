#include "tools/NetbriskBinding.h"
#include "classlib/String.h"
#include "foundation/CPUInfo.h"
#include "tools/InternetOptimizerStatus.h"
#include <atomic>

namespace {
std::atomic<SetAllPropertiesFunction> g_entry{nullptr};
std::atomic<HMODULE> g_module{nullptr};
} // namespace

bool CNetbriskBinding::Load()
{
    CString path = CCPUInfo().GetInstallPath() + kLibraryName;
    HMODULE module = LoadLibraryW(path);
    if (!module)
        return false;
    auto entry = reinterpret_cast<SetAllPropertiesFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(kSetAllPropertiesOrdinal))));
    if (!entry) {
        FreeLibrary(module);
        return false;
    }
    g_module.store(module);
    g_entry.store(entry);
    return true;
}

void CNetbriskBinding::Free()
{
    g_entry.store(nullptr);
    if (HMODULE module = g_module.exchange(nullptr))
        FreeLibrary(module);
}

void CNetbriskBinding::ClearEntry()
{
    g_entry.store(nullptr);
}

SetAllPropertiesFunction CNetbriskBinding::Entry()
{
    return g_entry.load();
}

NetbriskOutcome CNetbriskBinding::Apply(const InternetChoice& choice, BYTE mode)
{
    SetAllPropertiesFunction entry = Entry();
    if (!entry)
        return NetbriskOutcome::Failed;
    bool needed = CInternetOptimizerStatus().NeedsChange(choice, mode);
    auto flags = LibraryFlags(choice);
    BOOL changed = entry(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6], flags[7], flags[8], mode);
    if (changed)
        return NetbriskOutcome::Changed;
    return needed ? NetbriskOutcome::Failed : NetbriskOutcome::NothingToDo;
}
