/*
 * Gathers the entries of one ignore listing after Begin and answers look-ups, with Take and Holds
 * building the same joined lower-case key so that an entry matches whatever its case.
 */
#include "suite/foundation/ListedEntries.h"
#include "suite/foundation/RecordText.h"
#include <cstring>

namespace suite {

void CListedEntries::Begin()
{
    m_active = true;
    m_complete = false;
    m_entries.clear();
}

bool CListedEntries::Take(const BYTE* bytes)
{
    if (!m_active)
        return false;
    RCPipeRecord record;
    std::memcpy(&record, bytes, sizeof record);
    if (record.code == kIgnoreListComplete) {
        m_complete = true;
        return true;
    }
    if (record.code != kIgnoreListEntry)
        return false;
    CString key, value, data;
    // When one of the texts cannot be read the entry is not stored, yet the record still counts as
    // the listing's.
    if (ReadRecordText(record.key, key) && ReadRecordText(record.valueName, value) &&
        ReadRecordText(record.data, data))
        m_entries.insert(Joined(key, value, data));
    return true;
}

bool CListedEntries::Holds(const CString& key, const CString& value, const CString& data) const
{
    return m_entries.count(Joined(key, value, data)) != 0;
}

std::wstring CListedEntries::Joined(const CString& key, const CString& value, const CString& data)
{
    // Without the separator, "ab" with "c" and "a" with "bc" would join to the same entry.
    CString joined = key + L"\n" + value + L"\n" + data;
    joined.MakeLower();
    return std::wstring(joined.GetString());
}

} // namespace suite
