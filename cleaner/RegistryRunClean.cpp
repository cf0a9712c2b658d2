// CRegistryRun: the clean of the found entries.
#include "cleaner/RegistryRun.h"
#include "cleaner/FoundEntries.h"
#include "cleaner/RegistryModuleKeys.h"
#include "cleaner/UserRootKeys.h"
#include "classlib/Wnd.h"
#include "engine/undo/RemovalSession.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/logs/Log.h"
#include "foundation/registry/Registry.h"
#include "foundation/state/ProgramState.h"
#include <cwchar>

namespace {

// The file and trace categories keep no ignore list of removals that failed.
const LPCWSTR kCategoriesWithoutIgnoreOnFailure[] = {
    L"Windows/MSDOS Shortcut", L"Temporary File", L"Temporary Internet File", L"Cookie",
    L"URL History", L"Recycle Bin File", L"Clipboard", L"Windows Application Log",
};

// A category that is not listed gives true, so failures of an unknown category are remembered.
bool IgnoresFailedRemovals(const CString& categoryName)
{
    for (LPCWSTR name : kCategoriesWithoutIgnoreOnFailure)
        if (categoryName == name)
            return false;
    return true;
}

// True when a new file can be made in the folder of path (tried with a
// file of our own, removed again).
bool FolderTakesNewFiles(const CString& path)
{
    // The cut keeps the backslash: "D:\Store\05_03_2024" gives the folder "D:\Store\". A path
    // without one gives -1, and the probe then lands in the current folder.
    const int slash = path.ReverseFind(L'\\');
    const CString probe = (slash < 0 ? CString() : path.Left(slash + 1)) + L"~VeltrixWriteCheck.tmp";
    // CREATE_ALWAYS replaces a probe left behind earlier, and closing the handle deletes the file,
    // so no delete call follows.
    HANDLE file = ::CreateFileW(probe, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        AddLogEntry(L"The backup store cannot be written: " + path);
        return false;
    }
    ::CloseHandle(file);
    return true;
}

void LogEntry(LPCWSTR tag, const FOUND_ENTRY& entry)
{
    AddLogEntry(CString(tag) + entry.szCategoryName + L" : " + entry.szKey + L" : " + entry.szValue + L" : " +
                entry.szData);
}

} // namespace

// Takes entries off the head of the global found list until it is empty, so each one is tried
// once. Entries that fail are freed like the others.
void CRegistryRun::Clean()
{
    // Takes back the 1 that WriteReportRecords set, before any early return can skip it.
    CProductRegistry().Set(kScanSettingsKey, kReportWrittenValue, DWORD(0));
    if (IsStopRequested()) {
        ShowStatus(kStoppedByUserText);
        return;
    }
    if (!g_pFoundEntries) {
        LogNoEntriesToDelete();
        ShowStatus(L"Registry is Cleaned and Optimized.");
        return;
    }
    Guarded({L"CRegistryCleanerDlg::DeleteInvalidEntries()"}, [&] {
        AddLogEntry(L" Deleting");
        LogSeparatorLine();
        ShowStatus(L"Deleting...");
        // Starts from zero because FinishClean subtracts this run's nDeleted from the stored
        // count.
        m_removalCounts = RemovalCounts();
        m_scanner->m_strBackupDBFile = NewBackupStorePath(kNewBackupFolder);
        const bool throughService = RegistryWorkGoesThroughService();
        // In process the backups are written as the user: a store that cannot
        // be made there keeps every entry (the service writes its own).
        if (!throughService && !m_scanner->m_strBackupDBFile.IsEmpty() &&
            !FolderTakesNewFiles(m_scanner->m_strBackupDBFile))
            m_scanner->m_strBackupDBFile.Empty();
        // The loop still runs without a store: RemoveEntry answers NotDone for each entry, which
        // is then counted as failed and freed. Set this early, NoBackup also wins over a later
        // NoService.
        if (m_scanner->m_strBackupDBFile.IsEmpty())
            m_removalCounts.blockedBy = RemovalBlock::NoBackup;
        const CString userRoot = throughService ? LoggedOnUserRoot() : CString();
        CRemovalSession session;
        // Declared after the session it refers to, so it is destroyed first, on the early return
        // as well.
        const CScopedRemovalSession sessionOfRun(*m_scanner, session);
        while (g_pFoundEntries) {
            // Asked between entries, so a removal under way is completed. The return leaves the
            // rest of the list in place and skips FinishClean, so no totals are written.
            if (IsStopRequested()) {
                ShowStatus(kStoppedByUserText);
                return;
            }
            const FOUND_ENTRY& entry = *g_pFoundEntries;
            // Child entries are logged and dropped without a removal of their own, and they count
            // neither as deleted nor as failed.
            if (entry.nChildFlag) {
                LogEntry(L"D_CHILD : ", entry);
            } else {
                RemovalAnswer answer = RemoveEntry(entry, throughService, userRoot);
                if (answer == RemovalAnswer::Removed) {
                    ++m_removalCounts.nDeleted;
                    LogEntry(L"D_SUCCESS : ", entry);
                } else {
                    if (answer == RemovalAnswer::NoService && m_removalCounts.blockedBy == RemovalBlock::None)
                        m_removalCounts.blockedBy = RemovalBlock::NoService;
                    RecordFailure(entry, answer);
                }
            }
            // The reference entry is dead after this call, so logging and RecordFailure have to
            // come before it.
            FreeFoundHead();
            // The removals between two pumps share one hold of the recover
            // database lock: nothing a message leads to waits on it.
            if (!g_pFoundEntries || PumpDue()) {
                session.EndHold();
                DoEvents();
            }
        }
        FinishClean();
    });
}

// Chooses between the scanner in this process and the service. Only the service path can answer
// NoService.
RemovalAnswer CRegistryRun::RemoveEntry(const FOUND_ENTRY& entry, bool throughService,
                                               const CString& userRoot)
{
    const BYTE childFlag = static_cast<BYTE>(entry.nChildFlag);
    const BYTE secondFlag = static_cast<BYTE>(entry.nSecondFlag);
    // Without a backup store nothing may be removed; that is no word on the entry.
    if (m_scanner->m_strBackupDBFile.IsEmpty())
        return RemovalAnswer::NotDone;
    // A result other than 1 becomes CannotBeRemoved, the one answer that lets RecordFailure put
    // the entry on the ignore list.
    if (!throughService)
        return m_scanner->Quarantine(entry.szKey, entry.szValue, entry.szData, childFlag, entry.szCategoryName,
                                      secondFlag) == 1
                   ? RemovalAnswer::Removed
                   : RemovalAnswer::CannotBeRemoved;
    // NotDone counts the entry as failed but keeps it off the ignore list, so a later scan can
    // find it again.
    if (!m_pServiceRemover) {
        AddLogEntry(L"No service link to remove the entry through");
        return RemovalAnswer::NotDone;
    }
    return m_pServiceRemover->Quarantine(ToServiceKeyForm(entry.szKey, userRoot), entry.szValue, entry.szData,
                                         childFlag, entry.szCategoryName, secondFlag,
                                         m_scanner->m_strBackupDBFile);
}

void CRegistryRun::RecordFailure(const FOUND_ENTRY& entry, RemovalAnswer answer)
{
    ++m_removalCounts.nFailed;
    LogEntry(L"D_FAILURE : ", entry);
    // Only a remover's own "cannot be removed" hides the entry from later scans.
    if (answer != RemovalAnswer::CannotBeRemoved || !IgnoresFailedRemovals(entry.szCategoryName))
        return;
    m_scanner->AddEntryInIgnoreDB(entry.szKey, entry.szValue, entry.szData, static_cast<BYTE>(entry.nChildFlag),
                                   entry.szCategoryName, static_cast<BYTE>(entry.nSecondFlag));
}

// The unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x00000010 it
// gives 32 ms. The report loop of the scan and the clean share m_pumpedAt.
bool CRegistryRun::PumpDue()
{
    const DWORD now = GetTickCount();
    if (now - m_pumpedAt < kPumpEveryMs)
        return false;
    m_pumpedAt = now;
    return true;
}

void CRegistryRun::FinishClean()
{
    ShowStatus(m_removalCounts.StatusText());
    CString line;
    line.Format(L"Total Deleted Entries : %d ", m_removalCounts.nDeleted);
    AddLogEntry(line);
    line.Format(L"Total Entries Not Deleted : %d ", m_removalCounts.nFailed);
    AddLogEntry(line);
    AddLogEntry(L" Deletion Completed ");
    LogSeparatorLine();
    CLastScanReport().Write(kLastScanSectionRegistry, m_removalCounts.ReportText());

    CProductRegistry registry;
    CString remaining;
    registry.Get(kHomeSettingsKey, kHomeRegistryDetailsValue, remaining);
    CString count;
    // Entries that failed stay in the count: a stored "120" with 45 deleted and 5 failed becomes
    // "75".
    count.Format(L"%d", static_cast<int>(wcstol(remaining, nullptr, 10)) - m_removalCounts.nDeleted);
    registry.Set(kHomeSettingsKey, kHomeRegistryDetailsValue, count.GetString());
}
