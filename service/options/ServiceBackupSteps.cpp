// The service's steps around a registry backup.
#include "service/options/ServiceBackupSteps.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/processes/EnumProcess.h"
#include "foundation/processes/UserContext.h"
#include "service/options/OptionsRefusal.h"

CBackup::Steps ServiceBackupSteps()
{
    // When IsVistaNormalBoot answers true, KillExplorer is not called and the step answers false.
    return {
        [] { return !CCPUInfo().IsVistaNormalBoot() && CEnumProcess().KillExplorer() != 0; },
        [] {
            CUserContext user;
            user.LaunchAsLoggedOnUser(CCPUInfo().GetWindowsDir() + L"\\Explorer.exe", L"", L"explorer.exe", 0);
            user.LaunchAsLoggedOnUser(CBackup::TrayProgramPath(), L"", L"explorer.exe", 0);
        },
        CBackup::EndExplorerAndRestart,
        [](CBackup::Operation operation, LPCWSTR reason) {
            // Indexed by the operation's number, so the texts must stay in the order of
            // CBackup::Operation. An operation added without a text here would read past the end
            // of the array.
            static const LPCWSTR requests[] = {L"options request (code 9, start backup)",
                                               L"options request (code 10, restore backup)",
                                               L"options request (code 11, delete backup)"};
            // The request is named by the fixed text above; CBackup supplies only the reason.
            LogOptionsRefusal(requests[static_cast<int>(operation)], reason);
        },
    };
}
