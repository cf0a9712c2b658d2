#include "foundation/state/ProgramState.h"
#include "classlib/WinApp.h"

std::atomic<BYTE> g_bStopScan{0};
int g_nLanguageBase = 0;

void DoEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The quit belongs to the caller's own message loop: put it back.
        if (message.message == WM_QUIT) {
            PostQuitMessage((int)message.wParam);
            return;
        }
        CWinApp* app = AfxGetApp();
        if (app && app->PreTranslateMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
