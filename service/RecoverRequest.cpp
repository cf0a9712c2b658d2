// Recover: one removed entry put back, only as the service's own recover
// database records it, from a backup file in the service's own Backup folder,
// and only an entry of the machine or of the console user.
// A request holds the recover databases from its check to the drop of its
// record, as a recover of the console driver holds them for its run: an entry
// a recover ended before its rewrite put back (its backup spent, the entry
// there) counts as recovered, and its record goes.
#include "service/VistaServiceApp.h"
#include "engine/undo/RecoverRestore.h"
#include "service/options/RegistryKeyLinks.h"
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/backups/RecoverDatabaseLock.h"
#include "service/ConsoleUserScope.h"
#include "service/LinkWorker.h"
#include "foundation/files/PathLinks.h"
#include "service/RequestChecks.h"
#include "service/ScannerServiceWrapper.h"
#include "service/ServiceLog.h"

namespace {

const LPCWSTR kRecover = L"recover";

// The stored record the request names (its category as recorded); false when
// the databases hold none.
bool FindRecorded(const CRecoverRecord& wanted, CRecoverRecord& recorded)
{
    for (const CRecoverRecord& record : CRecoverDatabase::ReadAll())
        if (record.key == wanted.key && record.value == wanted.value && record.data == wanted.data &&
            record.valueType == wanted.valueType && record.backupFile == wanted.backupFile) {
            recorded = record;
            return true;
        }
    return false;
}

} // namespace

void CVTRVistaServiceApp::StartRecover()
{
    ServeLinkRequests(m_link, kServiceRequestRecover, L"CVTRVistaServiceApp::StartRecover",
                      [&](const SERVICE_SHARED_BLOCK& request, SERVICE_SHARED_BLOCK&) { return ServeRecover(request); });
}

BYTE CVTRVistaServiceApp::ServeRecover(const SERVICE_SHARED_BLOCK& request)
{
    CRecoverRecord record;
    if (!TerminatedText(request.szText1, record.key) || !TerminatedText(request.szText2, record.value) ||
        !TerminatedText(request.szText3, record.data) || !TerminatedText(request.szPath, record.backupFile))
        return RefuseRequest(kRecover, L"a text without its terminator");
    record.valueType = request.nValueType;
    if (HasParentStep(record.key) || HasParentStep(record.backupFile))
        return RefuseRequest(kRecover, L"a path with \"..\"");
    if (LooksLikeFilePath(record.key) && HasLinkOnPath(record.key))
        return RefuseRequest(kRecover, L"a link on the entry's path");
    if (!LooksLikeFilePath(record.key) && KeyHasLinkOnPath(record.key))
        return RefuseRequest(kRecover, L"a registry link on the entry's key path");
    CConsoleUserScope user;
    if (!user.Load())
        return RefuseRequest(kRecover, L"nobody is logged on at the console");
    if (user.IsOtherUsersEntry(record.key))
        return RefuseRequest(kRecover, L"an entry of another user's registry or files");

    CRecoverDatabaseLock databases(CRecoverDatabase::MutexName());
    if (!databases.Held())
        return RefuseRequest(kRecover, L"the recover databases are held by another program");
    CRecoverRecord recorded;
    if (!FindRecorded(record, recorded))
        return RefuseRequest(kRecover, L"no such record in the service's recover database");
    // Put back only from a backup of the service's Backup folder whose
    // bytes the record proves, the file held from the check to the end of
    // the restore (a spent backup puts nothing back).
    CSystemScannerServiceWrapper scanner;
    CString refusal;
    const BYTE back =
        CRecoverRestore::Restore(scanner.GetRegistry(), recorded, CRecoverRestore::Unhashed::Refuse, &refusal);
    if (!refusal.IsEmpty())
        return RefuseRequest(kRecover, refusal);
    if (!back)
        return 0;
    // What is back leaves the databases: the console user's programs may not
    // write the program folder that holds them.
    if (!CRecoverDatabase::RemoveRecords({recorded}))
        AddServiceLogEntry(L"Recover: the entry is back, its record could not be dropped");
    return 1;
}
