/*
 * Builds records from the current option and a detail text under a growing key, and passes the
 * store to the history merge.
 */
#include "suite/modules/privacy/PrivacyFoundItems.h"

namespace suite::privacy {

bool CPrivacyFoundItems::Add(const std::wstring& detail)
{
    FoundItemRecord record{};
    record.texts[1] = const_cast<wchar_t*>(m_option.c_str());
    record.texts[2] = const_cast<wchar_t*>(detail.c_str());
    // Raised before use: the first record gets key 1.
    return m_items.AppendItem(++m_key, record);
}

uint32_t CPrivacyFoundItems::SecondOfDay(time_t at) { return suite::SecondOfDay(static_cast<int64_t>(at)); }

bool CPrivacyFoundItems::SaveTo(const std::wstring& path, time_t now)
{
    bool saved = false;
    AddRunToHistory(m_items, path.c_str(), static_cast<int64_t>(now), &saved);
    return saved;
}

} // namespace suite::privacy
