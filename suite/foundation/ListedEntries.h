// CListedEntries: the entries of one ignore listing (2001 records until the
// listing's end, 2003), for a page that looks at what an ignore-list change
// did when the scanner does not confirm it: after the changes, the page asks
// for the listing, and an added entry is done once the listing holds it, a
// removed one once the ended listing lacks it. Texts compare without regard
// to case.
#pragma once
#include "classlib/String.h"
#include "suite/foundation/PipeRecords.h"
#include <set>
#include <string>

namespace suite {

class CListedEntries {
public:
    // A listing is awaited from now on; the earlier one is forgotten.
    void Begin();
    // No listing is awaited any more.
    void End() { m_active = false; }
    bool Active() const { return m_active; }
    // A record of the scanner while a listing is awaited: true when it was
    // the listing's (an entry or its end).
    bool Take(const BYTE* record);
    bool Complete() const { return m_complete; }
    bool Holds(const CString& key, const CString& value, const CString& data) const;

private:
    static std::wstring Joined(const CString& key, const CString& value, const CString& data);

    bool m_active = false;
    bool m_complete = false;
    std::set<std::wstring> m_entries;
};

} // namespace suite
