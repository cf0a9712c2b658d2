#include "suite/modules/privacytools/WipeProgressDlg.h"
#include "suite/modules/privacytools/PrivacyToolsIds.h"
#include "suite/foundation/SuiteGuard.h"
#include <commctrl.h>
#include <cstdio>

namespace suite {

namespace {
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 250;
constexpr int kBarSteps = 40;
} // namespace

BEGIN_MESSAGE_MAP(CWipeProgressDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CWipeProgressDlg::CWipeProgressDlg(IDriveWipeServer* server, std::wstring drives, CWnd* parent)
    : CDialog(IDD_WIPE_PROGRESS, parent), m_server(server), m_drives(std::move(drives))
{
}

BOOL CWipeProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(kWipeInProgressTitle);
    const std::wstring text = L"Wiping the free space of the drives " + m_drives + L"\nThis can take a long time.";
    ::SetDlgItemTextW(m_hWnd, IDC_WIPE_PROGRESS_TEXT, text.c_str());
    ::SendDlgItemMessageW(m_hWnd, IDC_WIPE_PROGRESS_BAR, PBM_SETRANGE32, 0, kBarSteps);
    m_started = ::GetTickCount();
    if (WipeEnded())
        EndDialog(IDOK);
    else
        SetTimer(kPollTimer, kPollMs, nullptr);
    return TRUE;
}

void CWipeProgressDlg::OnTimer(UINT_PTR id)
{
    SuiteGuarded({L"CWipeProgressDlg::OnTimer"}, [&] {
        if (id != kPollTimer)
            return;
        m_step = (m_step + 1) % (kBarSteps + 1);
        ::SendDlgItemMessageW(m_hWnd, IDC_WIPE_PROGRESS_BAR, PBM_SETPOS, m_step, 0);
        if (!WipeEnded())
            return;
        KillTimer(kPollTimer);
        EndDialog(IDOK);
    });
}

bool CWipeProgressDlg::WipeEnded()
{
    BYTE running = 0;
    LONG wiped = 0, notWiped = 0;
    if (!m_server || FAILED(m_server->GetLastWipe(&running, &wiped, &notWiped))) {
        m_outcome = WipeOutcome{};
        return true;
    }
    if (running)
        return false;
    m_outcome = WipeOutcome{wiped, notWiped, true};
    return true;
}

} // namespace suite
