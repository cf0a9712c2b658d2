#include "suite/frame/CalcSizeDlg.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"

namespace suite {

CCalcSizeDlg::CCalcSizeDlg(CWnd* parent, bool maximise) : CDialog(IDD_CALC_SIZE, parent), m_maximise(maximise) {}

BOOL CCalcSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CArdentisDLLApp& app = TheArdentisApp();
    if (m_maximise) {
        ShowWindow(SW_MAXIMIZE);
        ManageDialogSize(this);
    }
    RECT client{};
    GetClientRect(&client);
    app.m_measuredClientRect = client;
    app.m_frameRect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    EndDialog(0);
    return TRUE;
}

void ManageDialogSize(CWnd* window)
{
    try {
        if (!window->IsZoomed() || !::FindWindowW(L"Shell_TrayWnd", nullptr))
            return;
        // The work area is the screen less the taskbar, on whichever edge it
        // stands (a taskbar that takes no room leaves the whole screen).
        RECT desktop{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
        desktop.right += 4;
        TheArdentisApp().m_frameRect = desktop;
        window->MoveWindow(&desktop, TRUE);
    } catch (...) {
        AddLogEntry(L"Exception caught in CLoomwatchDlgBitmaps::ManageDialogSize");
    }
}

} // namespace suite
