/*
 * Defines two program-wide variables and a pump that dispatches the calling thread's queued
 * messages.
 */
#include "app/state/ProgramState.h"

volatile BYTE g_bStopScan = 0;
int g_nLanguageBase = 0;

void DoEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
