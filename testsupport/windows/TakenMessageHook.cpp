// TakenMessageHook.dll: the hook procedure of a TakenMessageWatch on a window
// of another process, loaded there by the system when the hook is set.
#include "testsupport/windows/TakenMessageWatch.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK TakenMessageHookProc(int code, WPARAM removal, LPARAM lParam)
{
    return windowtests::SignalTakenMessage(code, removal, lParam);
}
