// The startup manager page in a test host, over the user's and the machine's
// Run keys of the test's prefix: what it lists, what Delete, Insert, Change
// and Export do to the registry and the disk, what the user is told, and the
// service's requests for a standard user (the service played by the link's
// test responder).
#include "testsupport/windows/DialogAnswers.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/KelFont.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "foundation/processes/UserContext.h"
#include "testsupport/servicelink/ServiceLinkFixtures.h"
#include "resources/StartupPageIds.h"
#include "testsupport/TestSupport.h"
#include "tools/startup/StartUpList.h"
#include "tools/startuppage/InsertEntryDlg.h"
#include "tools/startuppage/StartupListDlg.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace testsupport;
using namespace dialoganswers;

namespace {

const wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kInsertCaption[] = L"Startup Insert - Kel Veltrix";
const wchar_t kChangeCaption[] = L"Startup Change - Kel Veltrix";

// A value as the registry holds it, read without the store's code so that the tests have a second
// witness. present stays false when the key or the value cannot be read, and text is filled for
// the two string types only.
struct RawValue {
    DWORD type = REG_NONE;
    std::wstring text;
    bool present = false;
};

RawValue ReadValue(HKEY root, const CString& name)
{
    RawValue value;
    wchar_t data[2048] = {};
    // One character less than the zeroed buffer is offered, 4094 of 4096 bytes, so data stored
    // without a terminator still ends in a null. Longer data makes the query fail.
    DWORD size = sizeof(data) - sizeof(wchar_t);
    HKEY key = nullptr;
    // The 64-bit view is asked for here and in the two writers, so a 32-bit test program works on
    // the same machine-wide key and is not redirected.
    if (RegOpenKeyExW(root, kRun, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return value;
    value.present = RegQueryValueExW(key, name, nullptr, &value.type, (LPBYTE)data, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    // RegQueryValueExW does not expand variables, so a REG_EXPAND_SZ value compares with its
    // "%SystemRoot%" still in it.
    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ)
        value.text = data;
    return value;
}

bool WriteValue(HKEY root, const CString& name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    // Opens the key when it is there and creates it otherwise, so planting does not depend on a
    // Run key that exists already.
    if (RegCreateKeyExW(root, kRun, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool set = RegSetValueExW(key, name, 0, type, (const BYTE*)data, size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
}

bool WriteText(HKEY root, const CString& name, const CString& text, DWORD type = REG_SZ)
{
    // The size is in bytes and counts the terminator: "first.exe" has 9 characters, so (9 + 1) * 2
    // = 20 bytes are written.
    return WriteValue(root, name, type, (LPCWSTR)text, (text.GetLength() + 1) * sizeof(wchar_t));
}

// A value that is not there is passed over in silence, which lets TearDown go through names the
// test has already deleted or never written.
void RemoveValue(HKEY root, const CString& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, kRun, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, name);
        RegCloseKey(key);
    }
}

// The page with a report path chosen by the test in place of the file dialog.
class TestPage : public CStartupListDlg {
public:
    using CStartupListDlg::CStartupListDlg;
    CString chosenPath;
    // Counts how often the page asked for a path, so a test can show that it did not ask at all.
    int choices = 0;

protected:
    BOOL ChooseExportPath(CString& path) override
    {
        ++choices;
        path = chosenPath;
        // An empty chosenPath plays the user who cancels the file dialog.
        return !chosenPath.IsEmpty();
    }
};

class StartupPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        CKelFont::Initialize(0);
        ASSERT_TRUE(windowtests::CreateHost(host, CRect(0, 0, 700, 460), L"Startup page host"));
    }
    void TearDown() override
    {
        // The page is a child of the host, so it is destroyed first, while its object still
        // exists. It can be null when a test stopped before OpenPage.
        if (page && page->m_hWnd)
            page->DestroyWindow();
        page.reset();
        host.DestroyWindow();
        // Covers every name given out, so entries that a test failed to delete do not stay in the
        // Run keys, where Windows would start them at the next logon.
        for (const auto& [root, name] : planted)
            RemoveValue(root, name);
    }
    CString Plant(HKEY root, const CString& data, DWORD type = REG_SZ)
    {
        CString name = UniqueName(L"VtrStartupPage");
        // Noted before the write, so the value is cleaned up even when the rest of the test fails.
        planted.push_back({root, name});
        EXPECT_TRUE(WriteText(root, name, data, type));
        return name;
    }
    // For a value that the page or the test itself is to write later. The name is noted at once,
    // so a value written against expectation is removed as well.
    CString NewName(HKEY root)
    {
        CString name = UniqueName(L"VtrStartupPage");
        planted.push_back({root, name});
        return name;
    }
    TestPage& OpenPage(CStartupEntryActions* service = nullptr, bool throughService = false)
    {
        page = std::make_unique<TestPage>(&host, service);
        // Overrides what the constructor worked out from the rights of the account running the
        // tests. Without this, the same test would go through the service on one machine and work
        // in process on another.
        page->m_bThroughService = throughService;
        EXPECT_TRUE(page->Create(IDD_STARTUP_LIST, &host));
        page->ShowWindow(SW_SHOWNOACTIVATE);
        return *page;
    }
    // The row of the page whose Display Name is name; -1 when none.
    int RowOf(const CString& name)
    {
        for (int i = 0; i < page->m_list.GetItemCount(); ++i)
            if (page->m_list.GetItemText(i, CStartupListDlg::kColumnName) == name)
                return i;
        return -1;
    }
    void Check(const CString& name)
    {
        const int row = RowOf(name);
        // A failed ASSERT leaves only this helper; the calling test goes on with nothing checked.
        ASSERT_GE(row, 0) << "no row for " << ToUtf8(name);
        page->m_list.SetCheck(row, TRUE);
    }
    // Sends what a real click sends and returns only when the handler has finished, its modal
    // dialogs included. The DialogAnswers object must therefore exist before the call.
    void Click(int id) { page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd); }

    CWnd host;
    std::unique_ptr<TestPage> page;
    std::vector<std::pair<HKEY, CString>> planted;
};

} // namespace

// The rows are the store's, Key, Display Name and Value; Delete removes the
// checked entries from the registry and their rows, keeps the others in their
// order, and says nothing when all went.
TEST_F(StartupPageTest, DeleteRemovesTheCheckedEntriesAndTheirRowsOnly)
{
    // All three names are unique to this run, so the rows can be found among whatever else the
    // account starts.
    const CString first = Plant(HKEY_CURRENT_USER, L"first.exe");
    const CString kept = Plant(HKEY_CURRENT_USER, L"kept.exe");
    const CString third = Plant(HKEY_CURRENT_USER, L"third.exe");
    OpenPage();
    const int keptRow = RowOf(kept);
    ASSERT_GE(keptRow, 0);
    EXPECT_STREQ(L"HK_CU[Run]", page->m_list.GetItemText(keptRow, CStartupListDlg::kColumnKey));
    EXPECT_STREQ(L"kept.exe", page->m_list.GetItemText(keptRow, CStartupListDlg::kColumnValue));
    // The Run keys can hold entries of the machine's own, so the test compares with the count
    // before the delete and not with a fixed number.
    const int rowsBefore = page->m_list.GetItemCount();
    Check(first);
    Check(third);
    // No answer is prepared, because a delete that succeeds for each checked row must not open a
    // message box.
    DialogAnswers answers({});
    Click(IDC_STARTUP_DELETE);
    EXPECT_TRUE(answers.Messages().empty()) << "a message after a delete that went through";
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, first).present);
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, third).present);
    EXPECT_TRUE(ReadValue(HKEY_CURRENT_USER, kept).present);
    EXPECT_EQ(rowsBefore - 2, page->m_list.GetItemCount());
    EXPECT_EQ(-1, RowOf(first));
    EXPECT_EQ(-1, RowOf(third));
    EXPECT_GE(RowOf(kept), 0);
}

// An entry that could not be deleted (it went meanwhile, so the store finds
// nothing to delete) keeps its row, still checked, and the user is told;
// nothing checked says so.
TEST_F(StartupPageTest, ARowWhoseEntryWasNotDeletedStays)
{
    // Two entries, one to fail and one to succeed, show that a failure does not stop the loop over
    // the rows.
    const CString gone = Plant(HKEY_CURRENT_USER, L"gone.exe");
    const CString deleted = Plant(HKEY_CURRENT_USER, L"deleted.exe");
    OpenPage();
    {
        DialogAnswers answers({MessageBoxOk()});
        // Nothing is checked yet, so this click must end in the request to select an entry.
        Click(IDC_STARTUP_DELETE);
        EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nPlease select an entry"}, answers.Messages());
    }
    // Removed behind the page's back: the row was read before and now names a value that the store
    // no longer finds.
    RemoveValue(HKEY_CURRENT_USER, gone);
    Check(gone);
    Check(deleted);
    // One answer is enough for the two checked rows, since failures are counted and reported once
    // after the loop.
    DialogAnswers answers({MessageBoxOk()});
    Click(IDC_STARTUP_DELETE);
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nThe entries still checked in the list could not be deleted."},
              answers.Messages());
    const int row = RowOf(gone);
    ASSERT_GE(row, 0) << "the row of the entry that was not deleted";
    // The mark must survive, because the message refers the user to the entries still checked.
    EXPECT_TRUE(page->m_list.GetCheck(row));
    EXPECT_EQ(-1, RowOf(deleted));
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, deleted).present);
}

// Insert writes what the dialog was given and lists it; a program path with
// blanks from the browse button goes in quotes; Cancel changes nothing.
TEST_F(StartupPageTest, InsertWritesTheDialogsEntryAndListsIt)
{
    const CString name = NewName(HKEY_CURRENT_USER);
    OpenPage();
    const int rowsBefore = page->m_list.GetItemCount();
    {
        // The fields are filled before Cancel, which shows that typed data is dropped and not
        // merely that an empty dialog writes nothing.
        DialogAnswers answers({{kInsertCaption, IDC_STARTUP_CANCEL, [&](HWND dialog) {
                                    ::SetDlgItemTextW(dialog, IDC_STARTUP_NAME_EDIT, name);
                                    ::SetDlgItemTextW(dialog, IDC_STARTUP_DATA_EDIT, L"cancelled.exe");
                                }}});
        Click(IDC_STARTUP_INSERT);
        EXPECT_TRUE(answers.Missed().empty());
    }
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, name).present);
    EXPECT_EQ(rowsBefore, page->m_list.GetItemCount());

    {
        // Three steps for one click on Insert: OK with empty data, the message box that refuses
        // it, and OK again in the insert dialog, which has stayed open.
        DialogAnswers answers({{kInsertCaption, IDC_STARTUP_OK, [&](HWND dialog) {
                                    ::SetDlgItemTextW(dialog, IDC_STARTUP_NAME_EDIT, name);
                                    ::SetDlgItemTextW(dialog, IDC_STARTUP_DATA_EDIT, L"");
                                }},
                               MessageBoxOk(),
                               {kInsertCaption, IDC_STARTUP_OK, [&](HWND dialog) {
                                    EXPECT_EQ(std::wstring(name), ControlText(dialog, IDC_STARTUP_NAME_EDIT))
                                        << "the fields are kept after the refusal";
                                    ::SetDlgItemTextW(dialog, IDC_STARTUP_DATA_EDIT, L"inserted.exe /tray");
                                }}});
        Click(IDC_STARTUP_INSERT);
        EXPECT_TRUE(answers.Missed().empty());
        EXPECT_EQ(std::vector<std::wstring>{L"\n\n\n\n Value is Empty"}, answers.Messages());
    }
    // Read straight from the registry, so a row in the list alone would not satisfy the test.
    EXPECT_EQ(L"inserted.exe /tray", ReadValue(HKEY_CURRENT_USER, name).text);
    EXPECT_GE(RowOf(name), 0);
    // The three cases of the quoting rule: a path with a blank gets quotes, one without stays as
    // it is, and one already in quotes is not quoted twice.
    EXPECT_STREQ(L"\"C:\\Program Files\\Kel\\tray.exe\"", StartupProgramData(L"C:\\Program Files\\Kel\\tray.exe"));
    EXPECT_STREQ(L"C:\\Kel\\tray.exe", StartupProgramData(L"C:\\Kel\\tray.exe"));
    EXPECT_STREQ(L"\"C:\\Program Files\\a.exe\"", StartupProgramData(L"\"C:\\Program Files\\a.exe\""));
}

// Change writes the first checked row's new data with the value's own type,
// shows what the registry then holds and clears the check marks; a value the
// store will not rewrite (a number) is reported and its row left as it was.
TEST_F(StartupPageTest, ChangeKeepsTheTypeShowsTheValueReadBackAndReportsAFailedWrite)
{
    // The type differs from the REG_SZ of an ordinary entry, so a write that ignored the value's
    // own type would show below.
    const CString expandable = Plant(HKEY_CURRENT_USER, L"%SystemRoot%\\old.exe", REG_EXPAND_SZ);
    // Checked as well but left alone, since only the first checked row is changed. The test counts
    // on this value being listed below the one planted before it.
    const CString lower = Plant(HKEY_CURRENT_USER, L"lower.exe");
    OpenPage();
    Check(expandable);
    Check(lower);
    {
        DialogAnswers answers({{kChangeCaption, IDC_STARTUP_OK, [&](HWND dialog) {
                                    // The dialog must offer the text with its variable unexpanded;
                                    // otherwise pressing OK would write the expanded path back.
                                    EXPECT_EQ(L"%SystemRoot%\\old.exe", ControlText(dialog, IDC_STARTUP_VALUE_EDIT));
                                    ::SetDlgItemTextW(dialog, IDC_STARTUP_VALUE_EDIT, L"%SystemRoot%\\new.exe");
                                }}});
        Click(IDC_STARTUP_CHANGE);
        EXPECT_TRUE(answers.Missed().empty());
        EXPECT_TRUE(answers.Messages().empty());
    }
    RawValue changed = ReadValue(HKEY_CURRENT_USER, expandable);
    EXPECT_EQ(DWORD(REG_EXPAND_SZ), changed.type);
    EXPECT_EQ(L"%SystemRoot%\\new.exe", changed.text);
    // The row is found again by its name, and its cell holds the text that the store read back
    // after the write.
    EXPECT_STREQ(L"%SystemRoot%\\new.exe", page->m_list.GetItemText(RowOf(expandable), CStartupListDlg::kColumnValue));
    EXPECT_EQ(L"lower.exe", ReadValue(HKEY_CURRENT_USER, lower).text) << "only the upper row is changed";
    // Both marks are gone, including that of the row that was not changed.
    for (int i = 0; i < page->m_list.GetItemCount(); ++i)
        EXPECT_FALSE(page->m_list.GetCheck(i)) << "row " << i;

    // A number in a Run key: the page shows it as it reads nothing, and it stays a number.
    const CString number = NewName(HKEY_CURRENT_USER);
    const DWORD one = 1;
    // Written directly because Plant makes text values only. NewName has already noted the name
    // for removal.
    ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, number, REG_DWORD, &one, sizeof(one)));
    // The page was filled before this value existed, so without a reload Check would find no row.
    page->ReloadEntries();
    Check(number);
    // Kept for comparison rather than spelled out, so the test does not fix how the store shows a
    // number.
    const CString shownBefore = page->m_list.GetItemText(RowOf(number), CStartupListDlg::kColumnValue);
    // Two answers in order: OK in the change dialog with a new text, then the message that the
    // write was refused.
    DialogAnswers answers({{kChangeCaption, IDC_STARTUP_OK, [&](HWND dialog) {
                               ::SetDlgItemTextW(dialog, IDC_STARTUP_VALUE_EDIT, L"text.exe");
                           }},
                           MessageBoxOk()});
    Click(IDC_STARTUP_CHANGE);
    EXPECT_TRUE(answers.Missed().empty());
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nThe entry could not be changed. The list shows what it holds."},
              answers.Messages());
    // The type shows that the number was not replaced by a string of the same name.
    EXPECT_EQ(DWORD(REG_DWORD), ReadValue(HKEY_CURRENT_USER, number).type);
    EXPECT_EQ(shownBefore, page->m_list.GetItemText(RowOf(number), CStartupListDlg::kColumnValue));
}

// Export writes every entry to the file the user chose, ".txt" added only
// when the name lacks it; nothing checked asks for a row and opens no chooser.
TEST_F(StartupPageTest, ExportWritesToTheChosenFile)
{
    const CString name = Plant(HKEY_CURRENT_USER, L"exported.exe");
    ScratchFolder folder;
    OpenPage();
    {
        // With no row checked, the page must stop at its message; the counter below shows that no
        // path was asked for.
        DialogAnswers answers({MessageBoxOk()});
        Click(IDC_STARTUP_EXPORT);
        EXPECT_EQ(std::vector<std::wstring>{L"\n\n\n\n Please select atleast one option"}, answers.Messages());
        EXPECT_EQ(0, page->choices);
    }
    struct Case {
        LPCWSTR chosen, written;
    };
    // No extension gets one, an extension in capitals is accepted as it is, and ".txt" in the
    // middle of a name does not count.
    const Case cases[] = {{L"report", L"report.txt"}, {L"Upper.TXT", L"Upper.TXT"}, {L"a.txt.log", L"a.txt.log.txt"}};
    // One check serves all three rounds, because an export leaves the marks as they are.
    Check(name);
    for (const Case& c : cases) {
        page->chosenPath = folder / c.chosen;
        DialogAnswers answers({MessageBoxOk()});
        Click(IDC_STARTUP_EXPORT);
        EXPECT_EQ(std::vector<std::wstring>{L"\n\n\n\nStartup Entries exported successfully"}, answers.Messages())
            << ToUtf8(c.chosen);
        const std::string report = ReadFileText(folder / c.written);
        // Only the planted name is looked for, since the report also lists the other entries of
        // the account and the machine.
        EXPECT_NE(std::string::npos, report.find(ToUtf8(name))) << ToUtf8(c.written);
    }
    std::vector<std::string> written;
    for (const CString& file : FileNames(folder.Path()))
        written.push_back(ToUtf8(file));
    // Sorted because the folder's order is not part of the test; capitals sort before small
    // letters, which puts "Upper.TXT" first. The exact list also shows that no file was made under
    // a name without the extension.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(std::vector<std::string>({"Upper.TXT", "a.txt.log.txt", "report.txt"}), written);
    EXPECT_STREQ(L"x.txt", StartupReportPath(L"x"));
    EXPECT_STREQ(L"x.Txt", StartupReportPath(L"x.Txt"));
}

// As a standard user the page's export, delete and insert are the service's
// options requests 3, 2 and 1 with the texts the page made; the rows of
// entries the service deleted go, those it did not stay. A machine-wide
// change the service refused is one that needs an administrator: the page
// says so.
TEST_F(StartupPageTest, ThroughTheServiceEachOperationIsOneOptionsRequest)
{
    const CString mine = Plant(HKEY_CURRENT_USER, L"mine.exe");
    const CString refused = Plant(HKEY_CURRENT_USER, L"refused.exe");
    // Writing under HKEY_LOCAL_MACHINE needs administrator rights, so the test must run with them,
    // although the page is made to act as for a standard user.
    const CString machine = Plant(HKEY_LOCAL_MACHINE, L"machine.exe");
    const CString insertedForAll = NewName(HKEY_LOCAL_MACHINE);
    ServiceLinkTimeOuts timeOuts;
    timeOuts.dwShortMs = 5000;
    timeOuts.dwLongMs = 5000;
    RCIPCMgr link(timeOuts);
    link.Init();
    // Plays the service and answers by name: 0, a refusal, for the three names it looks for and 1
    // for anything else. It changes no registry value, so whatever changes there is the page's own
    // doing.
    linktest::Responder responder([&](SERVICE_SHARED_BLOCK& record, size_t) {
        const CString text = record.szText1;
        record.byResult = text.Find(refused) >= 0 || text.Find(machine) >= 0 || text.Find(insertedForAll) >= 0 ? 0 : 1;
    });
    ASSERT_EQ("", responder.OpenFailures());
    // Holds a reference to the link, which is declared earlier and so outlives it.
    CLinkStartupActions service(link);
    OpenPage(&service, true);
    Check(mine);
    Check(refused);
    {
        DialogAnswers answers({MessageBoxOk()});
        Click(IDC_STARTUP_DELETE);
        EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nThe entries still checked in the list could not be deleted."},
                  answers.Messages());
    }
    EXPECT_EQ(-1, RowOf(mine));
    EXPECT_GE(RowOf(refused), 0);
    EXPECT_TRUE(ReadValue(HKEY_CURRENT_USER, mine).present) << "the page itself deletes nothing";
    // Unchecked so that the next delete sends the machine-wide entry alone; otherwise the refused
    // one would be sent again and the total would not be six.
    page->m_list.SetCheck(RowOf(refused), FALSE);
    const std::wstring kNeedsAdministrator = L"\n\n\nChanging the startup programs of all users needs an administrator.";
    Check(machine);
    {
        DialogAnswers answers({MessageBoxOk()});
        Click(IDC_STARTUP_DELETE);
        // The service's refusal is the same 0 as before; only the machine-wide label makes the
        // page choose this message.
        EXPECT_EQ(std::vector<std::wstring>{kNeedsAdministrator}, answers.Messages());
    }
    EXPECT_GE(RowOf(machine), 0) << "a machine-wide entry's row stays";
    page->m_list.SetCheck(RowOf(machine), FALSE);
    // Any checked row will do here: the export needs one to start but sends only the path.
    Check(refused);
    ScratchFolder folder;
    // Given without an extension, so the path in the request shows that the page adds ".txt"
    // before it sends.
    page->chosenPath = folder / L"service report";
    {
        DialogAnswers answers({MessageBoxOk()});
        Click(IDC_STARTUP_EXPORT);
        EXPECT_EQ(std::vector<std::wstring>{L"\n\n\n\nStartup Entries exported successfully"}, answers.Messages());
    }
    const CString inserted = NewName(HKEY_CURRENT_USER);
    // The first round inserts for the current user and is accepted; the second inserts for all
    // users and is refused.
    for (bool allUsers : {false, true}) {
        const CString name = allUsers ? insertedForAll : inserted;
        std::vector<DialogStep> steps = {{kInsertCaption, IDC_STARTUP_OK, [&](HWND dialog) {
                                                // The dialog starts with the current user chosen, so
                                                // only the second round clicks the other radio. The
                                                // click is posted, and the pause leaves time for it
                                                // to be handled before the fields are filled.
                                                if (allUsers) {
                                                    ::PostMessageW(dialog, WM_COMMAND,
                                                                   MAKEWPARAM(IDC_STARTUP_ALL_USERS, BN_CLICKED),
                                                                   (LPARAM)::GetDlgItem(dialog, IDC_STARTUP_ALL_USERS));
                                                    ::Sleep(200);
                                                }
                                                ::SetDlgItemTextW(dialog, IDC_STARTUP_NAME_EDIT, name);
                                                ::SetDlgItemTextW(dialog, IDC_STARTUP_DATA_EDIT, L"C:\\x.exe");
                                            }}};
        // The accepted insert shows no message, so an answer for the box is prepared only for the
        // refused one.
        if (allUsers)
            steps.push_back(MessageBoxOk());
        DialogAnswers answers(steps);
        Click(IDC_STARTUP_INSERT);
        EXPECT_TRUE(answers.Missed().empty()) << allUsers;
        if (allUsers)
            EXPECT_EQ(std::vector<std::wstring>{kNeedsAdministrator}, answers.Messages());
    }
    const std::vector<linktest::SeenRequest> seen = responder.Seen();
    // Two deletes, one delete, one export and two inserts make 6. The test must stop here on
    // another count, because the code below reads seen[0] and uses the same index for both lists.
    ASSERT_EQ(6u, seen.size());
    // Each request must carry this SID, since the service does the work for that user and not for
    // its own account.
    const CString user = CUserContext().GetExplorerUserSid();
    struct Expected {
        int code;
        CString text1, path;
    };
    // The two deletes in the rows' order, which is the registry's.
    const bool mineFirst = CString(seen[0].record.szText1) == L"HK_CU[Run]" + mine;
    // Delete texts have the label and the name run together, while insert texts keep "^" between
    // label, name and data.
    const Expected expected[] = {{2, L"HK_CU[Run]" + (mineFirst ? mine : refused), L""},
                                 {2, L"HK_CU[Run]" + (mineFirst ? refused : mine), L""},
                                 {2, L"HK_LM[Run]" + machine, L""},
                                 {3, L"", folder / L"service report.txt"},
                                 {1, L"HK_CU[Run]^" + inserted + L"^C:\\x.exe", L""},
                                 {1, L"HK_LM[Run]^" + insertedForAll + L"^C:\\x.exe", L""}};
    for (size_t i = 0; i < seen.size(); ++i) {
        const SERVICE_SHARED_BLOCK& record = seen[i].record;
        EXPECT_EQ(kServiceRequestOptions, seen[i].woken) << i;
        EXPECT_EQ(expected[i].code, record.nOptionCode) << i;
        // An export is compared by its path field; the deletes and inserts carry their entry in
        // the text field.
        if (expected[i].code != 3)
            EXPECT_STREQ(expected[i].text1, record.szText1) << i;
        else
            EXPECT_STREQ(expected[i].path, record.szPath) << i;
        EXPECT_STREQ(user, record.szUserSid) << i;
    }
    // The service only pretended to insert, so a value found here would mean that the page wrote
    // it in process.
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, inserted).present) << "the page itself inserts nothing";
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, insertedForAll).present);
}

// Escape never closes the page; Enter on a focused button clicks it.
TEST_F(StartupPageTest, EnterOnAFocusedButtonClicksItAndEscapeIsSwallowed)
{
    OpenPage();
    // The message is built by hand and given straight to PreTranslateMessage; TRUE means that it
    // goes no further.
    MSG escape{page->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(page->PreTranslateMessage(&escape));
    page->m_deleteButton.SetFocus();
    MSG enter{page->m_deleteButton.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    ASSERT_TRUE(page->PreTranslateMessage(&enter));
    // Set up only after Enter was handled, so the click must arrive later through the message
    // queue. A click made inside the call would open the box before an answer was ready.
    DialogAnswers answers({MessageBoxOk()});
    // "#32770" is the Windows class of dialog boxes. Pumping until the box appears lets the
    // waiting click reach the page.
    windowtests::PumpUntil([] { return ::FindWindowW(L"#32770", L"Kel Veltrix") != nullptr; }, 3000);
    windowtests::PumpPending();
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nPlease select an entry"}, answers.Messages());
}

// The page paints itself white inside a 2-pixel frame of the skin's blue.
TEST_F(StartupPageTest, PaintsWhiteInsideTheSkinFrame)
{
    OpenPage();
    // RDW_UPDATENOW has the erase and the paint done before the call returns, so the pixels read
    // below are current.
    page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    windowtests::PumpPending();
    CRect client;
    page->GetClientRect(&client);
    HDC dc = ::GetDC(page->m_hWnd);
    // The last client column is right - 1, so in a width of 700 the frame covers 698 and 699. The
    // test reads 698 as blue and 696 as white, which catches a frame that grows inwards.
    struct Spot {
        int x, y;
        COLORREF colour;
        const char* where;
    } spots[] = {
        {0, client.Height() / 2, CLoomwatchDlgBitmaps::kSkinBlue, "left edge"},
        {client.right - 2, client.Height() / 2, CLoomwatchDlgBitmaps::kSkinBlue, "right edge"},
        {client.Width() / 2, 1, CLoomwatchDlgBitmaps::kSkinBlue, "top edge"},
        {client.Width() / 2, client.bottom - 1, CLoomwatchDlgBitmaps::kSkinBlue, "bottom edge"},
        {client.right - 4, client.bottom - 4, RGB(255, 255, 255), "inside the bottom-right corner"},
        {client.right - 4, 4, RGB(255, 255, 255), "inside the top-right corner"},
    };
    for (const Spot& spot : spots)
        EXPECT_EQ(spot.colour, ::GetPixel(dc, spot.x, spot.y)) << spot.where;
    ::ReleaseDC(page->m_hWnd, dc);
}
