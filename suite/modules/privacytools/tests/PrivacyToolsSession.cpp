#include "suite/modules/privacytools/tests/PrivacyToolsSession.h"
#include "testsupport/windows/WindowTestSupport.h"
#include <atomic>
#include <fstream>
#include <thread>

namespace privacytests {

std::wstring ChildTexts(HWND window)
{
    std::wstring texts;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        texts += WindowText(child) + L"\n";
    return texts;
}

void ClickControl(HWND dialog, int id) { windowtests::ClickAtScreen(CenterOf(::GetDlgItem(dialog, id))); }

HWND WaitForBox(const std::wstring& caption, DWORD timeoutMs)
{
    return windowtests::WaitForDialog(caption.c_str(), timeoutMs);
}

void PrivacyFrameSession::SetUp()
{
    ::CreateDirectoryW((Folder() + L"Log").c_str(), nullptr);
    std::ofstream((Folder() + L"ScannerStandIn.script.txt").c_str(), std::ios::binary) << "";
    m_scanner = std::make_unique<testsupport::RunningProgram>((L"\"" + Folder() + L"ScannerStandIn.exe\"").c_str());
    ASSERT_TRUE(m_scanner->Started());
    ASSERT_TRUE(suiteframe::WaitForScannerPipe()) << "the stand-in's request pipe";
    m_library = ::LoadLibraryW((Folder() + L"ArdentisDLL.dll").c_str());
    ASSERT_NE(nullptr, m_library);
    // The function is looked up by ordinal 1, not by name.
    m_open = reinterpret_cast<int(__cdecl*)(CWnd*, int)>(
        reinterpret_cast<void*>(::GetProcAddress(m_library, MAKEINTRESOURCEA(1))));
    ASSERT_NE(nullptr, m_open);
    ASSERT_TRUE(windowtests::CreateHost(m_parent, CRect(0, 0, 300, 200), L"Suite host"));
}

// GoogleTest calls this even when an ASSERT in SetUp failed, so each part is checked before it is
// undone.
void PrivacyFrameSession::TearDown()
{
    if (m_parent.m_hWnd)
        m_parent.DestroyWindow();
    if (m_library)
        ::FreeLibrary(m_library);
    if (m_scanner)
        m_scanner->WaitForExit(5000);
}

// Only collects: OpenAndDrive reports the failures on the test thread after joining the person's
// thread.
void PrivacyFrameSession::Check(bool ok, const std::string& what)
{
    if (!ok)
        m_failures.push_back(what);
}

HWND PrivacyFrameSession::OpenByTheBar(HWND frame, int index, const std::wstring& title)
{
    return suitetests::OpenByTheBar(frame, index, title, 1051);
}

void PrivacyFrameSession::OpenAndDrive(const std::function<void(HWND frame)>& driver)
{
    EXPECT_EQ(1, m_open(&m_parent, 1));
    std::atomic<bool> ended{false};
    std::thread person([&] {
        // Looked up once without waiting, so the frame must exist by the time m_open returns.
        HWND frame = ::FindWindowW(nullptr, L"Ardentis");
        Check(frame != nullptr, "the frame is shown");
        if (frame) {
            driver(frame);
            // The close glyph, then Yes in the skinned question.
            RECT window{};
            ::GetWindowRect(frame, &window);
            // For a frame with its right edge at 1000 and its top at 100, the click lands at (986,
            // 113).
            windowtests::ClickAtScreen(POINT{window.right - 14, window.top + 13});
            HWND box = windowtests::WaitForDialog(L"Ardentis Yes/No Message", 10000);
            Check(box != nullptr, "the close question");
            if (box)
                ClickControl(box, IDOK);
            Check(WaitFor([&] { return !::IsWindow(frame); }), "the frame ends");
        }
        ended = true;
    });
    // The thread that opened the frame has to pump, or the other thread's clicks would go
    // unhandled.
    windowtests::PumpUntil([&] { return ended.load(); }, 240000);
    person.join();
    for (const std::string& failure : m_failures)
        ADD_FAILURE() << failure;
}

} // namespace privacytests
