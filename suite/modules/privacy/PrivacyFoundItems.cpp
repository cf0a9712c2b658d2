#include "suite/modules/privacy/PrivacyFoundItems.h"

namespace suite::privacy {

bool CPrivacyFoundItems::Add(const std::wstring& detail)
{
    FoundItemRecord record{};
    record.texts[1] = const_cast<wchar_t*>(m_option.c_str());
    record.texts[2] = const_cast<wchar_t*>(detail.c_str());
    return m_items.AppendItem(++m_key, record);
}

uint32_t CPrivacyFoundItems::SecondOfDay(time_t at)
{
    tm local{};
    if (localtime_s(&local, &at) != 0)
        return 0;
    return static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

bool CPrivacyFoundItems::SaveTo(const std::wstring& path, time_t now)
{
    const uint32_t second = SecondOfDay(now);
    const uint64_t day = static_cast<uint64_t>(now) - second;
    if (!m_items.Count()) {
        const FoundItemRecord empty{};
        m_items.AddItem(kEmptyRunKey, empty);
    }
    // The run's entry takes the store's records over; it frees them.
    CUU2Info seconds(false);
    seconds.AddNode(second, m_items.Detach());
    CUUU2Info days(false);
    days.AddNode(TimeKey::Make(day), seconds.Detach());
    CSUUU2Info run(false);
    run.AddNode(TextKey::Make(L""), days.Detach());
    run.Balance();

    CSUUU2Info history;
    history.Load(path.c_str(), true);
    history.AppendTree(run);
    history.Balance();
    return history.Save(path.c_str(), true);
}

} // namespace suite::privacy
