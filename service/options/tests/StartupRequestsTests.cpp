// Options codes 0 to 3 for the console user: the SID a request carries only
// decides whether the request is served.
#include "service/options/tests/OptionsTestSupport.h"
#include "service/options/StartupRequests.h"
#include "service/options/ConsoleUser.h"
#include "tools/startup/StartUpList.h"
#include "foundation/processes/UserContext.h"
#include <gtest/gtest.h>
#include <shlobj.h>

using namespace testsupport;

namespace {

// The path has no root key, so it serves below a user's SID in HKEY_USERS as well as below
// HKEY_LOCAL_MACHINE.
const wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

bool UserValueExists(const CString& sid, const CString& name)
{
    // With no buffer and no size asked for, the call just tells whether the value can be read,
    // whatever its type. Going through HKEY_USERS and the SID ties the answer to that user, not to
    // the account the test runs under.
    return RegGetValueW(HKEY_USERS, sid + L"\\" + kRun, name, RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

// OneRefusal compares the whole line, so this has to match the service's wording to the letter.
const char kOtherUser[] = "the request names another user than the console user";

} // namespace

// The console user's SID or none: served in that user's keys; another SID: refused with one line.
TEST(StartupRequests, InsertAndDeleteServeOnlyTheConsoleUser)
{
    const CString sid = CUserContext().GetExplorerUserSid();
    ASSERT_FALSE(sid.IsEmpty());
    // An empty SID stands for the console user, and letter case does not matter. MakeLower changes
    // its string in place, so it works on a copy and sid stays as it was. The .DEFAULT key exists
    // in HKEY_USERS as well, but it is not the console user's and is refused.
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
        // An insert carries label, name and data with ^ between them, while the delete below joins
        // label and name with nothing between.
        EXPECT_EQ(c.result, serviceoptions::InsertStartupEntry(L"HK_CU[Run]^" + name + L"^data", c.requestSid))
            << c.what;
        // The console user's keys are checked in the refused cases too: a request for another SID
        // must not end up there instead.
        EXPECT_EQ(c.result == 1, UserValueExists(sid, name)) << c.what;
        if (!c.result) {
            EXPECT_TRUE(log.OneRefusal("options request (code 1, insert startup entry)", kOtherUser)) << c.what << "\n" << log.Added();
            EXPECT_EQ(std::string::npos, log.Added().find(ToUtf8(name))) << "the entry's text is logged";
            // The refused insert left no value, so one is made without a SID. Otherwise the
            // refused delete below would have nothing to leave in place.
            ASSERT_EQ(1, serviceoptions::InsertStartupEntry(L"HK_CU[Run]^" + name + L"^data", L""));
        }
        // A second watch is needed because the first one already holds the line of a refused
        // insert.
        ServiceLogWatch deleteLog;
        EXPECT_EQ(c.result, serviceoptions::DeleteStartupEntry(L"HK_CU[Run]" + name, c.requestSid)) << c.what;
        // The check is the reverse of the one after the insert: a served delete leaves no value, a
        // refused one leaves it.
        EXPECT_EQ(c.result == 0, UserValueExists(sid, name)) << c.what;
        if (!c.result) {
            EXPECT_TRUE(deleteLog.OneRefusal("options request (code 2, delete startup entry)", kOtherUser)) << c.what;
            // Removes what the refused delete left behind, so no test value stays in the user's
            // Run key.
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
    EXPECT_TRUE(log.OneRefusal("options request (code 0, change startup entry)", kOtherUser)) << log.Added();
    EXPECT_FALSE(UserValueExists(sid, name));
    // The name has no value yet at this point, so a change also creates an entry that is missing.
    EXPECT_EQ(1, serviceoptions::ChangeStartupEntry(L"HK_CU[Run]", name, L"data", sid));
    EXPECT_TRUE(UserValueExists(sid, name));
    // "[User] " with its trailing space is the label under which the report lists the Startup
    // folder. It stands for no registry key, so there is nothing to write to.
    EXPECT_EQ(0, serviceoptions::ChangeStartupEntry(L"[User] ", name, L"data", sid)) << "no key of that label";
    EXPECT_EQ(1, serviceoptions::DeleteStartupEntry(L"HK_CU[Run]" + name, sid));
}

// The report of the console user's entries and Startup folder, written as that user.
TEST(StartupRequests, ExportWritesTheConsoleUsersReport)
{
    const CString sid = CUserContext().GetExplorerUserSid();
    wchar_t startup[MAX_PATH] = {};
    // The folder is that of the account running the test, while the report covers the console
    // user, so the two have to be the same user for the link to be found.
    ASSERT_EQ(S_OK, SHGetFolderPathW(nullptr, CSIDL_STARTUP | CSIDL_FLAG_CREATE, nullptr, 0, startup));
    CString file = CString(startup) + L"\\" + UniqueName(L"link") + L".lnk";
    WriteFileBytes(file, {1});
    ScratchFolder folder;
    ServiceLogWatch log;
    EXPECT_EQ(0, serviceoptions::ExportStartUpEntries(folder / L"other.txt", L"S-1-5-21-1-2-3-1001"));
    EXPECT_TRUE(log.OneRefusal("options request (code 3, export startup entries)", kOtherUser)) << log.Added();
    // A refused export must not even create the file.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder / L"other.txt"));

    EXPECT_EQ(1, serviceoptions::ExportStartUpEntries(folder / L"report.txt", sid));
    std::string text = ReadFileText(folder / L"report.txt");
    // Below the label come the file's name with its extension and then its full path, each after a
    // tab. Lines end in two carriage returns and a line feed, so a search with plain \r\n would
    // not match.
    EXPECT_NE(std::string::npos, text.find("[Key]\t[User] \r\r\n\t" + ToUtf8(file.Mid(file.ReverseFind(L'\\') + 1)) +
                                           "\r\r\n\t" + ToUtf8(file) + "\r\r\n"))
        << text;
    // The checks after the file is written are EXPECTs, which do not leave the test, so the link
    // is removed from the real Startup folder even when one fails.
    DeleteFileW(file);
}

namespace {

const wchar_t kMachineRun[] = L"HK_LM[Run]";

bool MachineValueExists(const CString& name)
{
    return RegGetValueW(HKEY_LOCAL_MACHINE, kRun, name, RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

CString KnownFolder(int csidl)
{
    // A folder that cannot be found gives an empty string, as the buffer starts zeroed.
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}

// A program file in a new folder of its own below a folder, removed with the object.
class PlantedProgram {
public:
    // CreateDirectoryW makes one level, so the folder passed in must exist already. The path must
    // come without a closing backslash.
    explicit PlantedProgram(const CString& below) : m_folder(below + L"\\" + UniqueName(L"VtrStartup"))
    {
        CreateDirectoryW(m_folder, nullptr);
        // The two bytes are the signature of a program file; the tests name the file in entries
        // and do not start it.
        WriteFileBytes(Path(), {'M', 'Z'});
    }
    // The folder goes with the object, so a copy would delete it while the first object still uses
    // it.
    ~PlantedProgram() { RemoveTree(m_folder); }
    CString Path() const { return m_folder + L"\\app.exe"; }
    const CString& Folder() const { return m_folder; }

private:
    CString m_folder;
};

bool ConsoleUserIsAdministrator()
{
    ConsoleUser user;
    // Also false when the console user cannot be opened, so the test below is then skipped, not
    // failed.
    return OpenConsoleUser(user) && user.IsAdministrator();
}

} // namespace

// As an administrator the machine's entries may start any program there is.
TEST(StartupRequests, AnAdministratorsMachineEntryMayNameAnyProgram)
{
    if (!ConsoleUserIsAdministrator())
        GTEST_SKIP() << "the console user is no administrator";
    ScratchFolder own;
    // The last character of the scratch path is cut because PlantedProgram adds a backslash of its
    // own. Being declared after own, program is destroyed first, so the inner folder goes before
    // the outer one.
    PlantedProgram program(own.Path().Left(own.Path().GetLength() - 1));
    CString name = UniqueName(L"VtrMachine");
    EXPECT_EQ(1, serviceoptions::InsertStartupEntry(CString(kMachineRun) + L"^" + name + L"^\"" + program.Path() + L"\"", L""));
    EXPECT_TRUE(MachineValueExists(name));
    serviceoptions::DeleteStartupEntry(kMachineRun + name, L"");
}

// A console user who is no administrator (the second run of ServiceOptions.sh)
// changes no machine-wide entry, whatever program it names (an interpreter
// in the Windows folder runs any file): inserts, changes and deletes of the
// machine's Run values and of the all-users Startup folder's files are
// refused with one line; the user's own entries stay free.
TEST(StandardConsoleUser, MachineWideEntriesAreRefused)
{
    // Without a buffer the call returns the length needed, or 0 when the variable is not set, so
    // its presence counts and not its value.
    if (!GetEnvironmentVariableW(L"VTR_STANDARD_CONSOLE_USER", nullptr, 0))
        GTEST_SKIP() << "run with a standard console user only";
    ConsoleUser user;
    ASSERT_TRUE(OpenConsoleUser(user));
    // This asserts where the test above skips: once the variable is set, an administrator here
    // means a wrong setup, and the refusals expected below would not come.
    ASSERT_FALSE(user.IsAdministrator()) << "the console user is an administrator";
    const char kNeedsAdministrator[] = "changing the startup programs of all users needs an administrator";

    // The folders are made with the test program's own rights, not those of the console user.
    PlantedProgram windows(KnownFolder(CSIDL_WINDOWS)), programFiles(KnownFolder(CSIDL_PROGRAM_FILES));
    ScratchFolder own;
    PlantedProgram users(own.Path().Left(own.Path().GetLength() - 1));
    // A result of 0 also marks the case as machine-wide, and the loop picks its registry and log
    // checks by that.
    struct Case {
        const char* what;
        LPCWSTR label;
        CString data;
        BYTE result;
    } cases[] = {
        {"a program of the Windows folder", kMachineRun, windows.Path(), 0},
        {"a program of Program Files", kMachineRun, L"\"" + programFiles.Path() + L"\" /min", 0},
        {"an interpreter running the user's file", kMachineRun,
         KnownFolder(CSIDL_SYSTEM) + L"\\cmd.exe /c \"" + users.Path() + L"\"", 0},
        {"the machine's RunServices", L"HK_LM[RunServices]", windows.Path(), 0},
        {"the user's own entry, any program", kStartupLabelUserRun, L"\"" + users.Path() + L"\"", 1},
    };
    for (const Case& c : cases) {
        const bool machine = c.result == 0;
        // Both ways of writing an entry are tried, each under a new name, so a value left by the
        // insert cannot pass for one made by the change.
        for (bool change : {false, true}) {
            CString name = UniqueName(L"VtrStandard");
            ServiceLogWatch log;
            BYTE result = change ? serviceoptions::ChangeStartupEntry(c.label, name, c.data, L"")
                                 : serviceoptions::InsertStartupEntry(CString(c.label) + L"^" + name + L"^" + c.data, L"");
            EXPECT_EQ(c.result, result) << c.what << (change ? " (change)" : " (insert)");
            EXPECT_FALSE(MachineValueExists(name)) << c.what;
            EXPECT_EQ(!machine, UserValueExists(user.sid, name)) << c.what;
            if (machine)
                EXPECT_TRUE(log.OneRefusal(change ? "options request (code 0, change startup entry)"
                                                  : "options request (code 1, insert startup entry)",
                                           kNeedsAdministrator))
                    << c.what << "\n" << log.Added();
            // This has to come after the log check: for a machine-wide label the delete is refused
            // as well and adds a second line, which OneRefusal would not accept.
            serviceoptions::DeleteStartupEntry(CString(c.label) + name, L"");
        }
    }

    // An entry an administrator made stays: neither its value nor a file of
    // the all-users Startup folder is deleted.
    const CString name = UniqueName(L"VtrMachineKept");
    HKEY run = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &run));
    // The value is written straight to the registry because the service would refuse it for this
    // user. The size is in bytes and includes the terminator: two characters of two bytes make 4.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(run, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"x"), 4));
    const CString common = KnownFolder(CSIDL_COMMON_STARTUP) + L"\\" + UniqueName(L"VtrCommon") + L".lnk";
    WriteFileBytes(common, {1});
    // The two entries show both forms a delete takes: a label joined to a value's name, and the
    // full path of a file in the Startup folder.
    for (const CString& entry : {CString(kMachineRun) + name, common}) {
        ServiceLogWatch log;
        EXPECT_EQ(0, serviceoptions::DeleteStartupEntry(entry, L"")) << ToUtf8(entry);
        EXPECT_TRUE(log.OneRefusal("options request (code 2, delete startup entry)", kNeedsAdministrator))
            << log.Added();
    }
    EXPECT_TRUE(MachineValueExists(name));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(common));
    // The cleanup goes around the service too, since it has just been shown to refuse these
    // deletes.
    RegDeleteValueW(run, name);
    RegCloseKey(run);
    DeleteFileW(common);
}
