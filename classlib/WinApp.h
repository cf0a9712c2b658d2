// CWinApp: the program's one application object, made at namespace scope.
// The program's entry (AfxWinMain, called by the class library's wWinMain)
// runs InitInstance; when it succeeds, Run pumps the thread's messages until
// WM_QUIT, and the exit code is ExitInstance's result.
#pragma once
#include "classlib/Wnd.h"

class CWinApp : public CObject {
    DECLARE_DYNAMIC(CWinApp)
public:
    // appName: the caption of message boxes (default: the program's file name
    // without extension).
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    // The exit code of the program; the default is WM_QUIT's wParam, once Run saw it.
    virtual int ExitInstance();
    // The message pump: each message goes through PreTranslateMessage (unless
    // it takes it) to TranslateMessage/DispatchMessage; with the queue empty,
    // OnIdle(0), OnIdle(1)... runs until it returns FALSE, and again after
    // each message but WM_PAINT, WM_TIMER and mouse moves. Ends at WM_QUIT.
    virtual int Run();
    // TRUE when more idle work remains. The base, at count 0, has a frame
    // main window update its bars' controls (WM_IDLEUPDATECMDUI) and deletes
    // the thread's temporary objects; it returns FALSE from count 1.
    virtual BOOL OnIdle(LONG count);
    // Offers msg to the windows of the class library from its window up to the
    // main window (CWnd::PreTranslateMessage, which lets dialogs handle their
    // keys); TRUE when one took it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // One message of the queue through PreTranslateMessage and dispatch; FALSE at WM_QUIT.
    BOOL PumpMessage();

    HINSTANCE m_hInstance = nullptr;
    LPCWSTR m_lpCmdLine = L"";
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCWSTR m_pszAppName = nullptr;
    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur{};

private:
    CString m_appName;
};

CWinApp* AfxGetApp();
// The application's main window (null without one).
CWnd* AfxGetMainWnd();
// The program's module, and the module resources are loaded from (the same
// unless AfxSetResourceHandle chose another).
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);
// A message box over the application's active window with the application's
// name as caption; the button pressed (IDOK, ...). The id form loads its text
// from the string table.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = (UINT)-1);
// The program entry of a program with a CWinApp.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int cmdShow);
