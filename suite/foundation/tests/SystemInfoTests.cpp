#include "suite/foundation/SystemInfo.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

namespace {

TEST(SuiteSystemInfo, VersionTagsOfTheSixtyFourBitRows)
{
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
    EXPECT_FALSE(suite::CSystemInfo::m_csOSVerTag.empty());
    EXPECT_GT(suite::CSystemInfo::m_iDpiValue, 0);
}

} // namespace
