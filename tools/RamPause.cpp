/*
 * Sends pauses through an atomic function pointer, so the replacement can be swapped while another
 * thread is pausing.
 */
#include "tools/RamPause.h"
#include <windows.h>
#include <atomic>

namespace {
std::atomic<RamPauseFunction> g_pause{nullptr};
}

void RamPause(DWORD milliseconds)
{
    if (RamPauseFunction pause = g_pause.load())
        pause(milliseconds);
    else
        Sleep(milliseconds);
}

RamPauseFunction SetRamPause(RamPauseFunction pause) { return g_pause.exchange(pause); }
