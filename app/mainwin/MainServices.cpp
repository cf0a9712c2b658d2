// The main window's small services: help, the updater, minimise, the
// recycle-bin hot key, tool tips, the repaint of one control's area, a
// dropped folder, the shell's questions.
#include "app/mainwin/BoostRun.h"
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/ProgramFolderStart.h"
#include "foundation/logs/Guard.h"
#include "foundation/HelpFile.h"
#include <shellapi.h>

namespace {

constexpr LPCWSTR kHelpWindowTitle = L"Kel Veltrix Help";
constexpr DWORD kMainWindowHelpContext = 4000;

} // namespace

void CVantorelDlg::OnBnClickedBtnHelp()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnHelp"}, [&] {
        if (HWND help = ::FindWindowW(nullptr, kHelpWindowTitle)) {
            ::ShowWindow(help, SW_RESTORE);
            ::SetForegroundWindow(help);
            return;
        }
        // The file tested is the file opened.
        const CString helpFile = InstallFolderFile(L"Veltrix.chm");
        if (helpFile.IsEmpty() || GetFileAttributesW(helpFile) == INVALID_FILE_ATTRIBUTES)
            return;
        OpenHelpFile(m_hWnd, helpFile, kMainWindowHelpContext);
    });
}

void CVantorelDlg::OnBnClickedBtnFreshline()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnFreshline"},
            [&] { OpenInstalledProgram(InstallFolderFile(L"VTRUpdate.exe")); });
}

void CVantorelDlg::OnBnClickedButtonMinimize()
{
    Guarded({L"CVantorelDlg::OnBnClickedButtonMinimize"}, [&] { ShowWindow(SW_MINIMIZE); });
}

LRESULT CVantorelDlg::OnHotKey(WPARAM wParam, LPARAM lParam)
{
    return Guarded({L"CVantorelDlg::OnHotKey"}, LRESULT(0), [&]() -> LRESULT {
        EnsureBoostPage();
        return m_pBoostRun ? m_pBoostRun->Privacy().HandleRecycleHotKey(wParam, lParam) : 0;
    });
}

LRESULT CVantorelDlg::OnQueryDragIcon(WPARAM, LPARAM)
{
    return LRESULT(m_hIcon);
}

LRESULT CVantorelDlg::OnQueryEndSession(WPARAM wParam, LPARAM lParam)
{
    const LRESULT answer = DefWindowProc(WM_QUERYENDSESSION, wParam, lParam);
    if (!answer)
        PostQuitMessage(18);
    return answer;
}

void CVantorelDlg::UpdateWindowRect(CWnd* control)
{
    Guarded({L"CVantorelDlg::UpdateWindowRect"}, [&] {
        CRect rect;
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        InvalidateRect(&rect, TRUE);
    });
}

void CVantorelDlg::AttachToolTip(CWnd* control, UINT stringId)
{
    Guarded({L"CVantorelDlg::AttachToolTip"}, [&] {
        wchar_t text[260] = {};
        LoadStringW(AfxGetResourceHandle(), stringId, text, 260);
        if (m_pToolTip && control)
            m_pToolTip->AddTool(control, text);
    });
}

void CVantorelDlg::InsertToolTips()
{
    Guarded({L"CVantorelDlg::InsertToolTips"}, [&] {
        m_pToolTip = std::make_unique<CToolTipCtrlEx>();
        m_pToolTip->Create(this);
        const struct {
            int control;
            UINT text;
        } tips[] = {{IDC_BTN_REGISTRY, IDS_TIP_REGISTRY}, {IDC_BTN_PRIVACY, IDS_TIP_PRIVACY},
                    {IDC_BTN_INTERNET, IDS_TIP_INTERNET}, {IDC_BTN_RAM, IDS_TIP_RAM},
                    {IDC_BTN_SETTINGS, IDS_TIP_SETTINGS}, {IDC_BTN_HELP, IDS_TIP_HELP},
                    {IDC_BTN_SCHEDULER, IDS_TIP_SCHEDULER}, {IDC_BTN_FRESHLINE, IDS_TIP_FRESHLINE},
                    {IDC_BTN_EXPORT, IDS_TIP_EXPORT}, {IDC_BTN_PRODUCT_INFO, IDS_TIP_PRODUCT_INFO},
                    {IDC_BTN_BOOST, IDS_TIP_BOOST}, {IDC_BTN_DUPLICATE, IDS_TIP_DUPLICATE}};
        for (const auto& tip : tips)
            AttachToolTip(Item(tip.control), tip.text);
        m_pToolTip->Activate(TRUE);
    });
}
