/*
 * Runs a modal dialog as the application's main window and counts the requests sent to it. The
 * dialog makes itself known to the app once its window exists and takes itself out again when it
 * ends. In between, each of the two messages raises its own counter, and the text is then written
 * anew from both.
 */
#include "app/placeholder/PlaceholderMainDialog.h"
#include "resources/VeltrixIds.h"

namespace {

class CPlaceholderMainDialog : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CPlaceholderMainDialog(CVantorelApp& app) : CDialog(IDD_VELTRIX_PLACEHOLDER), m_app(app) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Done here and not in the constructor, because the dialog has no window before DoModal
        // creates it.
        m_app.SetMainWindow(this);
        ShowCounts();
        return TRUE;
    }

    void OnCancel() override
    {
        // Cleared before the base class closes the dialog, so the app does not keep a window that
        // is going away.
        m_app.SetMainWindow(nullptr);
        CDialog::OnCancel();
    }

    // A second start asks the window to come forward.
    LRESULT OnRestore(WPARAM, LPARAM)
    {
        ++m_restoreRequests;
        ShowWindow(SW_RESTORE);
        ShowCounts();
        return 0;
    }

    // A second start with "SCHEDULAR": the user is told the scan was due.
    LRESULT OnScheduleScan(WPARAM, LPARAM)
    {
        ++m_scheduledRequests;
        SetDlgItemText(IDC_PLACEHOLDER_SCHEDULED,
                        L"Kel Veltrix was scheduled to automatically run the scan at this moment!");
        ShowCounts();
        return 1;
    }

private:
    void ShowCounts()
    {
        CString text;
        text.Format(L"Restore requests: %d\nScheduled scan requests: %d", m_restoreRequests, m_scheduledRequests);
        SetDlgItemText(IDC_PLACEHOLDER_REQUESTS, text);
    }

    CVantorelApp& m_app;
    int m_restoreRequests = 0;
    int m_scheduledRequests = 0;
};

BEGIN_MESSAGE_MAP(CPlaceholderMainDialog, CDialog)
    ON_MESSAGE(WM_VELTRIX_RESTORE, &CPlaceholderMainDialog::OnRestore)
    ON_MESSAGE(WM_VELTRIX_SCHEDULED_SCAN, &CPlaceholderMainDialog::OnScheduleScan)
END_MESSAGE_MAP()

} // namespace

void RunPlaceholderMainDialog(CVantorelApp& app)
{
    CPlaceholderMainDialog dialog(app);
    dialog.DoModal();
    // Covers an end that does not pass through OnCancel; the dialog object is still in scope here,
    // so the app's pointer does not outlive it.
    app.SetMainWindow(nullptr);
}
