// The two exports. The library carries its own static copy of the foundation
// and the class library: no state of the caller's is shared, so no module
// state is switched at the entries.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/processes/UserContext.h"
#include "netopt/IndexDatFiles.h"
#include "netopt/NetbriskApp.h"
#include "netopt/NetbriskExports.h"
#include "netopt/NetbriskLog.h"
#include "netopt/SettingNames.h"

namespace {

bool Is9xTag(const CString& tag) { return tag == L"Windows 98" || tag == L"Windows ME"; }

std::string RestoreFilePath()
{
    CCPUInfo information;
    CString folder = information.GetInstallPath();
    if (folder.IsEmpty())
        folder = information.GetWindowsDir() + L"\\";
    return ToAnsi(folder + L"InternetOptimizer.ini");
}

using Routine = CNetbriskApp::Routine;

struct SettingGroup {
    const char* entry;
    std::initializer_list<Routine> routines;
    bool onNineX;
};

// In the order the groups run: arguments 1-5, 8, 9, then 6 and 7.
const SettingGroup kGroups[] = {
    {kSetTcpWindowSize, {Routine::TcpWindowSize, Routine::Tcp1323Opts}, true},
    {kSetDefaultTTL, {Routine::DefaultTTL}, true},
    {kSetBlackHoleDetect, {Routine::BlackHoleDetect}, true},
    {kSetSackOpts, {Routine::SackOpts}, true},
    {kSetTcpMaxDupAck, {Routine::TcpMaxDupAck}, true},
    {kSetHostResolutionPriority, {Routine::HostResolutionPriority}, true},
    {kSetMTUSize, {Routine::MTUSize}, true},
    {kSetHTTPPatch, {Routine::HTTPPatch}, false},
    {kSetDNSErrorCaching, {Routine::DNSErrorCaching}, false},
};

// Each routine of the group in order, up to the first that fails.
bool RunGroup(CNetbriskApp& app, const SettingGroup& group, bool is9x, bool optimise)
{
    for (Routine routine : group.routines)
        if (!app.RunRoutine(routine, is9x, optimise))
            return false;
    return true;
}

BOOL RunGroups(const BYTE (&flags)[9], bool optimise)
{
    CNetbriskApp& app = TheNetbriskApp();
    const bool is9x = Is9xTag(CCPUInfo().GetOSVerTag());
    if (!app.InitiateFile(RestoreFilePath())) {
        netbrisk::AddLogEntry("The restore file's path is too long");
        return kNetbriskFailed;
    }
    // The person at the console now, not whoever was there at an earlier call.
    app.SetUserSid(ToAnsi(CUserContext().GetExplorerUserSid()));
    // The flags in the groups' order: argument i+1 for the first five, then 8, 9, 6, 7.
    static const int kArgument[] = {0, 1, 2, 3, 4, 7, 8, 5, 6};
    // An optimisation stops at the first group that fails; a restore puts
    // back every group it can and still answers that one failed.
    bool ran = false, failed = false;
    for (int group = 0; group < 9; ++group) {
        const SettingGroup& setting = kGroups[group];
        if (!flags[kArgument[group]] || (is9x && !setting.onNineX))
            continue;
        const std::string state = app.ReadString(CInternetOptimizerFile::kOptimizationSection, setting.entry, "NO");
        if (state == (optimise ? "YES" : "NO"))
            continue;
        if (!RunGroup(app, setting, is9x, optimise)) {
            netbrisk::AddLogEntry("Setting group failed: %s", setting.entry);
            if (optimise)
                return kNetbriskFailed;
            failed = true;
            continue;
        }
        ran = true;
    }
    if (failed)
        return kNetbriskFailed;
    return ran ? kNetbriskChanged : kNetbriskNothingToDo;
}

BOOL ScheduleIndexFiles()
{
    CNetbriskApp& app = TheNetbriskApp();
    if (Is9xTag(CCPUInfo().GetOSVerTag()))
        return kIndexDatScheduled;   // Windows 98/ME never loads a 64-bit library
    BOOL result = kIndexDatScheduled;
    for (const std::wstring& profile : RealUserProfileFolders()) {
        for (const std::wstring& cache : BrowserCacheFolders()) {
            const std::wstring folder = profile + L"\\" + cache;
            std::vector<std::wstring> found;
            if (!IsPlainFolderBelow(profile, folder))
                continue;
            app.SearchFile(L"index.dat", found, folder + L"\\*.*", true);
            for (const std::wstring& path : found) {
                std::wstring scheduled;
                switch (ScheduleIndexFileDeletion(profile, path, scheduled)) {
                case IndexFileSchedule::Scheduled:
                    netbrisk::AddLogEntry("Clean File%s", ToAnsi(scheduled.c_str()).c_str());
                    break;
                case IndexFileSchedule::NotPlain:
                    netbrisk::AddLogEntry("Not scheduled, not a plain file: %s", ToAnsi(path.c_str()).c_str());
                    break;
                case IndexFileSchedule::Refused:
                    netbrisk::AddLogEntry("MoveFileEx failed: %s", ToAnsi(scheduled.c_str()).c_str());
                    result = kIndexDatNotAllScheduled;
                    break;
                }
            }
        }
    }
    return result;
}

} // namespace

extern "C" BOOL WINAPI SetAllProperties(BYTE tcpWindowSize, BYTE defaultTTL, BYTE blackHoleDetect, BYTE sackOpts,
                                        BYTE tcpMaxDupAck, BYTE httpPatch, BYTE dnsErrorCaching,
                                        BYTE hostResolutionPriority, BYTE mtuSize, BYTE mode)
{
    const BYTE flags[9] = {tcpWindowSize, defaultTTL,      blackHoleDetect,        sackOpts, tcpMaxDupAck,
                           httpPatch,     dnsErrorCaching, hostResolutionPriority, mtuSize};
    return netbrisk::Guarded({L"SetAllProperties"}, kNetbriskFailed, [&] { return RunGroups(flags, mode != 0); });
}

extern "C" BOOL WINAPI ClearIndexDatFile()
{
    return netbrisk::Guarded({L"ClearIndexDatFile"}, kIndexDatNotAllScheduled, [] { return ScheduleIndexFiles(); });
}
