// CCPUInfo and CHardDiskManager in the test program's own process: the prefix
// is Windows 7 with the suite installed and the test run from C:\tests\<name>\.
#include "testsupport/TestSupport.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/sysinfo/HardDiskManager.h"
#include "foundation/sysinfo/SystemInfoText.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <regex>

using namespace testsupport;

namespace {

// regex_match has to cover the whole text, so a pattern also fails on anything extra before or
// after it.
bool Matches(const CString& text, const char* pattern) { return std::regex_match(ToUtf8(text), std::regex(pattern)); }

// Gives an empty text for a variable that is not set, which callers must tell apart from a real
// match.
CString Environment(LPCWSTR name)
{
    wchar_t value[MAX_PATH] = {};
    GetEnvironmentVariableW(name, value, MAX_PATH);
    return CString(value);
}

// Packs the time into one count of 100-nanosecond units, so two times can be compared and shifted
// by plain arithmetic; one second is 10,000,000.
ULONGLONG FileTimeOf(const SYSTEMTIME& time)
{
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return (ULONGLONG(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

// Bit 0 of the mask is A: and bit 25 is Z:, so the search runs from Z: down to A: and gives the
// first letter without a drive, or 0 when all 26 are taken.
wchar_t MissingDriveLetter()
{
    DWORD drives = GetLogicalDrives();
    for (int letter = 25; letter >= 0; --letter)
        if (!(drives & (1u << letter)))
            return static_cast<wchar_t>(L'A' + letter);
    return 0;
}

} // namespace

TEST(CPUInfo, InstallFolderIsTheInstallersAppFolder)
{
    CCPUInfo info;
    EXPECT_STREQ(L"C:\\Program Files\\Kel Veltrix\\", info.GetRCInstallPath());
    EXPECT_STREQ(L"C:\\Program Files\\Kel Veltrix\\", info.GetScanLogPath());
    EXPECT_TRUE(Matches(info.GetProductVersion(), R"(\d+(\.\d+)+)")) << ToUtf8(info.GetProductVersion());
}

TEST(CPUInfo, ProgramFolderIsTheRunningExecutablesFolder)
{
    CString folder = CCPUInfo().GetInstallPath();
    EXPECT_EQ(0, folder.CompareNoCase(L"C:\\tests\\foundation_tests\\")) << ToUtf8(folder);
}

TEST(CPUInfo, WindowsAndShellFoldersAreThoseWindowsNames)
{
    CCPUInfo info;
    // The getters run while the table is built, and each result sits beside the environment
    // variable that names the same folder.
    struct Case {
        const char* getter;
        CString folder, expected;
    } cases[] = {
        {"GetWindowsDir", info.GetWindowsDir(), Environment(L"SystemRoot")},
        {"GetSystemDir", info.GetSystemDir(), Environment(L"SystemRoot") + L"\\system32"},
        {"GetProgramFilesDir", info.GetProgramFilesDir(), Environment(L"ProgramFiles")},
        {"GetAPPDataPath", info.GetAPPDataPath(), Environment(L"APPDATA")},
        {"GetLocalAPPDataPath", info.GetLocalAPPDataPath(), Environment(L"LOCALAPPDATA")},
        {"GetAllUserAppDataPath", info.GetAllUserAppDataPath(), Environment(L"ProgramData")},
        {"GetRootDrive", info.GetRootDrive(), L"C:"},
    };
    for (const Case& c : cases) {
        // An unset variable would make the expected text empty, and a getter that also failed with
        // an empty text would then pass.
        EXPECT_FALSE(c.expected.IsEmpty()) << c.getter;
        // Windows paths ignore case, and the variable and the getter may spell the same folder
        // differently.
        EXPECT_EQ(0, c.folder.CompareNoCase(c.expected)) << c.getter << ": " << ToUtf8(c.folder);
    }
}

TEST(CPUInfo, CurrentTimeIsLocalWithWholeSecondsAndItsWeekday)
{
    SYSTEMTIME before{}, after{};
    GetLocalTime(&before);
    SYSTEMTIME now = CCPUInfo().GetCurrSystemTime();
    GetLocalTime(&after);
    EXPECT_EQ(0, now.wMilliseconds);
    // The time under test has its milliseconds dropped, so it can lie up to 999 ms before the
    // first reading. With before at 12:00:00.700 and now at 12:00:00.000, the added second gives
    // 12:00:01.000 and the comparison holds.
    EXPECT_GE(FileTimeOf(now) + 10000000, FileTimeOf(before));
    EXPECT_LE(FileTimeOf(now), FileTimeOf(after));
    EXPECT_EQ(after.wDayOfWeek, now.wDayOfWeek);
}

TEST(CPUInfo, DateIsTheStampOfTheLocalTimeNow)
{
    SYSTEMTIME before{}, after{};
    GetLocalTime(&before);
    CString date = CCPUInfo().GetDate();
    GetLocalTime(&after);
    EXPECT_TRUE(Matches(date, R"(\[\d{1,2}/\d{1,2}/\d{4} \d\d-\d\d-\d\d\])")) << ToUtf8(date);
    // The second may change between the readings, so the stamp may equal either the one before or
    // the one after.
    EXPECT_TRUE(date == FormatDateStamp(before) || date == FormatDateStamp(after)) << ToUtf8(date);
}

TEST(CPUInfo, VersionFactsOfTheDefaultPrefix)
{
    CCPUInfo info;
    EXPECT_STREQ(L"Windows 7", info.GetOSVerTag());
    EXPECT_STREQ(L"Windows 7", info.GetOSVerTag()) << "the second call answers from the cache";
    EXPECT_TRUE(info.IsVistaNormalBoot());
    EXPECT_FALSE(info.IsSafeModeBoot());
    EXPECT_TRUE(info.isOS64bit());
    EXPECT_TRUE(info._IsWinNT());
    EXPECT_STREQ(L"Service Pack 1", info.GetServicePack());
    EXPECT_TRUE(Matches(info.GetOSVersion(), R"(.*Windows 7.* Service Pack 1)")) << ToUtf8(info.GetOSVersion());
}

TEST(CPUInfo, HardDiskStatusHasOneBlockPerReadableDriveInLetterOrder)
{
    std::string status = ToUtf8(CCPUInfo().GetHardDiskStatus());
    // The pattern spells out one whole block of FormatDriveSpace, its tabs, six decimals and
    // closing line break included; group 1 is the drive letter.
    const std::regex block(R"(Drive - ([A-Z]):\nFreeBytesAvailable :\t \d+\.\d{6} GBytes\n)"
                           R"(TotalNumberOfBytes :\t \d+\.\d{6} GBytes\n)"
                           R"(TotalNumberOfFreeBytes :\t \d+\.\d{6} GBytes\.\n)");
    std::string letters;
    size_t consumed = 0;
    for (auto it = std::sregex_iterator(status.begin(), status.end(), block); it != std::sregex_iterator(); ++it) {
        // Each block must begin where the last one ended. The iterator searches and would
        // otherwise skip over stray text without a failure.
        EXPECT_EQ(consumed, size_t(it->position())) << "text between blocks:\n" << status;
        consumed = it->position() + it->length();
        letters += it->str(1);
    }
    // Catches text after the last block, and also a status in which no block matched at all.
    EXPECT_EQ(status.size(), consumed) << status;
    EXPECT_EQ(1, std::count(letters.begin(), letters.end(), 'C')) << letters;
    // Sorted order alone would let a letter appear twice, so neighbours are checked for equality
    // too.
    EXPECT_TRUE(std::is_sorted(letters.begin(), letters.end()) &&
                std::adjacent_find(letters.begin(), letters.end()) == letters.end())
        << letters;
}

TEST(HardDiskManager, GivesTheDrivesSpaceInDecimalGigabytes)
{
    CHardDiskManager space;
    ASSERT_TRUE(space.CheckFreeSpace(L"C:\\"));
    ULARGE_INTEGER available{}, total{}, totalFree{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &available, &total, &totalFree));
    // The size of the volume does not change between the two calls, so it is compared exactly,
    // while free space can change at any moment and is held to bounds.
    EXPECT_DOUBLE_EQ(total.QuadPart / 1e9, space.GetTotalNumberOfGBytes());
    EXPECT_GT(space.GetTotalNumberOfFreeGBytes(), 0.0);
    EXPECT_LE(space.GetFreeGBytesAvailable(), space.GetTotalNumberOfGBytes());
    EXPECT_LE(space.GetTotalNumberOfFreeGBytes(), space.GetTotalNumberOfGBytes());
    // Half a gigabyte of tolerance covers what other processes write or delete between the two
    // readings.
    EXPECT_NEAR(totalFree.QuadPart / 1e9, CCPUInfo().GetFreeSystemDiskSpace(), 0.5);
}

TEST(HardDiskManager, MissingDriveFailsAndKeepsZero)
{
    wchar_t letter = MissingDriveLetter();
    ASSERT_NE(0, letter);
    // Builds a root path such as "Z:\" with its own terminator.
    const wchar_t drive[] = {letter, L':', L'\\', 0};
    CHardDiskManager space;
    EXPECT_FALSE(space.CheckFreeSpace(drive)) << ToUtf8(drive);
    // The object is new, so zeros here show that the failed call stored nothing in the counts.
    EXPECT_EQ(0.0, space.GetFreeGBytesAvailable());
    EXPECT_EQ(0.0, space.GetTotalNumberOfGBytes());
    EXPECT_EQ(0.0, space.GetTotalNumberOfFreeGBytes());
}

TEST(CPUInfo, VolumeSerialIsTheWindowsDrivesInFullHexadecimal)
{
    DWORD serial = 0;
    ASSERT_TRUE(GetVolumeInformationW(L"C:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0));
    CString text = CCPUInfo().GetVolumeSerialNo();
    EXPECT_TRUE(Matches(text, R"(\[[0-9A-F]{4}-[0-9A-F]{4}\])")) << ToUtf8(text);
    // Takes the digits out around the bracket and the hyphen: "[1234-ABCD]" gives "1234" from
    // position 1 and "ABCD" from position 6, read together as 0x1234ABCD. Swapped halves or lost
    // leading zeros would fail.
    EXPECT_EQ(serial, std::stoul(ToUtf8(text.Mid(1, 4) + text.Mid(6, 4)), nullptr, 16)) << ToUtf8(text);
}

TEST(CPUInfo, MachineTexts)
{
    CCPUInfo info;
    // These values differ from machine to machine, so the patterns check the form and not the
    // content. "AMD 64Level" has no blank, just as FormatProcessorName writes it.
    struct Case {
        const char* getter;
        CString text;
        const char* pattern;
    } cases[] = {
        {"GetIPAddress", info.GetIPAddress(), R"(\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})"},
        {"GetProcessorName", info.GetProcessorName(), R"(AMD 64Level = \d+ Revision = \d+)"},
        {"GetProcessorsCount", info.GetProcessorsCount(), R"([1-9]\d*)"},
        {"GetProcessorSpeed", info.GetProcessorSpeed(), R"(\d+ MHz)"},
        {"GetVendorID", info.GetVendorID(), R"(\S(.*\S)?)"},
        {"GetProcessorIdentifier", info.GetProcessorIdentifier(), R"(\S(.*\S)?)"},
        {"GetUserLocaleInfo", info.GetUserLocaleInfo(), R"(.+)"},
        {"GetRAMStatus", info.GetRAMStatus(),
         "\nInstalled RAM:\t [1-9]\\d*MB\nMemory Available:\t \\d+KB\nPercent of used RAM:\t %\\d{1,3} \n"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Matches(c.text, c.pattern)) << c.getter << ": [" << ToUtf8(c.text) << "]";
    // The computer name has a known value to compare with, so it is checked outside the table,
    // without regard to case.
    EXPECT_EQ(0, info.GetPCName().CompareNoCase(Environment(L"COMPUTERNAME"))) << ToUtf8(info.GetPCName());
}

TEST(CPUInfo, DiskSerialsNeedDevicesThatOpen)
{
    // Wine opens PhysicalDrive0 but refuses SMART requests, and has no SCSI
    // ports: no serial is found, as on Windows for a standard user.
    EXPECT_STREQ(L"", CCPUInfo().GetDiskSerialNo());
}
