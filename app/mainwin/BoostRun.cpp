// The boost run: the scan of the chosen modules on a worker thread, and the
// clean of what it found.
#include "app/mainwin/MainWindowControls.h"
#include "foundation/Log.h"

void CVantorelDlg::StartBoostScan()
{
    AddLogEntry(L"Boost scan is not available in this build");
}

void CVantorelDlg::StartBoostClean()
{
    AddLogEntry(L"Boost clean is not available in this build");
}
