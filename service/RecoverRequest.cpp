// Recover: one removed entry put back, only as the service's own recover
// database records it, from a backup file in the service's own Backup folder.
#include "service/VistaServiceApp.h"
#include "engine/undo/BackupFiles.h"
#include "engine/undo/RecoverDatabase.h"
#include "service/LinkWorker.h"
#include "service/RequestChecks.h"
#include "service/ScannerServiceWrapper.h"
#include "service/ServiceLog.h"

namespace {

const LPCWSTR kRecover = L"recover";

bool IsRecorded(const CRecoverRecord& wanted)
{
    for (const CRecoverRecord& record : CRecoverDatabase::ReadAll())
        if (record.key == wanted.key && record.value == wanted.value && record.data == wanted.data &&
            record.valueType == wanted.valueType && record.backupFile == wanted.backupFile)
            return true;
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
    if (!IsRecorded(record))
        return RefuseRequest(kRecover, L"no such record in the service's recover database");
    if (record.backupFile != L"-" && !CBackupFiles::IsBackupOf(record))
        return RefuseRequest(kRecover, L"the backup file is not the record's backup in the service's Backup folder");
    CSystemScannerServiceWrapper scanner;
    return scanner.Recover(record.key, record.value, record.data, record.valueType, record.backupFile);
}
