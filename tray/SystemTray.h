// CSystemTray: the tray's icon in the notification area and the small hidden
// window that receives its mouse messages: a right click opens the menu (owned
// by the hidden dialog, which gets the chosen command), a double click starts
// the main program. A restarted Explorer ("TaskbarCreated") gets the icon again.
#pragma once
#include "classlib/Wnd.h"
#include "tray/MenuXP.h"
#include <shellapi.h>

class CSystemTray : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT kIconId = 1;
    static constexpr const wchar_t* kTip = L"Kel Veltrix";

    CSystemTray() = default;
    ~CSystemTray() override;

    // Makes the window, the menu and the icon; menuOwner gets the menu's
    // commands and its owner-draw messages. Returns 0.
    int Create(CWnd* menuOwner, UINT callbackMessage, LPCWSTR tip, HICON icon);
    BOOL ShowIcon();
    BOOL Remove();
    // Starts Veltrix.exe of the program folder; false when it is not there
    // or could not be started.
    static bool StartRegistryCleaner();

    CMenuXP& Menu() { return m_menu; }
    const NOTIFYICONDATAW& IconData() const { return m_tnd; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnUserMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTaskbarCreated(WPARAM, LPARAM);
    void BuildMenu();

    NOTIFYICONDATAW m_tnd{};
    CMenuXP m_menu;
    CWnd* m_pMenuOwner = nullptr;
};

// The program folder (the tray's own, ending with a backslash) and a file in it.
CString TrayProgramFolder();
CString TrayProgramFile(LPCWSTR name);
