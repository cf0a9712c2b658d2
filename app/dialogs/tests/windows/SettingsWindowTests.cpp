// The settings dialog: what it shows at opening, that each click stores its
// switch at once, that Esc leaves it open, and the RC button's request to
// the main window.
#include "app/dialogs/SettingsDlg.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/windows/WindowDriving.h"
#include "resources/AppDialogIds.h"
#include "resources/OptimizerIds.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace testsupport;
using namespace windowdriving;

namespace {

constexpr LPCWSTR kTitle = L"Settings - Kel Veltrix";

class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override { PrepareWindows(); }
    // Both registry paths given to the dialog lie below this key, so Number and the Exists checks
    // read back exactly what the dialog stored there.
    ScratchRegKey scratch{HKEY_LOCAL_MACHINE};
    CString Product() const { return scratch.Sub(L"Veltrix"); }
    CString Run() const { return scratch.Sub(L"Run"); }
    // The switches store 0 or 1, so 99 stands for "could not be read" and fails either comparison
    // instead of passing for a switch that is off.
    DWORD Number(LPCWSTR name) const
    {
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!scratch.Read(L"Veltrix\\Settings", name, type, data))
            return 99;
        return *reinterpret_cast<const DWORD*>(data.data());
    }
};

// SendMessageW returns only after the dialog's handler has run, so a test may read the registry on
// its next line. The message goes straight to the dialog, with no mouse input or focus change.
void Click(HWND window, int id)
{
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(window, id));
}

} // namespace

// Without a Settings key the switches start on, so a first click stores 0 and a second stores 1.
// The RC click creates the key, yet the later switches still store 0 on their first click: their
// state comes from the opening and is not read again at the click.
TEST_F(SettingsWindow, FirstOpeningWritesNothingAndEachClickStoresItsSwitch)
{
    CSettings dialog(nullptr, Product(), Run());
    INT_PTR result = RunShown(dialog, kTitle, [&](HWND window) {
        EXPECT_FALSE(scratch.Exists(L"Veltrix\\Settings")) << "opening writes nothing";
        CRect on = PlaceOf(window, IDC_SET_RC);
        Click(window, IDC_SET_RC);
        EXPECT_EQ(0u, Number(L"RCSettings"));
        // A click writes its own value alone; PCSettings is still missing although the key now
        // exists.
        EXPECT_FALSE(scratch.ValueExists(L"Veltrix\\Settings", L"PCSettings"));
        Click(window, IDC_SET_RC);
        EXPECT_EQ(1u, Number(L"RCSettings"));
        const struct {
            int id;
            LPCWSTR name;
        } switches[] = {{IDC_SET_PC, L"PCSettings"}, {IDC_SET_IO, L"IOSettings"}, {IDC_SET_RO, L"ROSettings"},
                        {IDC_SET_SPLASH, L"SplashSettings"}, {IDC_SET_AUTO_UPDATE, L"LUSettings"}};
        for (const auto& s : switches) {
            Click(window, s.id);
            EXPECT_EQ(0u, Number(s.name)) << testing::PrintToString(std::wstring(s.name));
        }
        EXPECT_EQ(on.Size(), PlaceOf(window, IDC_SET_RC).Size()) << "the switch keeps its picture's size";
        // The pause after the key gives a dialog that did close on Esc the time to disappear
        // before its visibility is checked.
        PressKey(window, VK_ESCAPE);
        ::Sleep(300);
        EXPECT_TRUE(::IsWindowVisible(window)) << "Esc leaves the dialog open";
    });
    // The window was still visible after Esc, so this IDCANCEL comes from the close that follows
    // the checks.
    EXPECT_EQ(IDCANCEL, result);
}

// Here the Settings key exists, which changes what a missing value means: SplashSettings is absent
// and its first click stores 1, where the test without a key got 0.
TEST_F(SettingsWindow, OpensWithTheStoredSwitches)
{
    scratch.SetDword(L"Veltrix\\Settings", L"RCSettings", 0);
    scratch.SetDword(L"Veltrix\\Settings", L"PCSettings", 1);
    CSettings dialog(nullptr, Product(), Run());
    RunShown(dialog, kTitle, [&](HWND window) {
        // Turning the now-off RC switch on stores 1; a missing value showed off,
        // so its first click stores 1 too.
        Click(window, IDC_SET_RC);
        EXPECT_EQ(1u, Number(L"RCSettings"));
        Click(window, IDC_SET_PC);
        EXPECT_EQ(0u, Number(L"PCSettings"));
        Click(window, IDC_SET_SPLASH);
        EXPECT_EQ(1u, Number(L"SplashSettings"));
    });
}

// The main window's stand-in: a window of a thread of its own that counts the
// requests for its registry cleaner window.
class MainWindowStandIn {
public:
    // The thread that creates a window must also pump its messages, so both happen in the lambda.
    // The constructor returns only once m_ready is set, and m_window is written before that, so
    // Window() can be read from the test's thread.
    MainWindowStandIn()
    {
        m_thread = std::thread([this] {
            WNDCLASSW type{};
            // A window procedure can only be a lambda without captures, which is why the count is
            // a static member and not one of the object.
            type.lpfnWndProc = [](HWND window, UINT message, WPARAM w, LPARAM l) -> LRESULT {
                if (message == WM_VELTRIX_SHOW_REGISTRY_CLEANER)
                    ++s_requests;
                return ::DefWindowProcW(window, message, w, l);
            };
            type.hInstance = ::GetModuleHandleW(nullptr);
            type.lpszClassName = L"VeltrixMainWindowStandIn";
            ::RegisterClassW(&type);
            m_window = ::CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                         type.hInstance, nullptr);
            // Set even when the window could not be created; the constructor would otherwise wait
            // forever, and the test's ASSERT_NE could not report the null handle.
            m_ready = true;
            MSG msg;
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
                ::DispatchMessageW(&msg);
            ::DestroyWindow(m_window);
        });
        while (!m_ready)
            ::Sleep(10);
    }
    // Only the creating thread may destroy a window, so WM_QUIT is posted to that thread: its
    // GetMessageW returns 0, the loop ends and the thread destroys the window itself before join
    // returns.
    ~MainWindowStandIn()
    {
        ::PostThreadMessageW(::GetWindowThreadProcessId(m_window, nullptr), WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Window() const { return m_window; }
    static inline std::atomic<int> s_requests{0};

private:
    // Started in the constructor's body, not in an initializer, because the thread writes m_ready
    // and m_window, which are declared after it and so initialized later.
    std::thread m_thread;
    std::atomic<bool> m_ready{false};
    HWND m_window = nullptr;
};

TEST_F(SettingsWindow, TheRegistryCleanerButtonAsksTheParent)
{
    // Declared before the dialog so that it is destroyed after it and the parent window outlives
    // its child.
    MainWindowStandIn mainWindow;
    ASSERT_NE(nullptr, mainWindow.Window());
    CSettings dialog(CWnd::FromHandle(mainWindow.Window()), Product(), Run());
    RunShown(dialog, kTitle, [&](HWND window) {
        Click(window, IDC_SET_OPEN_RC);
        // The request is counted on another thread, so the test waits for the count instead of
        // reading it once after the click.
        EXPECT_TRUE(windowtests::PumpUntil([] { return MainWindowStandIn::s_requests > 0; }))
            << "the main window is asked for its registry cleaner window";
        EXPECT_TRUE(::IsWindowVisible(window)) << "the settings dialog stays open";
    });
}
