// The suite library's module frame in a test, as its host uses it: the test
// program loads ArdentisDLL.dll from its folder, opens the frame of a module
// type through the export and serves its thread's messages, while a driver
// thread acts as the person at the screen (real clicks through SendInput) and
// looks at the windows. The stand-in scanner answers the close handshake; the
// stand-in firewall object is registered in the test's prefix.
#pragma once
#include "testsupport/windows/SuiteFrameDriving.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace suiteframe {

// Folder, WindowText, LanguageText, WaitFor and VisiblePage are those of
// SuiteFrameDriving.h.
std::string ReadText(const std::wstring& path);
std::wstring ControlText(HWND dialog, int id);
// A click at the middle of a control, at the screen.
void ClickControl(HWND dialog, int id);
// Picks an item of a drop-down list by clicking it in the dropped list; false
// when the list did not drop or the item was not picked.
bool PickListItem(HWND dialog, int list, int index);
// Keys typed as a person does.
void Type(const std::wstring& text);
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
    // For a check that nothing is said: waits for the end of what could have
    // said it (ended(): its last answer handled, say) or for the suite's
    // message box; true when the end came and no box did (a box is answered).
    bool NoMessageBoxUntil(const std::function<bool()>& ended, DWORD timeoutMs = 60000);
    void Check(bool ok, const std::string& what);
    void ReportFailures();

    HMODULE m_library = nullptr;
    int(__cdecl* m_open)(CWnd*, int) = nullptr;
    CWnd m_parent;
    std::unique_ptr<testsupport::RunningProgram> m_scanner;
    std::vector<std::string> m_failures;
};

} // namespace suiteframe
