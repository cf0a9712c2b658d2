/*
 * Drives the tray program from one modal dialog. OnInitDialog marks the window for a second
 * instance, makes the icon, starts the scheduler and shows or skips the splash. After that the
 * message map does the work: as the menu's owner the dialog gets its commands and owner-draw
 * messages, and hands the drawing to CMenuXP. OnExitClick takes down icon and scheduler and ends
 * the modal loop.
 */
#include "tray/SystemTrayDlg.h"
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/SettingsRecord.h"
#include "controls/MessageBox.h"
#include "foundation/registry/Registry.h"
#include "tray/TrayIds.h"
#include "tray/TrayLog.h"

BEGIN_MESSAGE_MAP(CVantorelSystemTrayDlg, CJpegDialog)
    ON_MESSAGE(WM_SYSCOMMAND, &CVantorelSystemTrayDlg::OnSysCommand)
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_QUERYDRAGICON, &CVantorelSystemTrayDlg::OnQueryDragIcon)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_MESSAGE(WM_MENUCHAR, &CVantorelSystemTrayDlg::OnMenuChar)
    ON_COMMAND(ID_TRAY_START_MAIN, &CVantorelSystemTrayDlg::OnRegistryCleanerClick)
    ON_COMMAND(ID_TRAY_HELP, &CVantorelSystemTrayDlg::OnHelpClick)
    ON_COMMAND(ID_TRAY_ABOUT, &CVantorelSystemTrayDlg::OnAboutClick)
    ON_COMMAND(ID_TRAY_EXIT, &CVantorelSystemTrayDlg::OnExitClick)
    ON_MESSAGE(kTrayShowIconMessage, &CVantorelSystemTrayDlg::OnShowIcon)
END_MESSAGE_MAP()

namespace {
// FindWindowW compares the whole title, so this text must equal the help viewer's title, or a
// click on Help opens the file again instead of raising the open window.
const wchar_t kHelpWindowTitle[] = L"Kel Veltrix Help";
}

CVantorelSystemTrayDlg::CVantorelSystemTrayDlg(CWnd* parent) : CJpegDialog(IDD_SYSTEM_TRAY, parent)
{
    m_hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_TRAY_PROGRAM));
}

CVantorelSystemTrayDlg::~CVantorelSystemTrayDlg()
{
    // After OnExitClick both steps have already run; they are repeated for a dialog that ended
    // another way, so Stop and Remove must bear a second call.
    m_scheduler.Stop();
    m_TrayIcon.Remove();
}

BOOL CVantorelSystemTrayDlg::OnInitDialog()
{
    return TrayGuarded({L"CVantorelSystemTrayDlg::OnInitDialog"}, FALSE, [&] {
        CJpegDialog::OnInitDialog();
        SendMessage(WM_SETICON, ICON_BIG, LPARAM(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, LPARAM(m_hIcon));
        ::SetPropW(m_hWnd, kTrayWindowProperty, HANDLE(1));
        m_TrayIcon.Create(this, kTrayCallbackMessage, L"", m_hIcon);
        SchedulerSetup setup;
        setup.programFolder = TrayProgramFolder();
        setup.periodMs = SchedulerPeriodMs();
        m_scheduler.Start(setup);
        // A tool window stays off the taskbar and out of Alt+Tab. The style changes before the
        // splash is set up, so no button appears with it.
        ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
        ShowSplash();
        return TRUE;
    });
}

void CVantorelSystemTrayDlg::ShowSplash()
{
    // Without the key no splash (where the settings dialog would show all on).
    const CSettingsRecord settings;
    CRegistry registry;
    // Must come before KeyExists: a 32-bit process could otherwise be redirected to its own
    // registry view and miss the key.
    registry.Set64BitView(TRUE);
    const bool splash = registry.KeyExists(settings.SettingsKey()) && settings.IsOn(SettingsSwitch::Splash);
    if (!splash) {
        // At zero size the dialog can be shown with nothing to see, and it still receives its
        // messages.
        MoveWindow(0, 0, 0, 0);
        return;
    }
    // A picture that does not load is just not drawn; the window is still centred and shrinks when
    // the timer fires.
    if (Load(MAKEINTRESOURCEW(IDR_TRAY_SPLASH), kTrayPictureType))
        Draw();
    // Without an owner: in the middle of the screen's work area.
    CenterWindow();
    m_nTimer = SetTimer(kSplashTimer, kSplashMs, nullptr);
    SetWindowText(kTraySplashTitle);
}

HBRUSH CVantorelSystemTrayDlg::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor)
{
    // The dialog has no controls: every part takes the default colours.
    return TrayGuarded({L"CVantorelSystemTrayDlg::OnCtlColor"}, HBRUSH(nullptr),
                       [&] { return CJpegDialog::OnCtlColor(dc, window, ctlColor); });
}

void CVantorelSystemTrayDlg::OnTimer(UINT_PTR id)
{
    TrayGuarded({L"CVantorelSystemTrayDlg::OnTimer"}, [&] {
        if (id == kSplashTimer) {
            // A window timer repeats until it is killed, so the first tick ends it. The dialog
            // itself lives on at zero size.
            KillTimer(kSplashTimer);
            MoveWindow(0, 0, 0, 0);
        }
        Default();
    });
}

LRESULT CVantorelSystemTrayDlg::OnSysCommand(WPARAM wParam, LPARAM lParam)
{
    return TrayGuarded({L"CVantorelSystemTrayDlg::OnSysCommand"}, LRESULT(0), [&] {
        // Windows uses the low four bits of a system command itself, so they are masked off first:
        // 0x12 also counts as 0x10.
        if ((wParam & 0xFFF0) == 0x10) {
            OnAboutClick();
            return LRESULT(0);
        }
        return Default();
    });
}

void CVantorelSystemTrayDlg::OnMeasureItem(int, LPMEASUREITEMSTRUCT measure)
{
    if (measure->CtlType == ODT_MENU)
        m_TrayIcon.Menu().MeasureItem(measure);
}

void CVantorelSystemTrayDlg::OnDrawItem(int, LPDRAWITEMSTRUCT draw)
{
    if (draw->CtlType == ODT_MENU)
        m_TrayIcon.Menu().DrawItem(draw);
}

LRESULT CVantorelSystemTrayDlg::OnMenuChar(WPARAM wParam, LPARAM lParam)
{
    // Windows cannot match a typed letter to an owner-drawn item, so CMenuXP does it. lParam holds
    // the active menu; a different one gets the default handling.
    if (HMENU(lParam) == m_TrayIcon.Menu().m_hMenu)
        return m_TrayIcon.Menu().MenuChar(wchar_t(LOWORD(wParam)));
    return Default();
}

void CVantorelSystemTrayDlg::OnRegistryCleanerClick()
{
    TrayGuarded({L"CVantorelSystemTrayDlg::OnRegistryCleanerClick"}, [&] {
        if (CSystemTray::StartRegistryCleaner())
            return;
        const CString program = TrayProgramFile(L"Veltrix.exe");
        // Only a missing file gets the message box; if Veltrix.exe exists but did not start, the
        // click ends silently.
        if (::GetFileAttributesW(program) != INVALID_FILE_ATTRIBUTES)
            return;
        CMessageBox box(this);
        box.m_strMessage.Format(L"\n\n\nFile Not Found : \n\n %s", program.GetString());
        box.DoModal();
    });
}

void CVantorelSystemTrayDlg::OnHelpClick()
{
    TrayGuarded({L"CVantorelSystemTrayDlg::OnHelpClick"}, [&] {
        if (HWND viewer = ::FindWindowW(nullptr, kHelpWindowTitle)) {
            ::ShowWindow(viewer, SW_RESTORE);
            ::SetForegroundWindow(viewer);
            return;
        }
        const CString help = TrayProgramFile(L"Veltrix.chm");
        if (::GetFileAttributesW(help) != INVALID_FILE_ATTRIBUTES)
            ::ShellExecuteW(nullptr, L"Open", help, nullptr, nullptr, SW_SHOWNORMAL);
    });
}

void CVantorelSystemTrayDlg::OnAboutClick()
{
    TrayGuarded({L"CVantorelSystemTrayDlg::OnAboutClick"}, [&] {
        // The box's own message loop still delivers tray commands, so a second click can arrive
        // while it is open.
        if (m_bAboutOpen)
            return;
        m_bAboutOpen = true;
        CAbout about(nullptr);
        // Points to a local object, so it is valid only during DoModal; OnExitClick uses it to
        // close the box.
        m_pAbout = &about;
        about.DoModal();
        m_pAbout = nullptr;
        m_bAboutOpen = false;
    });
}

void CVantorelSystemTrayDlg::OnExitClick()
{
    TrayGuarded({L"CVantorelSystemTrayDlg::OnExitClick"}, [&] {
        // The icon goes first: Stop waits for the scheduler thread to end, and meanwhile there is
        // nothing left to click.
        m_TrayIcon.Remove();
        m_scheduler.Stop();
        EndDialog(IDOK);
        // An open about box would hold the program in its own loop.
        if (m_pAbout)
            m_pAbout->EndDialog(IDCANCEL);
    });
}

LRESULT CVantorelSystemTrayDlg::OnShowIcon(WPARAM, LPARAM)
{
    // The second instance waits for this handler to return but ignores the value, so 0 goes back
    // even after an exception.
    TrayGuarded({L"CVantorelSystemTrayDlg::OnShowIcon"}, [&] { m_TrayIcon.ShowIcon(); });
    return 0;
}
