// VTRSysTray.exe, the tray program: one copy per logon runs the hidden dialog
// for its whole life; a later copy asks the running one to show its icon
// again (Explorer loses it when it restarts) and ends.
#include "classlib/WinApp.h"
#include "foundation/processes/SingleInstance.h"
#include "tray/SystemTrayDlg.h"
#include "tray/TrayIds.h"
#include "tray/TrayLog.h"
#include <commctrl.h>
#include <objbase.h>

namespace {

const wchar_t kInstanceName[] = L"{9111DEBC-CD72-4677-9D95-E9785D59CFE5}";
constexpr UINT kAnswerTimeoutMs = 10000;

BOOL CALLBACK EnumWindowsProc(HWND window, LPARAM)
{
    return TrayGuarded({L"CALLBACK EnumWindowsProc"}, FALSE, [&] {
        if (!::GetPropW(window, kTrayWindowProperty))
            return TRUE;
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutW(window, kTrayShowIconMessage, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer);
        return FALSE;
    });
}

class CVantorelSystemTrayApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        return TrayGuarded({L"CVantorelSystemTrayApp::InitInstance"}, FALSE, [&] {
            INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES};
            ::InitCommonControlsEx(&classes);
            CWinApp::InitInstance();
            if (!m_instance.Create(kInstanceName)) {
                // Whether or not the running tray shows its splash title.
                ::EnumWindows(EnumWindowsProc, 0);
                return FALSE;
            }
            ::CoInitialize(nullptr);
            CVantorelSystemTrayDlg dialog;
            m_pMainWnd = &dialog;
            dialog.DoModal();
            m_pMainWnd = nullptr;
            ::CoUninitialize();
            return FALSE;
        });
    }

    int ExitInstance() override
    {
        return TrayGuarded({L"CVantorelSystemTrayApp::ExitInstance"}, 0, [&] { return CWinApp::ExitInstance(); });
    }

private:
    CSingleInstance m_instance;
};

CVantorelSystemTrayApp theApp;

} // namespace
