// The run buttons shared by the boost pages and the duplicate finder's page:
// Scan (1000), the caption button that scans or stops (1148) and Clean (1281,
// 1282). In boost mode they run the boost scan and clean; on the duplicate
// page the duplicate search and the cleaning of the ticked files.
#include "app/mainwin/MainWindowControls.h"
#include "foundation/logs/Guard.h"

void CVantorelDlg::OnBnClickedBtnScan()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnScan"}, [&] {
        if (m_bBoostMode == 1) {
            EnsureBoostPage();
            StartBoostScan();
        } else {
            StartDuplicateSearch();
        }
    });
}

void CVantorelDlg::OnBnClickedBtnScanStop()
{
    if (m_bScanIdle == 1)
        OnBnClickedBtnScan();
    else
        OnBnClickedBtnStop();
}

void CVantorelDlg::OnBnClickedBtnClean()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnClean"}, [&] {
        if (m_bBoostMode == 1)
            StartBoostClean();
        else
            StartDuplicateClean();
    });
}
