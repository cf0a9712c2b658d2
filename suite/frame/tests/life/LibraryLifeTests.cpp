// The library's life as a host meets it: the library is loaded by a thread
// its host put in the multi-threaded apartment, and unloaded by its host
// while a frame is open. Each time the frame opens, works and closes by its
// close button; nothing hangs and nothing crashes.
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/windows/SuiteFrameDriving.h"
#include "suite/foundation/PipeRecords.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <objbase.h>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

using suiteframe::CenterOf;
using suiteframe::Folder;
using suiteframe::WaitFor;

constexpr wchar_t kCloseQuestion[] = L"Ardentis Yes/No Message";

class LibraryLife : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::CreateDirectoryW((Folder() + L"Log").c_str(), nullptr);
        ASSERT_TRUE(suitetests::RegisterStandInFirewall(Folder()));
    }

    void SetUp() override
    {
        ::DeleteFileW((Folder() + L"ScannerStandIn.script.txt").c_str());
        m_scanner = std::make_unique<testsupport::RunningProgram>((L"\"" + Folder() + L"ScannerStandIn.exe\"").c_str());
        ASSERT_TRUE(m_scanner->Started());
        ASSERT_TRUE(windowtests::PumpUntil([] { return ::WaitNamedPipeW(suite::kScannerRequestPipe, 50) != FALSE; },
                                           10000))
            << "the stand-in scanner's request pipe";
    }

    // Loads the library, opens the frame of the virtual keyboard for a host
    // window, lets afterOpen act on it (on this thread), then closes the
    // frame at the screen while this thread serves the windows.
    void OpenUseAndClose(const std::function<void(HMODULE library)>& afterOpen)
    {
        CWnd parent;
        ASSERT_TRUE(windowtests::CreateHost(parent, CRect(0, 0, 300, 200), L"Suite host"));
        HMODULE library = ::LoadLibraryW((Folder() + L"ArdentisDLL.dll").c_str());
        ASSERT_NE(nullptr, library) << "the library loads: error " << ::GetLastError();
        auto open = reinterpret_cast<int(__cdecl*)(CWnd*, int)>(
            reinterpret_cast<void*>(::GetProcAddress(library, MAKEINTRESOURCEA(1))));
        ASSERT_NE(nullptr, open);
        EXPECT_EQ(1, open(&parent, 3));
        HWND frame = ::FindWindowW(nullptr, L"Ardentis");
        ASSERT_NE(nullptr, frame) << "the frame opens";
        afterOpen(library);
        std::atomic<bool> ended{false};
        bool asked = false, closed = false;
        std::thread person([&] {
            // The frame still answers: its close button asks, Yes ends it.
            RECT window{};
            ::GetWindowRect(frame, &window);
            windowtests::ClickAtScreen(POINT{window.right - 14, window.top + 13});
            HWND box = windowtests::WaitForDialog(kCloseQuestion, 10000);
            asked = box != nullptr;
            if (box)
                windowtests::ClickAtScreen(CenterOf(::GetDlgItem(box, IDOK)));
            closed = WaitFor([&] { return !::IsWindow(frame); }, 20000);
            ended = true;
        });
        windowtests::PumpUntil([&] { return ended.load(); }, 60000);
        person.join();
        EXPECT_TRUE(asked) << "the close question came";
        EXPECT_TRUE(closed) << "the frame ended";
        EXPECT_TRUE(parent.IsWindowEnabled()) << "the host's window is enabled again";
        parent.DestroyWindow();
    }

    std::unique_ptr<testsupport::RunningProgram> m_scanner;
};

// First: the process has not loaded the library yet.
TEST_F(LibraryLife, AHostThreadInTheMultiThreadedApartmentOpensAFrame)
{
    ASSERT_EQ(S_OK, ::CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    OpenUseAndClose([](HMODULE) {});
    // The thread is still the host's: in the multi-threaded apartment.
    EXPECT_EQ(RPC_E_CHANGED_MODE, ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    ::CoUninitialize();
}

TEST_F(LibraryLife, AHostThatUnloadsTheLibraryWithAFrameOpenNeitherHangsNorCrashes)
{
    OpenUseAndClose([](HMODULE library) {
        // The unload comes back at once, and the frame stays.
        std::atomic<bool> freed{false};
        std::thread unload([&] {
            ::FreeLibrary(library);
            freed = true;
        });
        const bool returned = windowtests::PumpUntil([&] { return freed.load(); }, 20000);
        unload.join();
        EXPECT_TRUE(returned) << "FreeLibrary returned";
        EXPECT_NE(nullptr, ::FindWindowW(nullptr, L"Ardentis")) << "the frame is still open";
        // Its windows are still served: a repaint of the whole frame.
        HWND frame = ::FindWindowW(nullptr, L"Ardentis");
        ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    });
}

} // namespace
