// The library's entry: the application object starts when the library is
// loaded and ends when it is unloaded; DoModalADTDailog (ordinal 1) opens a
// module frame for the host.
//
// The host passes its window as a class library window object: the library
// reads only its handle (the first member after the object's table), as the
// host's and the library's copies of the class library lay CWnd out alike.
#include "suite/foundation/SuiteLog.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/CalcSizeDlg.h"
#include "suite/frame/FrameIds.h"
#include "suite/frame/MainFrame.h"

using namespace suite;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    CArdentisDLLApp& app = TheArdentisApp();
    if (reason == DLL_PROCESS_ATTACH) {
        ::DisableThreadLibraryCalls(instance);
        app.m_hInstance = instance;
        return app.InitInstance();
    }
    // At the process's end (reserved set) the scanner link and windows are
    // left as they are; an unload by FreeLibrary ends the application.
    if (reason == DLL_PROCESS_DETACH && !reserved && app.m_started)
        app.ExitInstance();
    return TRUE;
}

extern "C" __declspec(dllexport) int DoModalADTDailog(CWnd* parent, int type)
{
    CArdentisDLLApp& app = TheArdentisApp();
    app.ReplaceStringManager();
    HWND parentWindow = parent ? parent->m_hWnd : nullptr;
    {
        CCalcSizeDlg measure(parentWindow ? CWnd::FromHandle(parentWindow) : nullptr, false);
        measure.DoModal();
    }
    // Taken anew: the modal loop's idle work deletes the temporary window objects.
    CWnd* parentObject = parentWindow ? CWnd::FromHandle(parentWindow) : nullptr;
    app.m_moduleType = type;
    auto* frame = new CMainFrame;
    app.m_pMainWnd = frame;
    // A frame whose window could not be made has deleted itself.
    if (!frame->LoadFrame(IDR_ARDENTIS_FRAME, WS_OVERLAPPEDWINDOW, parentObject)) {
        wchar_t error[16];
        wsprintfW(error, L"%lu", ::GetLastError());
        AddLogEntry(L"The module frame could not be made: error %s", error);
        app.m_pMainWnd = nullptr;
        return 1;
    }
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    app.m_parentWindow = parentWindow;
    if (parentWindow)
        ::EnableWindow(parentWindow, FALSE);
    return 1;
}
