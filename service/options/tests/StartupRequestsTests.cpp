// Options codes 0 to 3 for the console user: the SID a request carries only
// decides whether the request is served.
#include "service/options/tests/OptionsTestSupport.h"
#include "service/options/StartupRequests.h"
#include "foundation/UserContext.h"
#include <gtest/gtest.h>
#include <shlobj.h>

using namespace testsupport;

namespace {

const wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

bool UserValueExists(const CString& sid, const CString& name)
{
    return RegGetValueW(HKEY_USERS, sid + L"\\" + kRun, name, RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

const char kOtherUser[] = "the request names another user than the console user";

} // namespace

// The console user's SID or none: served in that user's keys; another SID: refused with one line.
TEST(StartupRequests, InsertAndDeleteServeOnlyTheConsoleUser)
{
    const CString sid = CUserContext().GetExplorerUserSid();
    ASSERT_FALSE(sid.IsEmpty());
    struct Case {
        const char* what;
        CString requestSid;
        BYTE result;
    } cases[] = {
        {"no SID", L"", 1},
        {"the console user's SID", sid, 1},
        {"the console user's SID in lower case", CString(sid).MakeLower(), 1},
        {"another user's SID", L"S-1-5-21-1-2-3-1001", 0},
        {"the SID of the default profile", L".DEFAULT", 0},
    };
    for (const Case& c : cases) {
        CString name = UniqueName(L"VtrService");
        ServiceLogWatch log;
        EXPECT_EQ(c.result, serviceoptions::InsertStartupEntry(L"HK_CU[Run]^" + name + L"^data", c.requestSid))
            << c.what;
        EXPECT_EQ(c.result == 1, UserValueExists(sid, name)) << c.what;
        if (!c.result) {
            EXPECT_TRUE(log.OneRefusal("options 1 (insert startup entry)", kOtherUser)) << c.what << "\n" << log.Added();
            EXPECT_EQ(std::string::npos, log.Added().find(ToUtf8(name))) << "the entry's text is logged";
            ASSERT_EQ(1, serviceoptions::InsertStartupEntry(L"HK_CU[Run]^" + name + L"^data", L""));
        }
        ServiceLogWatch deleteLog;
        EXPECT_EQ(c.result, serviceoptions::DeleteStartupEntry(L"HK_CU[Run]" + name, c.requestSid)) << c.what;
        EXPECT_EQ(c.result == 0, UserValueExists(sid, name)) << c.what;
        if (!c.result) {
            EXPECT_TRUE(deleteLog.OneRefusal("options 2 (delete startup entry)", kOtherUser)) << c.what;
            serviceoptions::DeleteStartupEntry(L"HK_CU[Run]" + name, L"");
        }
    }
}

TEST(StartupRequests, ChangeWritesOnlyForTheConsoleUser)
{
    const CString sid = CUserContext().GetExplorerUserSid();
    CString name = UniqueName(L"VtrService");
    ServiceLogWatch log;
    EXPECT_EQ(0, serviceoptions::ChangeStartupEntry(L"HK_CU[Run]", name, L"data", L"S-1-5-21-1-2-3-1001"));
    EXPECT_TRUE(log.OneRefusal("options 0 (change startup entry)", kOtherUser)) << log.Added();
    EXPECT_FALSE(UserValueExists(sid, name));
    EXPECT_EQ(1, serviceoptions::ChangeStartupEntry(L"HK_CU[Run]", name, L"data", sid));
    EXPECT_TRUE(UserValueExists(sid, name));
    EXPECT_EQ(0, serviceoptions::ChangeStartupEntry(L"[User] ", name, L"data", sid)) << "no key of that label";
    EXPECT_EQ(1, serviceoptions::DeleteStartupEntry(L"HK_CU[Run]" + name, sid));
}

// The report of the console user's entries and Startup folder, written as that user.
TEST(StartupRequests, ExportWritesTheConsoleUsersReport)
{
    const CString sid = CUserContext().GetExplorerUserSid();
    wchar_t startup[MAX_PATH] = {};
    ASSERT_EQ(S_OK, SHGetFolderPathW(nullptr, CSIDL_STARTUP | CSIDL_FLAG_CREATE, nullptr, 0, startup));
    CString file = CString(startup) + L"\\" + UniqueName(L"link") + L".lnk";
    WriteFileBytes(file, {1});
    ScratchFolder folder;
    ServiceLogWatch log;
    EXPECT_EQ(0, serviceoptions::ExportStartUpEntries(folder / L"other.txt", L"S-1-5-21-1-2-3-1001"));
    EXPECT_TRUE(log.OneRefusal("options 3 (export startup entries)", kOtherUser)) << log.Added();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder / L"other.txt"));

    EXPECT_EQ(1, serviceoptions::ExportStartUpEntries(folder / L"report.txt", sid));
    std::string text = ReadFileText(folder / L"report.txt");
    EXPECT_NE(std::string::npos, text.find("[Key]\t[User] \r\r\n\t" + ToUtf8(file.Mid(file.ReverseFind(L'\\') + 1)) +
                                           "\r\r\n\t" + ToUtf8(file) + "\r\r\n"))
        << text;
    DeleteFileW(file);
}
