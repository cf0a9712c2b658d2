/*
 * Keeps an icon in the taskbar's notification area and answers the mouse on it: a right click
 * opens the popup menu, a double click starts Veltrix.exe. Create makes a window that stays
 * hidden, builds the menu from a table and fills m_tnd, the icon data that ShowIcon and Remove
 * hand to the shell. Mouse events come back to that window as a message and reach OnUserMessage
 * through the message map. Commands chosen in the menu go to the owner window passed to Create.
 */
#include "tray/SystemTray.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "tray/TrayIds.h"
#include "tray/TrayLog.h"

namespace {

// The shell broadcasts this message when it creates the taskbar, for instance after Explorer
// restarts; earlier icons are gone then and must be added again.
const UINT g_taskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");

// Loaded without LR_SHARED, so each call yields a handle of its own, which the menu record can
// own.
HICON TrayIcon(UINT id)
{
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
}

struct MenuLine {
    UINT id;  // 0: a separator
    LPCWSTR text;
    UINT icon;
};
// The rows are in menu order. BuildMenu makes position 0 the default item, so the start command
// has to stay first.
constexpr MenuLine kMenu[] = {
    {ID_TRAY_START_MAIN, L"Kel Veltrix  ", IDI_TRAY_PROGRAM},
    {ID_TRAY_HELP, L"&Help", IDI_TRAY_HELP},
    {0, nullptr, 0},
    {ID_TRAY_ABOUT, L"About", IDI_TRAY_ABOUT},
    {0, nullptr, 0},
    {ID_TRAY_EXIT, L"&Exit", IDI_TRAY_EXIT},
};

} // namespace

BEGIN_MESSAGE_MAP(CSystemTray, CWnd)
    ON_MESSAGE(kTrayCallbackMessage, &CSystemTray::OnUserMessage)
    ON_REGISTERED_MESSAGE(g_taskbarCreated, &CSystemTray::OnTaskbarCreated)
END_MESSAGE_MAP()

CString TrayProgramFolder()
{
    CCPUInfo info;
    return info.GetInstallPath();
}

CString TrayProgramFile(LPCWSTR name) { return TrayProgramFolder() + name; }

// The icon goes first, because the shell identifies it by the window handle and the ID.
CSystemTray::~CSystemTray()
{
    Remove();
    if (m_hWnd)
        DestroyWindow();
}

int CSystemTray::Create(CWnd* menuOwner, UINT callbackMessage, LPCWSTR, HICON icon)
{
    return TrayGuarded({L"CSystemTray::Create"}, 0, [&] {
        m_pMenuOwner = menuOwner;
        // A top-level window and not a message-only one, as broadcasts such as TaskbarCreated do
        // not reach the latter.
        CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 51, 31, nullptr, nullptr);
        BuildMenu();
        m_tnd.cbSize = NOTIFYICONDATAW_V2_SIZE;
        m_tnd.hWnd = m_hWnd;
        m_tnd.uID = kIconId;
        m_tnd.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        // Has to equal kTrayCallbackMessage, the one value the message map routes to
        // OnUserMessage.
        m_tnd.uCallbackMessage = callbackMessage;
        m_tnd.hIcon = icon;
        ::lstrcpynW(m_tnd.szTip, kTip, ARRAYSIZE(m_tnd.szTip));
        ShowIcon();
        return 0;
    });
}

void CSystemTray::BuildMenu()
{
    m_menu.CreatePopupMenu();
    for (const MenuLine& line : kMenu) {
        if (line.id == 0)
            m_menu.AppendSeparator();
        else
            m_menu.AppendODMenu(MF_STRING, new CMenuXPText(line.id, line.text, TrayIcon(line.icon)));
        if (line.id == ID_TRAY_START_MAIN)
            m_menu.SetDefaultItem(0, TRUE);
    }
}

BOOL CSystemTray::ShowIcon()
{
    return TrayGuarded({L"CSystemTray::ShowIcon"}, FALSE, [&] {
        if (!m_hWnd)
            return FALSE;
        // Already there (a second instance asked while it showed): the same data again.
        return ::Shell_NotifyIconW(NIM_ADD, &m_tnd) || ::Shell_NotifyIconW(NIM_MODIFY, &m_tnd) ? TRUE : FALSE;
    });
}

BOOL CSystemTray::Remove()
{
    return TrayGuarded({L"CSystemTray::Remove"}, FALSE, [&] {
        return m_tnd.hWnd && ::Shell_NotifyIconW(NIM_DELETE, &m_tnd) ? TRUE : FALSE;
    });
}

bool CSystemTray::StartRegistryCleaner()
{
    return TrayGuarded({L"CSystemTray::StartRegistryCleaner"}, false, [&]() -> bool {
        const CString program = TrayProgramFile(L"Veltrix.exe");
        if (::GetFileAttributesW(program) == INVALID_FILE_ATTRIBUTES)
            return false;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        // The path goes in as the application name, so spaces in it need no quotes. Closing the
        // handles afterwards does not end the program.
        if (!::CreateProcessW(program, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return false;
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        return true;
    });
}

LRESULT CSystemTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return TrayGuarded({L"CSystemTray::WindowProc"}, LRESULT(0),
                       [&] { return CWnd::WindowProc(message, wParam, lParam); });
}

LRESULT CSystemTray::OnTaskbarCreated(WPARAM, LPARAM)
{
    ShowIcon();
    return 0;
}

LRESULT CSystemTray::OnUserMessage(WPARAM, LPARAM lParam)
{
    return TrayGuarded({L"CSystemTray::OnUserMessage"}, LRESULT(0), [&] {
        HWND owner = m_pMenuOwner ? m_pMenuOwner->m_hWnd : nullptr;
        switch (LOWORD(lParam)) {
        // The owner must be in the foreground before the menu opens, or a click elsewhere would
        // not close it; the WM_NULL posted afterwards belongs to the same known remedy.
        case WM_RBUTTONUP: {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ::SetForegroundWindow(owner);
            ::TrackPopupMenu(m_menu.m_hMenu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
            ::PostMessageW(owner, WM_NULL, 0, 0);
            break;
        }
        case WM_LBUTTONDBLCLK:
            ::SetForegroundWindow(owner);
            StartRegistryCleaner();
            break;
        default:
            break;
        }
        return LRESULT(0);
    });
}
