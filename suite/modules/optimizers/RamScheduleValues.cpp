#include "suite/modules/optimizers/RamScheduleValues.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteRegistry.h"
#include <cwctype>

namespace suite {

namespace {

// No empty, "." or ".." part between the backslashes.
bool IsPlainKeyPath(const std::wstring& path)
{
    if (path.empty())
        return false;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find(L'\\', start);
        const std::wstring part = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (part.empty() || part == L"." || part == L"..")
            return false;
        if (end == std::wstring::npos)
            return true;
        start = end + 1;
    }
}

std::wstring Lowered(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

} // namespace

std::wstring CRamScheduleValues::ScheduleKey()
{
    CProductInfo product;
    const std::wstring key = product.GetADTScheduleKey(), productKey = product.GetProductRegKey();
    if (!IsPlainKeyPath(key) || !IsPlainKeyPath(productKey))
        return {};
    const std::wstring lowered = Lowered(key), prefix = Lowered(productKey);
    const bool inside = lowered == prefix || lowered.compare(0, prefix.size() + 1, prefix + L"\\") == 0;
    return inside ? key : std::wstring();
}

bool CRamScheduleValues::Set(const wchar_t* name, DWORD value)
{
    return !m_key.empty() && CRegistry().Set(m_key, name, value, HKEY_LOCAL_MACHINE);
}

bool CRamScheduleValues::Exists(const wchar_t* name) { return !m_key.empty() && CRegistry().ValueExists(m_key, name); }

bool CRamScheduleValues::Seed()
{
    bool written = true;
    if (!Exists(kCheckTimer)) {
        written &= Set(kCheckTimer, 1);
        written &= Set(kTimerValue, 5);
        written &= Set(kRelease, 50);
    }
    if (!Exists(kTimerEntry))
        written &= Set(kTimerEntry, 0);
    if (!Exists(kChosenEntry))
        written &= Set(kChosenEntry, 4);
    written &= Set(kEventChecker, 0);
    return written;
}

std::optional<int> CRamScheduleValues::ChosenEntry()
{
    DWORD entry = 0;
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
