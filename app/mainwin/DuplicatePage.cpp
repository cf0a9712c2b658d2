// The duplicate finder's page of the main window: its search and the
// cleaning of the ticked files.
#include "app/mainwin/MainWindowControls.h"
#include "foundation/Log.h"

void CVantorelDlg::StartDuplicateSearch()
{
    AddLogEntry(L"Duplicate search is not available in this build");
}

void CVantorelDlg::StartDuplicateClean()
{
    AddLogEntry(L"Duplicate clean is not available in this build");
}
