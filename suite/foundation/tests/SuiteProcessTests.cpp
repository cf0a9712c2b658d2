/*
 * Turns SIDs into text, finds the logged-on user through the owner of Explorer, and searches
 * running processes through functions loaded at run time. The tests use real SIDs, processes and
 * snapshots. The loaded functions belong to a CEnumProcess object: its process search needs them,
 * finds nothing once they are freed, and they can be loaded again. Process handles that a search
 * returns belong to the caller, who closes them.
 */
#include "suite/foundation/SuiteProcess.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <sddl.h>
#include <tlhelp32.h>
#include <cwctype>

namespace {

// An empty result means the conversion refused the SID; "(no sid)" means Windows could not parse
// the input, so a mistyped case is not taken for a refusal. The size is the capacity told to the
// conversion and must not exceed the 512 characters of the buffer.
std::wstring TextOf(const wchar_t* sddl, DWORD size = 256)
{
    PSID sid = nullptr;
    if (!ConvertStringSidToSidW(sddl, &sid))
        return L"(no sid)";
    wchar_t text[512] = {};
    const bool written = suite::ConvertSidToText(sid, text, size);
    LocalFree(sid);
    return written ? text : L"";
}

TEST(SuiteProcess, SidsBecomeTheirTextsAndOversizedOnesNone)
{
    const struct {
        const wchar_t* sid;
        const wchar_t* text;
    } cases[] = {
        {L"S-1-5-32-544", L"S-1-5-32-544"},
        {L"S-1-5-21-1-2-3-1000", L"S-1-5-21-1-2-3-1000"},
        {L"S-1-5-1-2-3-4-5-6-7-8", L"S-1-5-1-2-3-4-5-6-7-8"},
        {L"S-1-5-1-2-3-4-5-6-7-8-9", L""},  // nine sub-authorities do not fit 256 characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, TextOf(c.sid)) << std::wstring(c.sid).c_str();
    // An authority of 2 to the power 40 is written in hex.
    SID_IDENTIFIER_AUTHORITY large = {{1, 0, 0, 0, 0, 0}};
    // The six authority bytes run from the highest to the lowest, so a leading 1 is
    // 0x010000000000, more than 32 bits can hold.
    PSID wide = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&large, 1, 7, 0, 0, 0, 0, 0, 0, 0, &wide));
    wchar_t hex[256];
    DWORD hexSize = 256;
    ASSERT_TRUE(suite::ConvertSidToText(wide, hex, hexSize));
    EXPECT_STREQ(L"S-1-0x010000000000-7", hex);
    // A SID from AllocateAndInitializeSid goes back through FreeSid, while those from
    // ConvertStringSidToSidW are freed with LocalFree.
    FreeSid(wide);

    PSID sid = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(L"S-1-5-32-544", &sid));
    wchar_t text[8];
    DWORD size = 8;
    EXPECT_FALSE(suite::ConvertSidToText(sid, text, size));
    // On refusal the size comes back as the characters needed: 56 plus 24 for each sub-authority,
    // here 104 for the two, 32 and 544. By the same sum eight need 248 and nine need 272, which is
    // why only nine failed at 256 above.
    EXPECT_EQ(56u + 24 * 2, size);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    LocalFree(sid);
}

TEST(SuiteProcess, TheLoggedOnUserIsTheOwnerOfExplorer)
{
    EXPECT_EQ(std::wstring(testsupport::ProcessUserSid()), suite::GetProcessUserSid(GetCurrentProcess()));
    // A program of this name from the test's own folder runs during the lookup. It is started by
    // the test and so has the test's user, which makes the expected SID known.
    testsupport::RunningProgram explorer(L"\"" + testsupport::ProgramFolder() + L"shell\\explorer.exe\" 30000");
    ASSERT_TRUE(explorer.Started());
    EXPECT_EQ(std::wstring(testsupport::ProcessUserSid()), suite::GetLoggedOnUserSid());
    // The capitals show that the search by name ignores case.
    HANDLE found = suite::CExecuteProcess::GetExplorerProcessHandle(L"EXPLORER.EXE");
    EXPECT_NE(nullptr, found);
    if (found)
        CloseHandle(found);
    EXPECT_EQ(nullptr, suite::CExecuteProcess::GetExplorerProcessHandle(L"no-such-program.exe"));
}

} // namespace

// The object as it is made: mode 0, no names, the table of this Windows
// version loaded with its version record, the second PSAPI library there;
// freed and loaded again on request.
TEST(SuiteProcess, TheProcessFunctionsAreLoadedForThisWindowsAndFreedOnRequest)
{
    suite::CEnumProcess processes;
    EXPECT_EQ(0, processes.m_nMode);
    EXPECT_EQ(0, processes.m_strProcessNames.GetSize());
    // A reference into the object, not a copy: the checks below see the table change as it is
    // freed and loaded again.
    const ProcessFunctions& table = processes.Functions();
    EXPECT_EQ(sizeof(OSVERSIONINFOW), table.m_osVersion.dwOSVersionInfoSize);
    // Five DWORDs make 20 bytes and the 128 wide characters of the service pack text 256, together
    // 276.
    EXPECT_EQ(276u, sizeof(table.m_osVersion));
    // GetVersionExW fails unless the size is set first. Windows may tell a program another version
    // than its own, but both records are read in this process and so agree.
    OSVERSIONINFOW version{sizeof(version)};
    GetVersionExW(&version);
    EXPECT_EQ(version.dwMajorVersion, table.m_osVersion.dwMajorVersion);
    EXPECT_EQ(version.dwBuildNumber, table.m_osVersion.dwBuildNumber);
    auto loaded = [&] {
        return table.m_hKernel32 && table.m_pCreateToolhelp32Snapshot && table.m_pProcess32FirstW &&
               table.m_pProcess32NextW && table.m_pModule32FirstW && table.m_pModule32NextW &&
               processes.m_hPsapiDll && processes.m_pGetModuleFileNameExW;
    };
    EXPECT_TRUE(loaded());
    wchar_t own[MAX_PATH] = {}, read[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    // Has to stop the test on null, since the next line calls through this pointer.
    ASSERT_NE(nullptr, processes.m_pGetModuleFileNameExW);
    EXPECT_GT(processes.m_pGetModuleFileNameExW(GetCurrentProcess(), nullptr, read, MAX_PATH), 0u);
    EXPECT_EQ(0, _wcsicmp(own, read));

    EXPECT_TRUE(processes.FreeProcessDll());
    EXPECT_FALSE(table.m_hKernel32 || table.m_pProcess32FirstW || processes.m_hPsapiDll ||
                 processes.m_pGetModuleFileNameExW);
    EXPECT_TRUE(processes.FreeProcessDll()) << "freeing twice";
    EXPECT_TRUE(processes.InitProcessDll());
    EXPECT_TRUE(loaded());
    const HMODULE kernel = table.m_hKernel32;
    EXPECT_TRUE(processes.InitProcessDll());
    EXPECT_EQ(kernel, table.m_hKernel32) << "loaded once";
}

// The process search walks a snapshot: the first process of that executable
// name, case ignored, opened for the caller with an inheritable handle; none
// for a name that does not run or without the walk's functions.
TEST(SuiteProcess, TheProcessSearchOpensTheFirstProcessOfThatNameForTheCaller)
{
    suite::CEnumProcess processes;
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    // The name alone is compared, without its folder, and is put in capitals to show that case
    // does not count.
    std::wstring name = wcsrchr(own, L'\\') + 1;
    for (wchar_t& ch : name)
        ch = static_cast<wchar_t>(towupper(ch));
    // The snapshot stays the test's own: the searches only borrow it, and it is closed after the
    // last one.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, snapshot);
    PROCESSENTRY32W entry{};
    HANDLE found = processes._GetProcID(name.c_str(), entry, snapshot);
    ASSERT_NE(nullptr, found);
    // Holds as long as no other process of the same executable name stands earlier in the
    // snapshot, so two runs of the test program should not overlap.
    EXPECT_EQ(GetCurrentProcessId(), GetProcessId(found));
    EXPECT_EQ(GetCurrentProcessId(), entry.th32ProcessID);
    DWORD flags = 0;
    EXPECT_TRUE(GetHandleInformation(found, &flags) && (flags & HANDLE_FLAG_INHERIT));
    CloseHandle(found);
    EXPECT_EQ(nullptr, processes._GetProcID(L"no-such-program.exe", entry, snapshot));
    processes.FreeProcessDll();
    // The name still runs and the snapshot is still open; only the freed functions make this
    // search return null.
    EXPECT_EQ(nullptr, processes._GetProcID(name.c_str(), entry, snapshot)) << "without the walk";
    CloseHandle(snapshot);
}
