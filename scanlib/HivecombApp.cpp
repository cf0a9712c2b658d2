// Hivecomb.dll: the scan engine behind plain exports. The library holds one
// scanner and one defragmenter for its whole load; every export works on
// them, on the caller's thread. They are made at the first export's call, not
// while the library is loaded: the scanner's construction reads the shell's
// folders, which must not happen under the loader's lock.
#include "engine/defrag/Defragger.h"
#include "engine/scan/EngineBuild.h"
#include "foundation/logs/Log.h"
#include "scanlib/HivecombExports.h"
#include "scanlib/LibraryCategories.h"
#include "scanlib/LibraryLog.h"
#include "scanlib/RecordFields.h"
#include "scanlib/RecoverChecks.h"
#include "scanlib/SystemScannerWrapper.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/ProductInfo.h"
#include <mutex>
#include <new>

using namespace hivecomb;

namespace {

CSystemScannerWrapper* g_scanner = nullptr;
CDefragger* g_defragger = nullptr;

std::once_flag g_made;

void CreateObjects()
{
    std::call_once(g_made, [] {
        suite::CProductInfo product;
        engine::SetFilesFolder(product.GetInstallPath().c_str());
        // The ignore lists lie in the product key's AppFolder; without it none is read.
        engine::SetIgnoreListFolder(product.GetRCInstallPath().c_str());
        engine::SetLogWriter(&WriteScanLog);
        g_scanner = new (std::nothrow) CSystemScannerWrapper();
        g_defragger = new (std::nothrow) CDefragger();
    });
}

CSystemScannerWrapper* Scanner()
{
    CreateObjects();
    return g_scanner;
}

CDefragger* Defragger()
{
    CreateObjects();
    return g_defragger;
}

void DestroyObjects()
{
    delete g_scanner;
    delete g_defragger;
    g_scanner = nullptr;
    g_defragger = nullptr;
    engine::SetLogWriter(nullptr);
}

// An analysis or a compaction, then the sizes of the analysis (left as they
// are when it listed no hives). A stop of an earlier run ends with it.
BYTE RunDefragger(BYTE (CDefragger::*run)(), uint64_t* before, uint64_t* after, uint64_t* percent)
{
    CDefragger* defragger = Defragger();
    if (!defragger)
        return 0;
    defragger->SetStopFlag(0);
    const BYTE result = (defragger->*run)();
    defragger->GetAnalysisResult(before, after, percent);
    return result;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID unloading)
{
    if (reason == DLL_PROCESS_DETACH && !unloading)
        DestroyObjects();
    return TRUE;
}

extern "C" {

void WINAPI StartScanning(ScanCallback callback, const void* record)
{
    if (!record || !Scanner())
        return;
    BYTE mask[3];
    memcpy(mask, static_cast<const BYTE*>(record) + offsetof(suite::RCPipeRecord, categoryMask), 3);
    Scanner()->RunScan(callback, mask);
}

void WINAPI StopScanning(BYTE stop)
{
    if (!Scanner())
        return;
    if (stop)
        Scanner()->SaveScanHistory();
    Scanner()->SetStopFlag(stop);
}

BYTE WINAPI PerformRCQuarantine(void*, const void* record)
{
    RequestFields fields;
    if (!Scanner() || !ReadRequestFields(record, fields))
        return 0;
    if (fields.childFlag)
        return 1;
    if (LibraryCategoryOfName(fields.nameOrBackup) < 0 ||
        !Scanner()->WasFoundByLastScan(fields.key, fields.value, fields.data, fields.nameOrBackup))
        return 0;
    const BYTE removed = Scanner()->Quarantine(fields.key, fields.value, fields.data, fields.childFlag,
                                               fields.nameOrBackup, fields.adminFlag);
    // Removed once: a second request for it finds nothing the scan found.
    if (removed)
        Scanner()->ForgetFound(fields.key, fields.value, fields.data, fields.nameOrBackup);
    return removed;
}

BYTE WINAPI PerformRCRecover(void*, const void* record)
{
    RequestFields fields;
    if (!Scanner() || !ReadRequestFields(record, fields) ||
        !IsRecoverListRecord(fields.key, fields.value, fields.data, fields.valueType, fields.nameOrBackup))
        return 0;
    return Scanner()->Recover(fields.key, fields.value, fields.data, fields.valueType, fields.nameOrBackup);
}

void WINAPI UpdateRemoveDB(const CString& key, const CString& value, const CString& data, const CString& name,
                           const CString& backupFile)
{
    if (!Scanner())
        return;
    if (LibraryCategoryOfName(name) < 0) {
        engine::AddLogEntry(L"Unknow type of Worm: -1");
        return;
    }
    Scanner()->UpdateRemoveDB(key, value, data, name, backupFile);
}

static BYTE ChangeIgnoreList(const void* record, bool add)
{
    RequestFields fields;
    if (!Scanner() || !ReadRequestFields(record, fields))
        return 0;
    if (LibraryCategoryOfName(fields.nameOrBackup) < 0) {
        engine::AddLogEntry(L"Unknow type of WormList: -1");
        return 0;
    }
    return add ? Scanner()->AddEntryInIgnoreDB(fields.key, fields.value, fields.data, fields.childFlag,
                                               fields.nameOrBackup, fields.adminFlag)
               : Scanner()->RemoveEntryFromIgnoreDB(fields.key, fields.value, fields.data, fields.childFlag,
                                                    fields.nameOrBackup, fields.adminFlag);
}

BYTE WINAPI AddEntryInIgnoreDB(void*, const void* record) { return ChangeIgnoreList(record, true); }

BYTE WINAPI RemoveEntryFromIgnoreDB(void*, const void* record) { return ChangeIgnoreList(record, false); }

void WINAPI LoadIgnoreList(ScanCallback callback, INT_PTR load)
{
    if (load && Scanner())
        Scanner()->RunIgnoreListing(callback);
}

BYTE WINAPI Analyze(uint64_t* before, uint64_t* after, uint64_t* percent)
{
    return RunDefragger(&CDefragger::Analyze, before, after, percent);
}

BYTE WINAPI Defrag(uint64_t* before, uint64_t* after, uint64_t* percent)
{
    return RunDefragger(&CDefragger::Defrag, before, after, percent);
}

void WINAPI StopAnalyzing()
{
    if (Defragger())
        Defragger()->SetStopFlag(1);
}

} // extern "C"
