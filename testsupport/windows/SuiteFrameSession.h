// The suite library's module frame in a test, as its host uses it: the test
// program loads ArdentisDLL.dll from its folder, opens the frame of a module
// type through the export and serves its thread's messages, while a driver
// thread acts as the person at the screen (real clicks through SendInput) and
// looks at the windows. The stand-in scanner answers the close handshake; the
// stand-in firewall object is registered in the test's prefix.
#pragma once
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace suiteframe {

// The test program's folder, ending with a backslash.
std::wstring Folder();
std::string ReadText(const std::wstring& path);
std::wstring WindowText(HWND window);
std::wstring ControlText(HWND dialog, int id);
// The language text of a key, as the library reads it from setting\English_Strings.ini.
std::wstring LanguageText(const wchar_t* key);
// Waits up to timeoutMs on the driver thread; done()'s last answer.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 10000);
// A click at the middle of a control, at the screen.
void ClickControl(HWND dialog, int id);
// The shown page of the frame's view.
HWND VisiblePage(HWND frame);
// Writes section [Settings] of setting\CurrentSettings.ini beside the library.
void WriteSettings(const std::vector<std::pair<std::wstring, std::wstring>>& values);

class FrameSession : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Opens the frame of type and runs driver(frame) on a thread of its own
    // while this thread serves the messages; the driver closes the frame.
    void OpenAndDrive(int type, const std::function<void(HWND frame)>& driver);
    // Clicks the close glyph and answers Yes to the close question.
    void CloseFrame(HWND frame);
    // The suite's message box shown next (within timeoutMs): its message, after
    // its OK was clicked at the screen; empty when none came.
    std::wstring AnswerMessageBox(DWORD timeoutMs = 10000);
    void Check(bool ok, const std::string& what);
    void ReportFailures();

    HMODULE m_library = nullptr;
    int(__cdecl* m_open)(CWnd*, int) = nullptr;
    CWnd m_parent;
    std::unique_ptr<testsupport::RunningProgram> m_scanner;
    std::vector<std::string> m_failures;
};

} // namespace suiteframe
