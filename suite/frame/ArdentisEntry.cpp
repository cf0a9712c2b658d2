// The library's entry. DllMain only keeps the instance: nothing runs under
// the loader's lock. The application object starts at the first export call
// (DoModalADTDailog, ordinal 1, which opens a module frame for the host) and
// ends when its last frame is destroyed (CMainFrame::PostNcDestroy), on the
// frame's own thread. A host may unload the library while a frame is open:
// the first frame holds a reference of the library's own, kept for the
// process's life, so that the frame's code stays where the frame's window
// calls it.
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

namespace {

HINSTANCE g_instance = nullptr;

// The library's own reference, taken once a frame opens.
void HoldLibrary()
{
    static bool held = false;
    HMODULE self = nullptr;
    if (!held && ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                      reinterpret_cast<LPCWSTR>(&HoldLibrary), &self))
        held = true;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_instance = instance;
    return TRUE;
}

extern "C" __declspec(dllexport) int DoModalADTDailog(CWnd* parent, int type)
{
    CArdentisDLLApp& app = TheArdentisApp();
    if (!app.m_started) {
        app.m_hInstance = g_instance;
        if (!app.InitInstance())
            return 0;
    }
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
    HoldLibrary();
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    app.m_parentWindow = parentWindow;
    if (parentWindow)
        ::EnableWindow(parentWindow, FALSE);
    return 1;
}
