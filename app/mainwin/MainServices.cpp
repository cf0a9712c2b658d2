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

// Must equal the title of the help window exactly, or an open one is not found and the help is
// opened again.
constexpr LPCWSTR kHelpWindowTitle = L"Kel Veltrix Help";
constexpr DWORD kMainWindowHelpContext = 4000;

} // namespace

void CVantorelDlg::OnBnClickedBtnHelp()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnHelp"}, [&] {
        // A help window that is already open is reused. SW_RESTORE is needed as well as the
        // foreground call, which would leave a minimised window minimised.
        if (HWND help = ::FindWindowW(nullptr, kHelpWindowTitle)) {
            ::ShowWindow(help, SW_RESTORE);
            ::SetForegroundWindow(help);
            return;
        }
        // The file tested is the file opened.
        const CString helpFile = InstallFolderFile(L"Veltrix.chm");
        // With no path or no file the click ends without a message.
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
        // The hot key can arrive before the boost page was ever shown, so the page is made first.
        // The run is still tested, and without one the answer is 0.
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
    // The default handling gives the answer. On a refusal the quit is only posted, so this handler
    // still returns its answer before the message loop ends.
    const LRESULT answer = DefWindowProc(WM_QUERYENDSESSION, wParam, lParam);
    if (!answer)
        PostQuitMessage(18);
    return answer;
}

void CVantorelDlg::UpdateWindowRect(CWnd* control)
{
    Guarded({L"CVantorelDlg::UpdateWindowRect"}, [&] {
        CRect rect;
        // GetWindowRect gives screen coordinates while InvalidateRect expects client ones, hence
        // the conversion. The control must have a window. TRUE also has the background erased, so
        // nothing old remains under it.
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        InvalidateRect(&rect, TRUE);
    });
}

void CVantorelDlg::AttachToolTip(CWnd* control, UINT stringId)
{
    Guarded({L"CVantorelDlg::AttachToolTip"}, [&] {
        // Zeroed, so an unknown string id leaves an empty text. LoadStringW cuts longer strings to
        // 259 characters plus the terminating null.
        wchar_t text[260] = {};
        LoadStringW(AfxGetResourceHandle(), stringId, text, 260);
        // Without a tool tip window the call does nothing, so InsertToolTips has to create it
        // before attaching any.
        if (m_pToolTip && control)
            m_pToolTip->AddTool(control, text);
    });
}

void CVantorelDlg::InsertToolTips()
{
    Guarded({L"CVantorelDlg::InsertToolTips"}, [&] {
        // A second call would replace the tool tip window and free the former one; the table below
        // then registers its buttons with the new one.
        m_pToolTip = std::make_unique<CToolTipCtrlEx>();
        m_pToolTip->Create(this);
        const struct {
            CWnd* control;
            UINT text;
        } tips[] = {{&m_btnRegistry, IDS_TIP_REGISTRY}, {&m_btnPrivacy, IDS_TIP_PRIVACY},
                    {&m_btnInternet, IDS_TIP_INTERNET}, {&m_btnRam, IDS_TIP_RAM},
                    {&m_btnSettings, IDS_TIP_SETTINGS}, {&m_btnHelp, IDS_TIP_HELP},
                    {&m_btnScheduler, IDS_TIP_SCHEDULER}, {&m_btnFreshline, IDS_TIP_FRESHLINE},
                    {&m_btnExport, IDS_TIP_EXPORT}, {&m_btnProductInfo, IDS_TIP_PRODUCT_INFO},
                    {&m_btnBoost, IDS_TIP_BOOST}, {&m_btnDuplicate, IDS_TIP_DUPLICATE}};
        for (const auto& tip : tips)
            AttachToolTip(tip.control, tip.text);
        m_pToolTip->Activate(TRUE);
    });
}
