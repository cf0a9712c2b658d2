/*
 * Traces a window handle to its process and accepts it only if that process runs the given program
 * file under the console user's SID; any step that fails gives false.
 */
#include "service/ConsoleWindow.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/processes/UserContext.h"
#include "service/options/ConsoleUser.h"
// The psapi.dll function of Windows XP, not the K32 name of Windows 7.
#define PSAPI_VERSION 1
#include <psapi.h>

bool IsWindowOfConsoleProgram(HWND window, const CString& programPath)
{
    if (!window || !IsWindow(window))
        return false;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (!processId)
        return false;
    KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process)
        return false;
    wchar_t image[MAX_PATH] = {};
    if (!GetModuleFileNameExW(process.Get(), nullptr, image, MAX_PATH))
        return false;
    ConsoleUser user;
    // OpenConsoleUser must come first, as it fills user.sid. The path alone would also match the
    // same program run by another user.
    return OpenConsoleUser(user) && CString(image).CompareNoCase(programPath) == 0 &&
           CUserContext().GetProcessOwnerSid(process.Get()).CompareNoCase(user.sid) == 0;
}
