// wtsapi32.dll as Windows answers a program that is no service: the console
// user's token is refused (only a LocalSystem service is given it). Laid
// beside a probe and picked with WINEDLLOVERRIDES=wtsapi32=n, it makes the
// classes fall back to the owner of explorer.exe.
#include <windows.h>

extern "C" __declspec(dllexport) BOOL WINAPI WTSQueryUserToken(ULONG, PHANDLE token)
{
    if (token)
        *token = nullptr;
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
}
