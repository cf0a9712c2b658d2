// CVantorelApp::InitInstance: the program's start-up, step by step.
#include "app/VantorelApp.h"
#include "app/startup/AutoScanWait.h"
#include "app/startup/StartCommand.h"
#include "app/startup/SuiteEdition.h"
#include "app/startup/SuiteProgramStart.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/processes/SingleInstance.h"

namespace {

// Each start must ask for this same name, or a second one would not notice the first.
const wchar_t kSingleInstanceName[] = L"10E0F878-1C53-4062-819C-60C72CB78F5E";
const wchar_t kTrayProgram[] = L"VTRSysTray.exe";
const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

} // namespace

BOOL CVantorelApp::InitInstance()
{
    return Guarded({L"CVantorelApp::InitInstance()"}, FALSE, [&] { return StartUp(); });
}

// A positive lfHeight is a cell height in pixels, so the size is not scaled up with the DPI: 96
// gives 18, while 120 gives 14.
LOGFONTW CVantorelApp::AppFontDescription(int dpi)
{
    LOGFONTW description{};
    description.lfHeight = dpi <= 96 ? 18 : 14;
    description.lfWidth = 7;
    description.lfWeight = 700;
    // The structure was zeroed above and at most LF_FACESIZE - 1 characters are copied, so the
    // face name stays terminated.
    wcsncpy(description.lfFaceName, L"Calibri (Body)", LF_FACESIZE - 1);
    return description;
}

namespace {
constexpr UINT kRestoreAnswerWaitMs = 30000;
}

void CVantorelApp::ForwardToRunningInstance(bool scheduled)
{
    HWND running = nullptr;
    // Passing the previous hit back in continues the search behind it. A window with the right
    // class and title but without the mark is passed over, and the loop ends with running still
    // null when none bears it.
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, kMainWindowClass, kMainWindowTitle));)
        if (GetPropW(window, kMainWindowMark)) {
            running = window;
            break;
        }
    if (!running)
        return;
    if (scheduled) {
        // Posting returns at once, so the scheduled start does not wait for the scan.
        PostMessageW(running, WM_VELTRIX_SCHEDULED_SCAN, 0, 0);
        SetForegroundWindow(running);
    } else {
        // A first instance that hangs must not hang the second one too.
        DWORD_PTR ignored = 0;
        // The wait ends after 30000 ms, or sooner if the window is found to be hung; the answer is
        // not used.
        SendMessageTimeoutW(running, WM_VELTRIX_RESTORE, 0, 0, SMTO_ABORTIFHUNG, kRestoreAnswerWaitMs, &ignored);
    }
}

BOOL CVantorelApp::StartUp()
{
    m_bSuiteInstalled = IsSuiteInstalled() ? 1 : 0;
    m_strProductNum = ReadProductNumber();
    CreateUIFonts();
    CCPUInfo cpuInfo;
    const LOGFONTW appFont = AppFontDescription(cpuInfo.GetDpiValue());
    // The font object must be empty before a new font is created in it.
    m_fontApp.DeleteObject();
    m_fontApp.CreateFontIndirect(&appFont);
    AfxInitCommonControls();

    const StartCommand command = ParseStartCommand(GetCommandLineW());
    if (command.bAutoScan)
        Sleep(AutoScanWaitMs());

    // Both links are opened before the pages are routed, because the forwarders send through
    // m_ipcMgr. On older systems neither step happens.
    if (QRDIPCMgr::IsVistaOrLater()) {
        m_ipcMgr.Init();
        m_qrdMgr.Init();
        RouteCleanerPagesThroughForwarders();
    }
    if (!cpuInfo.IsAdmin() && RCIPCMgr::IsVistaOrLater())
        AddLogEntry(L"Admin Rights are not available!!!!", nullptr, nullptr, 1);

    // The tray program starts now only when no window opens; the main
    // window starts it once it has painted itself.
    CSingleInstance singleInstance;
    // singleInstance is a local of StartUp, so it lives until the modal main window has closed.
    // Moving it into a narrower scope would end it while the program still runs.
    if (!singleInstance.Create(kSingleInstanceName)) {
        StartTrayProgram();
        ForwardToRunningInstance(command.bScheduled);
        return FALSE;
    }

    // An automatic scan start goes on only for the suite's product number. With another number the
    // Run value is deleted and no window opens.
    if (m_strProductNum != kSuiteProductNumber && command.bAutoScan) {
        StartTrayProgram();
        CRegistry().DeleteValue(kRunKey, L"VeltrixAutoScan");
        return FALSE;
    }

    CRegistry().Set(CSTR_PRODUCT_KEY, L"ShowAdminIgnoreDb", (DWORD)(command.bOrlidenDb ? 1 : 0));
    OutputDebugStringW(L"Launching Veltrix dialog: Veltrix product ");

    if (m_runMainWindow)
        m_runMainWindow(*this);
    // A window that closed (or never opened) before it was painted.
    StartTrayProgram();
    // Clears the main window pointer here and the handle held by the link, since the window is
    // gone by now.
    SetMainWindow(nullptr);
    return FALSE;
}

void CVantorelApp::StartTrayProgram()
{
    if (m_bTrayStarted)
        return;
    // Set before the start, so a failed attempt is not repeated by a later call. The flag belongs
    // to this process; a second Veltrix.exe has its own.
    m_bTrayStarted = 1;
    StartSuiteProgram(kTrayProgram);
}
