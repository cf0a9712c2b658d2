// The restore point page against our SrClient.dll (beside this program, it
// keeps its points in RestorePoints.txt there) and RestoreConfig.ini of the
// program folder: created points closed and recorded, the list, removal only
// when the client removed the point, refused descriptions, and the service's
// request of a standard user (played by the link's test responder).
#include "cleaner/RestorePoint.h"
#include "cleaner/tests/pages/PageTestSupport.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "testsupport/servicelink/ServiceLinkFixtures.h"
#include "testsupport/TestSupport.h"

using namespace cleanerpages;
using namespace testsupport;

namespace {

// The name is joined on with no separator, so the install path must already end in a backslash.
// The CString is a temporary: passed straight into a Windows call, it lives until that call
// returns.
CString InProgramFolder(LPCWSTR name)
{
    return CCPUInfo().GetInstallPath() + name;
}

// One "next" line with the number the next point will get, then a line per point: its number, its
// state, a 0 and its description.
std::string ClientPoints()
{
    return ReadFileText(InProgramFolder(L"RestorePoints.txt"));
}

class RestorePointPage : public CleanerWindowTest {
protected:
    void SetUp() override
    {
        // Both files go before every test, which is why the first point created is number 1. The
        // deletes are unchecked because either file may be absent.
        CleanerWindowTest::SetUp();
        ::DeleteFileW(InProgramFolder(L"RestoreConfig.ini"));
        ::DeleteFileW(InProgramFolder(L"RestorePoints.txt"));
    }
    void TearDown() override
    {
        CleanerWindowTest::TearDown();
        // s_serviceCreate is static and outlives the test. A replacement left in it would still
        // refer to locals of a test that has ended.
        CRestorePoint::s_serviceCreate = m_serviceCreate;
    }
    CRestorePoint* Page()
    {
        return static_cast<CRestorePoint*>(m_window->Page(CRegistryCleanerDlg::kRestorePointTab));
    }
    // Opens the window and waits for the list's first filling.
    CRestorePoint* OpenPage()
    {
        // The wait is a fixed time, not a wait for rows, because an empty list is a valid result
        // here.
        Open();
        CRestorePoint* page = Page();
        PumpFor(100);
        return page;
    }
    static void PumpFor(DWORD ms)
    {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 0x20, 32 ms.
        const DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < ms)
            Pump();
    }
    // Goes through the page's own box and button 1041, so its checks run as for a user, and
    // returns the message that click produced.
    std::string Create(CRestorePoint* page, LPCWSTR description)
    {
        page->DescriptionBox().SetWindowText(description);
        Click(page, 1041);
        return TakeLastMessage();
    }
    // Top to bottom, each row as "description=sequence number", so one comparison covers both
    // columns and the order.
    std::vector<std::string> Rows(CRestorePoint* page)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < page->List().GetItemCount(); ++row)
            rows.push_back(ToUtf8(page->List().GetItemText(row, 0)) + "=" +
                           ToUtf8(page->List().GetItemText(row, 1)));
        return rows;
    }
    // Initialized when the fixture is constructed, before a test body can replace the function, so
    // it holds the real one.
    CRestorePoint::ServiceCreate m_serviceCreate = CRestorePoint::s_serviceCreate;
};

} // namespace

TEST_F(RestorePointPage, CreatesClosedPointsListsThemAndRemovesThemThroughTheClient)
{
    if (!CCPUInfo().IsAdmin())
        GTEST_SKIP() << "in process only as an administrator";
    CRestorePoint* page = OpenPage();
    EXPECT_TRUE(Rows(page).empty());
    EXPECT_EQ("\n\n\nRestore point created successfully!", Create(page, L"Before cleaning"));
    // Sixty characters go in and fifty are kept, the same fifty in the list and in the client's
    // file.
    const std::string sixty(60, 'x');
    EXPECT_EQ("\n\n\nRestore point created successfully!", Create(page, CString(sixty.c_str())));
    const std::string fifty(50, 'x');
    EXPECT_EQ((std::vector<std::string>{fifty + "=2", "Before cleaning=1"}), Rows(page));
    // Each point the client made is closed, not left open.
    EXPECT_EQ("next 3\n1 closed 0 Before cleaning\n2 closed 0 " + fifty + "\n", ClientPoints());
    // Starts with a '?' so that a call that wrote nothing could not pass for an emptied box.
    wchar_t box[8] = {L'?'};
    page->DescriptionBox().GetWindowText(box, 8);
    EXPECT_EQ(L'\0', box[0]);

    EXPECT_EQ("\n\n\nRestore point name already exist, Please give other name!", Create(page, L"Before cleaning"));
    EXPECT_EQ("\n\n\n\nPlease enter restore point description.", Create(page, L""));

    // A fresh page lists what the file holds, newest on top.
    m_window->DestroyWindow();
    // The page has to be fetched again: the old pointer belonged to the destroyed window.
    page = OpenPage();
    EXPECT_EQ((std::vector<std::string>{fifty + "=2", "Before cleaning=1"}), Rows(page));

    Click(page, 1078);
    EXPECT_EQ("\n\n\nPlease select restore point to remove.", TakeLastMessage());
    // Newest is on top, so row 1 is the older point, number 1. Afterwards the client still says
    // "next 3": numbers are not reused.
    page->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Click(page, 1078);
    EXPECT_EQ("\n\n\nRestore point removed successfully", TakeLastMessage());
    EXPECT_EQ((std::vector<std::string>{fifty + "=2"}), Rows(page));
    EXPECT_EQ("next 3\n2 closed 0 " + fifty + "\n", ClientPoints());
    // The record is marked with -1, not deleted; a missing one would read as the default 0. The
    // cast is needed because the call returns a UINT.
    EXPECT_EQ(-1, (int)::GetPrivateProfileIntW(L"RPINFO", L"Before cleaning", 0, InProgramFolder(L"RestoreConfig.ini")));
    // Removed, the description may be used again.
    EXPECT_EQ("\n\n\nRestore point created successfully!", Create(page, L"Before cleaning"));
}

TEST_F(RestorePointPage, ARemovalTheClientRefusedKeepsItsRowAndRecord)
{
    if (!CCPUInfo().IsAdmin())
        GTEST_SKIP() << "in process only as an administrator";
    // The client's file was deleted in SetUp, so it knows no point 77 and has to refuse the
    // removal. Both records are written before the page opens, since the list is filled then.
    ASSERT_TRUE(::WritePrivateProfileStringW(L"RPINFO", L"Unknown to the client", L"77",
                                             InProgramFolder(L"RestoreConfig.ini")));
    // -1 marks a removed point, so this record must not become a row.
    ASSERT_TRUE(::WritePrivateProfileStringW(L"RPINFO", L"Removed earlier", L"-1", InProgramFolder(L"RestoreConfig.ini")));
    CRestorePoint* page = OpenPage();
    EXPECT_EQ((std::vector<std::string>{"Unknown to the client=77"}), Rows(page));
    page->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(page, 1078);
    EXPECT_EQ("\n\n\nUnable to remove restore point.", TakeLastMessage());
    EXPECT_EQ((std::vector<std::string>{"Unknown to the client=77"}), Rows(page));
    // Still 77, not -1: the record is marked only after the client has agreed.
    EXPECT_EQ(77, (int)::GetPrivateProfileIntW(L"RPINFO", L"Unknown to the client", 0,
                                               InProgramFolder(L"RestoreConfig.ini")));
}

TEST_F(RestorePointPage, DescriptionsThatWouldBreakTheFileAreRefused)
{
    CRestorePoint* page = OpenPage();
    int serviceCalls = 0;
    // Counts calls in place of the real request. With the checks for absent files below, the test
    // holds for an administrator and a standard user alike, so it needs no skip.
    CRestorePoint::s_serviceCreate = [&](LPCWSTR, CString&, int&) -> BYTE { return ++serviceCalls, 0; };
    // In an ini file '=' ends the key, so "a=b" would be read back as key "a"; a leading ';' makes
    // the line a comment and a leading '[' starts a section.
    for (LPCWSTR description : {L"a=b", L";comment", L"[RPINFO]"}) {
        const std::string message = Create(page, description);
        EXPECT_NE(std::string::npos, message.find("cannot")) << ToUtf8(description) << ": " << message;
    }
    EXPECT_EQ(0, serviceCalls);
    EXPECT_TRUE(Rows(page).empty());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(InProgramFolder(L"RestorePoints.txt")));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(InProgramFolder(L"RestoreConfig.ini")));
}

TEST_F(RestorePointPage, AStandardUserCreatesThroughTheService)
{
    if (CCPUInfo().IsAdmin() || !RCIPCMgr::IsVistaOrLater())
        GTEST_SKIP() << "through the service only as a standard user on Vista or later";
    RCIPCMgr link;   // the link's objects, as the service makes them
    link.Init();
    // Declared before the responder, which holds a reference to it and so must be destroyed first.
    int answers = 0;
    linktest::Responder service([&](SERVICE_SHARED_BLOCK& record, size_t) {
        // byResult is 1 in both answers and the sequence stays 41; only nRestorePointResult
        // changes, 1 and then 0, so the second creation fails on that field alone.
        record.byResult = 1;
        record.nRestorePointResult = answers++ == 0 ? 1 : 0;
        linktest::Put(record.szRestorePointSequence, L"41");
    });
    CRestorePoint* page = OpenPage();
    EXPECT_EQ("\n\n\nRestore point created successfully!", Create(page, L"Through the service"));
    EXPECT_EQ((std::vector<std::string>{"Through the service=41"}), Rows(page));
    EXPECT_EQ(41, (int)::GetPrivateProfileIntW(L"RPINFO", L"Through the service", 0,
                                               InProgramFolder(L"RestoreConfig.ini")));
    // Exactly one request for one creation. Fatal when it fails, because the next line reads
    // element 0.
    ASSERT_EQ(1u, service.Seen().size());
    EXPECT_EQ("Through the service", ToUtf8(service.Seen()[0].record.szRestorePointDescription));
    // A result of 0 is a failure: nothing recorded.
    EXPECT_EQ("\n\n\nUnable to set restore point.", Create(page, L"Refused"));
    EXPECT_EQ(0, (int)::GetPrivateProfileIntW(L"RPINFO", L"Refused", 0, InProgramFolder(L"RestoreConfig.ini")));
}
