// The privacy guard page as its host shows it: the test program loads
// ArdentisDLL.dll with the privacy cleaning servers registered in its prefix,
// opens the privacy guard's frame and, from a driver thread, ticks categories
// and presses Clean at the screen, against traces planted in this prefix.
// What the page reports must be exactly what was planted, and every other
// file of the profile, the bookmarks and the saved passwords stay as they were.
#include "suite/controls/MessageBoxIds.h"
#include "suite/modules/privacy/PrivacyFoundItems.h"
#include "suite/modules/privacy/PrivacyGuardIds.h"
#include "testsupport/TestSupport.h"
#include "testsupport/windows/SuiteFrameDriving.h"
#include "testsupport/windows/WindowTestSupport.h"
#include <gtest/gtest.h>
#include <sddl.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <wincrypt.h>
#include <wininet.h>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace suiteframe;

namespace {

// The tests plant files and registry values, work the page with real clicks, and compare what its
// result list reports with what was planted. The fixture starts the scanner program, loads the
// library and fetches its entry point; OpenAndDrive then opens the frame and handles its messages
// while a second thread does the clicking. Helpers find message boxes and tree items, turn result
// rows into a set of removals, and hash whole folders so that the state before and after a run can
// be compared. Variables filled by the driver are checked once its thread has been joined.
std::wstring ShellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = towlower(c);
    return text;
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void MakeFolders(const std::wstring& path)
{
    // The search starts at index 3, behind "C:\", so the drive itself is skipped. For C:\a\b\c the
    // loop creates C:\a and C:\a\b, and the call after it creates the last folder. Folders that
    // exist already make the call fail, which does no harm here.
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        ::CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    ::CreateDirectoryW(path.c_str(), nullptr);
}

void Plant(const std::wstring& path, size_t size)
{
    MakeFolders(path.substr(0, path.rfind(L'\\')));
    std::vector<BYTE> bytes(size);
    // The content follows from position and size alone, so it is the same in each run. With a size
    // of 1000 the first two bytes are 232 and 239.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = BYTE(i * 7 + size);
    testsupport::WriteFileBytes(path.c_str(), bytes);
}

// Everything inside a folder removed (the folder stays); false when something stayed.
bool Empty(const std::wstring& folder)
{
    bool all = true;
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that cannot be listed, for example because it does not exist, counts as empty.
    if (find == INVALID_HANDLE_VALUE)
        return true;
    do {
        const std::wstring name = found.cFileName, path = folder + L"\\" + name;
        // Without this check the recursion would enter the folder itself again and then its
        // parent.
        if (name == L"." || name == L"..")
            continue;
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        // The attributes were reset just above because Windows does not delete read-only files.
        // The deletion stands before "&& all" so that it is still carried out after an earlier
        // entry has failed. A subfolder must be emptied before RemoveDirectoryW can succeed.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            all = Empty(path) && ::RemoveDirectoryW(path.c_str()) && all;
        else
            all = ::DeleteFileW(path.c_str()) && all;
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return all;
}

std::string Sha1(const std::vector<BYTE>& bytes)
{
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    std::string text;
    // CRYPT_VERIFYCONTEXT asks for a provider without a stored key container, which is enough for
    // hashing. If one of the steps fails, the text stays empty.
    if (::CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
        ::CryptCreateHash(provider, CALG_SHA1, 0, 0, &hash) &&
        ::CryptHashData(hash, bytes.data(), DWORD(bytes.size()), 0)) {
        BYTE digest[20];
        DWORD length = sizeof(digest);
        if (::CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0))
            for (DWORD i = 0; i < length; ++i) {
                // Room for two hex digits and the terminator.
                char hex[3];
                std::snprintf(hex, 3, "%02x", digest[i]);
                text += hex;
            }
    }
    // The hash belongs to the provider and therefore has to be destroyed before the provider is
    // released.
    if (hash)
        ::CryptDestroyHash(hash);
    if (provider)
        ::CryptReleaseContext(provider, 0);
    return text;
}

// Every file below a folder, by lower-cased path, with the hash of its bytes.
void HashAll(const std::wstring& folder, std::map<std::wstring, std::string>& hashes)
{
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName, path = folder + L"\\" + name;
        // Links and junctions are skipped, so the walk neither leaves the folder through them nor
        // runs in a circle.
        if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        // Results are added to the caller's map, which lets several folders be gathered in one map
        // by repeated calls.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            HashAll(path, hashes);
        else
            hashes[Lower(path)] = Sha1(testsupport::ReadFileBytes(path.c_str()));
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

std::wstring TokenSid()
{
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    // The structure is followed by the SID it points to, so the buffer must be larger than
    // TOKEN_USER itself. 256 bytes are ample, as a SID takes at most 68.
    BYTE buffer[256];
    DWORD size = sizeof(buffer);
    std::wstring text;
    LPWSTR sid = nullptr;
    if (::GetTokenInformation(token, TokenUser, buffer, size, &size) &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
        // The converted text is allocated by Windows and must be freed with LocalFree once it has
        // been copied. On failure the result stays empty, which the caller has to check.
        text = sid;
        ::LocalFree(sid);
    }
    ::CloseHandle(token);
    return text;
}

void SetValue(const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY opened = nullptr;
    // A failed assertion leaves only this function and the test goes on. The size is in bytes, and
    // for text it includes the terminator.
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                               &opened, nullptr));
    ::RegSetValueExW(opened, name, 0, type, static_cast<const BYTE*>(data), size);
    ::RegCloseKey(opened);
}

std::vector<BYTE> ValueOf(const std::wstring& key, const wchar_t* name)
{
    // A value larger than 4096 bytes makes the call fail and gives the same empty result as a
    // missing value.
    BYTE data[4096];
    DWORD size = sizeof(data), type = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS)
        return {};
    return std::vector<BYTE>(data, data + size);
}

// Both paths end with a backslash so that a subkey's name can be appended directly.
const wchar_t kExplorer[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
const wchar_t kIE[] = L"Software\\Microsoft\\Internet Explorer\\";

// A shown message box of the suite (not the close question), and its text.
HWND SuiteBox(std::wstring* text = nullptr)
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(::FindWindowW(nullptr, L"Ardentis"), nullptr),
        [](HWND window, LPARAM out) -> BOOL {
            // The box must be visible and have both the message control and an OK button. The
            // close question is told apart by its title alone. Returning FALSE ends the
            // enumeration at the first match, and the handle travels through the LPARAM because a
            // lambda used as a callback cannot capture.
            if (::IsWindowVisible(window) && ::GetDlgItem(window, IDC_SUITE_BOX_MESSAGE) &&
                ::GetDlgItem(window, IDOK) && WindowText(window) != L"Ardentis Yes/No Message") {
                *reinterpret_cast<HWND*>(out) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    if (found && text)
        *text = WindowText(::GetDlgItem(found, IDC_SUITE_BOX_MESSAGE));
    return found;
}

// Waits for a suite box whose message is shown; its text.
HWND WaitForSuiteBox(std::wstring& text, DWORD timeoutMs)
{
    HWND box = nullptr;
    // A box can be visible before its message has been set, so the wait also requires a text.
    // After a timeout without a text the result is null, even if a box was found.
    WaitFor([&] { return (box = SuiteBox(&text)) != nullptr && !text.empty(); }, timeoutMs);
    return text.empty() ? nullptr : box;
}

// The tree item with that text, made visible.
HTREEITEM TreeItem(HWND tree, const std::wstring& text)
{
    // Covers two levels. The inner loop starts with the top item itself, goes on to its first
    // child and from there through the siblings; a top item without children ends it at once.
    for (HTREEITEM top = TreeView_GetRoot(tree); top; top = TreeView_GetNextSibling(tree, top))
        for (HTREEITEM item = top; item; item = item == top ? TreeView_GetChild(tree, top)
                                                            : TreeView_GetNextSibling(tree, item)) {
            // The tree belongs to another thread but to the same process, so it can write straight
            // into this buffer.
            wchar_t label[256] = {};
            TVITEMW info{};
            info.mask = TVIF_TEXT;
            info.hItem = item;
            info.pszText = label;
            info.cchTextMax = 256;
            TreeView_GetItem(tree, &info);
            if (text == label) {
                TreeView_EnsureVisible(tree, item);
                return item;
            }
        }
    return nullptr;
}

// The index of the state image is kept in the bits 12 to 15. For a tree with check boxes 1 means
// unticked and 2 ticked, so a state of 0x2000 gives 2.
bool Ticked(HWND tree, HTREEITEM item) { return (TreeView_GetItemState(tree, item, TVIS_STATEIMAGEMASK) >> 12) == 2; }

// Ticks an item by a click on its check box.
bool Tick(HWND tree, const wchar_t* key)
{
    // The item is found by its label in the language in use, so the key must lead to a text that
    // is unique in the tree.
    HTREEITEM item = TreeItem(tree, LanguageText(key));
    if (!item)
        return false;
    RECT label{};
    TreeView_GetItemRect(tree, item, &label, TRUE);
    POINT at{label.left - 9, (label.top + label.bottom) / 2};
    ::ClientToScreen(tree, &at);
    windowtests::ClickAtScreen(at);
    // Meant for an item that is not ticked yet: on a ticked one the click would take the tick away
    // and the wait would run out.
    return WaitFor([&] { return Ticked(tree, item); }, 5000);
}

struct ResultRow {
    std::wstring text, kind;
};

// Copies the rows out of the list, with the first column as the text and the second as the kind,
// so they can still be checked after the frame has been closed.
std::vector<ResultRow> ResultRows(HWND list)
{
    std::vector<ResultRow> rows;
    const int count = ListView_GetItemCount(list);
    for (int row = 0; row < count; ++row) {
        wchar_t text[2048] = {}, kind[64] = {};
        ListView_GetItemText(list, row, 0, text, 2048);
        ListView_GetItemText(list, row, 1, kind, 64);
        rows.push_back({text, kind});
    }
    return rows;
}

// What a result list says was removed: the servers' item rows, the page's own
// deletions and the registry entries the servers reported.
std::set<std::wstring> ReportedRemovals(const std::vector<ResultRow>& rows)
{
    std::set<std::wstring> removed;
    for (const ResultRow& row : rows) {
        // Removals are reported in three forms. A row such as "<File Deleted:> C:\X\A.tmp" gives
        // "c:\x\a.tmp", and a FILENAME row is a path as it stands.
        for (const wchar_t* prefix : {L"<File Deleted:> ", L"<Folder Deleted:> "})
            if (row.text.rfind(prefix, 0) == 0)
                removed.insert(Lower(row.text.substr(wcslen(prefix))));
        if (row.kind == L"FILENAME")
            removed.insert(Lower(row.text));
        // Registry entries are part of a longer TOTAL text and are cut out from "Registry " to the
        // end. Their case is kept, so the expected entries must be spelled exactly like this.
        if (row.kind == L"TOTAL" && row.text.find(L"Registry ") != std::wstring::npos)
            removed.insert(row.text.substr(row.text.find(L"Registry ")));
    }
    return removed;
}

class PrivacyPage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::CreateDirectoryW((TestFolder() + L"Log").c_str(), nullptr);
        // Registration is done once for the whole group of tests, before the first one runs.
        for (const wchar_t* server : {L"Tracewipe.dll", L"SievelineFirewall.dll"})
            ASSERT_TRUE(RegisterServer(server)) << testing::PrintToString(std::wstring(server));
    }

    void SetUp() override
    {
        // The scanner program must run and its pipe must answer before the library is loaded, so
        // that the pipe is ready when the frame is opened.
        m_scanner = std::make_unique<testsupport::RunningProgram>((L"\"" + TestFolder() + L"ScannerStandIn.exe\"").c_str());
        ASSERT_TRUE(m_scanner->Started());
        ASSERT_TRUE(suiteframe::WaitForScannerPipe()) << "the stand-in's request pipe";
        m_library = ::LoadLibraryW((TestFolder() + L"ArdentisDLL.dll").c_str());
        ASSERT_NE(nullptr, m_library);
        // The entry point is fetched by its ordinal 1 and not by a name. The signature in the cast
        // is not checked by anything, so it must match the library's function exactly.
        m_open = reinterpret_cast<int(__cdecl*)(CWnd*, int)>(
            reinterpret_cast<void*>(::GetProcAddress(m_library, MAKEINTRESOURCEA(1))));
        ASSERT_NE(nullptr, m_open);
        ASSERT_TRUE(windowtests::CreateHost(m_parent, CRect(0, 0, 300, 200), L"Suite host"));
    }

    void TearDown() override
    {
        // The window has to go before the library is released. The scanner program is held by the
        // fixture and is released after this, when the fixture is destroyed.
        if (m_parent.m_hWnd)
            m_parent.DestroyWindow();
        if (m_library)
            ::FreeLibrary(m_library);
    }

    // Opens the privacy guard's frame and runs driver on a thread of its own
    // while this thread serves the windows.
    void OpenAndDrive(const std::function<void(HWND frame, HWND page)>& driver)
    {
        ASSERT_EQ(1, m_open(&m_parent, 1));
        HWND frame = ::FindWindowW(nullptr, L"Ardentis");
        ASSERT_NE(nullptr, frame);
        std::atomic<bool> ended{false};
        // The clicks must come from a second thread, because the window messages they cause are
        // handled by this one. A driver doing its waiting here would block the very windows it
        // waits for.
        std::thread person([&] {
            HWND page = nullptr;
            // The frame may appear before its page does, so the wait is for a visible page that
            // contains the category tree. After a timeout the page can be null, which is why the
            // drivers assert it first.
            WaitFor([&] {
                page = VisiblePage(frame);
                return page && ::GetDlgItem(page, IDC_PRIVACY_TREE);
            });
            driver(frame, page);
            // This is also reached when an assertion in the driver fails, since that only returns
            // from the driver.
            ended = true;
        });
        // Serves the windows for at most four minutes. The join after it makes sure that nothing
        // the driver captured by reference is used after this call.
        windowtests::PumpUntil([&] { return ended.load(); }, 240000);
        person.join();
    }

    // Clicks the close glyph and answers Yes; the frame ends.
    void Close(HWND frame)
    {
        RECT window{};
        ::GetWindowRect(frame, &window);
        // The close glyph is hit by its distance from the frame's corner: 14 pixels in from the
        // right edge and 13 down from the top.
        windowtests::ClickAtScreen(POINT{window.right - 14, window.top + 13});
        HWND box = windowtests::WaitForDialog(L"Ardentis Yes/No Message", 10000);
        if (box)
            windowtests::ClickAtScreen(CenterOf(::GetDlgItem(box, IDOK)));
        // The wait is long because a frame closed in the middle of a run goes away only when that
        // run is over. The outcome is kept in m_closed and checked by the test.
        m_closed = WaitFor([&] { return !::IsWindow(frame); }, 60000);
    }

    HMODULE m_library = nullptr;
    int(__cdecl* m_open)(CWnd*, int) = nullptr;
    CWnd m_parent;
    std::unique_ptr<testsupport::RunningProgram> m_scanner;
    bool m_closed = false;
};

} // namespace

TEST_F(PrivacyPage, ACleanReportsExactlyThePlantedTracesAndKeepsEveryOtherFile)
{
    const std::wstring profile = ShellFolder(CSIDL_PROFILE), local = ShellFolder(CSIDL_LOCAL_APPDATA);
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring userTemp = local + L"\\Temp", windowsTemp = std::wstring(windows) + L"\\Temp";
    const std::wstring recent = ShellFolder(CSIDL_RECENT);
    // The first two characters of the Windows folder are its drive, such as "C:". Below
    // $Recycle.Bin each user has a folder named after the SID.
    const std::wstring bin = std::wstring(windows).substr(0, 2) + L"\\$Recycle.Bin\\" + TokenSid();
    const std::wstring outsideTemp = std::wstring(windows).substr(0, 2) + L"\\Temp";
    ASSERT_FALSE(profile.empty());
    // With an empty SID the path of the bin would be the $Recycle.Bin folder itself, and the loop
    // below would empty it for all users.
    ASSERT_FALSE(TokenSid().empty());

    // What the chosen categories reach starts empty in this prefix.
    for (const std::wstring& folder : {userTemp, windowsTemp, recent, bin}) {
        // Leftovers would be reported as removals too and would break the exact comparison at the
        // end, so the folders must be really empty and not just cleared as far as possible.
        MakeFolders(folder);
        ASSERT_TRUE(Empty(folder)) << "could not empty " << testing::PrintToString(folder);
    }
    ::SHDeleteKeyW(HKEY_CURRENT_USER, (std::wstring(kExplorer) + L"RecentDocs").c_str());
    ::SHDeleteKeyW(HKEY_CURRENT_USER, (std::wstring(kIE) + L"TypedURLs").c_str());

    // The traces.
    std::set<std::wstring> planted;
    // Plants a file and notes its path in lower case, the same form in which ReportedRemovals
    // returns paths.
    const auto trace = [&](const std::wstring& path, size_t size) {
        Plant(path, size);
        planted.insert(Lower(path));
    };
    trace(userTemp + L"\\vtr-planted-1.tmp", 4096);
    trace(userTemp + L"\\vtr-planted-dir\\inner.tmp", 2048);
    // The folder counts as a removal of its own, in addition to the file in it.
    planted.insert(Lower(userTemp + L"\\vtr-planted-dir"));
    trace(windowsTemp + L"\\vtr-windows.tmp", 1000);
    trace(recent + L"\\Planted document.lnk", 512);
    trace(bin + L"\\$RVTR001.txt", 1500);
    trace(bin + L"\\$RVTRDIR\\binned inside.txt", 700);
    planted.insert(Lower(bin + L"\\$RVTRDIR"));
    // An array and not a pointer, so that sizeof gives the size in bytes with the terminator, as
    // REG_SZ needs it.
    const wchar_t typed[] = L"http://veltrix.test/typed";
    SetValue(std::wstring(kIE) + L"TypedURLs", L"url1", REG_SZ, typed, sizeof(typed));
    // Written in the wording of the result list and not lower-cased, because ReportedRemovals
    // leaves registry entries as they are.
    planted.insert(L"Registry entry HKEY_CURRENT_USER\\" + std::wstring(kIE) + L"TypedURLs, value url1");
    const wchar_t document[] = L"Planted document.txt";
    SetValue(std::wstring(kExplorer) + L"RecentDocs", L"0", REG_BINARY, document, sizeof(document));
    planted.insert(L"Registry entry HKEY_CURRENT_USER\\" + std::wstring(kExplorer) + L"RecentDocs, value 0");

    // What stays: the bookmarks, the saved passwords, a temporary folder
    // Windows does not own, the Internet cache (not chosen) and the profile's
    // other files.
    Plant(ShellFolder(CSIDL_FAVORITES) + L"\\Planted bookmark.url", 300);
    Plant(outsideTemp + L"\\vtr-keep.txt", 2222);
    Plant(ShellFolder(CSIDL_APPDATA) + L"\\Mozilla\\Firefox\\Profiles\\vtr.default\\logins.json", 900);
    Plant(ShellFolder(CSIDL_PERSONAL) + L"\\notes.txt", 1234);
    const BYTE password[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::wstring storage = std::wstring(kIE) + L"IntelliForms\\Storage2";
    SetValue(storage, L"0123456789ABCDEF", REG_BINARY, password, sizeof(password));
    wchar_t cacheFile[MAX_PATH] = {};
    const wchar_t cacheUrl[] = L"http://veltrix.test/kept/page.html";
    // WinINet first chooses the name of the cache file, the file is then written under that name,
    // and the commit enters it into the cache. The order cannot be changed, as the name is not
    // known before this call.
    ASSERT_TRUE(::CreateUrlCacheEntryW(cacheUrl, 0, L"html", cacheFile, 0));
    Plant(cacheFile, 3000);
    FILETIME none{};
    ASSERT_TRUE(::CommitUrlCacheEntryW(cacheUrl, cacheFile, none, none, NORMAL_CACHE_ENTRY, nullptr, 0, L"html", nullptr));

    // The product's settings name a key whose AppFolder lies outside the
    // product's folder: the counts file stays in the product's folder.
    const std::wstring hostileKey = L"SOFTWARE\\VeltrixTests\\privacy-hostile";
    ASSERT_TRUE(::WritePrivateProfileStringW(L"Settings", L"PRODUCT_REG", hostileKey.c_str(),
                                             (TestFolder() + L"setting\\CurrentSettings.ini").c_str()));
    HKEY hostile = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, hostileKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                               nullptr, &hostile, nullptr));
    const std::wstring elsewhere = std::wstring(windows) + L"\\";
    ::RegSetValueExW(hostile, L"AppFolder", 0, REG_SZ, reinterpret_cast<const BYTE*>(elsewhere.c_str()),
                     DWORD((elsewhere.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(hostile);
    // The folder is created so that writing a counts file there would succeed. Its absence after
    // the run then means that the page did not try, and not that the write failed.
    MakeFolders(elsewhere + L"setting");

    // The hashes are taken after planting, so the files that must stay are included. The planted
    // traces are then taken out because they are expected to vanish; the registry entries in that
    // set match no path and change nothing.
    std::map<std::wstring, std::string> before;
    HashAll(profile, before);
    HashAll(outsideTemp, before);
    for (const std::wstring& path : planted)
        before.erase(path);

    std::vector<ResultRow> rows;
    std::wstring boxText;
    bool ticked = true;
    OpenAndDrive([&](HWND frame, HWND page) {
        ASSERT_NE(nullptr, page);
        HWND tree = ::GetDlgItem(page, IDC_PRIVACY_TREE);
        // Tick stands before "&& ticked" so that each category is still clicked after one of them
        // has failed.
        for (const wchar_t* key : {L"IDS_PRIVACY_RECENT_DOCLIST", L"IDS_PRIVACY_TEMP_FILES", L"IDS_PRIVACY_URL_LIST",
                                   L"IDS_PRIVACY_RECYCLE_BIN"})
            ticked = Tick(tree, key) && ticked;
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, IDC_PRIVACY_CLEAN)));
        // The box marks the end of the run. The rows are read while it is still open, when the
        // list is complete and the page still exists.
        HWND box = WaitForSuiteBox(boxText, 60000);
        rows = ResultRows(::GetDlgItem(page, IDC_PRIVACY_RESULTS));
        if (box)
            windowtests::ClickAtScreen(CenterOf(::GetDlgItem(box, IDOK)));
        WaitFor([&] { return SuiteBox() == nullptr; });
        // For a picture of the result view taken from outside.
        if (const DWORD hold = ::GetEnvironmentVariableW(L"VTR_PRIVACY_HOLD_MS", nullptr, 0)) {
            std::wstring ms(hold, L'\0');
            ::GetEnvironmentVariableW(L"VTR_PRIVACY_HOLD_MS", ms.data(), hold);
            ::Sleep(DWORD(std::wcstoul(ms.c_str(), nullptr, 10)));
        }
        Close(frame);
    });
    for (const ResultRow& row : rows)
        std::printf("row: [%ls] %ls\n", row.kind.c_str(), row.text.c_str());
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(m_closed);
    EXPECT_EQ(boxText, LanguageText(L"IDS_PRIVACY_SUCCESS_MSG"));

    // Exactly the planted traces are reported, and they are gone.
    EXPECT_EQ(ReportedRemovals(rows), planted);
    for (const ResultRow& row : rows)
        EXPECT_EQ(row.text.find(L"not deleted"), std::wstring::npos) << testing::PrintToString(row.text);
    // Registry entries share the set with the paths and are skipped here, because they are no
    // files.
    for (const std::wstring& path : planted)
        if (path.rfind(L"Registry", 0) != 0)
            EXPECT_FALSE(Exists(path)) << testing::PrintToString(path);
    EXPECT_TRUE(ValueOf(std::wstring(kIE) + L"TypedURLs", L"url1").empty());

    // Everything else is byte for byte as it was.
    std::map<std::wstring, std::string> after;
    HashAll(profile, after);
    HashAll(outsideTemp, after);
    // Walks the files from before the run, so a missing or changed file fails, while files that
    // were added during the run are allowed.
    for (const auto& [path, hash] : before) {
        const auto kept = after.find(path);
        EXPECT_TRUE(kept != after.end() && kept->second == hash) << testing::PrintToString(path);
    }
    EXPECT_TRUE(Exists(ShellFolder(CSIDL_FAVORITES) + L"\\Planted bookmark.url"));
    EXPECT_EQ(ValueOf(storage, L"0123456789ABCDEF"), std::vector<BYTE>(password, password + sizeof(password)));

    EXPECT_FALSE(Exists(elsewhere + L"setting\\wormcounts.ini"));
    ::DeleteFileW((TestFolder() + L"setting\\CurrentSettings.ini").c_str());
    // The counts file holds every row of the list; the history the page's own steps.
    EXPECT_EQ(::GetPrivateProfileIntW(L"PrivacyGurad", L"Count", -1, (TestFolder() + L"setting\\wormcounts.ini").c_str()),
              int(rows.size()));
    suite::CSUUU2Info history;
    ASSERT_TRUE(history.Load((TestFolder() + suite::privacy::kPrivacyHistoryFile).c_str(), true));
    std::set<std::wstring> recorded;
    suite::ForEachInOrder(history.Root(), [&](suite::TreeNode* text) {
        suite::ForEachInOrder(static_cast<suite::TreeNode*>(text->data), [&](suite::TreeNode* day) {
            suite::ForEachInOrder(static_cast<suite::TreeNode*>(day->data), [&](suite::TreeNode* second) {
                suite::ForEachInOrder(static_cast<suite::TreeNode*>(second->data), [&](suite::TreeNode* item) {
                    const auto* record = static_cast<const suite::FoundItemRecord*>(item->data);
                    // An entry for a run without records has null texts and is passed over.
                    if (record->texts[1] && record->texts[2])
                        recorded.insert(std::wstring(record->texts[1]) + L" | " + record->texts[2]);
                });
            });
        });
    });
    // The history keeps paths as they were written, so the comparison uses the original case and
    // not the lower-cased set.
    EXPECT_TRUE(recorded.count(L"Windows Temporary Files | <File Deleted:> " + userTemp + L"\\vtr-planted-1.tmp"));
    EXPECT_TRUE(recorded.count(L"Privacy Guard : Recycle Bin Option | <File Deleted:> " + bin + L"\\$RVTR001.txt"));
}

// Clean with nothing ticked asks for a choice and does nothing else. Then the
// frame closed while a run deletes many temporary files: the run ends at
// its next check (the recycle bin is not emptied), still writes its counts and
// its history, and shows no box; the close goes on once the run is over.
TEST_F(PrivacyPage, ClosingTheFrameDuringARunStopsItWithoutABox)
{
    const std::wstring local = ShellFolder(CSIDL_LOCAL_APPDATA), userTemp = local + L"\\Temp";
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring bin = std::wstring(windows).substr(0, 2) + L"\\$Recycle.Bin\\" + TokenSid();
    ASSERT_TRUE(Empty(userTemp));
    // So many files keep the run busy long enough for the frame to be closed in the middle of it.
    for (int i = 0; i < 800; ++i)
        Plant(userTemp + L"\\vtr-many\\file" + std::to_wstring(i) + L".tmp", 64);
    Plant(bin + L"\\$RVTRSTAY.txt", 100);
    // The counts and the history of earlier runs are deleted, so that finding them later proves
    // that this run wrote them.
    const std::wstring counts = TestFolder() + L"setting\\wormcounts.ini";
    ::DeleteFileW(counts.c_str());
    const std::wstring history = TestFolder() + suite::privacy::kPrivacyHistoryFile;
    ::DeleteFileW(history.c_str());

    bool boxSeen = false;
    std::wstring seenText;
    OpenAndDrive([&](HWND frame, HWND page) {
        ASSERT_NE(nullptr, page);
        HWND tree = ::GetDlgItem(page, IDC_PRIVACY_TREE);
        // Clean with nothing ticked only asks for a choice. (The page lays its
        // controls out at its first paint: Clean is clicked once it is placed.)
        ASSERT_TRUE(windowtests::WaitUntilReachable(::GetDlgItem(page, IDC_PRIVACY_CLEAN)));
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, IDC_PRIVACY_CLEAN)));
        std::wstring askText;
        HWND ask = WaitForSuiteBox(askText, 10000);
        EXPECT_EQ(askText, LanguageText(L"IDS_PRIVACY_MSG"));
        if (ask)
            windowtests::ClickAtScreen(CenterOf(::GetDlgItem(ask, IDOK)));
        WaitFor([&] { return SuiteBox() == nullptr; });
        EXPECT_TRUE(::IsWindowVisible(tree));
        // Being asked for a choice must not count as a run, so neither the counts nor the history
        // may exist yet.
        EXPECT_FALSE(Exists(counts));
        EXPECT_FALSE(Exists(history));
        ASSERT_TRUE(Tick(tree, L"IDS_PRIVACY_TEMP_FILES"));
        ASSERT_TRUE(Tick(tree, L"IDS_PRIVACY_RECYCLE_BIN"));
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(page, IDC_PRIVACY_CLEAN)));
        HWND list = ::GetDlgItem(page, IDC_PRIVACY_RESULTS);
        // More than 20 rows show that deleting is under way. Closing earlier could reach the page
        // before the run had begun.
        ASSERT_TRUE(WaitFor([&] { return ListView_GetItemCount(list) > 20; }));
        // A thread of its own is needed because Close blocks while it waits for the frame to end,
        // and a box could appear and vanish in that time. It looks every 10 ms and ends by itself
        // once the frame is gone.
        std::thread watch([&] {
            while (::IsWindow(frame)) {
                // The run's boxes; the close question is the frame's.
                std::wstring text;
                // The first box seen is kept and later ones are ignored. The close question is
                // excluded by its text as well as by its title in SuiteBox.
                if (!boxSeen && SuiteBox(&text) && !text.empty() && text != L"Do you want to Close?") {
                    boxSeen = true;
                    seenText = text;
                }
                ::Sleep(10);
            }
        });
        Close(frame);
        // Joining here makes boxSeen and seenText final before they are checked.
        watch.join();
    });
    EXPECT_TRUE(m_closed);
    EXPECT_FALSE(boxSeen) << testing::PrintToString(seenText);
    // The temporary files' step ran to its end; the recycle bin's did not start.
    EXPECT_FALSE(Exists(userTemp + L"\\vtr-many"));
    // The bin was ticked as well, so the file's survival shows that the run stopped between two
    // steps and did not work through all that was chosen.
    EXPECT_TRUE(Exists(bin + L"\\$RVTRSTAY.txt"));
    // The 800 files alone would give a count of 800. A higher one shows that rows beyond those of
    // the files were counted as well.
    EXPECT_GT(::GetPrivateProfileIntW(L"PrivacyGurad", L"Count", -1, counts.c_str()), 800);
    suite::CSUUU2Info saved;
    EXPECT_TRUE(saved.Load(history.c_str(), true));
    ::DeleteFileW((bin + L"\\$RVTRSTAY.txt").c_str());
}
