/*
 * Restores the ticked entries of a two-level tree in separate passes: gather the ticked child
 * rows, restore their records while removing the rows that succeed, then drop childless parents.
 * Each entry goes either to the scanner or to the service, and the outcome is counted in a tally
 * that RecoverResultText turns into the user's message.
 */
#include "cleaner/CheckedRowsRecovery.h"
#include "foundation/state/ProgramState.h"
#include "cleaner/ServiceRecoverer.h"
#include "cleaner/UserRootKeys.h"
#include "controls/LoomwatchTreeCtrl.h"
#include "engine/scan/SystemScanner.h"
#include "foundation/logs/Log.h"
#include <algorithm>

BYTE RecoverRecordedEntry(CSystemScanner& scanner, const CRecoverRecord& record)
{
    if (!RegistryWorkGoesThroughService())
        return scanner.Recover(record.key, record.value, record.data, record.valueType, record.backupFile);
    CServiceRecoverer* service = GetServiceRecoverer();
    if (!service) {
        AddLogEntry(L"No service link: %s not recovered", record.key);
        // Zero counts as a failure in RecoverCheckedRows, so the row stays listed.
        return 0;
    }
    // A service's own HKEY_CURRENT_USER belongs to its account, hence the key is rewritten for the
    // logged-on user's root.
    return service->Recover(ToServiceKeyForm(record.key, LoggedOnUserRoot()), record.value, record.data,
                            record.valueType, record.backupFile);
}

RecoverTally RecoverCheckedRows(CLoomwatchTreeCtrl& tree, const std::vector<CRecoverRecord>& records,
                                CSystemScanner* scanner, LPCWSTR failedText,
                                const std::function<void(const CRecoverRecord&, const CString&)>& afterRestore)
{
    RecoverTally tally;
    struct CheckedRow {
        HTREEITEM row;
        size_t record;
    };
    // Gathered before any restoring, since deleting rows during the walk would break the step to
    // the next sibling.
    std::vector<CheckedRow> checked;
    CNewTreeListCtrl& rows = tree.GetTreeCtrl();
    for (HTREEITEM parent = tree.GetRootItem(); parent; parent = tree.GetNextItem(parent, TVGN_NEXT)) {
        for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextItem(child, TVGN_NEXT)) {
            if (!tree.GetCheck(child))
                continue;
            tally.anyChecked = true;
            const DWORD data = rows.GetItemData(child);
            // With 3 records, data 1 to 3 means records 0 to 2. A row with 0 or 4 sets anyChecked
            // but enters neither count.
            if (data > 0 && data <= records.size())
                checked.push_back({child, data - 1});
        }
    }
    if (!scanner)
        return tally;
    std::stable_sort(checked.begin(), checked.end(),
                     [](const CheckedRow& a, const CheckedRow& b) { return a.record > b.record; });
    for (const CheckedRow& c : checked) {
        const CRecoverRecord& record = records[c.record];
        const CString shownKey = tree.GetItemText(c.row, kRecoverColumnKey);
        if (RecoverRecordedEntry(*scanner, record)) {
            AddLogEntry(L"%s   :   Recovered Successfully", shownKey);
            ++tally.recovered;
            tally.restored.push_back(record);
            if (afterRestore)
                afterRestore(record, shownKey);
            tree.DeleteItem(c.row);
        } else {
            AddLogEntry(failedText, shownKey);
            ++tally.notRecovered;
        }
        // Handlers run from here must leave the remaining checked rows and the records alone, as
        // their handles and indexes are still in use.
        DoEvents();
    }
    for (HTREEITEM parent = tree.GetRootItem(); parent;) {
        // Fetched first, because a deleted parent can no longer lead to its sibling.
        const HTREEITEM next = tree.GetNextItem(parent, TVGN_NEXT);
        if (!tree.ItemHasChildren(parent))
            tree.DeleteItem(parent);
        parent = next;
    }
    return tally;
}

CString RecoverResultText(LPCWSTR doneText, const RecoverTally& tally)
{
    // Also true when nothing was restored at all, so callers need anyChecked to tell that case
    // apart.
    if (tally.notRecovered == 0)
        return doneText;
    CString text;
    text.Format(L"\n\n\nEntries recovered: %d\nEntries not recovered (still listed): %d", tally.recovered,
                tally.notRecovered);
    return text;
}
