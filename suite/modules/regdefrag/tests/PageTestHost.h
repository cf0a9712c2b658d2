// The fixture of the module's window tests: the suite library's application
// object started in the test program, a view of its own in a host window on
// the screen (the pages are made by the view, as in the frame), the stand-in
// scanner on the suite's pipes, and a driver thread that acts as the person
// at the screen while the test's thread serves the windows.
#pragma once
#include "classlib/Afx.h"
#include "suite/frame/ChildView.h"
#include "testsupport/TestSupport.h"
#include "testsupport/windows/WindowTestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

namespace regdefragtests {

std::wstring Folder();
// A language text of the English file laid beside the test.
std::wstring Text(const wchar_t* key);
std::wstring ControlText(HWND window, int id);
using windowtests::WaitFor;
// A real click at the middle of the control, at the screen.
void ClickControl(HWND window, int id);
// How many requests of the code the stand-in scanner logged.
size_t ScannerRequestsOf(int32_t code);
// The stand-in's script (its answers when it runs without the library).
void WriteScript(const std::string& script);

class PageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The page of a navigation command, made and shown by the view.
    suite::CModulePage* OpenPage(UINT command);
    // withEngine: served by Hivecomb.dll; otherwise by the script.
    void StartScanner(bool withEngine);
    void StopScanner();
    // Runs driver on a thread of its own while this thread serves the windows.
    void Drive(const std::function<void()>& driver);

    CWnd m_host;
    std::unique_ptr<suite::CChildView> m_view;
    std::unique_ptr<testsupport::RunningProgram> m_scanner;
};

} // namespace regdefragtests
