// The registry cleaner's pages alone on the screen for pictures: "ignore"
// shows the ignore list page in a window titled "Ignore list page", over
// three entries it puts on the startup category's ignore list in its own
// folder first. The program ends when its window is closed.
#include "cleaner/RecoverIgnoreList.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "controls/KelFont.h"
#include "testsupport/windows/PageProbeHost.h"
#include "resources/IgnoreListPageIds.h"

namespace {

class CCleanerPagesProbeApp : public CWinApp {
public:
    CCleanerPagesProbeApp() : CWinApp(L"Veltrix registry cleaner pages probe") {}
    BOOL InitInstance() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        CKelFont::Initialize(0);
        wchar_t path[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        CString folder(path);
        folder = folder.Left(folder.ReverseFind(L'\\') + 1) + L"IgnoreData";
        ::CreateDirectoryW(folder, nullptr);
        CVantorelScannerWrapper scanner;
        const LPCWSTR run = L"HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
        scanner.AddEntryInIgnoreDB(run, L"OldUpdater", L"C:\\Program Files\\Old\\update.exe", 0,
                                   L"Startup Program", 0);
        scanner.AddEntryInIgnoreDB(run, L"TrayHelper", L"C:\\Tools\\tray.exe /min", 0, L"Startup Program", 0);
        CRecoverIgnoreList page(&scanner);
        pageprobe::ShowPage(L"Ignore list page", page,
                            [&](CWnd& host) { return page.Create(IDD_IGNORE_LIST_PAGE, &host); });
        return FALSE;
    }
};

CCleanerPagesProbeApp theApp;

} // namespace
