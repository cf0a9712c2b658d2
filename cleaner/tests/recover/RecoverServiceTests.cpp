// The details dialog as a standard user on Vista and later: the recover list
// the service wrote holds this user's keys under HKEY_USERS\<SID>; the dialog
// shows them under HKEY_CURRENT_USER, sends the service the recorded key,
// keeps the row and the record (as recorded) of an entry the service did not
// put back, and drops the others. The service is played by the link's test
// responder, which puts entries back through the engine as the service does.
#include "foundation/state/ProgramState.h"
#include "cleaner/RCDetailsDlg.h"
#include "cleaner/RegistryModuleKeys.h"
#include "cleaner/ServiceRecoverer.h"
#include "cleaner/UserRootKeys.h"
#include "cleaner/tests/recover/RecoverTestSupport.h"
#include "controls/KelFont.h"
#include "testsupport/windows/DialogAnswers.h"
#include "engine/undo/RecoverRestore.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "testsupport/servicelink/ServiceLinkFixtures.h"
#include "resources/RecoverDialogsIds.h"

using namespace testsupport;
using namespace recovertest;

// The work runs in three stages: three removals fill the recover list, the dialog is opened on
// that list, and one click on its recover button sends the records to the responder. The responder
// turns down just the entry "kept", so one run covers both a restored and a refused entry.
TEST(RecoverThroughService, TheDetailsSendTheRecordedKeysAndKeepWhatDidNotComeBack)
{
    if (!RegistryWorkGoesThroughService())
        GTEST_SKIP() << "a standard user only";
    CKelFont::Initialize(0);
    g_bStopScan = 0;
    CProductRegistry().Set(kScanSettingsKey, kReportWrittenValue, DWORD(0));
    UndoStore store;
    // HKEY_USERS\<SID> of the running user and HKEY_CURRENT_USER are the same hive, so keys named
    // under this root reach the values planted through HKEY_CURRENT_USER.
    const CString userRoot = L"HKEY_USERS\\" + ProcessUserSid();
    PlantedEntries planted(userRoot);
    const std::string before = RegeditExport(planted.Key(L""));
    // The last comparison needs a real snapshot: two exports that both came back empty would
    // compare equal and prove nothing.
    ASSERT_FALSE(before.empty());
    {
        // What the service's removal recorded.
        CVantorelScannerWrapper remover;
        Remove(remover, UndoStore::IndexFile(L"01_02_2026 10-00-00"), planted.Key(L"Found"), L"text",
               L"C:\\missing\\text.exe", L"Logged On User");
        Remove(remover, UndoStore::IndexFile(L"01_02_2026 10-00-00"), planted.Key(L"Kept"), L"kept",
               L"C:\\missing\\kept.exe", L"Logged On User");
        // An empty value name stands for the key as a whole, so "Whole" goes with its value and
        // its subkey "Below" and still makes one record.
        Remove(remover, UndoStore::IndexFile(L"01_02_2026 10-00-00"), planted.Key(L"Whole"), L"", L"",
               L"MRU Entries");
    }
    const std::vector<CRecoverRecord> recorded = RecoverList();
    ASSERT_EQ(3u, recorded.size());

    RCIPCMgr link;
    link.Init();
    CLinkRecoverer recoverer(link);
    SetServiceRecoverer(&recoverer);
    std::vector<std::string> requestedKeys;
    linktest::Responder responder([&](SERVICE_SHARED_BLOCK& record, size_t) {
        // The key is noted before the result is decided, so the refused request counts among the
        // requested keys too.
        requestedKeys.push_back(ToUtf8(record.szText1));
        CRegistry registry;
        registry.Set64BitView(TRUE);
        const CRecoverRecord wanted{record.szText1, record.szText2, record.szText3, -1, record.nValueType,
                                    record.szPath};
        // Result 0 is given for "kept" without touching the registry, which the dialog has to
        // treat as not restored. The other two get whatever the engine's restore returns.
        record.byResult = wanted.value == L"kept" ? 0 : CRecoverRestore::Restore(registry, wanted);
    });
    ASSERT_EQ("", responder.OpenFailures());

    CWnd host;
    ASSERT_TRUE(windowtests::CreateHost(host, CRect(0, 0, 900, 600), L"Recover host"));
    CVantorelScannerWrapper scanner;
    CRCDetailsDlg shown(&scanner, &host);
    ASSERT_TRUE(shown.Create(IDD_RC_DETAILS, &host));
    // The wait ends at the first row or after ten seconds. Running out of time is not reported
    // here; the row check below fails instead and prints the counts.
    windowtests::PumpUntil([&] { return shown.Tree().GetItemCount() > 0; }, 10000);
    const HTREEITEM row = RowOf(shown.Tree(), L"text");
    ASSERT_TRUE(row) << shown.Tree().GetItemCount() << " rows, " << RowValues(shown.Tree()).size() << " entries, "
                     << RecoverList().size() << " records";
    EXPECT_EQ(ToUtf8(L"HKEY_CURRENT_USER\\" + planted.reg.Sub(L"Found")),
              ToUtf8(shown.Tree().GetItemText(row, kRecoverColumnKey)));

    // SendMessage returns only when the click has been handled, message box included, so the
    // answer must be prepared before the click.
    dialoganswers::DialogAnswers answers({dialoganswers::MessageBoxOk()});
    shown.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RC_DETAILS_RECOVER, BN_CLICKED), 0);
    // The two recovered entries are "Found\text" and the key "Whole"; the one still listed is
    // "kept".
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nEntries recovered: 2\nEntries not recovered (still listed): 1"},
              answers.Messages());
    SetServiceRecoverer(nullptr);

    // Removed in the order Found, Kept, Whole, the entries are expected to be requested as Whole,
    // Kept, Found.
    std::vector<std::string> expectedKeys;
    for (auto it = recorded.rbegin(); it != recorded.rend(); ++it)
        expectedKeys.push_back(ToUtf8(it->key));
    EXPECT_EQ(expectedKeys, requestedKeys) << "the recorded keys, the last removal first";
    EXPECT_EQ(std::vector<std::string>{"kept"}, RowValues(shown.Tree()));
    const std::vector<CRecoverRecord> kept = RecoverList();
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(ToUtf8(planted.Key(L"Kept")), ToUtf8(kept[0].key)) << "kept under HKEY_USERS as recorded";
    // The refused value is put back by hand. With it in place the export must equal the first one,
    // so a difference can only come from the entries the dialog restored.
    planted.reg.SetString(L"Kept", L"kept", L"C:\\missing\\kept.exe");
    EXPECT_EQ(before, RegeditExport(planted.Key(L"")));
    shown.DestroyWindow();
    host.DestroyWindow();
}
