// The registry cleaner pages' privileged requests, in Veltrix.exe: they go
// through the application's forwarders, which send nothing (and answer 0 at
// once, with a log line) while the service is not running, where a page's
// own link would wait out its time-outs.
#include "app/VantorelApp.h"
#include "cleaner/DefragmentDlg.h"
#include "cleaner/RegistryBackup.h"
#include "cleaner/RestorePoint.h"

void CVantorelApp::RouteCleanerPagesThroughForwarders()
{
    CDefragmentDlg::s_serviceDefrag = [this](UINT64* before, UINT64* after, UINT64* percent, BYTE mode) {
        return DefragUsingService(before, after, percent, mode);
    };
    CRestorePoint::s_serviceCreate = [this](LPCWSTR description, CString& sequence, int& result) {
        return CreateRestorePointUsingService(description, sequence, result);
    };
    CRegistryBackup::s_service = {
        [this] { return CheckBackupSpaceUsingService(); },
        [this](LPCWSTR folder) { return StartBackupUsingService(folder); },
        [this](LPCWSTR folder) { return RestoreBackupUsingService(folder); },
        [this](LPCWSTR folder) { return DeleteBackupUsingService(folder); },
    };
}
