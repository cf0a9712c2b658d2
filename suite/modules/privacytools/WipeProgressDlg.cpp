/*
 * Shows a modal box for as long as a callback says that work is still going on. A window timer
 * asks the callback on the dialog's own thread, so the box keeps painting between questions, and
 * the first true answer ends the dialog.
 */
#include "suite/modules/privacytools/WipeProgressDlg.h"
#include "suite/modules/privacytools/PrivacyToolsIds.h"
#include "suite/modules/privacytools/SecureDeleteRun.h"
#include "suite/foundation/SuiteGuard.h"
#include <commctrl.h>

namespace suite {

namespace {
constexpr UINT_PTR kPollTimer = 1;
// The bar shows activity, not progress: m_step runs from 0 to 40 and wraps to 0, about ten seconds
// a sweep at 250 ms a step.
constexpr int kBarSteps = 40;
} // namespace

BEGIN_MESSAGE_MAP(CWipeProgressDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CWipeProgressDlg::CWipeProgressDlg(std::wstring text, std::function<bool()> ended, CWnd* parent)
    : CDialog(IDD_WIPE_PROGRESS, parent), m_text(std::move(text)), m_ended(std::move(ended))
{
}

BOOL CWipeProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(kWipeInProgressTitle);
    const std::wstring text = m_text + L"\nThis can take a long time.";
    ::SetDlgItemTextW(m_hWnd, IDC_WIPE_PROGRESS_TEXT, text.c_str());
    ::SendDlgItemMessageW(m_hWnd, IDC_WIPE_PROGRESS_BAR, PBM_SETRANGE32, 0, kBarSteps);
    // Work that is already over ends the dialog here, before a timer exists.
    if (m_ended())
        EndDialog(IDOK);
    else
        SetTimer(kPollTimer, IWipeWaiter::kPollMs, nullptr);
    return TRUE;
}

void CWipeProgressDlg::OnTimer(UINT_PTR id)
{
    SuiteGuarded({L"CWipeProgressDlg::OnTimer"}, [&] {
        if (id != kPollTimer)
            return;
        m_step = (m_step + 1) % (kBarSteps + 1);
        ::SendDlgItemMessageW(m_hWnd, IDC_WIPE_PROGRESS_BAR, PBM_SETPOS, m_step, 0);
        if (!m_ended())
            return;
        KillTimer(kPollTimer);
        EndDialog(IDOK);
    });
}

} // namespace suite
