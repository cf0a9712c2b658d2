// Programs started in the console user's session: the main program once
// after installation and on each launch event, the updater at the service's
// start. The program is always one of the service's own folder; a launch
// request's text is only its arguments.
#include "service/VistaServiceApp.h"
#include "foundation/logs/Guard.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/sysinfo/ProductInfo.h"
#include "foundation/registry/Registry.h"
#include "foundation/processes/UserContext.h"
#include "service/LinkWorker.h"
#include "service/RequestChecks.h"
#include "service/ServiceLog.h"
#include <cstring>
#include <memory>
#include <userenv.h>
#include <wtsapi32.h>

namespace {

const LPCWSTR kSettingsKey = L"SOFTWARE\\Veltrix\\Settings";
const LPCWSTR kLaunch = L"launch";

} // namespace

void CVTRVistaServiceApp::LaunchAfterInstall()
{
    Guarded({L"CVTRVistaServiceApp::LaunchAfterInstall"}, [&] {
        CRegistry registry;
        // Without the 64-bit view, a 32-bit process would be redirected to a different copy of
        // this key.
        registry.Set64BitView(TRUE);
        if (!registry.KeyExists(kSettingsKey, HKEY_LOCAL_MACHINE))
            return;
        // Starts at 0, so a read that stores nothing counts as no launch asked for.
        DWORD launch = 0;
        registry.Get(kSettingsKey, L"InstallInLaunch", launch, HKEY_LOCAL_MACHINE);
        if (!launch)
            return;
        CString path = CProductInfo::GetInstallPath() + L"Veltrix.exe";
        OutputDebugStringW(path);
        CUserContext().LaunchAsLoggedOnUser(path, L"", L"Explorer.exe", 0);
        // Set to 0 before the deletion, so that if only the deletion fails, the next start of the
        // service still reads 0 and does not launch again. The launch's result is not consulted.
        registry.Set(kSettingsKey, L"InstallInLaunch", DWORD(0), HKEY_LOCAL_MACHINE);
        registry.DeleteValue(kSettingsKey, L"InstallInLaunch", HKEY_LOCAL_MACHINE);
    });
}

// Offers the updater one start, then serves launch requests until the service stops. Without a
// launch event it returns at once, and the updater is not started either.
void CVTRVistaServiceApp::StartLaunch()
{
    HANDLE launchEvent = m_link.LaunchEvent();
    if (!launchEvent)
        return;
    Guarded({L"CVTRVistaServiceApp::StartLaunch"}, [&] {
        HKEY settings = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_READ | KEY_WOW64_64KEY, &settings) == ERROR_SUCCESS) {
            DWORD type = 0, value = 0, size = sizeof(value);
            // Type and size are checked along with the value because the query would also put
            // other data of up to four bytes, such as a short binary value, into the same
            // variable.
            if (RegQueryValueExW(settings, L"LUSettings", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                    ERROR_SUCCESS &&
                type == REG_DWORD && size == sizeof(value) && value == 1)
                LaunchInUserSession(CProductInfo::GetInstallPath() + L"VTRUpdate.exe", L"-AUTO");
            RegCloseKey(settings);
        }
    });
    SERVICE_SHARED_BLOCK* record = m_link.SharedBlock();
    while (record && WaitUnlessStopped(launchEvent)) {
        // A return inside this block ends only the current request; the loop then waits for the
        // next event.
        Guarded({L"CVTRVistaServiceApp::StartLaunch"}, [&] {
            AddServiceLogEntry(L"Above This is inside the VTRVistaService::");
            wchar_t copy[260];
            // On false the block is left without a release, since only a successful wait makes
            // this thread the mutex's owner.
            if (!WaitUnlessStopped(m_link.Mutex()))
                return;
            // The text is copied under the mutex and checked only in the copy. Checking the shared
            // block itself would let another process change the text between the check and the
            // launch. The copy takes 260 * 2 = 520 bytes, so the field must be at least that long.
            std::memcpy(copy, record->szLaunchCommandLine, sizeof(copy));
            ReleaseMutex(m_link.Mutex());
            CString arguments;
            // 259 characters and a terminator pass; 260 characters without one are refused, as
            // building a string from them would read past the array.
            if (!TerminatedText(copy, arguments)) {
                RefuseRequest(kLaunch, L"a text without its terminator");
                return;
            }
            if (NamesAProgram(arguments)) {
                RefuseRequest(kLaunch, L"the arguments name a program");
                return;
            }
            LaunchInUserSession(CProductInfo::GetInstallPath() + L"Veltrix.exe", arguments);
            AddServiceLogEntry(L"This is inside the VTRVistaService::");
        });
    }
}

bool CVTRVistaServiceApp::LaunchInUserSession(const CString& path, const CString& arguments)
{
    return Guarded({L"CVTRVistaServiceApp::LaunchInUserSession"}, false, [&] {
        HANDLE userToken = nullptr;
        // Fails when no user is logged on at the console, and then nothing is started. Windows
        // grants this token only to a caller with the right to act as part of the operating
        // system, which the LocalSystem account has.
        if (!WTSQueryUserToken(WTSGetActiveConsoleSessionId(), &userToken))
            return false;
        KernelHandle token(userToken);
        void* environment = nullptr;
        DWORD flags = NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE;
        // The block holds wide characters, and without the matching flag Windows would read it as
        // ANSI text. If it cannot be made, the null pointer gives the program the service's own
        // environment.
        if (CreateEnvironmentBlock(&environment, token.Get(), TRUE))
            flags |= CREATE_UNICODE_ENVIRONMENT;
        else
            environment = nullptr;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // An array rather than a literal, because lpDesktop points to non-const text. It names the
        // desktop the user sees.
        wchar_t desktop[] = L"winsta0\\default";
        startup.lpDesktop = desktop;
        // The quotes keep a path with blanks one word: a path in C:\Program Files\App and the
        // argument -AUTO give "C:\Program Files\App\VTRUpdate.exe" -AUTO.
        CString commandLine = L"\"" + path + L"\"";
        if (!arguments.IsEmpty())
            commandLine += L" " + arguments;
        // CreateProcessAsUserW may write into the command line, so it gets a buffer of its own;
        // the extra character is the terminator.
        std::unique_ptr<wchar_t[]> writable(new wchar_t[commandLine.GetLength() + 1]);
        std::memcpy(writable.get(), commandLine.GetString(), (commandLine.GetLength() + 1) * sizeof(wchar_t));
        PROCESS_INFORMATION process{};
        // The path is also passed as the application name, so Windows runs that file and does not
        // work out a program from the command line.
        BOOL started = CreateProcessAsUserW(token.Get(), path, writable.get(), nullptr, nullptr, FALSE, flags,
                                            environment, nullptr, &startup, &process);
        if (environment)
            DestroyEnvironmentBlock(environment);
        if (!started) {
            CString line;
            line.Format(L"Starting a program in the user's session failed with error %lu", GetLastError());
            AddServiceLogEntry(line);
            return false;
        }
        // Closing the handles does not end the program. The service does not wait for it, so true
        // means started, not finished.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    });
}
