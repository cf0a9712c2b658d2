// The privacy module's frame as its host opens it: the test program loads
// ArdentisDLL.dll, calls its export for module type 1 with a window of its own
// and serves the messages of its thread, while a driver thread acts as the
// person at the screen (real clicks through SendInput) and looks at the
// windows. The stand-in scanner takes the frame's closing request.
#pragma once
#include "classlib/Afx.h"
#include "testsupport/TestSupport.h"
#include "testsupport/windows/SuiteFrameDriving.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace privacytests {

using suiteframe::Folder;
using suiteframe::LanguageText;
using suiteframe::WindowText;
using suiteframe::CenterOf;
using suiteframe::WaitFor;
// The texts of a window's children, joined by line ends.
std::wstring ChildTexts(HWND window);
// Clicks the centre of a dialog's control.
void ClickControl(HWND dialog, int id);
// A top-level window of class "#32770" of this process with that caption,
// visible, within timeoutMs; null when none came.
HWND WaitForBox(const std::wstring& caption, DWORD timeoutMs = 10000);

class PrivacyFrameSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the privacy module's frame and runs driver on a thread of its own
    // while this thread serves the messages, until the driver ends; then the
    // frame is closed by its close button.
    void OpenAndDrive(const std::function<void(HWND frame)>& driver);
    // Clicks the navigation bar's item at index and waits for the page whose
    // title (1051) is the expected text.
    HWND OpenByTheBar(HWND frame, int index, const std::wstring& title);
    void Check(bool ok, const std::string& what);

    HMODULE m_library = nullptr;
    int(__cdecl* m_open)(CWnd*, int) = nullptr;
    CWnd m_parent;
    std::unique_ptr<testsupport::RunningProgram> m_scanner;
    std::vector<std::string> m_failures;
};

} // namespace privacytests
