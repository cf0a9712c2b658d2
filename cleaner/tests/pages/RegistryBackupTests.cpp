// The Registry Backup tab on hives of the test's own (Wine's hivelist key is
// empty) and this prefix's "%windir%\OrlidenBackup": a backup saves the hives
// and only then deletes the oldest others down to five; a failing backup
// deletes nothing and leaves nothing; a restore registers the replacements
// after two questions and restarts; a delete asks first and a failed one keeps
// its row. As a standard user the same runs through the service, played by the
// link's test responder running CBackup as the service does. Explorer and the
// restart are recorded, not done.
#include "cleaner/RegistryBackup.h"
#include "cleaner/tests/pages/PageTestSupport.h"
#include "foundation/backups/BackupFolder.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/backups/PendingMoves.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "testsupport/servicelink/ServiceLinkFixtures.h"
#include "foundation/tests/support/TestHives.h"
#include <algorithm>

using namespace cleanerpages;
using namespace testsupport;

namespace {

constexpr LPCWSTR kCompleted = L"\n\n\nBackup is completed successfully.";
// Not completed, with the reason the user reads.
CString NotCompleted(LPCWSTR reason) { return CString(L"\n\n\nBackup is not completed.\n") + reason; }

bool Exists(const CString& path) { return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// Five backups of the main program's name form, oldest first.
const LPCWSTR kPlanted[] = {L"1-1-2000_0-1", L"1-1-2000_0-2", L"1-1-2000_0-3", L"1-1-2000_0-4", L"1-1-2000_0-5"};

ULONGLONG Ticks(const FILETIME& time) { return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

// Waits until the clock has passed the creation of folder: with wholeSecond,
// until the next second has begun after it (a backup started then is newer
// than it at any resolution of its reference time).
void WaitUntilClockPasses(const CString& folder, bool wholeSecond)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExW(folder, GetFileExInfoStandard, &data)) << ToUtf8(folder);
    const ULONGLONG second = 10000000, created = Ticks(data.ftCreationTime);
    const ULONGLONG passed = wholeSecond ? (created / second + 1) * second : created + 1;
    for (int tries = 0; tries < 300; ++tries) {
        FILETIME now{};
        ::GetSystemTimeAsFileTime(&now);
        if (Ticks(now) > passed)
            return;
        ::Sleep(10);
    }
    FAIL() << "the clock did not move past " << ToUtf8(folder);
}

class RegistryBackupPage : public CleanerWindowTest {
protected:
    void SetUp() override
    {
        CleanerWindowTest::SetUp();
        m_keptSteps = CRegistryBackup::s_backupSteps;
        m_keptService = CRegistryBackup::s_service;
        CRegistryBackup::s_backupSteps = RecordingSteps(m_steps);
        RemoveTree(BackupBaseFolder());
        m_hives = std::make_unique<TestHives>();
        m_machine = m_hives->AddLoaded(HKEY_LOCAL_MACHINE, L"machine marker");
        m_user = m_hives->AddLoaded(HKEY_USERS, L"user marker");
    }
    void TearDown() override
    {
        CleanerWindowTest::TearDown();
        CRegistryBackup::s_backupSteps = m_keptSteps;
        CRegistryBackup::s_service = m_keptService;
        if (m_hives)
            for (const std::string& name : Folders())
                WithdrawPendingMoves(Moves(BackupBaseFolder() + L"\\" + CString(name.c_str())));
        RemoveTree(BackupBaseFolder());
    }
    // Explorer and the restart as words in record; refusals in the program log.
    static CBackup::Steps RecordingSteps(std::string& record)
    {
        CBackup::Steps steps = CBackup::ProgramSteps();
        steps.endExplorer = [&record] { return record += "end explorer;", true; };
        steps.startExplorer = [&record] { record += "start explorer;"; };
        steps.restartWindows = [&record] { record += "restart windows;"; };
        return steps;
    }
    CRegistryBackup* Page()
    {
        return static_cast<CRegistryBackup*>(m_window->Page(CRegistryCleanerDlg::kRegistryBackupTab));
    }
    // The five backups, each made whole, created in the order of their names;
    // a second passes so that they were all made before the next backup starts.
    void PlantFive()
    {
        std::string ignored;
        for (LPCWSTR name : kPlanted) {
            CBackup backup(RecordingSteps(ignored));
            backup.GetRegistryFileList();
            ASSERT_EQ(1, backup.StartBackup(BackupBaseFolder() + L"\\" + name)) << ToUtf8(name);
            WaitUntilClockPasses(BackupBaseFolder() + L"\\" + name, false);
        }
        WaitUntilClockPasses(BackupBaseFolder() + L"\\" + kPlanted[std::size(kPlanted) - 1], true);
    }
    // Clicks Start Backup (answering the question with answer) and waits until
    // the run is over on the window's thread.
    void RunBackup()
    {
        Click(Page(), 1052);
        const DWORD start = ::GetTickCount();
        while (Page()->IsBusy() && ::GetTickCount() - start < 120000)
            Pump();
        Pump();
        ASSERT_FALSE(Page()->IsBusy());
    }
    // The backup folders on disk, sorted.
    static std::vector<std::string> Folders()
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAW found{};
        HANDLE find = ::FindFirstFileW(BackupBaseFolder() + L"\\*", &found);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do {
            const CString name = found.cFileName;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
                names.push_back(ToUtf8(name));
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
        std::sort(names.begin(), names.end());
        return names;
    }
    // The rows' names, sorted.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int row = 0; row < Page()->List().GetItemCount(); ++row)
            rows.push_back(ToUtf8(Page()->List().GetItemText(row, 0)));
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void Select(const CString& name)
    {
        for (int row = 0; row < Page()->List().GetItemCount(); ++row)
            Page()->List().SetItemState(row, Page()->List().GetItemText(row, 0) == name ? LVIS_SELECTED : 0,
                                        LVIS_SELECTED);
    }
    // Answers the questions in turn (IDOK after the last given).
    void Answer(std::vector<INT_PTR> answers)
    {
        m_messages.clear();
        CCleanerPage::s_messageHook = [this, answers, next = size_t(0)](const CString& text, bool) mutable {
            m_messages.push_back(ToUtf8(text));
            return next < answers.size() ? answers[next++] : IDOK;
        };
    }
    // The moves a restore of both hives from folder registers.
    std::vector<std::pair<CString, CString>> Moves(const CString& folder) const
    {
        std::vector<std::pair<CString, CString>> moves;
        for (const CString& name : {m_machine, m_user}) {
            const CString copy = folder + L"\\" + name + L".bk";
            moves.emplace_back(copy, m_hives->FileOf(name));
            moves.emplace_back(copy + L".bak", copy);
        }
        return moves;
    }
    static std::string NewName(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            if (name.rfind("1-1-2000_", 0) != 0)
                return name;
        return "";
    }
    bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(Page()->m_hWnd, id)) != FALSE; }
    bool CloseEnabled() { return ::IsWindowEnabled(::GetDlgItem(m_window->m_hWnd, 3)) != FALSE; }

    // The checks every backup run shares: the message, the buttons and the
    // list as the disk has it.
    void ExpectFinished(LPCWSTR message)
    {
        EXPECT_EQ(ToUtf8(message), TakeLastMessage());
        EXPECT_TRUE(Enabled(1052) && Enabled(1031) && CloseEnabled());
        EXPECT_EQ(Folders(), Rows());
        EXPECT_EQ(1000, ::SendDlgItemMessageW(Page()->m_hWnd, 1145, PBM_GETPOS, 0, 0));
    }

    std::unique_ptr<TestHives> m_hives;
    CString m_machine, m_user;
    std::string m_steps;
    CBackup::Steps m_keptSteps;
    CRegistryBackup::ServiceRequests m_keptService;
};

std::vector<std::string> PlantedFrom(size_t first)
{
    std::vector<std::string> names;
    for (size_t i = first; i < std::size(kPlanted); ++i)
        names.push_back(ToUtf8(kPlanted[i]));
    return names;
}
const std::vector<std::string> kAllPlanted = PlantedFrom(0);
const std::vector<std::string> kPlantedButOldest = PlantedFrom(1);

bool InProcess() { return CCPUInfo().IsAdmin() || !RCIPCMgr::IsVistaOrLater(); }

// The service's side of codes 8 to 11 for the responder: CBackup as the
// service runs it, Explorer and the restart recorded in record.
class ServiceStandIn {
public:
    explicit ServiceStandIn(std::string& record, BYTE roomForBackup = 1)
        : m_backup(RegistryBackupPageSteps(record)), m_room(roomForBackup)
    {
    }
    void Answer(SERVICE_SHARED_BLOCK& request)
    {
        const CString path = request.szPath;
        switch (request.nOptionCode) {
        case 8: m_backup.GetRegistryFileList(); request.byResult = m_room; break;
        case 9: request.byResult = m_backup.StartBackup(path); break;
        case 10: request.byResult = m_backup.RestoreBackup(path, 1); break;
        case 11: request.byResult = m_backup.DeleteBackup(path); break;
        default: request.byResult = 0;
        }
    }
    static CBackup::Steps RegistryBackupPageSteps(std::string& record)
    {
        CBackup::Steps steps = CBackup::ProgramSteps();
        steps.endExplorer = [] { return false; };
        steps.restartWindows = [&record] { record += "service restarts windows;"; };
        return steps;
    }

private:
    CBackup m_backup;
    BYTE m_room;
};

std::vector<std::string> Requests(linktest::Responder& service)
{
    std::vector<std::string> requests;
    for (const linktest::SeenRequest& seen : service.Seen()) {
        CString text;
        text.Format(L"%d %s", seen.record.nOptionCode, seen.record.szPath);
        requests.push_back(ToUtf8(text));
    }
    return requests;
}

} // namespace

TEST(RegistryBackupTexts, CreationTimeAsTheListShowsIt)
{
    SYSTEMTIME time{};
    time.wYear = 2026, time.wMonth = 3, time.wDay = 7, time.wHour = 9, time.wMinute = 5;
    EXPECT_EQ("7/3/2026-9:5", ToUtf8(CRegistryBackup::CreatedText(time)));
    time.wMonth = 12, time.wDay = 31, time.wHour = 23, time.wMinute = 59;
    EXPECT_EQ("31/12/2026-23:59", ToUtf8(CRegistryBackup::CreatedText(time)));
}

TEST_F(RegistryBackupPage, ABackupSavesTheHivesThenDeletesTheOldestDownToFive)
{
    if (!InProcess())
        GTEST_SKIP() << "in process only as an administrator";
    PlantFive();
    Open();
    EXPECT_EQ(kAllPlanted, Rows());
    EXPECT_EQ(ToUtf8(BackupBaseFolder()), ToUtf8(Page()->BackupFolder()));

    // Cancel on the question: nothing happens.
    Answer({IDCANCEL});
    Click(Page(), 1052);
    EXPECT_FALSE(Page()->IsBusy());
    EXPECT_EQ("\n\n\nIt is strongly recommended to close all running applications before proceeding for Backup.",
              TakeLastMessage());
    EXPECT_EQ(kAllPlanted, Folders());
    EXPECT_EQ("", m_steps);

    Answer({});
    RunBackup();
    ExpectFinished(kCompleted);
    const std::string newName = NewName(Folders());
    ASSERT_NE("", newName);
    std::vector<std::string> expected = kPlantedButOldest;
    expected.push_back(newName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Folders());
    EXPECT_EQ("end explorer;start explorer;", m_steps);
    const CString folder = BackupBaseFolder() + L"\\" + CString(newName.c_str());
    for (const CString& name : {m_machine, m_user})
        EXPECT_TRUE(Exists(folder + L"\\" + name + L".bk")) << ToUtf8(name);
    EXPECT_TRUE(Exists(folder + L"\\Backup.sha256"));

    // Six or more others: the oldest go until five are left.
    std::string ignored;
    for (LPCWSTR name : {L"1-1-1999_0-1", L"1-1-1999_0-2"}) {
        CBackup backup(RecordingSteps(ignored));
        backup.GetRegistryFileList();
        ASSERT_EQ(1, backup.StartBackup(BackupBaseFolder() + L"\\" + name));
    }
    WaitUntilClockPasses(BackupBaseFolder() + L"\\1-1-1999_0-2", true);
    // Started within the same minute, the backup reuses its folder; either way five are left.
    RunBackup();
    ExpectFinished(kCompleted);
    EXPECT_EQ(5u, Folders().size()) << ::testing::PrintToString(Folders());
    EXPECT_NE("", NewName(Folders()));
}

TEST_F(RegistryBackupPage, ABackupThatSavesNoWholeSetDeletesNothingAndLeavesNothing)
{
    if (!InProcess())
        GTEST_SKIP() << "in process only as an administrator";
    PlantFive();
    // A listed hive whose key is not loaded cannot be saved.
    TestHives broken;
    const CString gone = UniqueName(L"VtrHiveGone");
    ASSERT_TRUE(hivefixture::MakeHiveFile(broken.FileOf(gone), L"never loaded"));
    broken.AddListed(hivefixture::ListName(HKEY_LOCAL_MACHINE, gone), hivefixture::DevicePath(broken.FileOf(gone)));
    Open();
    RunBackup();
    ExpectFinished(NotCompleted(L"Not every hive was saved."));
    EXPECT_EQ(kAllPlanted, Folders());
    EXPECT_EQ("end explorer;start explorer;", m_steps);
    EXPECT_NE(std::string::npos, m_log->Added().find("CBackup::StartBackup: not every hive was saved"))
        << m_log->Added();
}

TEST_F(RegistryBackupPage, NoHiveListedIsNoBackup)
{
    if (!InProcess())
        GTEST_SKIP() << "in process only as an administrator";
    m_hives.reset();   // unlisted: Wine lists no hive of its own
    Open();
    RunBackup();
    ExpectFinished(NotCompleted(L"The system's hive list names no registry hive files."));
    EXPECT_TRUE(Folders().empty());
}

TEST_F(RegistryBackupPage, RestoreRegistersTheCopiesOnlyAfterBothQuestions)
{
    if (!InProcess())
        GTEST_SKIP() << "in process only as an administrator";
    PlantFive();
    Open();
    const CString chosen = kPlanted[2];
    const CString folder = BackupBaseFolder() + L"\\" + chosen;
    ASSERT_EQ(1, Page()->Mode());

    // Nothing chosen: the please-select text of the mode, nothing else.
    for (auto [choice, text] : {std::pair{1080, "\n\n\nPlease select a Backup from the list to be deleted"},
                                std::pair{1143, "\n\n\nPlease select a Backup from the list to be restored"}}) {
        Click(Page(), choice);
        Answer({});
        Click(Page(), 1031);
        EXPECT_EQ((std::vector<std::string>{text}), m_messages);
    }
    EXPECT_EQ(kAllPlanted, Rows());

    Select(chosen);
    for (std::vector<INT_PTR> answers : {std::vector<INT_PTR>{IDCANCEL}, std::vector<INT_PTR>{IDOK, IDCANCEL}}) {
        Answer(answers);
        Click(Page(), 1031);
        EXPECT_EQ(answers.size(), m_messages.size());
        EXPECT_FALSE(PendingMovesRegistered({Moves(folder)[0]}));
        EXPECT_EQ("", m_steps);
    }
    Answer({});
    Click(Page(), 1031);
    ASSERT_EQ(2u, m_messages.size());
    EXPECT_EQ(0u, m_messages[0].rfind("\n\nSoftwares installed after the Registry Backup", 0)) << m_messages[0];
    EXPECT_EQ(0u, m_messages[1].rfind("\n\n\nRestoring backup requires system re-boot.", 0)) << m_messages[1];
    EXPECT_TRUE(PendingMovesRegistered(Moves(folder)));
    EXPECT_EQ("restart windows;", m_steps);
    EXPECT_EQ(kAllPlanted, Rows());
}

TEST_F(RegistryBackupPage, ARestoreThatCannotBeRegisteredSaysSoAndRestartsNothing)
{
    if (!InProcess())
        GTEST_SKIP() << "in process only as an administrator";
    PlantFive();
    const CString folder = BackupBaseFolder() + L"\\" + kPlanted[0];
    ASSERT_TRUE(::DeleteFileW(folder + L"\\Backup.sha256"));
    Open();
    Select(kPlanted[0]);
    Answer({});
    Click(Page(), 1031);
    EXPECT_EQ("\n\n\nThe backup could not be restored. Windows will not be restarted.", TakeLastMessage());
    EXPECT_FALSE(PendingMovesRegistered({Moves(folder)[0]}));
    EXPECT_EQ("", m_steps);
}

TEST_F(RegistryBackupPage, DeleteAsksFirstAndAFailedDeleteKeepsItsRow)
{
    if (!InProcess())
        GTEST_SKIP() << "in process only as an administrator";
    PlantFive();
    // Read-only copies go all the same; a folder holding a sub-folder cannot go.
    const CString first = BackupBaseFolder() + L"\\" + kPlanted[0];
    ASSERT_TRUE(::SetFileAttributesW(first + L"\\" + m_machine + L".bk", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::CreateDirectoryW(BackupBaseFolder() + L"\\" + kPlanted[1] + L"\\inner", nullptr));
    Open();
    Click(Page(), 1080);
    ASSERT_EQ(0, Page()->Mode());

    Select(kPlanted[0]);
    Answer({IDCANCEL});
    Click(Page(), 1031);
    EXPECT_EQ("\n\n\nDo you want to delete the backup 1-1-2000_0-1?", TakeLastMessage());
    EXPECT_EQ(kAllPlanted, Rows());
    EXPECT_EQ(kAllPlanted, Folders());

    Answer({});
    Click(Page(), 1031);
    EXPECT_EQ(kPlantedButOldest, Rows());
    EXPECT_EQ(kPlantedButOldest, Folders());

    Select(kPlanted[1]);
    Click(Page(), 1031);
    EXPECT_EQ("\n\n\nThe backup 1-1-2000_0-2 could not be deleted.", TakeLastMessage());
    EXPECT_EQ(kPlantedButOldest, Rows());
    EXPECT_EQ(kPlantedButOldest, Folders());
    const std::string log = m_log->Added();
    EXPECT_NE(std::string::npos, log.find("strSelected = 1-1-2000_0-2")) << log;
    EXPECT_NE(std::string::npos, log.find("flgIsRestore = 0")) << log;
}

TEST_F(RegistryBackupPage, AStandardUserWorksThroughTheService)
{
    if (InProcess())
        GTEST_SKIP() << "through the service only as a standard user on Vista or later";
    PlantFive();
    RCIPCMgr link;   // the link's objects, as the service makes them
    link.Init();
    std::string serviceSteps;
    ServiceStandIn standIn(serviceSteps);
    linktest::Responder service([&](SERVICE_SHARED_BLOCK& record, size_t) { standIn.Answer(record); });
    Open();
    RunBackup();
    ExpectFinished(kCompleted);
    const std::string newName = NewName(Folders());
    ASSERT_NE("", newName);
    const std::string base = ToUtf8(BackupBaseFolder());
    EXPECT_EQ((std::vector<std::string>{"8 ", "9 " + base + "\\" + newName, "11 " + base + "\\1-1-2000_0-1"}),
              Requests(service));
    EXPECT_EQ(5u, Folders().size());
    // The page ends Explorer around the service's backup itself.
    EXPECT_EQ("end explorer;start explorer;", m_steps);

    // Restore after both questions: the service registers and restarts.
    const CString chosen = kPlanted[3];
    Select(chosen);
    Answer({});
    Click(Page(), 1031);
    ASSERT_EQ(2u, m_messages.size());
    EXPECT_EQ(0u, m_messages[0].rfind("\n\n\nSoftwares installed after the Registry Backup", 0)) << m_messages[0];
    EXPECT_TRUE(PendingMovesRegistered(Moves(BackupBaseFolder() + L"\\" + chosen)));
    EXPECT_EQ("service restarts windows;", serviceSteps);

    // Delete: asked first; one the service cannot remove keeps its row.
    ASSERT_TRUE(::CreateDirectoryW(BackupBaseFolder() + L"\\" + kPlanted[2] + L"\\inner", nullptr));
    Click(Page(), 1080);
    Select(kPlanted[2]);
    Answer({IDOK});
    Click(Page(), 1031);
    EXPECT_EQ(2u, m_messages.size());
    EXPECT_EQ("\n\n\nThe backup 1-1-2000_0-3 could not be deleted.", m_messages.back());
    EXPECT_EQ(Folders(), Rows());
    Select(kPlanted[4]);
    Answer({});
    Click(Page(), 1031);
    EXPECT_EQ(1u, m_messages.size());
    EXPECT_EQ(4u, Rows().size());
    EXPECT_EQ(Folders(), Rows());
    EXPECT_EQ("11 " + base + "\\1-1-2000_0-5", Requests(service).back());
}

TEST_F(RegistryBackupPage, AStandardUsersBackupWithoutRoomDeletesNothing)
{
    if (InProcess())
        GTEST_SKIP() << "through the service only as a standard user on Vista or later";
    PlantFive();
    RCIPCMgr link;
    link.Init();
    std::string serviceSteps;
    ServiceStandIn standIn(serviceSteps, 0);
    linktest::Responder service([&](SERVICE_SHARED_BLOCK& record, size_t) { standIn.Answer(record); });
    Open();
    RunBackup();
    ExpectFinished(NotCompleted(L"There is not enough free space on the system drive, or the service did not answer."));
    EXPECT_EQ((std::vector<std::string>{"8 "}), Requests(service));
    EXPECT_EQ(kAllPlanted, Folders());
    EXPECT_EQ("", m_steps);
}
