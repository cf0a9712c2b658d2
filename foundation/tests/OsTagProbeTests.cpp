// CCPUInfo in a process of its own: the probe program runs under the Windows
// version Wine reports to it, from a folder with the real administrator-rights
// library, with the standard-user double, or with none.
#include "testsupport/TestSupport.h"
#include "foundation/tests/support/ProbeAnswer.h"
#include <gtest/gtest.h>
#include <optional>

using namespace testsupport;
using namespace probetest;

namespace {

const LPCWSTR kProbe = L"OsTagProbe.exe";
// Windows 7 is the prefix's own version: Wine 8's per-program "win7" reports a
// server record (6.1, VER_NT_SERVER), which is tagged "Windows 2000 Server".
const LPCWSTR kWindows7 = L"";
const LPCWSTR kDesktopKey = L"Control Panel\\Desktop";

// Runs the probe laid into the given subfolder of the test's folder.
ProbeAnswer RunProbe(LPCWSTR folder)
{
    std::string output;
    CString command = L"\"" + ProgramFolder() + folder + L"\\" + kProbe + L"\"";
    EXPECT_EQ(0, RunProgram(command, &output)) << ToUtf8(command) << "\n" << output;
    return ParseProbeAnswer(output);
}

std::string MachineFontsLogPixels()
{
    DWORD value = 0, size = sizeof(value);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts",
                     L"LogPixels", RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return "96";
    return std::to_string(value);
}

} // namespace

TEST(OsTagProbe, TagAndNormalBootFollowTheReportedWindowsVersion)
{
    struct Case {
        LPCWSTR wineVersion;
        const char* tag;
        const char* vistaNormalBoot;
    } cases[] = {
        {L"winxp64", "Windows XP 64 bit", "0"},
        {L"vista", "Windows Vista", "1"},
        {kWindows7, "Windows 7", "1"},
        {L"win8", "Windows 8", "1"},
    };
    for (const Case& c : cases) {
        ProgramWindowsVersion version(kProbe, c.wineVersion);
        ProbeAnswer answer = RunProbe(L"admin");
        EXPECT_EQ(c.tag, answer["TAG"]) << "Wine version [" << ToUtf8(c.wineVersion) << "]";
        EXPECT_EQ(c.vistaNormalBoot, answer["VISTA_NORMAL_BOOT"]) << "Wine version [" << ToUtf8(c.wineVersion) << "]";
    }
}

TEST(OsTagProbe, AdministratorOnlyWhenTheRightsLibraryBesideItSaysSo)
{
    struct Case {
        LPCWSTR folder;
        const char* admin;
    } cases[] = {
        {L"admin", "1"}, // the real library: every Wine process is an administrator
        {L"user", "0"},  // the standard-user double
        {L"none", "0"},  // no library
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.admin, RunProbe(c.folder)["ADMIN"]) << ToUtf8(c.folder);
}

TEST(OsTagProbe, DpiComesFromTheUsersDesktopOnWindows7And8Only)
{
    struct Case {
        LPCWSTR wineVersion;
        std::optional<DWORD> userLogPixels;
        std::string dpi;
    } cases[] = {
        {kWindows7, std::nullopt, "96"},
        {kWindows7, 120, "120"},
        {L"win8", 144, "144"},
        {L"vista", 120, MachineFontsLogPixels()}, // the hardware profile's value
        {L"winxp64", 120, MachineFontsLogPixels()},
    };
    for (const Case& c : cases) {
        ProgramWindowsVersion version(kProbe, c.wineVersion);
        TemporaryValue logPixels(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", c.userLogPixels);
        EXPECT_EQ(c.dpi, RunProbe(L"admin")["DPI"])
            << "Wine version [" << ToUtf8(c.wineVersion) << "] with LogPixels "
            << (c.userLogPixels ? std::to_string(*c.userLogPixels) : "absent");
    }
}
