#include "cleaner/RemovalCounts.h"

CString RemovalCounts::StatusText() const
{
    CString text;
    text.Format(L"%d Invalid Registry Entries Quarantined", nDeleted);
    if (nFailed)
        text.AppendFormat(L", %d Could Not Be Removed", nFailed);
    return text;
}

CString RemovalCounts::ReportText() const
{
    if (!nFailed)
        return L"Last Scan Entires Deleted";
    CString text;
    text.Format(L"%d Entries Deleted, %d Entries Not Deleted", nDeleted, nFailed);
    return text;
}
