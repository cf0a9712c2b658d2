/*
 * Receives the engine's notifications during a scan or a listing and stores them in one list per
 * kind. Findings and progress are also printed at once, while ignored and recoverable entries are
 * kept silently for the command to print. The unreadable-list report is asked for separately,
 * after the scan or listing whose state it reads.
 */
#include "console/DriverScanner.h"
#include "engine/ignore/IgnoreListManager.h"
#include "foundation/ConsoleOutput.h"
#include <algorithm>

CDriverScanner::CDriverScanner()
{
    SetShowAdminIgnoreDb(ReadShowAdminIgnoreDb());
}

void CDriverScanner::OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                  int categoryId, int, const CString&, BYTE flag2, int count)
{
    PrintLine({L"FOUND", Decimal(categoryId), key, value, data, Decimal(flag1), Decimal(flag2), Decimal(count)});
    m_found.push_back({categoryId, key, value, data, flag1, flag2, count});
}

void CDriverScanner::OnIgnoreEntry(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                   int categoryId, int, const CString&, BYTE adminFlag, int count)
{
    // The administrator flag is stored in flag2, the field that holds a different flag for found
    // entries.
    m_ignored.push_back({categoryId, key, value, data, flag1, adminFlag, count});
}

void CDriverScanner::OnRecoverEntry(const CString& key, const CString& value, const CString& data, int categoryId,
                                    int valueType, const CString& backupFile)
{
    m_recoverable.push_back({key, value, data, categoryId, valueType, backupFile});
}

// The ids are taken by value, so sorting them here leaves the caller's list as it was.
bool CDriverScanner::PrintUnreadableIgnoreLists(std::vector<int> ids) const
{
    // Sorting has to come first, as unique drops only neighbouring duplicates: 7, 2, 7 becomes 2,
    // 7, 7 and then 2, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    bool any = false;
    for (int id : ids) {
        if (!IsIgnoreListUnreadable(id))
            continue;
        PrintLine({L"IGNORE LIST UNREADABLE", Decimal(id), CIgnoreListManager(id).GetFilePath()});
        any = true;
    }
    return any;
}

void CDriverScanner::OnScanProgress(int code)
{
    PrintLine({L"PROGRESS", Decimal(code)});
}
