// What the registry cleaner's window tests share: the window made modeless,
// clicks and pumping, and the pages' messages taken instead of shown.
#pragma once
#include "cleaner/RegistryCleanerDlg.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace cleanerpages {

void Pump();
void Click(CWnd* parent, UINT id);
bool Visible(CWnd* wnd);

// The window open (modeless) for one test; the pages' messages are kept in
// m_messages, each answered OK.
class CleanerWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Open(bool suiteEdition = false);
    // The last message the pages showed (empty: none) and forgets all.
    std::string TakeLastMessage();

    std::unique_ptr<CRegistryCleanerDlg> m_window;
    std::vector<std::string> m_messages;
    // What the program log gained, shown when a test failed.
    std::unique_ptr<testsupport::ProgramLogWatch> m_log;
};

} // namespace cleanerpages
