/*
 * Runs the scan, then quarantines what it found, one entry at a time, through the same scanner
 * object. The scanner collects the entries during the scan, and the removal loop reads that list
 * afterwards. The backup index file is named and the removal session opened between the two, ahead
 * of the first removal. Wrong category ids end the command before either happens.
 */
#include "console/CleanCommand.h"
#include "classlib/Time.h"
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/ConsoleOutput.h"
#include "console/DriverScanner.h"
#include "console/ScanCommand.h"
#include "engine/undo/RemovalSession.h"

namespace {

// NewBackupDB\ + "<dd>_<mm>_<yyyy> <HH-MM-SS>" of now; the folder is made when missing.
CString NewBackupIndexFile()
{
    // The folder path and the name are joined with nothing between them, so IndexFolderPath has to
    // end in a backslash.
    CString folder = CRecoverDatabase::IndexFolderPath();
    CreateDirectoryW(folder, nullptr);
    CTime now = CTime::GetCurrentTime();
    CString name;
    name.Format(L"%02d_%02d_%d %s", now.GetDay(), now.GetMonth(), now.GetYear(),
                now.Format(L"%H-%M-%S").GetString());
    return folder + name;
}

} // namespace

int RunCleanCommand(const CommandArguments& args)
{
    CDriverScanner scanner;
    if (!ScanAndReport(scanner, args, 0))
        return kUsageExitCode;
    scanner.m_strBackupDBFile = NewBackupIndexFile();
    CRemovalSession session;
    const CScopedRemovalSession sessionOfRun(scanner, session);
    int removed = 0, failed = 0;
    for (const ReportedEntry& e : scanner.Found()) {
        // A skipped child is counted in neither total and gets no line, so the two counts can add
        // up to less than the FOUND lines.
        if (e.flag1)
            continue;   // goes with its key
        BYTE gone = scanner.Quarantine(e.key, e.value, e.data, e.flag1, CategoryName(e.id), e.flag2);
        ++(gone ? removed : failed);
        // Writing to the console can wait on its reader: never with the lock held.
        session.EndHold();
        PrintLine({gone ? L"REMOVED" : L"FAILED", Decimal(e.id), e.key, e.value, e.data});
    }
    for (const CString& aside : CRecoverDatabase::SetAsideThisRun())
        PrintLine({L"SETASIDE", aside});
    PrintLine({L"RESULT", Decimal(removed), Decimal(failed)});
    return failed ? kNotDoneExitCode : 0;
}
