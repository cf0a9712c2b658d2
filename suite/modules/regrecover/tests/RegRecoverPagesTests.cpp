// The registry cleaner's recover and ignore list pages as the suite's host
// shows them: the test program loads ArdentisDLL.dll and opens the registry
// cleaner's frame while a driver thread clicks at the screen. The scanner is
// the stand-in serving the pages with the real Hivecomb.dll (--engine); the
// test removes and ignores its planted entries through the scanner's pipes
// itself, as a pipe client with an event pipe of its own, before it opens the
// pages.
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/windows/SuiteFrameDriving.h"
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/FrameIds.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <sddl.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace testsupport;

namespace {

constexpr UINT kTitle = 1051, kRecover = 1, kDelete = 9070, kSelectAll = 9319, kPlaceholder = 9327;
constexpr int kTreeListId = 6001;

std::wstring Folder() { return std::wstring(ProgramFolder().GetString()); }

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 15000) { return windowtests::WaitFor(done, timeoutMs); }

std::wstring WindowText(HWND window)
{
    wchar_t text[2048] = {};
    ::GetWindowTextW(window, text, 2048);
    return text;
}

std::wstring LanguageText(const wchar_t* key)
{
    wchar_t text[512] = {};
    ::GetPrivateProfileStringW(L"Strings", key, L"", text, 512, (Folder() + L"setting\\English_Strings.ini").c_str());
    return text;
}

POINT CenterOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::wstring Upper(std::wstring text)
{
    ::CharUpperW(text.data());
    return text;
}

std::wstring FileText16(const std::wstring& path)
{
    const std::string bytes = ReadFileText(path.c_str());
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
}

void WriteText16(const std::wstring& path, const std::wstring& text)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    WriteFileBytes(path.c_str(), std::vector<BYTE>(bytes, bytes + text.size() * 2));
}

std::string Export(const std::wstring& key)
{
    const std::wstring file = Folder() + L"export.reg";
    ::DeleteFileW(file.c_str());
    RunProgram((L"regedit.exe /e \"" + file + L"\" \"" + key + L"\"").c_str());
    return ReadFileText(file.c_str());
}

std::wstring UserSid()
{
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    BYTE buffer[512];
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    ::CloseHandle(token);
    wchar_t* text = nullptr;
    ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text);
    std::wstring sid = text ? text : L"";
    ::LocalFree(text);
    return sid;
}

// The event records the test's own event pipe received.
class Events {
public:
    suite::CKelCommunicatorServer::RecordCallback Callback()
    {
        return [this](const BYTE* record) {
            if (!record)
                return;
            suite::RCPipeRecord rc;
            std::memcpy(&rc, record, sizeof rc);
            std::lock_guard<std::mutex> hold(m_lock);
            m_records.push_back(rc);
        };
    }
    // The records from the first `after` on, once one of the code arrived after it.
    std::vector<suite::RCPipeRecord> Until(int32_t code, size_t& after)
    {
        std::vector<suite::RCPipeRecord> got;
        WaitFor([&] {
            std::lock_guard<std::mutex> hold(m_lock);
            for (size_t i = after; i < m_records.size(); ++i)
                if (m_records[i].code == code) {
                    got.assign(m_records.begin() + long(after), m_records.begin() + long(i) + 1);
                    after = i + 1;
                    return true;
                }
            return false;
        }, 60000);
        return got;
    }

private:
    std::mutex m_lock;
    std::vector<suite::RCPipeRecord> m_records;
};

// The scanner stand-in with the engine on pipes of the test's own, the test
// its pipe client.
class ScannerSession {
public:
    ScannerSession()
        : m_requests(L"\\\\.\\pipe\\VeltrixRegRecover-requests-" + std::to_wstring(::GetCurrentProcessId())),
          m_eventPipe(L"\\\\.\\pipe\\VeltrixRegRecover-events-" + std::to_wstring(::GetCurrentProcessId())),
          m_ui(m_eventPipe.c_str(), m_events.Callback(), suite::kLibraryEventRecordSize)
    {
        m_ui.Run();
        m_scanner = std::make_unique<RunningProgram>(
            (L"\"" + Folder() + L"ScannerStandIn.exe\" --engine --requests " + m_requests + L" --events " + m_eventPipe)
                .c_str());
        WaitFor([&] { return ::WaitNamedPipeW(m_requests.c_str(), 50) != FALSE; }, 10000);
        m_link = std::make_unique<suite::CKelCommunicator>(m_requests.c_str());
    }
    ~ScannerSession()
    {
        suite::ExitRecord exit{};
        exit.code = suite::kExitRequest;
        suite::ScannerRequestRecord envelope{};
        std::memcpy(&envelope, &exit, sizeof exit);
        m_link->SendData(&envelope);
        suite::ScannerRequestRecord reply{};
        m_link->ReadData(&reply, 10000);
        m_scanner->WaitForExit(20000);
    }
    // Sends the request and returns the records up to its answer of code.
    std::vector<suite::RCPipeRecord> Ask(const suite::RCPipeRecord& request, int32_t answer)
    {
        suite::ScannerRequestRecord envelope{};
        std::memcpy(&envelope, &request, sizeof request);
        EXPECT_TRUE(m_link->SendData(&envelope));
        return m_events.Until(answer, m_seen);
    }

private:
    std::wstring m_requests, m_eventPipe;
    Events m_events;
    suite::CKelCommunicatorServer m_ui;
    std::unique_ptr<RunningProgram> m_scanner;
    std::unique_ptr<suite::CKelCommunicator> m_link;
    size_t m_seen = 0;
};

// A broken entry of the prefix: planted under root\key, found by the scan in
// its category with marker in its key or value, exported from exportKey.
struct Planted {
    int category;
    HKEY root;
    std::wstring key, value, data;
    DWORD type;
    std::wstring marker, exportKey;
};

void Plant(const Planted& p)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(p.root, p.key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                               nullptr, &key, nullptr));
    if (p.type == REG_SZ)
        ::RegSetValueExW(key, p.value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(p.data.c_str()),
                         DWORD((p.data.size() + 1) * 2));
    else if (p.type == REG_DWORD) {
        const DWORD one = 1;
        ::RegSetValueExW(key, p.value.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    }
    ::RegCloseKey(key);
}

// The whole entries of the scan's records whose texts hold the marker.
std::vector<suite::RCPipeRecord> FoundWith(const std::vector<suite::RCPipeRecord>& records, const Planted& p)
{
    std::vector<suite::RCPipeRecord> found;
    for (const suite::RCPipeRecord& rc : records)
        if (rc.code == suite::kRegistryEntryFound && rc.categoryId == p.category &&
            (Upper(rc.key).find(Upper(p.marker)) != std::wstring::npos ||
             Upper(rc.valueName).find(Upper(p.marker)) != std::wstring::npos))
            found.push_back(rc);
    return found;
}

using suitetests::VisiblePage;

// The tree-list lies over its placeholder, as its child.
HWND TreeOf(HWND page) { return ::GetDlgItem(::GetDlgItem(page, kPlaceholder), kTreeListId); }

int RowCount(HWND page) { return int(::SendMessageW(TreeOf(page), TVM_GETCOUNT, 0, 0)); }

// The rows in display order: each group row, then its entry rows.
std::vector<HTREEITEM> Rows(HWND page)
{
    std::vector<HTREEITEM> rows;
    HWND tree = TreeOf(page);
    for (auto group = HTREEITEM(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); group;
         group = HTREEITEM(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(group)))) {
        rows.push_back(group);
        for (auto row = HTREEITEM(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(group))); row;
             row = HTREEITEM(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(row))))
            rows.push_back(row);
    }
    return rows;
}

// The rows once the page has read the list, or none (and a failure) when
// they are not as many as expected.
std::vector<HTREEITEM> RowsOnceRead(HWND page, size_t expected)
{
    WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(page, kDelete)) != FALSE; });
    const std::vector<HTREEITEM> rows = Rows(page);
    if (rows.size() == expected)
        return rows;
    ADD_FAILURE() << "rows: " << rows.size();
    return {};
}

UINT CheckStateOf(HWND tree, HTREEITEM row)
{
    return UINT(::SendMessageW(tree, TVM_GETITEMSTATE, WPARAM(row), TVIS_STATEIMAGEMASK));
}

// Clicks the check box of a row at the screen and waits until the row shows
// its new state.
void ClickCheckBox(HWND page, HTREEITEM row)
{
    HWND tree = TreeOf(page);
    const UINT before = CheckStateOf(tree, row);
    RECT rect{};
    std::memcpy(&rect, &row, sizeof row);
    ::SendMessageW(tree, TVM_GETITEMRECT, TRUE, LPARAM(&rect));
    for (int x = 0; x < rect.left; ++x) {
        TVHITTESTINFO hit{};
        hit.pt = POINT{x, (rect.top + rect.bottom) / 2};
        ::SendMessageW(tree, TVM_HITTEST, 0, LPARAM(&hit));
        if (hit.hItem == row && (hit.flags & TVHT_ONITEMSTATEICON)) {
            POINT at = hit.pt;
            ::ClientToScreen(tree, &at);
            windowtests::ClickAtScreen(at);
            EXPECT_TRUE(WaitFor([&] { return CheckStateOf(tree, row) != before; }, 60000)) << "the row's check box turns";
            return;
        }
    }
    ADD_FAILURE() << "no check box on the row";
}

// The suite's notice box (its text in control 1014), once shown.
HWND WaitForNotice(DWORD timeoutMs = 15000)
{
    HWND found = nullptr;
    WaitFor([&] {
        for (HWND top = ::GetTopWindow(nullptr); top; top = ::GetWindow(top, GW_HWNDNEXT)) {
            DWORD process = 0;
            ::GetWindowThreadProcessId(top, &process);
            if (process == ::GetCurrentProcessId() && ::IsWindowVisible(top) && ::GetDlgItem(top, 1014) &&
                ::GetDlgItem(top, IDOK) && WindowText(top) != L"Ardentis Yes/No Message") {
                found = top;
                return true;
            }
        }
        return false;
    }, timeoutMs);
    return found;
}

// Presses a button of the page and answers its notice: the notice's text.
std::wstring PressAndAnswer(HWND page, UINT button)
{
    windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, button)));
    HWND notice = WaitForNotice();
    if (!notice)
        return L"(no notice)";
    const std::wstring text = WindowText(::GetDlgItem(notice, 1014));
    windowtests::ClickAtScreen(CenterOf(::GetDlgItem(notice, IDOK)));
    WaitFor([&] { return !::IsWindow(notice); });
    return text;
}

class RegRecoverPages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::CreateDirectoryW((Folder() + L"Log").c_str(), nullptr);
        ::CreateDirectoryW((Folder() + L"IgnoreData").c_str(), nullptr);
        ::CreateDirectoryW((Folder() + L"Backup").c_str(), nullptr);
        ASSERT_TRUE(suitetests::RegisterStandInFirewall(Folder()));
    }

    void SetUp() override
    {
        // A child run of a test works on the list its parent wrote.
        if (!::GetEnvironmentVariableW(L"VTR_REGRECOVER_CHILD", nullptr, 0))
            ::DeleteFileW((Folder() + L"NewRecoverDB.db").c_str());
        ::DeleteFileW((Folder() + L"ScannerStandIn.records.txt").c_str());
        m_host = std::make_unique<suiteframe::CArdentisHost>();
        ASSERT_TRUE(m_host->Ready());
    }

    void TearDown() override
    {
        m_pageScanner.reset();
        m_host.reset();
    }

    // The scanner the frame's pages talk to, on the suite's own pipes: with
    // the engine, or answering by the script.
    void StartPageScanner(bool engine, const std::string& script = "", bool partsOnly = false)
    {
        if (!engine)
            WriteFileBytes((Folder() + L"ScannerStandIn.script.txt").c_str(),
                           std::vector<BYTE>(script.begin(), script.end()));
        m_pageScanner = std::make_unique<RunningProgram>(
            (L"\"" + Folder() + L"ScannerStandIn.exe\"" + (engine ? L" --engine" : L"") +
             (partsOnly ? L" --parts-only" : L""))
                .c_str());
        ASSERT_TRUE(m_pageScanner->Started());
        ASSERT_TRUE(suiteframe::WaitForScannerPipe()) << "the stand-in's request pipe";
    }

    // Opens the registry cleaner's frame and runs driver on a thread of its
    // own with the page of the bar's item index, while this thread serves the
    // windows; the frame is closed by its close button and Yes afterwards.
    void WithPage(int index, const std::function<void(HWND page)>& driver)
    {
        ASSERT_EQ(1, m_host->Open(0));
        std::atomic<bool> ended{false};
        std::thread person([&] {
            HWND frame = ::FindWindowW(nullptr, L"Ardentis");
            HWND page = frame ? OpenByTheBar(frame, index) : nullptr;
            if (page)
                driver(page);
            else
                ADD_FAILURE() << "the page did not open";
            if (frame)
                Close(frame);
            ended = true;
        });
        windowtests::PumpUntil([&] { return ended.load(); }, 300000);
        person.join();
    }

    HWND OpenByTheBar(HWND frame, int index)
    {
        WaitFor([&] { return VisiblePage(frame) != nullptr; });
        const std::wstring title = LanguageText(index == 1 ? L"IDS_REG_RECOVER" : L"IDS_TAB_CHL_REG_IGNORLIST");
        return suitetests::OpenByTheBar(frame, index, title, kTitle, 15000);
    }

    void Close(HWND frame)
    {
        RECT window{};
        ::GetWindowRect(frame, &window);
        windowtests::ClickAtScreen(POINT{window.right - 14, window.top + 13});
        HWND box = windowtests::WaitForDialog(L"Ardentis Yes/No Message", 10000);
        if (box)
            windowtests::ClickAtScreen(CenterOf(::GetDlgItem(box, IDOK)));
        EXPECT_TRUE(WaitFor([&] { return !::IsWindow(frame); })) << "the frame ends";
    }

    std::unique_ptr<suiteframe::CArdentisHost> m_host;
    std::unique_ptr<RunningProgram> m_pageScanner;
};

// The pages' main paths against a stand-in that confirms each request and
// against one that speaks only what the pipe's records give a scanner to
// say (--parts-only): the pages then see the effects themselves.
class RegRecoverPagesBothScanners : public RegRecoverPages, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Scanners, RegRecoverPagesBothScanners, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PartsOnly" : "Confirming";
                         });

// Broken entries across categories, of the machine and of the logged-on
// user's hive under HKEY_USERS\<SID>, removed by the scanner and put back
// through the recover page: each planted key exports as it did before.
TEST_P(RegRecoverPagesBothScanners, RemovedEntriesComeBackByteExactThroughThePage)
{
    const std::wstring sid = UserSid();
    ASSERT_FALSE(sid.empty());
    // The library walks the users of the profile list.
    const std::wstring profileList = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + sid;
    HKEY listed = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, profileList.c_str(), 0, KEY_READ | KEY_WOW64_64KEY,
                                             &listed))
        << "the prefix's user is in the profile list";
    ::RegCloseKey(listed);
    const std::wstring run = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    const std::wstring user = sid + L"\\";
    const std::wstring hkuUser = L"HKEY_USERS\\" + user;
    const Planted planted[] = {
        {0, HKEY_LOCAL_MACHINE, run, L"VtrRecoverRunM", L"C:\\nowhere\\VtrRecoverRunM.exe", REG_SZ, L"VtrRecoverRunM",
         L"HKEY_LOCAL_MACHINE\\" + run},
        {2, HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
         L"C:\\nowhere\\VtrRecoverShared.dll", L"", REG_DWORD, L"VtrRecoverShared",
         L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"},
        {0, HKEY_USERS, user + run, L"VtrRecoverRunU", L"C:\\nowhere\\VtrRecoverRunU.exe", REG_SZ, L"VtrRecoverRunU",
         hkuUser + run},
        {5, HKEY_USERS, user + L"AppEvents\\Schemes\\Apps\\VtrRecoverApp\\VtrRecoverEvent\\.Current", L"",
         L"C:\\nowhere\\VtrRecoverSound.wav", REG_SZ, L"VtrRecoverApp",
         hkuUser + L"AppEvents\\Schemes\\Apps\\VtrRecoverApp"},
        {7, HKEY_USERS, user + L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Extensions", L"vtrrecover",
         L"C:\\nowhere\\VtrRecoverViewer.exe ^.vtrrecover", REG_SZ, L"vtrrecover",
         hkuUser + L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Extensions"},
        {11, HKEY_USERS, user + L"Software\\VtrRecoverEmpty", L"", L"", REG_NONE, L"VtrRecoverEmpty",
         hkuUser + L"Software\\VtrRecoverEmpty"},
    };
    std::vector<std::string> before;
    for (const Planted& p : planted) {
        Plant(p);
        before.push_back(Export(p.exportKey));
        ASSERT_NE(std::wstring::npos, Upper(FileText16(Folder() + L"export.reg")).find(Upper(p.marker)))
            << "regedit /e shows the planted entry";
    }

    {
        ScannerSession scanner;
        suite::RCPipeRecord scan{};
        scan.code = suite::kStartRegistryScan;
        suite::EncodeCategoryMask({0, 2, 5, 7, 11}, scan.categoryMask);
        const std::vector<suite::RCPipeRecord> records = scanner.Ask(scan, suite::kRegistryScanFinished);
        for (const Planted& p : planted) {
            const std::vector<suite::RCPipeRecord> found = FoundWith(records, p);
            ASSERT_FALSE(found.empty()) << "the scan finds " << std::string(p.marker.begin(), p.marker.end());
            for (suite::RCPipeRecord fix : found) {
                fix.code = suite::kFixRegistryEntry;
                const std::vector<suite::RCPipeRecord> answer = scanner.Ask(fix, suite::kFixRegistryEntry);
                ASSERT_FALSE(answer.empty());
                EXPECT_EQ(1, answer.back().entryCount) << std::string(p.marker.begin(), p.marker.end());
            }
        }
    }
    for (size_t i = 0; i < std::size(planted); ++i)
        EXPECT_NE(before[i], Export(planted[i].exportKey)) << "removed: " << i;
    const std::wstring listBefore = FileText16(Folder() + L"NewRecoverDB.db");
    ASSERT_NE(std::wstring::npos, listBefore.find(L"VtrRecoverRunU"));

    StartPageScanner(true, "", GetParam());
    std::wstring notice;
    int rows = 0;
    bool enabled = false;
    WithPage(1, [&](HWND page) {
        WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(page, kRecover)) != FALSE; });
        enabled = ::IsWindowEnabled(::GetDlgItem(page, kRecover)) && ::IsWindowEnabled(::GetDlgItem(page, kDelete));
        rows = RowCount(page);
        notice = PressAndAnswer(page, kRecover);
        WaitFor([&] { return RowCount(page) == 0; }, 3000);
        rows = RowCount(page) ? -RowCount(page) : rows;
    });
    EXPECT_TRUE(enabled);
    EXPECT_GT(rows, int(std::size(planted))) << "groups and entries shown, all of them recovered:\n"
                                             << ReadFileText((Folder() + L"Log\\Log.txt").c_str());
    EXPECT_EQ(LanguageText(L"IDS_ENTRIES_RECOVERED_EN"), notice);
    for (size_t i = 0; i < std::size(planted); ++i)
        EXPECT_EQ(before[i], Export(planted[i].exportKey)) << "byte-exact: " << i;
    EXPECT_EQ(std::wstring::npos, FileText16(Folder() + L"NewRecoverDB.db").find(L"VtrRecover"))
        << "the records of the recovered entries are gone";
}

// Records of the recover list that the page cannot act on stay as they were:
// one of a category it does not show, lines that are no record, a record
// whose backup lies outside the Backup folder (refused for a restore and a
// discard alike, the file it names kept); a discard drops only its own
// records, then deletes their backups inside the Backup folder.
TEST_F(RegRecoverPages, TheListKeepsWhatThePageDidNotShowOrCouldNotActOn)
{
    const std::wstring folder = Folder();
    const std::wstring inside = folder + L"Backup\\VtrDiscard.reg", outside = folder + L"VtrOutside.reg";
    WriteText16(inside, L"inside");
    WriteText16(outside, L"outside");
    const std::wstring hidden = L"C:\\nowhere\\VtrCookie.txt\n-\n-\n14\n-1\n-";
    const std::wstring damaged = L"not a record\nnor this";
    const std::wstring escaping = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrEscape\n-\n-\n11\n-1\n" + folder +
                                  L"Backup\\..\\VtrOutside.reg";
    const std::wstring outsider = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrOutsider\n-\n-\n11\n-1\n" + outside;
    const std::wstring discarded = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrDiscard\n-\n-\n12\n-1\n" + inside;
    WriteText16(folder + L"NewRecoverDB.db",
                hidden + L"\n" + damaged + L"\n" + escaping + L"\n" + outsider + L"\n" + discarded);
    StartPageScanner(false);
    std::wstring recoverNotice, discardNotice;
    int rowsAfter = -1;
    WithPage(1, [&](HWND page) {
        // Two groups: Empty Registry Key (two entries), COM/ActiveX (one).
        const std::vector<HTREEITEM> rows = RowsOnceRead(page, 5);
        if (rows.empty())
            return;
        // Only the two whose backups lie outside: refused, nothing sent.
        ClickCheckBox(page, rows[4]);
        recoverNotice = PressAndAnswer(page, kRecover);
        // All three checked again; the discard keeps the two it refuses.
        const UINT selectAll = ::IsDlgButtonChecked(page, kSelectAll);
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kSelectAll)));
        EXPECT_TRUE(WaitFor([&] { return ::IsDlgButtonChecked(page, kSelectAll) != selectAll; }, 60000))
            << "Select All turns";
        discardNotice = PressAndAnswer(page, kDelete);
        rowsAfter = RowCount(page);
    });
    EXPECT_EQ(LanguageText(L"IDS_ENTRIES_NOT_RECOVERED_EN"), recoverNotice);
    EXPECT_EQ(LanguageText(L"IDS_ENTRIES_NOT_DELETED_EN"), discardNotice);
    EXPECT_EQ(3, rowsAfter) << "one group and its two refused entries";
    EXPECT_EQ(std::string::npos, ReadFileText((folder + L"ScannerStandIn.records.txt").c_str()).find("88030000"))
        << "no recover request went out";
    EXPECT_EQ(hidden + L"\n" + damaged + L"\n" + escaping + L"\n" + outsider, FileText16(folder + L"NewRecoverDB.db"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(inside.c_str())) << "the discarded backup is gone";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(outside.c_str())) << "the file outside is kept";
    ::DeleteFileW(outside.c_str());
}

// No scanner to take the request: the entry is not counted recovered, its
// row and its record stay.
TEST_F(RegRecoverPages, AnUndeliveredRecoverKeepsItsRowAndRecord)
{
    const std::wstring list = Folder() + L"NewRecoverDB.db";
    const std::wstring text = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrUndelivered\nv\nC:\\gone.exe\n0\n1\n-";
    WriteText16(list, text);
    std::wstring notice;
    int rows = 0;
    WithPage(1, [&](HWND page) {
        WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(page, kRecover)) != FALSE; });
        notice = PressAndAnswer(page, kRecover);
        rows = RowCount(page);
    });
    EXPECT_EQ(LanguageText(L"IDS_ENTRIES_NOT_RECOVERED_EN"), notice);
    EXPECT_EQ(2, rows);
    EXPECT_EQ(text, FileText16(list));
    EXPECT_NE(std::string::npos, ReadFileText((Folder() + L"Log\\Log.txt").c_str()).find("Recover request not delivered"));
}

// A close while Recover waits for an answer that does not come (a scanner
// that answers nothing, an entry whose return cannot be seen): the close
// stops the run, the frame ends without waiting out its bound on the page
// (no notice holds it), and the record stays.
TEST_F(RegRecoverPages, ACloseDuringARecoverStopsItsWait)
{
    const std::wstring list = Folder() + L"NewRecoverDB.db";
    const std::wstring text = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrCloseDuringRecover\n-\n-\n11\n0\n-";
    WriteText16(list, text);
    StartPageScanner(false, "");
    const std::wstring log = Folder() + L"Log\\Log.txt";
    const size_t logBefore = ReadFileText(log.c_str()).size();
    bool walking = false;
    WithPage(1, [&](HWND page) {
        WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(page, kRecover)) != FALSE; });
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, kRecover)));
        walking = WaitFor([&] { return !::IsWindowEnabled(::GetDlgItem(page, kRecover)); });
    });
    EXPECT_TRUE(walking) << "the walk ran when the frame was closed";
    EXPECT_EQ(nullptr, ::FindWindowW(nullptr, L"Ardentis")) << "the frame ended";
    EXPECT_EQ(std::string::npos, ReadFileText(log.c_str()).substr(logBefore).find("did not end its work in time"));
    EXPECT_EQ(text, FileText16(list));
}

// A kill after the old list was set aside and before the scanner wrote the
// last entry of the new one: nothing is lost. The backups of the discard are
// all still there, and the next reading of the list keeps every record of
// the old list.
TEST_F(RegRecoverPages, AKillDuringTheRewriteLosesNoRecord)
{
    const std::wstring folder = Folder();
    const std::wstring list = folder + L"NewRecoverDB.db", setAside = list + L".rewriting";
    if (::GetEnvironmentVariableW(L"VTR_REGRECOVER_CHILD", nullptr, 0)) {
        // The child: discards the first entry, and is ended after the first
        // request of the rewrite.
        StartPageScanner(false);
        WithPage(1, [&](HWND page) {
            WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(page, kDelete)) != FALSE; });
            const std::vector<HTREEITEM> rows = Rows(page);
            if (rows.size() == 4u)
                ClickCheckBox(page, rows[3]);
            PressAndAnswer(page, kDelete);
        });
        return;
    }
    const std::wstring backup = folder + L"Backup\\VtrKill.reg";
    WriteText16(backup, L"backup");
    const std::wstring kill = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrKill\n-\n-\n11\n-1\n" + backup;
    const std::wstring killToo = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrKillToo\n-\n-\n12\n-1\n-";
    const std::wstring text = kill + L"\n" + killToo;
    WriteText16(list, text);
    ::DeleteFileW(setAside.c_str());
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    ::SetEnvironmentVariableW(L"VTR_REGRECOVER_CHILD", L"1");
    ::SetEnvironmentVariableW(L"VTR_TEST_STOP_AT", L"rewrite");
    RunningProgram child((L"\"" + std::wstring(self) + L"\" --gtest_filter=RegRecoverPages.AKillDuringTheRewriteLosesNoRecord")
                             .c_str());
    ::SetEnvironmentVariableW(L"VTR_TEST_STOP_AT", nullptr);
    ::SetEnvironmentVariableW(L"VTR_REGRECOVER_CHILD", nullptr);
    ASSERT_NE(STILL_ACTIVE, child.WaitForExit(120000));
    EXPECT_EQ(text, FileText16(setAside)) << "the old list, whole, set aside";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(backup.c_str())) << "no backup deleted before the rewrite";

    // The page reads the list again: the rewrite is finished from the old list.
    int rows = 0;
    WithPage(1, [&](HWND page) {
        WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(page, kDelete)) != FALSE; });
        rows = RowCount(page);
    });
    EXPECT_EQ(4, rows) << "both entries and their groups";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(setAside.c_str())) << "the old list is gone once kept";
    const std::wstring after = FileText16(list);
    EXPECT_TRUE(after == killToo + L"\n" + kill || after == text) << "each record once:\n" << std::string(after.begin(), after.end());
}

// A discard with entries left: the scanner rewrites the list from one
// request per remaining entry in display order, the records of a category
// the page does not show kept; the old list set aside is deleted once the new
// one holds them all.
TEST_P(RegRecoverPagesBothScanners, TheScannerRewritesTheListFromTheEntriesLeft)
{
    const std::wstring folder = Folder();
    const std::wstring list = folder + L"NewRecoverDB.db";
    const std::wstring first = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRewriteFirst\n-\n-\n11\n-1\n-";
    const std::wstring gone = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRewriteGone\n-\n-\n12\n-1\n-";
    const std::wstring hidden = L"C:\\nowhere\\VtrRewriteCookie.txt\n-\n-\n14\n-1\n-";
    const std::wstring second = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRewriteSecond\n-\n-\n11\n-1\n-";
    WriteText16(list, first + L"\n" + gone + L"\n" + hidden + L"\n" + second);
    StartPageScanner(true, "", GetParam());
    std::wstring notice;
    int rowsAfter = -1;
    WithPage(1, [&](HWND page) {
        // Empty Registry Key (first, second), COM/ActiveX (gone).
        const std::vector<HTREEITEM> rows = RowsOnceRead(page, 5);
        if (rows.empty())
            return;
        for (size_t i : {1u, 2u})
            ClickCheckBox(page, rows[i]);
        notice = PressAndAnswer(page, kDelete);
        rowsAfter = RowCount(page);
    });
    EXPECT_EQ(LanguageText(L"IDS_DELETED_ENTRIES_EN"), notice);
    EXPECT_EQ(3, rowsAfter);
    const std::wstring after = FileText16(list);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((list + L".rewriting").c_str()));
    for (const wchar_t* kept : {L"VtrRewriteFirst", L"VtrRewriteSecond", L"VtrRewriteCookie"}) {
        const size_t at = after.find(kept);
        EXPECT_NE(std::wstring::npos, at) << "kept";
        EXPECT_EQ(std::wstring::npos, after.find(kept, at + 1)) << "once";
    }
    EXPECT_EQ(std::wstring::npos, after.find(L"VtrRewriteGone"));
    EXPECT_LT(after.find(L"VtrRewriteFirst"), after.find(L"VtrRewriteSecond")) << "display order";
    EXPECT_LT(after.find(L"VtrRewriteSecond"), after.find(L"VtrRewriteCookie")) << "the rows first";
    const std::string requests = ReadFileText((folder + L"ScannerStandIn.records.txt").c_str());
    size_t rewrites = 0;
    for (size_t at = 0; (at = requests.find("EF030000", at)) != std::string::npos; at += 8)
        rewrites += at % (2 * suite::kRequestRecordSize + 1) == 0;
    EXPECT_EQ(4u, rewrites) << "one group row and three entries";
}

// An entry ignored through the scanner is listed by the ignore list page and
// taken off the ignore list by it: a later scan finds it again. One that is
// taken off already is refused and keeps its row.
TEST_P(RegRecoverPagesBothScanners, TakesIgnoredEntriesOffTheListThroughThePipes)
{
    const Planted p{0, HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", L"VtrIgnoreRun",
                    L"C:\\nowhere\\VtrIgnoreRun.exe", REG_SZ, L"VtrIgnoreRun", L""};
    Plant(p);
    suite::RCPipeRecord scan{};
    scan.code = suite::kStartRegistryScan;
    suite::EncodeCategoryMask({0}, scan.categoryMask);
    {
        ScannerSession scanner;
        const std::vector<suite::RCPipeRecord> found = FoundWith(scanner.Ask(scan, suite::kRegistryScanFinished), p);
        ASSERT_EQ(1u, found.size());
        suite::RCPipeRecord ignore = found[0];
        ignore.code = suite::kIgnoreRegistryEntry;
        ASSERT_EQ(1, scanner.Ask(ignore, suite::kIgnoreRegistryEntry).back().entryCount);
        EXPECT_TRUE(FoundWith(scanner.Ask(scan, suite::kRegistryScanFinished), p).empty()) << "ignored";
    }
    StartPageScanner(true, "", GetParam());
    int rowsBefore = 0, rowsAfter = 0;
    std::wstring notice;
    WithPage(2, [&](HWND page) {
        WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(page, kRecover)) != FALSE; });
        rowsBefore = RowCount(page);
        notice = PressAndAnswer(page, kRecover);
        rowsAfter = RowCount(page);
    });
    EXPECT_EQ(2, rowsBefore) << "its group and its row";
    EXPECT_EQ(LanguageText(L"IDS_RECOVERED_SUCCESSFULLY_EN"), notice);
    EXPECT_EQ(0, rowsAfter);
    {
        ScannerSession scanner;
        EXPECT_EQ(1u, FoundWith(scanner.Ask(scan, suite::kRegistryScanFinished), p).size()) << "found again";
    }
}

// The list as a scanner sends it, with entries the page does not show and of
// an unknown category; a row leaves only when its request is confirmed: one
// refused and one unanswered stay. A flag of 200 goes back as 1.
TEST_F(RegRecoverPages, IgnoreListRowsLeaveOnlyWhenTheScannerConfirms)
{
    StartPageScanner(false,
                     "2001 rc 2001 0 7 0 0 0 HKEY_LOCAL_MACHINE\\Software\\VtrA|a|C:\\a.exe|Startup Program\n"
                     "2001 rc 2001 0 7 0 200 0 HKEY_LOCAL_MACHINE\\Software\\VtrB|b|C:\\b.exe|Startup Program\n"
                     "2001 rc 2001 18 0 0 0 0 C:\\temp\\vtr.tmp|-|-|Temporary File\n"
                     "2001 rc 2001 25 0 0 0 0 HKEY_LOCAL_MACHINE\\Software\\VtrC|c|C:\\c.exe|Other\n"
                     "2001 rc 2003 -1 0 0 0 0 |||\n"
                     "2002 rc 2002 0 1 0 0 0 HKEY_LOCAL_MACHINE\\Software\\VtrA|a|C:\\a.exe|Startup Program\n"
                     "2002 rc 2002 0 0 0 0 0 HKEY_LOCAL_MACHINE\\Software\\VtrB|b|C:\\b.exe|Startup Program\n");
    int rowsBefore = 0, rowsAfter = 0;
    bool selectAllBefore = false;
    std::wstring notice;
    WithPage(2, [&](HWND page) {
        WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(page, kRecover)) != FALSE; });
        rowsBefore = RowCount(page);
        selectAllBefore = ::IsDlgButtonChecked(page, kSelectAll) == BST_CHECKED;
        notice = PressAndAnswer(page, kRecover);
        rowsAfter = RowCount(page);
    });
    EXPECT_EQ(5, rowsBefore) << "Startup Program with two rows, the empty name with one";
    EXPECT_TRUE(selectAllBefore);
    EXPECT_EQ(LanguageText(L"IDS_IGNORE_NOT_TAKEN_OFF_EN"), notice);
    EXPECT_EQ(4, rowsAfter) << "the refused and the unanswered rows stay";
    std::vector<std::string> requests;
    std::istringstream lines(ReadFileText((Folder() + L"ScannerStandIn.records.txt").c_str()));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("D2070000", 0) == 0)
            requests.push_back(line.substr(38, 4));
    EXPECT_EQ((std::vector<std::string>{"0000", "0100", "0000"}), requests) << "flags of A, B and C";
}

} // namespace

