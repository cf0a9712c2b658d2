/*
 * Reads and writes the job's values with a fresh CRegistry for each access. An empty key makes
 * writes fail and lookups find nothing, so no registry access happens.
 */
#include "suite/modules/optimizers/RamScheduleValues.h"
#include "suite/foundation/ScheduleKey.h"
#include "suite/foundation/SuiteRegistry.h"

namespace suite {

std::wstring CRamScheduleValues::ScheduleKey() { return CheckedADTScheduleKey(); }

bool CRamScheduleValues::Set(const wchar_t* name, DWORD value)
{
    return !m_key.empty() && CRegistry().Set(m_key, name, value, HKEY_LOCAL_MACHINE);
}

bool CRamScheduleValues::Exists(const wchar_t* name) { return !m_key.empty() && CRegistry().ValueExists(m_key, name); }

bool CRamScheduleValues::Seed()
{
    // The &= still runs each later write after one fails; false sticks.
    bool written = true;
    if (!Exists(kCheckTimer)) {
        written &= Set(kCheckTimer, 1);
        written &= Set(kTimerValue, 5);
        written &= Set(kRelease, 50);
    }
    if (!Exists(kTimerEntry))
        written &= Set(kTimerEntry, 0);
    // Entry 4 matches the 50 MB above: 4 * 10 + 10 = 50.
    if (!Exists(kChosenEntry))
        written &= Set(kChosenEntry, 4);
    written &= Set(kEventChecker, 0);
    return written;
}

std::optional<int> CRamScheduleValues::ChosenEntry()
{
    DWORD entry = 0;
    // The entry is unsigned, so a stored 0xFFFFFFFF also fails the range check instead of becoming
    // -1.
    if (m_key.empty() || !CRegistry().Get(m_key, kChosenEntry, entry, HKEY_LOCAL_MACHINE) || entry >= kEntries)
        return std::nullopt;
    return static_cast<int>(entry);
}

bool CRamScheduleValues::Choose(int entry)
{
    if (entry < 0 || entry >= kEntries)
        return false;
    return Set(kChosenEntry, static_cast<DWORD>(entry)) && Set(kRelease, MegabytesOf(entry));
}

} // namespace suite
