/*
 * Checks, mostly from tables, the functions that turn Windows version, time, volume, processor,
 * memory, drive and disk-identify values into display text. Each input is written out or built in
 * the test instead of being read from the machine, so the expected strings hold wherever the tests
 * run. Comparisons are exact, down to blanks, tabs and padding, so a change of wording or spacing
 * in a formatter has to be made here too.
 */
#include "foundation/sysinfo/SystemInfoText.h"
#include "foundation/tests/support/VersionRecord.h"
#include <gtest/gtest.h>
#include <vector>

using versiontest::VersionRecord;

namespace {


const DWORD NT = VER_PLATFORM_WIN32_NT;
const DWORD W9X = VER_PLATFORM_WIN32_WINDOWS;
const BYTE WORKSTATION = VER_NT_WORKSTATION;
const BYTE SERVER = VER_NT_SERVER;

} // namespace

// The suite bits have an order of precedence: with data center and enterprise both set the tag is
// the data center one, and the blade tag gives way to the plain server tag when the single-user
// bit is set as well. On the 9x platform the minor version is read as a range: 0 and 9 give 95, 10
// and 89 give 98, and 90 gives ME.
TEST(OsVersionTag, FollowsPlatformProductTypeVersionAndSuite)
{
    struct Case {
        OSVERSIONINFOEXW version;
        LPCWSTR tag;
    } cases[] = {
        {VersionRecord(NT, WORKSTATION, 6, 0), L"Windows Vista"},
        {VersionRecord(NT, WORKSTATION, 6, 1), L"Windows 7"},
        {VersionRecord(NT, WORKSTATION, 6, 2), L"Windows 8"},
        {VersionRecord(NT, WORKSTATION, 6, 3), L""},
        {VersionRecord(NT, WORKSTATION, 5, 2), L"Windows XP 64 bit"},
        {VersionRecord(NT, WORKSTATION, 5, 1, VER_SUITE_PERSONAL), L"Windows XP Home Edition"},
        {VersionRecord(NT, WORKSTATION, 5, 1, VER_SUITE_SINGLEUSERTS), L"Windows XP Professional Edition"},
        {VersionRecord(NT, WORKSTATION, 5, 0), L"Windows 2000"},
        {VersionRecord(NT, WORKSTATION, 4, 0), L"Windows NT 4.0"},
        {VersionRecord(NT, WORKSTATION, 10, 0), L"Windows NT 4.0"},
        {VersionRecord(NT, SERVER, 4, 0), L"Windows NT 4.0 Server"},
        {VersionRecord(NT, SERVER, 5, 2, VER_SUITE_ENTERPRISE), L"Windows .Net Enterprise Server"},
        {VersionRecord(NT, SERVER, 5, 2, VER_SUITE_DATACENTER | VER_SUITE_ENTERPRISE), L"Windows .Net DataCenter Server"},
        {VersionRecord(NT, SERVER, 5, 2, VER_SUITE_BLADE), L"Windows .Net Web Server"},
        {VersionRecord(NT, SERVER, 5, 2, VER_SUITE_BLADE | VER_SUITE_SINGLEUSERTS), L"Windows .Net Server"},
        {VersionRecord(NT, SERVER, 5, 0), L"Windows 2000 Server"},
        {VersionRecord(NT, SERVER, 6, 1), L"Windows 2000 Server"},
        {VersionRecord(NT, SERVER, 6, 0, VER_SUITE_ENTERPRISE), L"Windows 2000 Enterprise Server"},
        {VersionRecord(NT, VER_NT_DOMAIN_CONTROLLER, 5, 2), L""},
        {VersionRecord(W9X, 0, 4, 0), L"Windows 95"},
        {VersionRecord(W9X, 0, 4, 9), L"Windows 95"},
        {VersionRecord(W9X, 0, 4, 10), L"Windows 98"},
        {VersionRecord(W9X, 0, 4, 89), L"Windows 98"},
        {VersionRecord(W9X, 0, 4, 90), L"Windows ME"},
        {VersionRecord(VER_PLATFORM_WIN32s, 0, 3, 1), L""},
    };
    // The product type is a BYTE and would be streamed as a character without the cast to int.
    // std::hex comes last so that it affects the suite mask alone.
    for (const Case& c : cases)
        EXPECT_STREQ(c.tag, OsVersionTag(c.version))
            << "platform " << c.version.dwPlatformId << " type " << int(c.version.wProductType) << " version "
            << c.version.dwMajorVersion << "." << c.version.dwMinorVersion << " suite 0x" << std::hex
            << c.version.wSuiteMask;
}

TEST(SystemInfoText, DateStampIsMonthDayYearAndZeroPaddedTime)
{
    // The day of the week stands before the day of the month, so in the second row 5 is Friday and
    // 31 the day. Month and day are not padded while the time is, and 999 milliseconds are
    // dropped, not rounded up to the next second.
    struct Case {
        SYSTEMTIME time; // year, month, day of week, day, hour, minute, second, ms
        LPCWSTR stamp;
    } cases[] = {
        {{2013, 7, 4, 4, 9, 5, 31, 0}, L"[7/4/2013 09-05-31]"},
        {{1999, 12, 5, 31, 23, 59, 0, 999}, L"[12/31/1999 23-59-00]"},
        {{2024, 1, 1, 1, 0, 0, 0, 0}, L"[1/1/2024 00-00-00]"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.stamp, FormatDateStamp(c.time));
}

TEST(SystemInfoText, MonthNamesOnlyForOneToTwelve)
{
    // Numbers on both sides of the valid range must give an empty string. A null result would fail
    // too, since EXPECT_STREQ tells null from empty.
    struct Case {
        int month;
        LPCWSTR name;
    } cases[] = {{1, L"January"}, {7, L"July"}, {12, L"December"}, {0, L""}, {13, L""}, {-1, L""}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, MonthName(c.month)) << c.month;
}

TEST(SystemInfoText, VolumeSerialKeepsLeadingZerosOfBothHalves)
{
    // The high word is printed first and each half takes four digits. 0xA0000001 splits into A000
    // and 0001; without the padding it would read A000-1.
    struct Case {
        DWORD serial;
        LPCWSTR text;
    } cases[] = {
        {0x0000ABCD, L"[0000-ABCD]"},
        {0x1234ABCD, L"[1234-ABCD]"},
        {0xA0000001, L"[A000-0001]"},
        {0x00000000, L"[0000-0000]"},
        {0xFFFFFFFF, L"[FFFF-FFFF]"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, FormatVolumeSerial(c.serial)) << std::hex << c.serial;
}

TEST(SystemInfoText, ProcessorNameIsArchitectureLevelAndRevision)
{
    // The name runs straight into "Level" unless it brings its own blank, as "Intel " does.
    // Architecture 11 gets no name at all, while 0xFFFF is called Unknown. The 65535 row shows
    // that level and revision are printed unsigned.
    struct Case {
        WORD architecture, level, revision;
        LPCWSTR text;
    } cases[] = {
        {9, 6, 10759, L"AMD 64Level = 6 Revision = 10759"},
        {0, 6, 15, L"Intel Level = 6 Revision = 15"},
        {2, 21164, 1, L"ALPHALevel = 21164 Revision = 1"},
        {6, 31, 2, L"IA 64Level = 31 Revision = 2"},
        {10, 6, 0, L"IA32 on WIN64Level = 6 Revision = 0"},
        {0xFFFF, 0, 0, L"UnknownLevel = 0 Revision = 0"},
        {11, 65535, 65535, L"Level = 65535 Revision = 65535"},
    };
    for (const Case& c : cases) {
        SYSTEM_INFO info{};
        info.wProcessorArchitecture = c.architecture;
        info.wProcessorLevel = c.level;
        info.wProcessorRevision = c.revision;
        EXPECT_STREQ(c.text, FormatProcessorName(info)) << "architecture " << c.architecture;
    }
}

TEST(SystemInfoText, MemoryLinesInMegabytesKilobytesAndPercent)
{
    // Both amounts are cut down to whole units: 24 GB plus 1023 bytes is 24 * 1024 = 24576MB, and
    // 1536 * 1024 + 1023 bytes is 1536KB. The SIZE_T cast makes the product 64 bits wide in a
    // 64-bit build; in 32 bits it would wrap to 0.
    EXPECT_STREQ(L"\nInstalled RAM:\t 24576MB\nMemory Available:\t 1536KB\nPercent of used RAM:\t %37 \n",
                 FormatMemoryStatus(SIZE_T(24) * 1024 * 1024 * 1024 + 1023, 1536 * 1024 + 1023, 37));
}

TEST(SystemInfoText, DriveBlockHasSixDecimalGigabytes)
{
    // The amounts are passed in gigabytes already and only formatted, so 250.05935 is filled up to
    // 250.059350.
    EXPECT_STREQ(L"Drive - E:\nFreeBytesAvailable :\t 1.500000 GBytes\nTotalNumberOfBytes :\t 250.059350 GBytes"
                 L"\nTotalNumberOfFreeBytes :\t 2.000000 GBytes.\n",
                 FormatDriveSpace(L"E:", 1.5, 250.05935, 2.0));
}

TEST(SystemInfoText, IdentifySerialIsHighThenLowByteWithTrailingBlanksCut)
{
    // Identify words hold two characters each, the first in the high byte.
    auto words = [](const char* text) {
        WORD identify[256] = {};
        // Copies two characters a step and stops at a zero in the first place of a pair, so the
        // text needs an even length. "WD" becomes 0x5744 in word 10, and 20 characters fill words
        // 10 to 19, the range asked for below.
        for (int i = 0; text[2 * i]; ++i)
            identify[10 + i] = static_cast<WORD>((BYTE(text[2 * i]) << 8) | BYTE(text[2 * i + 1]));
        return std::vector<WORD>(identify, identify + 256);
    };
    // Only trailing blanks go: leading and inner ones stay, and a serial of nothing but blanks
    // keeps a single one. In the last row the zero words after "XY" end the text.
    struct Case {
        const char* words;
        LPCWSTR serial;
    } cases[] = {
        {"WD-WCAV12345678     ", L"WD-WCAV12345678"},
        {"      S1234567890123", L"      S1234567890123"},
        {"AB  CD              ", L"AB  CD"},
        {"                    ", L" "},
        {"XY\0\0", L"XY"},
    };
    // The vector is a temporary, but it lives until the whole expression is done, so the pointer
    // from data() stays valid during the call.
    for (const Case& c : cases)
        EXPECT_STREQ(c.serial, IdentifyWordsText(words(c.words).data(), 10, 19)) << c.words;
}
