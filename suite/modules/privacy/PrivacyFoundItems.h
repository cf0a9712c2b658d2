// The privacy guard's found-items store: what the page's own cleaning steps
// did in a run (an option text and a detail text a record, under a running
// key that keeps growing for the life of the store), merged into the history
// file PrivacyGuard.DB at the end of every run:
//   "" -> the run's day (local midnight, seconds since 1970)
//      -> the second of that day of the save -> the store's records.
// Used by one thread at a time. No window code here.
#pragma once
#include "suite/foundation/HistoryRun.h"
#include <cstdint>
#include <ctime>
#include <string>

namespace suite::privacy {

inline constexpr wchar_t kPrivacyHistoryFile[] = L"PrivacyGuard.DB";

class CPrivacyFoundItems {
public:
    // The option text of the records that follow (the heading of a step).
    void SetOption(const std::wstring& option) { m_option = option; }
    // Appends a record of the current option with this detail text under the
    // next key; false when memory ran out.
    bool Add(const std::wstring& detail);

    // Merges the store into the history file at path (made when missing; a
    // damaged one is set aside by the tree classes; one that cannot be read
    // is kept, without the run) as the entry of the time now, then empties
    // the store; the running key keeps its value. True when it was saved.
    bool SaveTo(const std::wstring& path, time_t now);
    void Clear() { m_items.RemoveAll(); }

    size_t Count() const { return m_items.Count(); }
    uint32_t RunningKey() const { return m_key; }
    CU2Info& Items() { return m_items; }

    // Seconds of the local day at a time, and the time of that day's midnight.
    static uint32_t SecondOfDay(time_t at);

private:
    CU2Info m_items;
    uint32_t m_key = 0;
    std::wstring m_option;
};

} // namespace suite::privacy
