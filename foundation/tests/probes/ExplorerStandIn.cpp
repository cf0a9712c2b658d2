// Built as explorer.exe: a process of the desktop shell's name, so that a test
// knows whose SID the service link finds for the logged-on user. It lives for
// the milliseconds given (a minute by default) or until it is ended.
#include <windows.h>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    Sleep(argc > 1 ? static_cast<DWORD>(_wtoi(argv[1])) : 60000);
    return 0;
}
