/*
 * Shows one startup entry's data in an edit and hands the changed text back through m_strValue.
 * The caller fills m_strValue and m_bEditable first, OnInitDialog copies them into the controls,
 * and only the OK handler copies text the other way. Placing the controls is tied to painting:
 * each background erase fills the gradient and then runs AdjustControls.
 */
#include "tools/startuppage/ChangeValueDlg.h"
#include "classlib/DataExchange.h"
#include "foundation/logs/Guard.h"
#include "resources/StartupPageIds.h"
#include "foundation/state/ProgramState.h"
#include "controls/PageLook.h"

using namespace pagelook;

BEGIN_MESSAGE_MAP(CChangeValueDlg, CSkinnedDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_STARTUP_OK, &CChangeValueDlg::OnBnClickedButtonOk)
    ON_BN_CLICKED(IDC_STARTUP_CANCEL, &CChangeValueDlg::OnBnClickedButtonCancel)
END_MESSAGE_MAP()

CChangeValueDlg::CChangeValueDlg(CWnd* parent) : CSkinnedDialog(IDD_STARTUP_CHANGE, parent, kNoFramePicturesZero)
{
}

CChangeValueDlg::~CChangeValueDlg() = default;

void CChangeValueDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_STARTUP_TITLE, m_title);
    DDX_Control(dx, IDC_STARTUP_VALUE_EDIT, m_valueEdit);
    DDX_Control(dx, IDC_STARTUP_OK, m_okButton);
    DDX_Control(dx, IDC_STARTUP_CANCEL, m_cancelButton);
}

BOOL CChangeValueDlg::OnInitDialog()
{
    return Guarded({L"CChangeValueDlg::OnInitDialog "}, FALSE, [&] {
        // The base call comes first because the lines below need the controls that DoDataExchange
        // binds to their windows.
        CDialog::OnInitDialog();
        const CString title = PageString(*m_pDlgBitmaps, g_nLanguageBase, 157, L"Startup Change") +
                              PageString(*m_pDlgBitmaps, g_nLanguageBase, 152, L" - Kel Veltrix");
        m_title.SetFont(TitleFont());
        m_title.SetTextColor(RGB(0, 0, 0));
        m_title.SetWindowText(title);
        SetWindowText(title);
        SkinPushButton(m_cancelButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, 131, L"&Cancel"));
        SkinPushButton(m_okButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, 132, L"&OK"));
        m_valueEdit.SetWindowText(m_strValue);
        m_valueEdit.EnableWindow(m_bEditable);
        return TRUE;
    });
}

void CChangeValueDlg::OnBnClickedButtonOk()
{
    Guarded({L"CChangeValueDlg::OnBnClickedButtonOk "}, [&] {
        // Read while the edit still exists, since the caller looks at m_strValue only after the
        // dialog has ended. Cancel skips this step, so m_strValue then keeps the caller's text.
        m_valueEdit.GetWindowText(m_strValue);
        CDialog::OnOK();
    });
}

void CChangeValueDlg::OnBnClickedButtonCancel()
{
    EndDialog(0);
}

void CChangeValueDlg::AdjustControls()
{
    Guarded({L"CChangeValueDlg::AdjustControls "}, [&] {
        // An erase can arrive before the controls are bound; there is nothing to place then.
        if (!m_valueEdit.m_hWnd)
            return;
        CRect client, edit, button;
        GetClientRect(&client);
        m_valueEdit.GetWindowRect(&edit);
        m_cancelButton.GetWindowRect(&button);
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        const int top = client.bottom - 40;
        CDeferWindowPos batch(4);
        batch.Move(&m_title, nullptr, 15, 10, 0, 0, keep);
        // The edit stretches from x = 35 to 20 short of the right edge: a client 400 wide gives it
        // 345.
        batch.Move(&m_valueEdit, nullptr, 35, 90, client.right - 20 - 35, edit.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
        batch.Move(&m_cancelButton, nullptr, client.right - 10 - button.Width(), top, 0, 0, keep);
        // Both offsets use the width of Cancel, so the two buttons must be equally wide. With a
        // client 400 wide and buttons of 80, OK spans 220 to 300 and Cancel 310 to 390.
        batch.Move(&m_okButton, nullptr, client.right - 20 - 2 * button.Width(), top, 0, 0, keep);
        batch.End();
    });
}

BOOL CChangeValueDlg::OnEraseBkgnd(CDC* dc)
{
    return Guarded({L"CChangeValueDlg::OnEraseBkgnd "}, TRUE, [&] {
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->DoGradientFillForVeltrixPrivacyCleaner(dc, 1);
        AdjustControls();
        return TRUE;
    });
}

HBRUSH CChangeValueDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (wnd && wnd->GetDlgCtrlID() == IDC_STARTUP_TITLE) {
        dc->SetBkMode(TRANSPARENT);
        // The null brush paints nothing, so the gradient stays visible behind the title. It is a
        // stock object and must not be deleted.
        return (HBRUSH)::GetStockObject(NULL_BRUSH);
    }
    return brush;
}
