// The secure delete page driven at the screen: it lists the prefix's own
// drives only, and a wipe of small drives of the test's own (VTR_WIPE_DRIVE, a
// tmpfs the script mounts as a fixed drive; VTR_OTHER_DRIVE, one mounted as a
// removable drive the server does not wipe) fills their free space and gives
// it back, keeps their files byte for byte, and reports what the server did.
#include "suite/modules/privacytools/tests/PrivacyToolsSession.h"
#include "testsupport/windows/WindowTestSupport.h"
#include <commctrl.h>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>

using namespace privacytests;

namespace {

constexpr int kEnable = 1018, kDrives = 1144, kStart = 9070;

std::wstring Env(const wchar_t* name)
{
    wchar_t value[64] = {};
    return ::GetEnvironmentVariableW(name, value, 64) ? value : L"";
}

std::vector<char> Bytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

ULONGLONG FreeBytes(const std::wstring& root)
{
    ULARGE_INTEGER available{}, total{}, free{};
    return ::GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free) ? free.QuadPart : 0;
}

// The drives the page may offer: every drive of the prefix but CD-ROM drives
// and drives of unknown type or without a root.
std::set<wchar_t> PrefixDrives()
{
    std::set<wchar_t> drives;
    const DWORD present = ::GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', 0};
        const UINT type = ::GetDriveTypeW(root);
        if ((present & (1u << i)) && type != DRIVE_CDROM && type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR)
            drives.insert(root[0]);
    }
    return drives;
}

std::set<wchar_t> ListedDrives(HWND list)
{
    std::set<wchar_t> drives;
    const int rows = ListView_GetItemCount(list);
    for (int row = 0; row < rows; ++row) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        ListView_GetItem(list, &item);
        drives.insert(static_cast<wchar_t>(item.lParam));
    }
    return drives;
}

int RowOf(HWND list, wchar_t letter)
{
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        ListView_GetItem(list, &item);
        if (static_cast<wchar_t>(item.lParam) == letter)
            return row;
    }
    return -1;
}

bool RowChecked(HWND list, int row) { return ListView_GetCheckState(list, row) != 0; }

// Clicks a row's check box, left of its icon.
void ClickRowBox(HWND list, int row)
{
    RECT bounds{}, icon{};
    ListView_GetItemRect(list, row, &bounds, LVIR_BOUNDS);
    ListView_GetItemRect(list, row, &icon, LVIR_ICON);
    POINT at{(bounds.left + icon.left) / 2, (bounds.top + bounds.bottom) / 2};
    ::ClientToScreen(list, &at);
    windowtests::ClickAtScreen(at);
}

// Lowest free space of a drive while a wipe runs, sampled on a thread of its own.
class FreeSpaceWatch {
public:
    explicit FreeSpaceWatch(std::wstring root) : m_root(std::move(root)), m_lowest(FreeBytes(m_root))
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                m_lowest = std::min<ULONGLONG>(m_lowest, FreeBytes(m_root));
                ::Sleep(5);
            }
        });
    }
    ~FreeSpaceWatch() { Stop(); }
    ULONGLONG Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_lowest;
    }

private:
    std::wstring m_root;
    std::atomic<ULONGLONG> m_lowest;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The wipe box's showing, seen by a hook on the frame's thread: a wipe of a
// small drive can end before a look at the screen finds the box, and is still
// seen to have shown it, with whether the frame was disabled behind it then.
class WipeBoxWatch {
public:
    explicit WipeBoxWatch(HWND frame)
    {
        s_frame = frame;
        s_box = nullptr;
        s_frameEnabledThen = true;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &Seen, nullptr, ::GetWindowThreadProcessId(frame, nullptr));
    }
    ~WipeBoxWatch() { ::UnhookWindowsHookEx(m_hook); }
    HWND Box() const { return s_box; }
    bool FrameWasDisabled() const { return !s_frameEnabledThen; }

private:
    static LRESULT CALLBACK Seen(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT& message = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message.message == WM_SHOWWINDOW && message.wParam && !s_box &&
            WindowText(message.hwnd) == L"Wiping in Progress") {
            s_frameEnabledThen = ::IsWindowEnabled(s_frame) != FALSE;
            s_box = message.hwnd;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND s_frame = nullptr;
    static inline std::atomic<HWND> s_box{nullptr};
    static inline std::atomic<bool> s_frameEnabledThen{true};
    HHOOK m_hook;
};

class SecureDelete : public PrivacyFrameSession {
protected:
    static void SetUpTestSuite()
    {
        HMODULE servers = ::LoadLibraryW((Folder() + L"Tracewipe.dll").c_str());
        ASSERT_NE(nullptr, servers);
        auto registerServers = reinterpret_cast<HRESULT(__stdcall*)()>(
            reinterpret_cast<void*>(::GetProcAddress(servers, "DllRegisterServer")));
        ASSERT_EQ(S_OK, registerServers());
        ::FreeLibrary(servers);
    }

    // Whether an object of the servers' library lives in the process. The
    // library itself may stay loaded after use (the privacy guard page, the
    // module's first page, probes the servers when it opens).
    static bool ServerObjectsAlive()
    {
        HMODULE servers = ::GetModuleHandleW(L"Tracewipe.dll");
        auto canUnload = servers ? reinterpret_cast<HRESULT(__stdcall*)()>(
                                       reinterpret_cast<void*>(::GetProcAddress(servers, "DllCanUnloadNow")))
                                 : nullptr;
        return canUnload && canUnload() != S_OK;
    }

    // Presses Start and waits for the wipe box to come and go; the text of the
    // result box that follows, closed by its OK.
    std::wstring RunWipe(HWND frame, HWND page)
    {
        WipeBoxWatch watch(frame);
        ClickControl(page, kStart);
        Check(WaitFor([&] { return watch.Box() != nullptr; }, 10000),
              "the box \"Wiping in Progress\" shows while the wipe runs");
        HWND progress = watch.Box();
        Check(!progress || watch.FrameWasDisabled(), "the frame waits behind it");
        Check(!progress || WaitFor([&] { return !::IsWindow(progress); }, 120000), "the wipe ends");
        HWND result = WaitForBox(LanguageText(L"IDS_SECURE_DELETE"), 10000);
        Check(result != nullptr, "a result box");
        if (!result)
            return L"";
        const std::wstring text = ChildTexts(result);
        ClickControl(result, IDOK);
        WaitFor([&] { return !::IsWindow(result); });
        return text;
    }
};

TEST_F(SecureDelete, WipesTheFreeSpaceOfTheTickedDrivesKeepsTheirFilesAndSaysWhatWasDone)
{
    const std::wstring wipe = Env(L"VTR_WIPE_DRIVE"), other = Env(L"VTR_OTHER_DRIVE");
    if (wipe.empty() || other.empty())
        GTEST_SKIP() << "runs with drives of its own (suite_privacytools_secure_delete)";
    const std::wstring root = wipe + L"\\";
    // A kept file of random bytes on the drive to wipe.
    const std::wstring kept = root + L"kept.bin";
    {
        std::mt19937 random(7);
        std::ofstream out(kept.c_str(), std::ios::binary);
        for (int i = 0; i < 300000; ++i)
            out.put(static_cast<char>(random()));
    }
    const std::vector<char> keptBytes = Bytes(kept);
    ASSERT_EQ(300000u, keptBytes.size());
    const ULONGLONG freeBefore = FreeBytes(root);
    ULONGLONG lowestWithBoth = 0, lowestAlone = 0;
    std::wstring firstResult, secondResult, busyText, noDriveText;
    bool serversLoadedWhileBusy = true;

    OpenAndDrive([&](HWND frame) {
        HWND page = OpenByTheBar(frame, 1, LanguageText(L"IDS_SECURE_DELETE"));
        Check(page != nullptr, "the bar opens the secure delete page");
        if (!page)
            return;
        HWND list = ::GetDlgItem(page, kDrives);
        // The prefix's drives, no more (drive Z: is not one of them).
        Check(ListedDrives(list) == PrefixDrives(), "the list offers the prefix's drives");
        Check(!ListedDrives(list).count(L'Z'), "no drive Z:");
        Check(!::IsWindowEnabled(list) && !::IsWindowEnabled(::GetDlgItem(page, kStart)),
              "list and Start wait for the box");
        ClickControl(page, kEnable);
        Check(WaitFor([&] { return ::IsWindowEnabled(list) && ::IsWindowEnabled(::GetDlgItem(page, kStart)); }),
              "the box enables list and Start");
        // Start with no drive ticked: the page asks for one.
        ClickControl(page, kStart);
        if (HWND ask = WaitForBox(LanguageText(L"IDS_PRODUCT_NAME"))) {
            noDriveText = WindowText(::GetDlgItem(ask, 1014));
            ClickControl(ask, IDOK);
            WaitFor([&] { return !::IsWindow(ask); });
        }
        const int wipeRow = RowOf(list, wipe[0]), otherRow = RowOf(list, other[0]);
        Check(wipeRow >= 0 && otherRow >= 0, "both test drives are listed");
        if (wipeRow < 0 || otherRow < 0)
            return;
        ClickRowBox(list, wipeRow);
        ClickRowBox(list, otherRow);
        Check(WaitFor([&] { return RowChecked(list, wipeRow) && RowChecked(list, otherRow); }), "both rows ticked");
        // The box cleared and set again keeps the ticks.
        ClickControl(page, kEnable);
        Check(WaitFor([&] { return !::IsWindowEnabled(list); }), "the box cleared disables the list");
        ClickControl(page, kEnable);
        Check(WaitFor([&] { return ::IsWindowEnabled(list); }) && RowChecked(list, wipeRow) &&
                  RowChecked(list, otherRow),
              "set again, the ticks are kept");

        // Another wipe's box on the screen: the page says so and makes no server.
        HWND busy = ::CreateWindowExW(0, L"#32770", L"Wiping in Progress", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      nullptr, nullptr);
        ClickControl(page, kStart);
        HWND notice = WaitForBox(LanguageText(L"IDS_PRODUCT_NAME"));
        Check(notice != nullptr, "the notice of a wipe in progress");
        if (notice) {
            busyText = WindowText(::GetDlgItem(notice, 1014));
            serversLoadedWhileBusy = ServerObjectsAlive();
            ClickControl(notice, IDOK);
            WaitFor([&] { return !::IsWindow(notice); });
        }
        ::DestroyWindow(busy);

        // Both drives: the fixed one is wiped, the removable one is not, and the page says so.
        {
            FreeSpaceWatch watch(root);
            firstResult = RunWipe(frame, page);
            lowestWithBoth = watch.Stop();
        }
        // The fixed one alone: success.
        ClickRowBox(list, otherRow);
        Check(WaitFor([&] { return !RowChecked(list, otherRow); }), "the second row cleared");
        {
            FreeSpaceWatch watch(root);
            secondResult = RunWipe(frame, page);
            lowestAlone = watch.Stop();
        }
        Check(::IsWindowEnabled(::GetDlgItem(page, kStart)), "Start is enabled again");
    });

    EXPECT_EQ(LanguageText(L"IDS_SHRED_DRIVE_MSG"), noDriveText);
    EXPECT_EQ(L"Wiping in Progress", busyText);
    EXPECT_FALSE(serversLoadedWhileBusy) << "no server was made while another wipe ran";
    EXPECT_NE(std::wstring::npos, firstResult.find(L"The free space of 1 of the 2 drives chosen could not be wiped."))
        << std::string(firstResult.begin(), firstResult.end());
    EXPECT_NE(std::wstring::npos, secondResult.find(L"Excute Success"))
        << std::string(secondResult.begin(), secondResult.end());
    // The free space was filled while the wipe ran, and given back after.
    EXPECT_LT(lowestWithBoth, freeBefore / 20) << freeBefore;
    EXPECT_LT(lowestAlone, freeBefore / 20) << freeBefore;
    EXPECT_EQ(freeBefore, FreeBytes(root));
    EXPECT_EQ(keptBytes, Bytes(kept));
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((root + L"*").c_str(), &found);
    std::set<std::wstring> names;
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(find, &found))
        if (std::wstring(found.cFileName) != L"." && std::wstring(found.cFileName) != L"..")
            names.insert(found.cFileName);
    if (find != INVALID_HANDLE_VALUE)
        ::FindClose(find);
    EXPECT_EQ((std::set<std::wstring>{L"kept.bin"}), names);
    std::printf("free %llu bytes; lowest while wiping %llu and %llu\n", freeBefore, lowestWithBoth, lowestAlone);
}

} // namespace
