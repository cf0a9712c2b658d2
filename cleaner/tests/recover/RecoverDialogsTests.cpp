// The recover pop-up and the details and recover dialog over the test
// program's own undo store, as an administrator (in process): what they
// list, what Recover and Ignore put back, the rows and records of entries that
// did not come back (which stay), the index files the pop-up deletes, the
// recover list rewritten without touching the records it did not act on, and
// the registry exported by regedit afterwards equal to the one before the
// clean. A rewrite killed between its new file and the replace leaves the old
// list whole.
#include "foundation/state/ProgramState.h"
#include "cleaner/BackupListPage.h"
#include "cleaner/FoundEntries.h"
#include "cleaner/RCDetailsDlg.h"
#include "cleaner/RecoverBKPopUp.h"
#include "cleaner/RegistryModuleKeys.h"
#include "cleaner/UserRootKeys.h"
#include "cleaner/tests/recover/RecoverTestSupport.h"
#include "controls/KelFont.h"
#include "testsupport/windows/DialogAnswers.h"
#include "engine/undo/BackupFiles.h"
#include "foundation/backups/RecoverFile.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "resources/MessageBoxIds.h"
#include "resources/RecoverDialogsIds.h"
#include "resources/RegistryCleanerIds.h"

using namespace testsupport;
using namespace dialoganswers;
using namespace recovertest;

namespace {

const wchar_t kValueCategory[] = L"Logged On User";
const wchar_t kKeyCategory[] = L"MRU Entries";
const wchar_t kFirstStore[] = L"01_02_2026 10-00-00";
const wchar_t kSecondStore[] = L"02_02_2026 10-00-00";

std::vector<std::string> Values(const std::vector<CRecoverRecord>& records)
{
    std::vector<std::string> values;
    for (const CRecoverRecord& r : records)
        values.push_back(ToUtf8(r.value));
    std::sort(values.begin(), values.end());
    return values;
}

// Whether the recover dialog of that window has filled its list, looked at
// on the dialog's own thread.
bool ShowsRows(HWND dialog)
{
    bool rows = false;
    windowtests::RunOnWindowThread(dialog, [&] {
        if (auto* shown = dynamic_cast<CRecoverListDialog*>(CWnd::FromHandlePermanent(dialog)))
            rows = !RowValues(shown->Tree()).empty();
    });
    return rows;
}

class RecoverDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (RegistryWorkGoesThroughService())
            GTEST_SKIP() << "in process only (administrator)";
        CKelFont::Initialize(0);
        g_bStopScan = 0;
        CProductRegistry().Set(kScanSettingsKey, kReportWrittenValue, DWORD(0));
        ASSERT_TRUE(windowtests::CreateHost(host, CRect(0, 0, 900, 600), L"Recover host"));
        before = RegeditExport(planted.Key(L""));
        ASSERT_FALSE(before.empty());
    }
    void TearDown() override
    {
        FreeFoundEntries();
        if (host.m_hWnd)
            host.DestroyWindow();
    }
    // Removes the entries as two clean runs do: the values of Found into the
    // first store, the key Whole and the value Kept\kept into the second.
    void CleanBoth()
    {
        Remove(scanner, UndoStore::IndexFile(kFirstStore), planted.Key(L"Found"), L"text", L"C:\\missing\\text.exe",
               kValueCategory);
        Remove(scanner, UndoStore::IndexFile(kFirstStore), planted.Key(L"Found"), L"number", L"7", kValueCategory);
        Remove(scanner, UndoStore::IndexFile(kSecondStore), planted.Key(L"Whole"), L"", L"", kKeyCategory);
        Remove(scanner, UndoStore::IndexFile(kSecondStore), planted.Key(L"Kept"), L"kept", L"C:\\missing\\kept.exe",
               kValueCategory);
        ASSERT_NE(before, RegeditExport(planted.Key(L"")));
    }
    template <class Dialog>
    void Show(Dialog& dialog, UINT templateId)
    {
        ASSERT_TRUE(dialog.Create(templateId, &host));
        dialog.ShowWindow(SW_SHOW);
        windowtests::PumpUntil([&] { return dialog.Tree().GetItemCount() > 0; }, 10000);
    }
    std::vector<std::wstring> Click(CWnd& dialog, UINT id, size_t boxes = 1)
    {
        DialogAnswers answers(std::vector<DialogStep>(boxes, MessageBoxOk()));
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)dialog.GetDlgItem(id)->m_hWnd);
        return answers.Messages();
    }

    UndoStore store;
    PlantedEntries planted;
    CVantorelScannerWrapper scanner;
    CWnd host;
    std::string before;
};

} // namespace

// The Recover tab opens the ticked index files in the pop-up, whose rows
// arrive checked: Recover puts every entry back and the spent files go.
TEST_F(RecoverDialogsTest, TheBackupListOpensItsStoresInThePopUpWhichRestoresThemAll)
{
    CleanBoth();
    CBackUp page(&scanner, &host);
    ASSERT_TRUE(page.Create(IDD_BACKUP_LIST, &host));
    ASSERT_EQ(2, page.List().GetItemCount());
    page.List().SetCheck(0, TRUE);
    page.List().SetCheck(1, TRUE);
    std::wstring message;
    DialogAnswers answers({{L"Recover Backup", IDC_RECOVER_POPUP_CANCEL, [&](HWND popUp) {
                                // Filled 20 ms after it opens; then Recover, and its message answered.
                                ASSERT_TRUE(windowtests::PumpUntil([&] { return ShowsRows(popUp); }, 10000));
                                ::PostMessageW(popUp, WM_COMMAND, MAKEWPARAM(IDC_RECOVER_POPUP_RECOVER, BN_CLICKED),
                                               (LPARAM)::GetDlgItem(popUp, IDC_RECOVER_POPUP_RECOVER));
                                HWND box = windowtests::WaitForDialog(L"Kel Veltrix", 10000);
                                ASSERT_NE(nullptr, box) << "no message after Recover";
                                windowtests::PumpUntil([&] { return !ControlText(box, IDC_MESSAGE_TEXT).empty(); });
                                message = ControlText(box, IDC_MESSAGE_TEXT);
                                ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                            }}});
    page.SendMessage(WM_COMMAND, MAKEWPARAM(1048, BN_CLICKED), (LPARAM)page.GetDlgItem(1048)->m_hWnd);
    EXPECT_TRUE(answers.Missed().empty());
    EXPECT_EQ(L"\n\n\nEntries recovered successfully", message);
    EXPECT_FALSE(FileExists(UndoStore::IndexFile(kFirstStore)));
    EXPECT_FALSE(FileExists(UndoStore::IndexFile(kSecondStore)));
    EXPECT_TRUE(RecoverList().empty()) << "what came back leaves the recover list too";
    EXPECT_EQ(before, RegeditExport(planted.Key(L"")));
    EXPECT_EQ(0, page.List().GetItemCount()) << "the refill after the pop-up";
    page.DestroyWindow();
}

// Restoring only some entries of a store keeps it; a restore that fails keeps
// its row (still checked) and its store; the message counts both.
TEST_F(RecoverDialogsTest, ThePopUpKeepsStoresWithEntriesStillToRestoreAndRowsThatFailed)
{
    CleanBoth();
    // The key's backup damaged: its restore fails, the file is still there.
    const CString wholeBackup = [&] {
        for (const CRecoverRecord& r : RecoverList())
            if (r.value == L"-")
                return r.backupFile;
        return CString();
    }();
    ASSERT_FALSE(wholeBackup.IsEmpty());
    const std::vector<BYTE> goodBackup = ReadFileBytes(wholeBackup);
    WriteFileBytes(wholeBackup, {'n', 'o', 't', ' ', 'a', ' ', 'h', 'i', 'v', 'e'});

    // A store of the older five-line form in BackupDB\, for a value kept in its text.
    const CString oldFolder = CCPUInfo().GetInstallPath() + L"BackupDB\\";
    CreateDirectoryW(oldFolder, nullptr);
    const std::wstring oldStore = (planted.Key(L"Found") + L"\r\nold\r\nC:\\missing\\old.exe\r\n1\r\n-").GetString();
    WriteFileBytes(oldFolder + kFirstStore,
                   std::vector<BYTE>(reinterpret_cast<const BYTE*>(oldStore.c_str()),
                                     reinterpret_cast<const BYTE*>(oldStore.c_str() + oldStore.size())));

    scanner.m_arrOldBackupDBNames.Add(kFirstStore);
    scanner.m_arrNewBackupDBNames.Add(kFirstStore);
    scanner.m_arrNewBackupDBNames.Add(kSecondStore);
    CRecoverBKPopUp popUp(&host);
    popUp.SetScanner(&scanner);
    Show(popUp, IDD_RECOVER_POPUP);
    EXPECT_EQ((std::vector<std::string>{"-", "kept", "number", "old", "text"}), RowValues(popUp.Tree()));
    EXPECT_TRUE(popUp.IsSelectAllSet());

    // The select-all box sets every row to its state; twice restores it.
    popUp.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RECOVER_POPUP_SELECT_ALL, BN_CLICKED), 0);
    EXPECT_FALSE(popUp.Tree().GetCheck(RowOf(popUp.Tree(), L"text")));
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nPlease select the entries to Recover"},
              Click(popUp, IDC_RECOVER_POPUP_RECOVER));
    EXPECT_TRUE(FileExists(UndoStore::IndexFile(kFirstStore)));
    popUp.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RECOVER_POPUP_SELECT_ALL, BN_CLICKED), 0);
    EXPECT_TRUE(popUp.Tree().GetCheck(RowOf(popUp.Tree(), L"text")));
    popUp.Tree().SetCheckAll(FALSE, RowOf(popUp.Tree(), L"kept"));

    ProgramLogWatch log;
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nEntries recovered: 3\nEntries not recovered (still listed): 1"},
              Click(popUp, IDC_RECOVER_POPUP_RECOVER));
    EXPECT_EQ((std::vector<std::string>{"-", "kept"}), RowValues(popUp.Tree()));
    EXPECT_TRUE(popUp.Tree().GetCheck(RowOf(popUp.Tree(), L"-")));
    EXPECT_FALSE(FileExists(UndoStore::IndexFile(kFirstStore))) << "all of it came back";
    EXPECT_FALSE(FileExists(oldFolder + kFirstStore)) << "the older store too";
    EXPECT_TRUE(planted.reg.ValueExists(L"Found", L"old"));
    HKEY found = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, planted.reg.Sub(L"Found"), 0, KEY_SET_VALUE, &found));
    RegDeleteValueW(found, L"old");
    RegCloseKey(found);
    EXPECT_TRUE(FileExists(UndoStore::IndexFile(kSecondStore)));
    EXPECT_EQ((std::vector<std::string>{"-", "kept"}), Values(RecoverList()));
    const std::string added = log.Added();
    EXPECT_NE(std::string::npos, added.find(ToUtf8(planted.Key(L"Found")) + "   :   Recovered Successfully")) << added;
    EXPECT_NE(std::string::npos, added.find(ToUtf8(planted.Key(L"Whole")) + "  :   Not Recovered Successfully????"))
        << added;
    EXPECT_NE(std::string::npos, added.find("Total Recovered Entries : 3 ")) << added;
    EXPECT_NE(std::string::npos, added.find("Total Entries Not Recovered : 1 ")) << added;

    // With its backup whole again the rest comes back, and the store goes.
    WriteFileBytes(wholeBackup, goodBackup);
    popUp.Tree().SetCheckAll(TRUE);
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nEntries recovered successfully"},
              Click(popUp, IDC_RECOVER_POPUP_RECOVER));
    EXPECT_EQ(0, popUp.Tree().GetItemCount());
    EXPECT_FALSE(FileExists(UndoStore::IndexFile(kSecondStore)));
    EXPECT_TRUE(RecoverList().empty());
    EXPECT_EQ(before, RegeditExport(planted.Key(L"")));
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nThere are no entries to Recover"},
              Click(popUp, IDC_RECOVER_POPUP_RECOVER));
    popUp.DestroyWindow();
}

// Findings not yet cleaned, or those of a run the user stopped, are shown for
// display only.
TEST_F(RecoverDialogsTest, TheDetailsRunTimeClassNamesItsRealBase)
{
    CRCDetailsDlg details(&scanner, &host);
    EXPECT_TRUE(details.IsKindOf(RUNTIME_CLASS(CRecoverListDialog)));
    EXPECT_EQ(RUNTIME_CLASS(CRecoverListDialog), RUNTIME_CLASS(CRCDetailsDlg)->m_pBaseClass);
    EXPECT_EQ(RUNTIME_CLASS(CSkinnedDialog), RUNTIME_CLASS(CRecoverListDialog)->m_pBaseClass);
    EXPECT_EQ(RUNTIME_CLASS(CDialog), RUNTIME_CLASS(CSkinnedDialog)->m_pBaseClass);
}

TEST_F(RecoverDialogsTest, TheDetailsShowAScansFindingsWithTheActionsDisabled)
{
    const CString key = planted.Key(L"Found"), value = L"text", data = L"C:\\missing\\text.exe",
                  name = kValueCategory;
    ASSERT_TRUE(AppendFoundEntry({key, value, data, name, 0, 0, 3, 0}));
    CleanBoth();
    const struct {
        const char* name;
        BYTE stopped;
        DWORD findingsStored;
    } cases[] = {{"findings stored", 0, 1}, {"run stopped", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_bStopScan = c.stopped;
        CProductRegistry().Set(kScanSettingsKey, kReportWrittenValue, c.findingsStored);
        CRCDetailsDlg details(&scanner, &host);
        Show(details, IDD_RC_DETAILS);
        EXPECT_FALSE(details.ShowsRecoverList());
        EXPECT_EQ(std::vector<std::string>{"text"}, RowValues(details.Tree()));
        for (CWnd* control : std::initializer_list<CWnd*>{&details.m_recoverButton, &details.m_ignoreButton,
                                                         &details.m_selectAll, &details.m_ignoreMode})
            EXPECT_FALSE(control->IsWindowEnabled());
        details.DestroyWindow();
    }
    g_bStopScan = 0;
    EXPECT_EQ(4u, RecoverList().size()) << "nothing is acted on";
}

// The recover list: Ignore without its tick only hints; in ignore mode
// Recover puts the checked entries back and on their ignore lists; a restore
// that fails keeps its row and record; the records not acted on, the file
// record the rows show under no category and the old store's records stay,
// each as recorded. The list is rewritten through a new file replacing it.
TEST_F(RecoverDialogsTest, TheDetailsRestoreAndIgnoreAndRewriteOnlyWhatCameBack)
{
    CleanBoth();
    const CRecoverRecord fileRecord{L"C:\\missing\\gone.tmp", L"-", L"-", 20, -1,
                                    CBackupFiles::FolderPath() + L"\\1 2 2026 10-00-00[gone.tmp].dat"};
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB(fileRecord));
    // A record of the old five-line store, for a value no longer missing.
    const std::wstring old = (planted.Key(L"Kept") + L"\nother\nx\n1\n-").GetString();
    WriteFileBytes(CRecoverDatabase::OldDatabasePath(),
                   std::vector<BYTE>(reinterpret_cast<const BYTE*>(old.c_str()),
                                     reinterpret_cast<const BYTE*>(old.c_str() + old.size())));
    const CString wholeBackup = [&] {
        for (const CRecoverRecord& r : RecoverList())
            if (r.value == L"-" && r.category != 20)
                return r.backupFile;
        return CString();
    }();
    const std::vector<BYTE> goodBackup = ReadFileBytes(wholeBackup);
    WriteFileBytes(wholeBackup, {'b', 'a', 'd'});

    CRCDetailsDlg details(&scanner, &host);
    Show(details, IDD_RC_DETAILS);
    ASSERT_TRUE(details.ShowsRecoverList());
    EXPECT_EQ((std::vector<std::string>{"-", "-", "kept", "number", "other", "text"}), RowValues(details.Tree()));
    EXPECT_TRUE(details.m_recoverButton.IsWindowEnabled());
    const std::vector<BYTE> listBefore = ReadFileBytes(CRecoverDatabase::NewDatabasePath());

    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nTo Ignore Entries Check Out the Ignore Entries Checkbox"},
              Click(details, IDC_RC_DETAILS_IGNORE));
    EXPECT_EQ(listBefore, ReadFileBytes(CRecoverDatabase::NewDatabasePath()));

    details.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RC_DETAILS_IGNORE_MODE, BN_CLICKED), 0);
    ASSERT_TRUE(details.IsIgnoreMode());
    details.Tree().SetCheckAll(FALSE, RowOf(details.Tree(), L"number"));
    details.Tree().SetCheckAll(FALSE, RowOf(details.Tree(), L"kept"));
    details.Tree().SetCheckAll(FALSE, RowOf(details.Tree(), L"other"));
    // text comes back and is ignored; the key's damaged backup and the file's
    // missing copy do not come back.
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nEntries recovered: 1\nEntries not recovered (still listed): 2"},
              Click(details, IDC_RC_DETAILS_RECOVER));
    EXPECT_FALSE(details.IsIgnoreMode());
    EXPECT_EQ((std::vector<std::string>{"-", "-", "kept", "number", "other"}), RowValues(details.Tree()));
    EXPECT_FALSE(FileExists(CRecoverDatabase::OldDatabasePath())) << "converted into NewRecoverDB.db";
    std::vector<CRecoverRecord> kept = RecoverList();
    EXPECT_EQ((std::vector<std::string>{"-", "-", "kept", "number", "other"}), Values(kept));
    EXPECT_NE(kept.end(), std::find(kept.begin(), kept.end(), fileRecord)) << "kept as recorded";
    EXPECT_FALSE(FileExists(CRecoverDatabase::NewDatabasePath() + L".new"));
    EXPECT_EQ(0, scanner.AddEntryInIgnoreDB(planted.Key(L"Found"), L"text", L"C:\\missing\\text.exe", 0,
                                            kValueCategory, 0))
        << "text is on its ignore list already";

    // Recover: number and kept come back, and with its backup whole the key.
    WriteFileBytes(wholeBackup, goodBackup);
    details.Tree().SetCheckAll(TRUE);
    details.Tree().SetCheckAll(FALSE, RowOf(details.Tree(), L"other"));
    ProgramLogWatch log;
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nEntries recovered: 3\nEntries not recovered (still listed): 1"},
              Click(details, IDC_RC_DETAILS_RECOVER));
    EXPECT_EQ((std::vector<std::string>{"-", "other"}), RowValues(details.Tree()));
    EXPECT_EQ((std::vector<std::string>{"-", "other"}), Values(RecoverList()));
    EXPECT_NE(std::string::npos, log.Added().find("Total Recovered Entries : 4 ")) << "counts add up: " << log.Added();
    EXPECT_NE(std::string::npos, log.Added().find("  : Not Recovered Successfully????")) << log.Added();
    EXPECT_EQ(before, RegeditExport(planted.Key(L"")));
    details.DestroyWindow();
}

// A value removed before its key is put back after it: the key's backup,
// taken without the value, would otherwise take the value away again.
TEST_F(RecoverDialogsTest, TheDetailsPutBackTheLastRemovalFirst)
{
    Remove(scanner, UndoStore::IndexFile(kFirstStore), planted.Key(L"Whole"), L"inside", L"C:\\missing\\inside.exe",
           kValueCategory);
    Remove(scanner, UndoStore::IndexFile(kFirstStore), planted.Key(L"Whole"), L"", L"", kKeyCategory);
    CRCDetailsDlg details(&scanner, &host);
    Show(details, IDD_RC_DETAILS);
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nEntries recovered successfully"},
              Click(details, IDC_RC_DETAILS_RECOVER));
    EXPECT_EQ(before, RegeditExport(planted.Key(L"")));
    details.DestroyWindow();
}

// The child of the next test: the details dialog's Recover, killed in its
// rewrite between the new file and the replace (VTR_TEST_STOP_AT=replace).
TEST(RecoverKilled, DISABLED_Child)
{
    CKelFont::Initialize(0);
    CVantorelScannerWrapper scanner;
    CWnd host;
    ASSERT_TRUE(windowtests::CreateHost(host, CRect(0, 0, 900, 600), L"Recover host"));
    CRCDetailsDlg details(&scanner, &host);
    ASSERT_TRUE(details.Create(IDD_RC_DETAILS, &host));
    windowtests::PumpUntil([&] { return details.Tree().GetItemCount() > 0; }, 10000);
    DialogAnswers answers({MessageBoxOk()});
    details.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RC_DETAILS_RECOVER, BN_CLICKED), 0);
    ADD_FAILURE() << "not killed in the rewrite; rows " << RowValues(details.Tree()).size() << ", recovered "
                  << details.RecoveredCount() << ", not recovered " << details.NotRecoveredCount() << ", records "
                  << RecoverList().size() << ", list mode " << details.ShowsRecoverList();
}

TEST(RecoverKilled, AKilledRewriteLeavesTheOldListWhole)
{
    if (RegistryWorkGoesThroughService())
        GTEST_SKIP() << "in process only (administrator)";
    UndoStore store;
    PlantedEntries planted;
    CProductRegistry().Set(kScanSettingsKey, kReportWrittenValue, DWORD(0));
    {
        CVantorelScannerWrapper scanner;
        Remove(scanner, UndoStore::IndexFile(kFirstStore), planted.Key(L"Found"), L"text", L"C:\\missing\\text.exe",
               kValueCategory);
        Remove(scanner, UndoStore::IndexFile(kFirstStore), planted.Key(L"Kept"), L"kept", L"C:\\missing\\kept.exe",
               kValueCategory);
    }
    // One that does not come back, so that the rewrite leaves a list to replace.
    ASSERT_TRUE(CRecoverDatabase::AppendToRecoverDB({L"C:\\missing\\gone.tmp", L"-", L"-", 20, -1,
                                                     CBackupFiles::FolderPath() + L"\\1 2 2026 10-00-00[gone.tmp].dat"}));
    const std::vector<BYTE> listBefore = ReadFileBytes(CRecoverDatabase::NewDatabasePath());
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    SetEnvironmentVariableW(L"VTR_TEST_STOP_AT", L"replace");
    std::string output;
    const int exitCode = RunProgram(CString(L"\"") + self +
                                        L"\" --gtest_also_run_disabled_tests --gtest_filter=RecoverKilled.DISABLED_Child",
                                    &output, 120000);
    SetEnvironmentVariableW(L"VTR_TEST_STOP_AT", nullptr);
    ASSERT_EQ(86, exitCode) << "the child ends at the stop point:\n" << output;
    EXPECT_EQ(listBefore, ReadFileBytes(CRecoverDatabase::NewDatabasePath())) << "the old list, whole";
    EXPECT_TRUE(planted.reg.ValueExists(L"Found", L"text")) << "the entries came back before the rewrite";

    // The next rewrite replaces what the killed one left beside the list.
    CRecoverFile list(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, L"\n");
    ASSERT_EQ(CRecoverFile::State::Loaded, list.Load());
    EXPECT_TRUE(list.IsWhole());
    ASSERT_EQ(3u, list.Records().size());
    EXPECT_TRUE(CRecoverDatabase::RemoveRecords({list.Records()[0]}));
    EXPECT_EQ(2u, RecoverList().size());
    EXPECT_FALSE(FileExists(CRecoverDatabase::NewDatabasePath() + L".new"));
}
