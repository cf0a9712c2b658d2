// The entry of a windows program built on the class library; linked only into
// programs that have no entry of their own.
#include "classlib/WinApp.h"

extern "C" int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int cmdShow)
{
    return AfxWinMain(instance, previous, cmdLine, cmdShow);
}
