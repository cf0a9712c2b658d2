// Where the browser servers find the profiles: Firefox's profiles.ini (a
// profile outside the Profiles folder too), every Chrome profile of "User
// Data", and the Chromium-based Opera's folder beside the classic one.
#include "privacy/servers/tests/ServerTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <shlobj.h>

using namespace servertests;

namespace {

// profiles.ini is read in the system's code page.
std::string Narrow(const std::wstring& text)
{
    char narrow[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow, sizeof(narrow), nullptr, nullptr);
    return narrow;
}

std::vector<std::wstring> Scan(ITWBrowserCleaner* browser)
{
    CConnectedCoordinator coordinator;
    coordinator->SetDeleteMode(0);
    coordinator->InitializeLog();
    browser->put_EraseVisitedHistory(1);
    browser->put_EraseCookies(1);
    browser->Execute();
    browser->Release();
    return coordinator.Sink().Messages();
}

TEST(BrowserProfiles, EachBrowserFindsEveryProfileOfItsLayout)
{
    testsupport::ScratchFolder elsewhere;
    const std::wstring roaming = ShellFolder(CSIDL_APPDATA), local = ShellFolder(CSIDL_LOCAL_APPDATA);
    // Firefox: one profile named by a relative path, one by an absolute one.
    const std::wstring firefox = roaming + L"\\Mozilla\\Firefox";
    const std::wstring absolute = std::wstring(elsewhere.Path()) + L"ffprofile";
    Plant(firefox + L"\\Profiles\\rel.default\\cookies.sqlite");
    Plant(absolute + L"\\cookies.sqlite");
    const std::string ini = "[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile0]\r\nName=rel\r\nIsRelative=1\r\n"
                            "Path=Profiles/rel.default\r\n\r\n[Profile1]\r\nName=abs\r\nIsRelative=0\r\nPath=" +
                            Narrow(absolute) + "\r\n";
    testsupport::WriteFileBytes((firefox + L"\\profiles.ini").c_str(), std::vector<BYTE>(ini.begin(), ini.end()));
    // Chrome: the default profile and a second one; a folder without
    // Preferences is no profile.
    const std::wstring userData = local + L"\\Google\\Chrome\\User Data";
    for (LPCWSTR profile : {L"\\Default", L"\\Profile 2"}) {
        Plant(userData + profile + L"\\Preferences");
        Plant(userData + profile + L"\\History");
    }
    Plant(userData + L"\\ShaderCache\\History");
    // Opera 15 and later.
    const std::wstring operaStable = roaming + L"\\Opera Software\\Opera Stable";
    Plant(operaStable + L"\\History");
    Plant(operaStable + L"\\Bookmarks");

    const auto firefoxScan = Scan(Create<ITWFirefox>(kProgIdTWFirefox, IID_ITWFirefox));
    EXPECT_TRUE(Contains(firefoxScan, L"FILENAME " + firefox + L"\\Profiles\\rel.default\\cookies.sqlite"));
    EXPECT_TRUE(Contains(firefoxScan, L"FILENAME " + absolute + L"\\cookies.sqlite"));
    EXPECT_EQ(2u, LinesStarting(firefoxScan, L"FILENAME ").size()) << "each profile once";
    const auto chromeScan = Scan(Create<ITWChrome>(kProgIdTWChrome, IID_ITWChrome));
    EXPECT_TRUE(Contains(chromeScan, L"FILENAME " + userData + L"\\Default\\History"));
    EXPECT_TRUE(Contains(chromeScan, L"FILENAME " + userData + L"\\Profile 2\\History"));
    EXPECT_FALSE(Contains(chromeScan, L"FILENAME " + userData + L"\\ShaderCache\\History"));
    const auto operaScan = Scan(Create<ITWOpera>(kProgIdCTWOpera, IID_ITWOpera));
    EXPECT_TRUE(Contains(operaScan, L"FILENAME " + operaStable + L"\\History"));
    EXPECT_EQ(1u, LinesStarting(operaScan, L"FILENAME ").size());

    // The planted profiles go, so that the other tests find only their own.
    testsupport::RemoveTree(firefox.c_str());
    testsupport::RemoveTree((local + L"\\Google").c_str());
    testsupport::RemoveTree((roaming + L"\\Opera Software").c_str());
}

} // namespace
