/*
 * Checks how the suite names the Windows version, splits a path list and reads the system drive,
 * date and screen DPI. The version names are tested by passing in the version numbers, so they do
 * not depend on the Windows at hand. The last test needs a chosen Windows version and therefore
 * starts a probe program, whose printed answers it compares.
 */
#include "suite/foundation/SystemInfo.h"
#include "foundation/tests/support/ProbeAnswer.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

namespace {

TEST(SuiteSystemInfo, VersionTagsOfTheSixtyFourBitRows)
{
    // In version 6.1 a server gets the workstation's name but a domain controller gets none, and
    // 6.3 gives only "64 bit". For a 5.2 server the suite bits choose the edition, with a plain
    // server when none is set.
    const WORD amd64 = PROCESSOR_ARCHITECTURE_AMD64;
    const struct {
        BYTE type;
        DWORD major, minor;
        WORD suite;
        const wchar_t* tag;
    } cases[] = {
        {VER_NT_WORKSTATION, 6, 1, 0, L"Windows 7 64 bit"},
        {VER_NT_SERVER, 6, 1, 0, L"Windows 7 64 bit"},
        {VER_NT_WORKSTATION, 6, 3, 0, L"64 bit"},
        {VER_NT_WORKSTATION, 6, 0, 0, L"Windows Vista 64 bit"},
        {VER_NT_WORKSTATION, 5, 2, 0, L"Windows XP 64 bit"},
        {VER_NT_SERVER, 5, 2, 0x80, L"Windows .Net DataCenter Server 64 bit"},
        {VER_NT_SERVER, 5, 2, 0x2, L"Windows .Net Enterprise Server 64 bit"},
        {VER_NT_SERVER, 5, 2, 0x400, L"Windows .Net Web Server 64 bit"},
        {VER_NT_SERVER, 5, 2, 0, L"Windows .Net Server 64 bit"},
        {VER_NT_DOMAIN_CONTROLLER, 6, 1, 0, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tag, suite::CCPUInfo::VersionTag(c.type, c.major, c.minor, c.suite, amd64))
            << c.major << "." << c.minor;
}

TEST(SuiteSystemInfo, PathFoldersDriveAndDate)
{
    // The ending "\." is taken off the first folder, and the empty part between the two semicolons
    // is dropped.
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\A", L"C:\\B"}), suite::CCPUInfo::SplitPath(L"C:\\A\\.;;C:\\B"));
    suite::CCPUInfo cpu;
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(std::wstring(1, system[0]) + L":", cpu.GetRootDrive());
    const std::wstring date = cpu.GetDate();
    EXPECT_EQ(L'[', date.front());
    EXPECT_EQ(L']', date.back());
    EXPECT_EQ(TRUE, cpu.isOS64bit());
    suite::CSystemInfo info;
    // Tag and DPI are static members, read through the class while an object exists.
    EXPECT_FALSE(suite::CSystemInfo::m_csOSVerTag.empty());
    EXPECT_GT(suite::CSystemInfo::m_iDpiValue, 0);
}

// Wine's per-program "win7" reports a server record (6.1, VER_NT_SERVER): the
// suite names it as its workstation and reads the user's desktop DPI, where
// the 2013 programs' class it is built over names a server and reads the
// hardware profile's.
TEST(SuiteSystemInfo, AServerRecordOfVersion6IsNamedAndMeasuredAsItsWorkstation)
{
    using namespace testsupport;
    // The version is set for this program name alone, so the question has to be asked in a process
    // of that name and not in the test itself.
    const LPCWSTR probe = L"SuiteOsTagProbe.exe";
    ProgramWindowsVersion version(probe, L"win7");
    // 144 differs from the usual 96, so the answer tells which of the two DPI settings was read.
    TemporaryValue userDpi(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", DWORD(144));
    DWORD machineDpi = 96, size = sizeof(machineDpi);
    // The machine's own setting is read, not changed; where it is absent, 96 is expected.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts",
                     L"LogPixels", RRF_RT_REG_DWORD, nullptr, &machineDpi, &size) != ERROR_SUCCESS)
        machineDpi = 96;
    std::string output;
    const CString command = L"\"" + ProgramFolder() + probe + L"\"";
    ASSERT_EQ(0, RunProgram(command, &output)) << output;
    probetest::ProbeAnswer answer = probetest::ParseProbeAnswer(output);
    EXPECT_EQ("Windows 7 64 bit", answer["SUITE_TAG"]) << output;
    EXPECT_EQ("144", answer["SUITE_DPI"]) << output;
    EXPECT_EQ("Windows 2000 Server", answer["TAG"]) << output;
    EXPECT_EQ(std::to_string(machineDpi), answer["DPI"]) << output;
}

} // namespace
