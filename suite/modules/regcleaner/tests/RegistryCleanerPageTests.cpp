// The registry cleaner's scan page as its user meets it: the test program
// loads ArdentisDLL.dll, opens the registry cleaner's frame and serves its
// messages, while a driver thread clicks at the screen and reads the windows.
// The scanner is the stand-in in engine mode with the real Hivecomb.dll, over
// broken entries the test plants in HKLM and in the user's own hive under
// HKEY_USERS; the cases the engine cannot produce (an unterminated text
// field) come from a scanner the test serves itself.
#include "testsupport/windows/SuiteFrameDriving.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/TLItem.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/PipeRecords.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The page's controls (RegistryCleanerIds.h of the module).
enum : int {
    kScan = 1, kNext = 1052, kStatus = 1066, kPrevious = 1075, kCategoryList = 1124, kDelete = 9070,
    kResultsFrame = 9144, kStop = 9320, kIgnore = 9321, kTreeList = 6001, kMessageText = 1014,
    kResultsSelectAll = 1117,
};

using suiteframe::CenterOf;
using suiteframe::Folder;
using suiteframe::LanguageText;
using suiteframe::VisiblePage;
using suiteframe::WaitFor;
using suiteframe::WindowText;

std::string ReadText(const std::wstring& path) { return testsupport::ReadFileText(path.c_str()); }

// Where the driver is, for the test's output.
void Step(const char* what)
{
    std::printf("step %lu: %s\n", ::GetTickCount() % 1000000, what);
    std::fflush(stdout);
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// ---- the registry ----

const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunOnceKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const wchar_t kSharedDllsKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
const wchar_t kHelpKey[] = L"SOFTWARE\\Microsoft\\Windows\\Help";

// A broken entry of the table: a value whose file is not there.
struct Planted {
    int category;
    HKEY root;
    std::wstring key;    // below the root (for HKEY_USERS: below the user's SID)
    std::wstring value;
    std::wstring data;   // REG_SZ; empty: a REG_DWORD 1 (a shared DLL's count)
    const wchar_t* categoryName;

    // The key as the scanner names it.
    std::wstring ReportedKey() const
    {
        return root == HKEY_LOCAL_MACHINE ? L"HKEY_LOCAL_MACHINE\\" + key
                                          : L"HKEY_USERS\\" + std::wstring(testsupport::ProcessUserSid()) + L"\\" + key;
    }
    std::wstring FullKey() const
    {
        return root == HKEY_LOCAL_MACHINE ? key : std::wstring(testsupport::ProcessUserSid()) + L"\\" + key;
    }
    void Plant() const
    {
        HKEY opened = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(root, FullKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                                   nullptr, &opened, nullptr));
        if (data.empty()) {
            const DWORD one = 1;
            ::RegSetValueExW(opened, value.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
        } else {
            ::RegSetValueExW(opened, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                             static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        }
        ::RegCloseKey(opened);
    }
    bool Exists(REGSAM view = KEY_WOW64_64KEY) const
    {
        HKEY opened = nullptr;
        if (::RegOpenKeyExW(root, FullKey().c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS)
            return false;
        const bool there = ::RegQueryValueExW(opened, value.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        ::RegCloseKey(opened);
        return there;
    }
    void Remove() const
    {
        HKEY opened = nullptr;
        if (::RegOpenKeyExW(root, FullKey().c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &opened) == ERROR_SUCCESS) {
            ::RegDeleteValueW(opened, value.c_str());
            ::RegCloseKey(opened);
        }
    }
};

std::vector<Planted> PlantTable()
{
    const std::wstring tag = std::wstring(testsupport::UniqueName(L"VtrPage"));
    const std::wstring gone = L"C:\\nowhere\\" + tag;
    return {
        {0, HKEY_LOCAL_MACHINE, kRunKey, tag + L"RunMachine", gone + L"\\machine.exe", L"Startup Program"},
        {0, HKEY_USERS, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", tag + L"RunUser",
         gone + L"\\user.exe /quiet", L"Startup Program"},
        {0, HKEY_USERS, L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", tag + L"OnceUser",
         gone + L"\\once.exe", L"Startup Program"},
        {2, HKEY_LOCAL_MACHINE, kSharedDllsKey, gone + L"\\shared.dll", L"", L"Shared DLL"},
        {9, HKEY_LOCAL_MACHINE, kHelpKey, tag + L".hlp", gone + L"\\", L"Help File"},
    };
}

// ---- the page's windows ----

// A row of the result tree-list as the page holds it.
struct Row {
    std::wstring category, type, key, value, data;
    bool checked;
    HTREEITEM item;
    DWORD groupCount;
};

HWND TreeOf(HWND page) { return ::GetDlgItem(::GetDlgItem(page, kResultsFrame), kTreeList); }

const CTLItem* RecordOf(HWND tree, HTREEITEM item, UINT* state = nullptr)
{
    TVITEMW tv{};
    tv.mask = TVIF_PARAM | TVIF_STATE;
    tv.hItem = item;
    tv.stateMask = TVIS_STATEIMAGEMASK;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    if (state)
        *state = tv.state;
    return reinterpret_cast<const CTLItem*>(tv.lParam);
}

// The entry rows under their category rows.
std::vector<Row> Rows(HWND page)
{
    std::vector<Row> rows;
    HWND tree = TreeOf(page);
    auto next = [&](HTREEITEM item, UINT code) {
        return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    };
    for (HTREEITEM group = next(nullptr, TVGN_ROOT); group; group = next(group, TVGN_NEXT)) {
        const CTLItem* head = RecordOf(tree, group);
        for (HTREEITEM entry = next(group, TVGN_CHILD); entry; entry = next(entry, TVGN_NEXT)) {
            UINT state = 0;
            const CTLItem* record = RecordOf(tree, entry, &state);
            rows.push_back({std::wstring(head->GetSubstring(0)), std::wstring(record->GetSubstring(1)),
                            std::wstring(record->GetSubstring(2)), std::wstring(record->GetSubstring(3)),
                            std::wstring(record->GetSubstring(4)), (state >> 12) == 2, entry, head->m_itemData});
        }
    }
    return rows;
}

int CategoryRowCount(HWND page)
{
    HWND tree = TreeOf(page);
    int count = 0;
    for (auto item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item;
         item = reinterpret_cast<HTREEITEM>(
             ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
        ++count;
    return count;
}

const Row* FindRow(const std::vector<Row>& rows, const Planted& planted)
{
    for (const Row& row : rows)
        if (row.value == planted.value && row.category == planted.categoryName)
            return &row;
    return nullptr;
}

// A click at the check box of a row of the category list.
void ClickCategory(HWND page, int row)
{
    HWND list = ::GetDlgItem(page, kCategoryList);
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    ::SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    const int y = (bounds.top + bounds.bottom) / 2;
    for (int x = bounds.left; x < bounds.left + 40; ++x) {
        LVHITTESTINFO hit{};
        hit.pt = {x, y};
        ::SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.flags & LVHT_ONITEMSTATEICON) {
            POINT at{x + 4, y};
            ::ClientToScreen(list, &at);
            windowtests::ClickAtScreen(at);
            return;
        }
    }
    ADD_FAILURE() << "no check box found in row " << row;
}

bool CategoryChecked(HWND page, int row)
{
    const UINT state = static_cast<UINT>(
        ::SendMessageW(::GetDlgItem(page, kCategoryList), LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
    return (state >> 12) == 2;
}

// A click at the check box of a row of the result tree-list.
void ClickTreeCheck(HWND page, HTREEITEM item)
{
    HWND tree = TreeOf(page);
    RECT row{};
    std::memcpy(&row, &item, sizeof(item));
    ::SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row));
    const int y = (row.top + row.bottom) / 2;
    for (int x = 0; x < row.right; ++x) {
        TVHITTESTINFO hit{};
        hit.pt = {x, y};
        ::SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.hItem == item && (hit.flags & TVHT_ONITEMSTATEICON)) {
            POINT at{x + 4, y};
            ::ClientToScreen(tree, &at);
            windowtests::ClickAtScreen(at);
            return;
        }
    }
    ADD_FAILURE() << "no check box found in a tree row";
}

// The suite's message box, its message, closed with a click on OK.
std::wstring AnswerMessageBox()
{
    HWND box = windowtests::WaitForDialog(LanguageText(L"IDS_PRODUCT_NAME").c_str(), 30000);
    if (!box) {
        std::wstring shown = L"(no message box; shown:";
        for (HWND top = ::GetTopWindow(nullptr); top; top = ::GetWindow(top, GW_HWNDNEXT)) {
            DWORD process = 0;
            ::GetWindowThreadProcessId(top, &process);
            if (process == ::GetCurrentProcessId() && ::IsWindowVisible(top))
                shown += L" \"" + WindowText(top) + L"\"";
        }
        return shown + L")";
    }
    std::wstring message = WindowText(::GetDlgItem(box, kMessageText));
    // The box stands over the middle of the frame it answers for.
    RECT boxRect{}, frameRect{};
    ::GetWindowRect(box, &boxRect);
    ::GetWindowRect(::FindWindowW(nullptr, L"Ardentis"), &frameRect);
    if (std::abs((boxRect.left + boxRect.right) - (frameRect.left + frameRect.right)) > 2 ||
        std::abs((boxRect.top + boxRect.bottom) - (frameRect.top + frameRect.bottom)) > 2)
        message += L" (not centred on the frame)";
    windowtests::ClickAtScreen(CenterOf(::GetDlgItem(box, IDOK)));
    WaitFor([&] { return !::IsWindow(box); });
    return message;
}

// The tree-list, for Enabled (it lies inside the results frame).
constexpr int kTreeOf = -1;

bool Enabled(HWND page, int id)
{
    return ::IsWindowEnabled(id == kTreeOf ? TreeOf(page) : ::GetDlgItem(page, id)) != FALSE;
}

std::wstring Status(HWND page) { return WindowText(::GetDlgItem(page, kStatus)); }

// Clicks Scan and waits for the scan's end (Delete is enabled again).
bool ScanAndWait(HWND page)
{
    windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kScan)));
    if (!WaitFor([&] { return !::IsWindowVisible(::GetDlgItem(page, kScan)); }, 5000))
        return false;
    return WaitFor([&] { return Enabled(page, kDelete); }, 180000);
}

// ---- the session ----

class RegistryCleanerPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::CreateDirectoryW((Folder() + L"Log").c_str(), nullptr);
        ::CreateDirectoryW((Folder() + L"IgnoreData").c_str(), nullptr);
        ::DeleteFileW((Folder() + L"ScannerStandIn.records.txt").c_str());
        ::DeleteFileW((Folder() + L"Log\\RCScanner.txt").c_str());
        ::DeleteFileW((Folder() + L"Log\\Log.txt").c_str());
        m_host = std::make_unique<suiteframe::CArdentisHost>();
        ASSERT_TRUE(m_host->Ready());
    }

    void TearDown() override { m_host.reset(); }

    // With partsOnly the stand-in confirms no delete or ignore: the page
    // sees their effects itself.
    void StartEngineScanner(bool partsOnly = false)
    {
        m_scanner = std::make_unique<testsupport::RunningProgram>(
            (L"\"" + Folder() + L"ScannerStandIn.exe\" --engine" + (partsOnly ? L" --parts-only" : L"")).c_str());
        ASSERT_TRUE(m_scanner->Started());
        ASSERT_TRUE(WaitFor([] { return ::WaitNamedPipeW(suite::kScannerRequestPipe, 50) != FALSE; }));
    }

    // Opens the registry cleaner's frame (its scan page comes first) and runs
    // driver(frame, page) on a thread of its own while this thread serves the
    // windows; the frame is closed by its close button afterwards.
    void OpenAndDrive(const std::function<void(HWND frame, HWND page)>& driver)
    {
        EXPECT_EQ(1, m_host->Open(0));
        std::atomic<bool> ended{false};
        std::thread person([&] {
            HWND frame = ::FindWindowW(nullptr, L"Ardentis");
            HWND page = nullptr;
            WaitFor([&] {
                page = frame ? VisiblePage(frame) : nullptr;
                return page && ::GetDlgItem(page, kCategoryList);
            });
            // The first click waits until the page has laid itself out and the
            // category list is where a click at the screen reaches it.
            if (page && windowtests::WaitUntilReachable(::GetDlgItem(page, kCategoryList)))
                driver(frame, page);
            else
                m_failures.push_back("the scan page did not open, or its category list cannot be reached");
            Step("close");
            Close(frame);
            ended = true;
        });
        windowtests::PumpUntil([&] { return ended.load(); }, 240000);
        person.join();
        for (const std::string& failure : m_failures)
            ADD_FAILURE() << failure;
    }

    void Close(HWND frame)
    {
        if (!frame || !::IsWindow(frame))
            return;
        RECT window{};
        ::GetWindowRect(frame, &window);
        windowtests::ClickAtScreen(POINT{window.right - 14, window.top + 13});
        if (HWND box = windowtests::WaitForDialog(L"Ardentis Yes/No Message", 10000))
            windowtests::ClickAtScreen(CenterOf(::GetDlgItem(box, IDOK)));
        if (!WaitFor([&] { return !::IsWindow(frame); }, 30000))
            m_failures.push_back("the frame did not close");
    }

    void Check(bool ok, const std::string& what)
    {
        if (ok)
            return;
        std::printf("failed: %s\n", what.c_str());
        std::fflush(stdout);
        m_failures.push_back(what);
    }

    std::unique_ptr<suiteframe::CArdentisHost> m_host;
    std::unique_ptr<testsupport::RunningProgram> m_scanner;
    std::vector<std::string> m_failures;
};

// The main path against a stand-in that confirms each request and against
// one that speaks only what the pipe's records give a scanner to say.
class RegistryCleanerPageBothScanners : public RegistryCleanerPage, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Scanners, RegistryCleanerPageBothScanners, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PartsOnly" : "Confirming";
                         });

TEST_P(RegistryCleanerPageBothScanners, ScansDeletesAndIgnoresPlantedEntriesThroughTheEngine)
{
    const std::vector<Planted> table = PlantTable();
    for (const Planted& planted : table) {
        planted.Plant();
        // Each entry shows once: the table's keys have no 32-bit twin in this prefix.
        ASSERT_FALSE(planted.Exists(KEY_WOW64_32KEY) && planted.root == HKEY_LOCAL_MACHINE)
            << Narrow(planted.key) << " is also seen by 32-bit programs here";
    }
    std::map<std::wstring, int> perCategory;
    for (const Planted& planted : table)
        ++perCategory[planted.categoryName];
    StartEngineScanner(GetParam());
    const Planted &sharedDll = table[3], &help = table[4];

    OpenAndDrive([&](HWND, HWND page) {
        Step("nothing ticked");
        // Nothing ticked: the box asks for a category and nothing is sent.
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kScan)));
        const std::wstring asked = AnswerMessageBox();
        Check(asked == LanguageText(L"IDS_SELECT_OPTION_EN"), "the box asks for a category: " + Narrow(asked));
        Check(::IsWindowVisible(::GetDlgItem(page, kCategoryList)) != FALSE, "still the options view");

        for (const int category : {0, 2, 9})
            ClickCategory(page, category);
        Check(CategoryChecked(page, 0) && CategoryChecked(page, 2) && CategoryChecked(page, 9) &&
                  !CategoryChecked(page, 1),
              "the clicks ticked the categories 0, 2 and 9");
        Step("first scan");
        Check(ScanAndWait(page), "the scan ends");
        Step(Narrow(Status(page)).c_str());
        // The request went out with the three categories' mask bits, and the
        // list's ticks were cleared.
        for (int row = 0; row < 18; ++row)
            Check(!CategoryChecked(page, row), "row " + std::to_string(row) + " unticked after the request");

        std::vector<Row> rows = Rows(page);
        Check(rows.size() == table.size(), "one row per planted entry: " + std::to_string(rows.size()));
        for (const Planted& planted : table) {
            const Row* row = FindRow(rows, planted);
            Check(row != nullptr, "a row for " + Narrow(planted.value));
            if (!row)
                continue;
            Check(row->type == planted.categoryName && row->checked, "its category and tick: " + Narrow(row->type));
            Check(!_wcsicmp(row->key.c_str(), planted.ReportedKey().c_str()), "its key: " + Narrow(row->key));
            Check(planted.data.empty() || row->data == planted.data, "its data: " + Narrow(row->data));
            Check(row->groupCount == static_cast<DWORD>(perCategory[planted.categoryName]),
                  "its category's count: " + std::to_string(row->groupCount));
        }
        Check(CategoryRowCount(page) == 3, "three category rows");
        Check(Status(page) == L"Total invalid entries: " + std::to_wstring(table.size()),
              "the status counts them: " + Narrow(Status(page)));

        Step("delete");
        // Delete all but the help file's entry.
        rows = Rows(page);
        if (!FindRow(rows, help))
            return;
        ClickTreeCheck(page, FindRow(rows, help)->item);
        Check(FindRow(Rows(page), help) && !FindRow(Rows(page), help)->checked, "the click unticked the help row");
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kDelete)));
        const std::wstring deleted = AnswerMessageBox();
        Check(deleted == LanguageText(L"IDS_DELETED_ENTRIES_EN"), "the box says they were deleted: " + Narrow(deleted));
        Check(Status(page) == LanguageText(L"IDS_DELETION_COMPLETED_EN") + L" 4 ",
              "the status counts what the scanner confirmed: " + Narrow(Status(page)));
        for (const Planted& planted : table)
            Check(planted.Exists() == (&planted == &help), "the scanner removed just the ticked entries: " +
                                                               Narrow(planted.value));
        rows = Rows(page);
        Check(rows.size() == 1 && FindRow(rows, help), "the unticked row stays: " + std::to_string(rows.size()));
        Check(CategoryRowCount(page) == 1, "the emptied category rows are gone");
        Check(Enabled(page, kDelete) && Enabled(page, kIgnore), "Delete and Ignore are back");

        Step("ignore");
        // Ignore the help file's entry.
        if (rows.size() != 1)
            return;
        ClickTreeCheck(page, rows[0].item);
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kIgnore)));
        const std::wstring ignored = AnswerMessageBox();
        Check(ignored == LanguageText(L"IDS_IGNORE_ENTRIES_SUCCESSFUL_EN"), "the ignore box: " + Narrow(ignored));
        Check(Rows(page).empty() && CategoryRowCount(page) == 0, "the ignored row left the list");
        Check(Status(page) == LanguageText(L"IDS_DELETION_COMPLETED_EN") + L" 4 ",
              "the ignore leaves the status: " + Narrow(Status(page)));
        Check(help.Exists(), "an ignored entry stays in the registry");

        // A new scan of both categories: the ignored entry is not found again.
        sharedDll.Plant();
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kPrevious)));
        Check(WaitFor([&] { return ::IsWindowVisible(::GetDlgItem(page, kCategoryList)) != FALSE; }),
              "Previous shows the categories");
        ClickCategory(page, 2);
        ClickCategory(page, 9);
        Check(ScanAndWait(page), "the second scan ends");
        rows = Rows(page);
        Check(rows.size() == 1 && FindRow(rows, sharedDll), "the scanner's ignore list holds the help file's entry: " +
                                                                std::to_string(rows.size()));
        Check(Status(page) == L"Total invalid entries: 1", "the second scan counts from 0: " + Narrow(Status(page)));

        Step("scanner gone");
        // The scanner is gone: the request is not delivered, the row stays.
        m_scanner.reset();
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kDelete)));
        const std::wstring undelivered = AnswerMessageBox();
        Check(undelivered == LanguageText(L"IDS_RC_ENTRIES_NOT_DELETED_EN") + L" 1",
              "the box says it was not deleted: " + Narrow(undelivered));
        Check(Status(page) == LanguageText(L"IDS_DELETION_COMPLETED_EN") + L" 0 " +
                                  LanguageText(L"IDS_RC_NOT_DELETED_EN") + L" 1",
              "nothing counted as deleted: " + Narrow(Status(page)));
        Check(Rows(page).size() == 1 && sharedDll.Exists(), "the row and the entry stay");
    });

    // The requests the scanner took: the first scan's mask holds bits 0, 2 and 9.
    const std::string records = ReadText(Folder() + L"ScannerStandIn.records.txt");
    EXPECT_EQ(0u, records.rfind("84030000" "050200", 0)) << records.substr(0, 16);
    const std::string scanLog = ReadText(Folder() + L"Log\\RCScanner.txt");
    EXPECT_NE(std::string::npos, scanLog.find("Starting Startup scan")) << scanLog;
    EXPECT_NE(std::string::npos, scanLog.find("Invalid Entry Found: ")) << scanLog;
    const std::string counts = ReadText(Folder() + L"setting\\wormcounts.ini");
    EXPECT_NE(std::string::npos, counts.find("Count=1")) << counts;
    for (const Planted& planted : table)
        planted.Remove();
}

// A scanner of the test's own on the request pipe: it answers the scan with
// the records it is given but the last, which ends the scan, and sends that
// one when it is asked to stop; each delete it answers with a confirmation,
// a refusal (the value name "refused") or nothing (the value name "silent").
class OwnScanner {
public:
    explicit OwnScanner(std::vector<suite::RCPipeRecord> answers, bool endsOnStop = true)
        : m_answers(std::move(answers)), m_endsOnStop(endsOnStop)
    {
        m_server = std::make_unique<suite::CKelCommunicatorServer>(
            suite::kScannerRequestPipe, [this](const BYTE* record) { OnRequest(record); }, suite::kRequestRecordSize);
        m_started = m_server->Run();
    }
    bool Started() const { return m_started; }
    // The delete and ignore requests it took: "<code> <value name> <flags>".
    std::vector<std::string> EntryRequests()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_entryRequests;
    }
    // The codes of the scan and stop requests, in the order they came.
    std::vector<int32_t> ScanRequests()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_scanRequests;
    }

private:
    void OnRequest(const BYTE* bytes)
    {
        if (!bytes)
            return;
        suite::RCPipeRecord request;
        std::memcpy(&request, bytes, sizeof(request));
        if (request.code == suite::kStartRegistryScan || request.code == suite::kStopRegistryScan) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_scanRequests.push_back(request.code);
        }
        if (request.code == suite::kExitRequest) {
            BYTE reply[suite::kRequestRecordSize] = {};
            std::memcpy(reply, &request.code, 4);
            m_server->SendResponse(reply);
        } else if (request.code == suite::kStartRegistryScan) {
            Send({m_answers.begin(), m_answers.end() - 1});
        } else if (request.code == suite::kStopRegistryScan && m_endsOnStop) {
            Send({m_answers.back()});
        } else if ((request.code == suite::kFixRegistryEntry || request.code == suite::kIgnoreRegistryEntry) &&
                   std::wstring(request.valueName) != L"silent") {
            std::lock_guard<std::mutex> hold(m_lock);
            m_entryRequests.push_back(std::to_string(request.code) + " " + Narrow(request.valueName) + " " +
                                      std::to_string(request.firstFlag) + std::to_string(request.secondFlag));
            request.entryCount = std::wstring(request.valueName) == L"refused" ? 0 : 1;
            Send({request});
        }
    }
    void Send(const std::vector<suite::RCPipeRecord>& records)
    {
        HANDLE pipe = ::CreateFileW(suite::kScannerEventPipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    0, nullptr);
        for (const suite::RCPipeRecord& record : records) {
            std::vector<BYTE> bytes(suite::kLibraryEventRecordSize, 0);
            std::memcpy(bytes.data(), &record, sizeof(record));
            DWORD written = 0;
            ::WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        }
        ::FlushFileBuffers(pipe);
        ::CloseHandle(pipe);
    }

    std::vector<suite::RCPipeRecord> m_answers;
    bool m_endsOnStop;
    std::mutex m_lock;
    std::vector<std::string> m_entryRequests;
    std::vector<int32_t> m_scanRequests;
    std::unique_ptr<suite::CKelCommunicatorServer> m_server;
    bool m_started = false;
};

suite::RCPipeRecord Found(int category, int count, const wchar_t* key, const wchar_t* value)
{
    suite::RCPipeRecord record{};
    record.code = suite::kRegistryEntryFound;
    record.categoryId = category;
    record.entryCount = count;
    std::wcsncpy(record.key, key, 519);
    std::wcsncpy(record.valueName, value, 259);
    std::wcsncpy(record.data, L"C:\\nowhere\\x.exe", 519);
    std::wcsncpy(record.categoryOrBackup, L"Registry", 259);
    return record;
}

TEST_F(RegistryCleanerPage, RefusesDamagedRecordsAndCountsADeleteOnlyWhenTheScannerConfirmedIt)
{
    struct Damage {
        const char* what;
        std::function<void(suite::RCPipeRecord&)> damage;
    };
    const Damage damages[] = {
        {"key", [](suite::RCPipeRecord& r) { std::fill(std::begin(r.key), std::end(r.key), L'K'); }},
        {"value name", [](suite::RCPipeRecord& r) { std::fill(std::begin(r.valueName), std::end(r.valueName), L'V'); }},
        {"data", [](suite::RCPipeRecord& r) { std::fill(std::begin(r.data), std::end(r.data), L'D'); }},
        {"display name",
         [](suite::RCPipeRecord& r) { std::fill(std::begin(r.categoryOrBackup), std::end(r.categoryOrBackup), L'N'); }},
    };
    std::vector<suite::RCPipeRecord> answers;
    answers.push_back(Found(0, 1, L"HKEY_LOCAL_MACHINE\\Whole", L"whole"));
    answers.push_back(Found(0, 2, L"HKEY_LOCAL_MACHINE\\Whole", L"refused"));
    answers.push_back(Found(0, 3, L"HKEY_LOCAL_MACHINE\\Whole", L"silent"));
    for (const Damage& d : damages) {
        suite::RCPipeRecord damaged = Found(0, 4, L"HKEY_LOCAL_MACHINE\\Damaged", L"damaged");
        d.damage(damaged);
        answers.push_back(damaged);
    }
    // An entry whose key fills its field to the last unit but one.
    suite::RCPipeRecord full = Found(2, 1, L"", L"full");
    std::fill(full.key, full.key + 519, L'k');
    answers.push_back(full);
    suite::RCPipeRecord end{};
    end.code = suite::kRegistryScanFinished;
    end.categoryId = -1;
    answers.push_back(end);
    OwnScanner scanner(answers);
    ASSERT_TRUE(scanner.Started());

    OpenAndDrive([&](HWND, HWND page) {
        ClickCategory(page, 0);
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kScan)));
        Check(WaitFor([&] { return Status(page) == L"Total invalid entries: 4"; }), "the entries came");
        Check(!Enabled(page, kDelete) && Enabled(page, kStop), "a scan runs until it ends");
        // Stop: the scanner is asked to stop and ends the scan.
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kStop)));
        Check(WaitFor([&] { return Enabled(page, kDelete); }), "the stopped scan ends");
        std::vector<Row> rows = Rows(page);
        std::vector<std::wstring> values;
        for (const Row& row : rows)
            values.push_back(row.value);
        Check(values == std::vector<std::wstring>{L"whole", L"refused", L"silent", L"full"},
              "the whole records' rows only: " + std::to_string(rows.size()));
        Check(rows.size() == 4 && rows[3].key == std::wstring(519, L'k'), "the key that fills its field");
        Check(Status(page) == L"Total invalid entries: 4", "counted: " + Narrow(Status(page)));

        // Delete all: the stop of the scan does not stop the run; the refused
        // and the unanswered entry stay and count as not deleted.
        Step("delete");
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kDelete)));
        // While the run waits for the silent entry's answer nothing that
        // changes its rows can be pressed: Previous stays where it is.
        Check(WaitFor([&] { return Enabled(page, kStop); }), "the run is under way");
        Check(!Enabled(page, kPrevious) && !Enabled(page, kResultsSelectAll) && !Enabled(page, kTreeOf),
              "Previous, select-all and the rows are disabled during the run");
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kPrevious)));
        Check(::IsWindowVisible(::GetDlgItem(page, kCategoryList)) == FALSE, "a click on Previous changes nothing");
        const std::wstring box = AnswerMessageBox();
        Check(box == LanguageText(L"IDS_RC_ENTRIES_NOT_DELETED_EN") + L" 2", "the box: " + Narrow(box));
        Check(Status(page) == LanguageText(L"IDS_DELETION_COMPLETED_EN") + L" 2 " +
                                  LanguageText(L"IDS_RC_NOT_DELETED_EN") + L" 2",
              "the status: " + Narrow(Status(page)));
        values.clear();
        for (const Row& row : Rows(page))
            values.push_back(row.value);
        Check(values == std::vector<std::wstring>{L"refused", L"silent"}, "the rows not deleted stay");
    });
    const std::string log = ReadText(Folder() + L"Log\\RCScanner.txt");
    size_t refused = 0;
    for (size_t at = log.find("refused: a text"); at != std::string::npos; at = log.find("refused: a text", at + 1))
        ++refused;
    EXPECT_EQ(std::size(damages), refused) << log;
    const std::string mainLog = ReadText(Folder() + L"Log\\Log.txt");
    EXPECT_NE(std::string::npos, mainLog.find("Total Deleted Entries : 2 ")) << mainLog;
    EXPECT_NE(std::string::npos, mainLog.find("Total Entries Not Deleted : 2 ")) << mainLog;
}

// The entries of the categories that are never ignored stay, unticked, and
// the box that says so comes once; the other entries go to the ignore list.
TEST_F(RegistryCleanerPage, IgnoreSendsNoEntryOfTheCategoriesThatAreNeverIgnored)
{
    suite::RCPipeRecord end{};
    end.code = suite::kRegistryScanFinished;
    // The child flag 2 of the entry goes back as 1.
    suite::RCPipeRecord child = Found(0, 1, L"HKEY_LOCAL_MACHINE\\Run", L"whole");
    child.firstFlag = 2;
    OwnScanner scanner({Found(16, 1, L"C:\\$Recycle.Bin", L"bin"), child, Found(17, 1, L"Application", L"applog"), end});
    ASSERT_TRUE(scanner.Started());
    OpenAndDrive([&](HWND, HWND page) {
        for (const int category : {0, 16, 17})
            ClickCategory(page, category);
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kScan)));
        Check(WaitFor([&] { return Status(page) == L"Total invalid entries: 3"; }), "the entries came");
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kStop)));
        Check(WaitFor([&] { return Enabled(page, kIgnore); }), "the scan ends");
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kIgnore)));
        const std::wstring first = AnswerMessageBox(), second = AnswerMessageBox();
        Check(first == LanguageText(L"IDS_RECYCLEBIN_IGNORE_MSG_EN"), "the box of the first such category: " +
                                                                         Narrow(first));
        Check(second == LanguageText(L"IDS_IGNORE_ENTRIES_SUCCESSFUL_EN"), "then the run's box: " + Narrow(second));
        std::vector<std::wstring> left;
        for (const Row& row : Rows(page)) {
            left.push_back(row.value);
            Check(!row.checked, "unticked: " + Narrow(row.value));
        }
        Check(left == std::vector<std::wstring>{L"bin", L"applog"}, "their rows stay");
    });
    EXPECT_EQ(std::vector<std::string>{"905 whole 10"}, scanner.EntryRequests());
}

// A Stop right after Scan: the scanner never gets the scan after the stop
// (a scan that then ran unseen); either it gets neither, or both in order.
TEST_F(RegistryCleanerPage, AStopRightAfterScanIsNotLost)
{
    suite::RCPipeRecord end{};
    end.code = suite::kRegistryScanFinished;
    OwnScanner scanner({Found(0, 1, L"HKEY_LOCAL_MACHINE\\Whole", L"whole"), end});
    ASSERT_TRUE(scanner.Started());
    OpenAndDrive([&](HWND, HWND page) {
        ClickCategory(page, 0);
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kScan)));
        Check(WaitFor([&] { return ::IsWindowVisible(::GetDlgItem(page, kStop)) && Enabled(page, kStop); }),
              "Stop is offered");
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kStop)));
        Check(WaitFor([&] { return Enabled(page, kDelete); }), "the stopped scan ends");
    });
    // (The frame's close asks for a stop of its own afterwards.)
    const std::vector<int32_t> codes = scanner.ScanRequests();
    std::string order;
    bool stopSeen = false, scanAfterStop = false;
    for (const int32_t code : codes) {
        order += std::to_string(code) + " ";
        scanAfterStop = scanAfterStop || (stopSeen && code == suite::kStartRegistryScan);
        stopSeen = stopSeen || code == suite::kStopRegistryScan;
    }
    EXPECT_FALSE(scanAfterStop) << "the scanner got: " << order;
}

// A close while a delete run waits for the scanner's answers: the run sees
// the stop, its box is answered, and then the frame ends, on its own thread.
TEST_F(RegistryCleanerPage, AClosingFrameLetsTheRunningDeleteEndFirst)
{
    suite::RCPipeRecord end{};
    end.code = suite::kRegistryScanFinished;
    OwnScanner scanner({Found(0, 1, L"HKEY_LOCAL_MACHINE\\Whole", L"silent"), end});
    ASSERT_TRUE(scanner.Started());
    OpenAndDrive([&](HWND frame, HWND page) {
        ClickCategory(page, 0);
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kScan)));
        Check(WaitFor([&] { return Status(page) == L"Total invalid entries: 1"; }), "the entry came");
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kStop)));
        Check(WaitFor([&] { return Enabled(page, kDelete); }), "the scan ends");
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kDelete)));
        Check(WaitFor([&] { return Enabled(page, kStop); }), "the run waits for its answer");
        RECT window{};
        ::GetWindowRect(frame, &window);
        windowtests::ClickAtScreen(POINT{window.right - 14, window.top + 13});
        HWND box = windowtests::WaitForDialog(L"Ardentis Yes/No Message", 10000);
        Check(box != nullptr, "the close question");
        if (box)
            windowtests::ClickAtScreen(CenterOf(::GetDlgItem(box, IDOK)));
        const std::wstring told = AnswerMessageBox();
        Check(told == LanguageText(L"IDS_RC_ENTRIES_NOT_DELETED_EN") + L" 1", "the run's box: " + Narrow(told));
        Check(WaitFor([&] { return !::IsWindow(frame); }, 30000), "then the frame ends");
    });
}

// A scanner that takes the stop and never ends the scan: the page ends it.
TEST_F(RegistryCleanerPage, AStoppedScanThatTheScannerNeverEndsIsEndedByThePage)
{
    suite::RCPipeRecord end{};
    end.code = suite::kRegistryScanFinished;
    OwnScanner scanner({Found(0, 1, L"HKEY_LOCAL_MACHINE\\Whole", L"whole"), end}, false);
    ASSERT_TRUE(scanner.Started());
    OpenAndDrive([&](HWND, HWND page) {
        ClickCategory(page, 0);
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kScan)));
        Check(WaitFor([&] { return Status(page) == L"Total invalid entries: 1"; }), "the entry came");
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kStop)));
        const DWORD stopped = ::GetTickCount();
        Check(!WaitFor([&] { return Enabled(page, kDelete); }, 5000), "the page waits for the scanner first");
        Check(WaitFor([&] { return Enabled(page, kDelete); }, 15000), "then ends the scan itself");
        Check(::GetTickCount() - stopped >= 9000, "after the scanner's time");
        Check(Rows(page).size() == 1, "with the rows found");
    });
    EXPECT_NE(std::string::npos, ReadText(Folder() + L"Log\\RCScanner.txt").find("did not end the stopped scan"));
}

} // namespace
