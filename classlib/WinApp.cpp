/*
 * Starts a program, pumps its messages and ends it, around one application object. AfxWinMain
 * finds that object through g_app, which the constructor sets, so it must exist before the entry
 * runs. It fills in the launch fields and calls InitInstance, then Run, which alternates OnIdle
 * and PumpMessage. PumpMessage leaves its message in m_msgCur, where Run decides about idle work
 * and ExitInstance reads the exit code.
 */
#include "classlib/WinApp.h"
#include "classlib/FrameWnd.h"
#include "classlib/HandleMap.h"

IMPLEMENT_DYNAMIC(CWinApp, CObject)

namespace {

// Constant-initialized, so an application object built during another file's static initialization
// can set it. Not owned.
CWinApp* g_app = nullptr;
HINSTANCE g_resources = nullptr;

// Messages after which the idle work does not run again: they come often and
// change nothing an idle handler looks at.
bool StartsIdle(const MSG& msg)
{
    return msg.message != WM_PAINT && msg.message != WM_TIMER && msg.message != WM_MOUSEMOVE &&
           msg.message != WM_NCMOUSEMOVE && msg.message != 0x0118 /* the caret blink */;
}

} // namespace

CWinApp::CWinApp(LPCWSTR appName)
{
    g_app = this;
    m_hInstance = ::GetModuleHandleW(nullptr);
    if (appName) {
        m_appName = appName;
    } else {
        wchar_t path[MAX_PATH];
        DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        CString file(path, (int)length);
        // "C:\tools\demo.app.exe" gives "demo.app.exe", then "demo.app": the last dot counts. A
        // name whose last dot comes first, such as ".exe", stays whole.
        file = file.Mid(file.ReverseFind(L'\\') + 1);
        int dot = file.ReverseFind(L'.');
        m_appName = dot > 0 ? file.Left(dot) : file;
    }
    // Borrows the buffer of m_appName, whose text must not change while the caption is in use.
    m_pszAppName = m_appName;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::ExitInstance() { return (int)m_msgCur.wParam; }

BOOL CWinApp::OnIdle(LONG count)
{
    if (count == 0) {
        // The main window's bars bring their controls' states up to date.
        if (m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd) && dynamic_cast<CFrameWnd*>(m_pMainWnd))
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        AfxDeleteTempMaps();
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    // The walk's end is the main window's parent, so the main window itself still gets its turn.
    return CWnd::WalkPreTranslateTree(m_pMainWnd ? ::GetParent(m_pMainWnd->m_hWnd) : nullptr, msg);
}

BOOL CWinApp::PumpMessage()
{
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the pump.
    if (::GetMessageW(&m_msgCur, nullptr, 0, 0) <= 0)
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

int CWinApp::Run()
{
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        MSG peek;
        // Peeking leaves the message queued for PumpMessage. With the base OnIdle, an empty queue
        // brings one OnIdle(0) call, then a blocking wait.
        while (idle && !::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (StartsIdle(m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : ::GetModuleHandleW(nullptr); }

HINSTANCE AfxGetResourceHandle() { return g_resources ? g_resources : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE resources) { g_resources = resources; }

int AfxMessageBox(LPCWSTR text, UINT type, UINT helpId)
{
    // The owner is the thread's active window, else the main window when it
    // belongs to this thread (a box from a worker has no owner).
    HWND owner = ::GetActiveWindow();
    CWnd* main = AfxGetMainWnd();
    if (!owner && main && main->m_hWnd &&
        ::GetWindowThreadProcessId(main->m_hWnd, nullptr) == ::GetCurrentThreadId())
        owner = main->m_hWnd;
    LPCWSTR caption = g_app ? g_app->m_pszAppName : nullptr;
    return ::MessageBoxW(owner, text, caption, type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    CString text;
    LPCWSTR resource = nullptr;
    // A buffer size of 0 makes LoadStringW return a pointer into the resource itself. That text
    // need not be null-terminated, so it is copied by length.
    int length = ::LoadStringW(AfxGetResourceHandle(), promptId, reinterpret_cast<LPWSTR>(&resource), 0);
    if (length > 0)
        text = CString(resource, length);
    return AfxMessageBox(text, type, helpId == (UINT)-1 ? promptId : helpId);
}

int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int cmdShow)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = cmdLine ? cmdLine : L"";
    app->m_nCmdShow = cmdShow;
    // A failed start may already have made the main window, so it is destroyed before
    // ExitInstance; Run is skipped.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
