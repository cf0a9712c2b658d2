#include "suite/foundation/SuiteProcess.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <sddl.h>

namespace {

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
    PSID wide = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&large, 1, 7, 0, 0, 0, 0, 0, 0, 0, &wide));
    wchar_t hex[256];
    DWORD hexSize = 256;
    ASSERT_TRUE(suite::ConvertSidToText(wide, hex, hexSize));
    EXPECT_STREQ(L"S-1-0x010000000000-7", hex);
    FreeSid(wide);

    PSID sid = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(L"S-1-5-32-544", &sid));
    wchar_t text[8];
    DWORD size = 8;
    EXPECT_FALSE(suite::ConvertSidToText(sid, text, size));
    EXPECT_EQ(56u + 24 * 2, size);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    LocalFree(sid);
}

TEST(SuiteProcess, TheLoggedOnUserIsTheOwnerOfExplorer)
{
    EXPECT_EQ(std::wstring(testsupport::ProcessUserSid()), suite::GetProcessUserSid(GetCurrentProcess()));
    testsupport::RunningProgram explorer(L"\"" + testsupport::ProgramFolder() + L"shell\\explorer.exe\" 30000");
    ASSERT_TRUE(explorer.Started());
    EXPECT_EQ(std::wstring(testsupport::ProcessUserSid()), suite::GetLoggedOnUserSid());
    HANDLE found = suite::CExecuteProcess::GetExplorerProcessHandle(L"EXPLORER.EXE");
    EXPECT_NE(nullptr, found);
    if (found)
        CloseHandle(found);
    EXPECT_EQ(nullptr, suite::CExecuteProcess::GetExplorerProcessHandle(L"no-such-program.exe"));
}

} // namespace
