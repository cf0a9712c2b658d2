/*
 * Turns the counts of one clean into the status line and the text for the last scan report.
 */
#include "cleaner/RemovalCounts.h"

CString RemovalCounts::StatusText() const
{
    CString text;
    text.Format(L"%d Invalid Registry Entries Quarantined", nDeleted);
    if (nFailed)
        text.AppendFormat(L", %d Could Not Be Removed", nFailed);
    // With 5 deleted, 2 failed and NoBackup the line reads "5 Invalid Registry Entries
    // Quarantined, 2 Could Not Be Removed. No backup of the entries could be written, so they were
    // kept."
    if (blockedBy != RemovalBlock::None)
        text += L". " + BlockText();
    return text;
}

CString RemovalCounts::BlockText() const
{
    switch (blockedBy) {
    case RemovalBlock::NoBackup:
        return L"No backup of the entries could be written, so they were kept.";
    case RemovalBlock::NoService:
        return L"The Veltrix service is not running or did not answer, so they were kept.";
    default:
        return CString();
    }
}

CString RemovalCounts::ReportText() const
{
    if (!nFailed)
        return L"Last Scan Entires Deleted";
    CString text;
    text.Format(L"%d Entries Deleted, %d Entries Not Deleted", nDeleted, nFailed);
    return text;
}
