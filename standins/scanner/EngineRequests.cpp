/*
 * Serves registry cleaner and defragmenter requests by calling functions loaded from Hivecomb.dll
 * and passing the outcome to a sink as event records. ServeWithEngine picks the route by request
 * code: scans, ignore listings, analysis and defragmenting run on one worker thread, single-entry
 * changes run on the caller's thread, and the stops call straight through. The first two routes
 * take g_engineLock before setting g_sink and g_eventSize, which Relay and the answer functions
 * read. LoadEngine has to succeed before requests are served, and WaitForEngine joins the last job
 * at the end.
 */
#include "standins/scanner/EngineRequests.h"
#include "scanlib/HivecombExports.h"
#include "suite/foundation/PipeRecords.h"
#include <cstring>
#include <cwchar>
#include <mutex>
#include <thread>

namespace standin {

namespace {

struct Engine {
    hivecomb::StartScanningFn startScanning = nullptr;
    hivecomb::StopScanningFn stopScanning = nullptr;
    hivecomb::RecordRequestFn quarantine = nullptr, recover = nullptr, addIgnore = nullptr, removeIgnore = nullptr;
    hivecomb::UpdateRemoveDBFn updateRemoveDB = nullptr;
    hivecomb::LoadIgnoreListFn loadIgnoreList = nullptr;
    hivecomb::HiveSizesFn analyze = nullptr, defrag = nullptr;
    hivecomb::StopAnalyzingFn stopAnalyzing = nullptr;
} g_engine;
// Where the library keeps the recover list: beside it.
std::wstring g_engineFolder;

// One library call at a time, the two stops aside.
std::mutex g_engineLock;
std::thread g_worker;
std::mutex g_workerLock;
// The sink and record size of the call running on the worker.
EventSink g_sink;
size_t g_eventSize = suite::kLibraryEventRecordSize;

template <class F>
bool Find(HMODULE module, const char* name, F& function)
{
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

void Copy(wchar_t* field, size_t units, const wchar_t* text)
{
    // wcsncpy writes no terminator when the text fills the count, so the last unit is set by hand;
    // a 260-unit field keeps at most 259 characters.
    wcsncpy(field, text, units - 1);
    field[units - 1] = 0;
}

// Pads the record with zeros up to g_eventSize, which must be at least sizeof rc for the copy to
// fit.
std::vector<BYTE> EventOf(const suite::RCPipeRecord& rc)
{
    std::vector<BYTE> record(g_eventSize, 0);
    std::memcpy(record.data(), &rc, sizeof rc);
    return record;
}

// Callback given to the library for scans and ignore listings: message becomes the record's code,
// and the four strings must be non-null because they are dereferenced.
void Relay(int32_t message, CString* key, CString* value, CString* data, BYTE child, int32_t category,
           int32_t kind, CString* name, BYTE admin, int32_t count)
{
    suite::RCPipeRecord rc{};
    rc.code = message;
    rc.categoryId = category;
    rc.entryCount = count;
    rc.entryKind = kind;
    rc.firstFlag = child;
    rc.secondFlag = admin;
    Copy(rc.key, std::size(rc.key), *key);
    Copy(rc.valueName, std::size(rc.valueName), *value);
    Copy(rc.data, std::size(rc.data), *data);
    Copy(rc.categoryOrBackup, std::size(rc.categoryOrBackup), *name);
    if (g_sink)
        g_sink(EventOf(rc));
}

void OnWorker(std::function<void()> work)
{
    std::lock_guard<std::mutex> hold(g_workerLock);
    // A finished thread stays joinable, and assigning over a joinable std::thread ends the
    // process, so the previous job is joined first. A caller that comes while a job runs therefore
    // waits here until it ends.
    if (g_worker.joinable())
        g_worker.join();
    g_worker = std::thread([work] {
        std::lock_guard<std::mutex> engine(g_engineLock);
        work();
    });
}

// A text field as the library reads it: empty when it has no terminator.
CString Field(const wchar_t* field, size_t units)
{
    const size_t length = wcsnlen(field, units);
    return length == units ? CString() : CString(field, static_cast<int>(length));
}

// Whether the stand-in speaks only what the pipe's records give a scanner to
// say: then no removal, restore or ignore-list change is confirmed.
bool g_partsOnly = false;

// The recover list's size, -1 when there is none.
LONGLONG RecoverListSize()
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW((g_engineFolder + L"NewRecoverDB.db").c_str(), GetFileExInfoStandard, &data))
        return -1;
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined; high 1
    // and low 0 give 4294967296.
    return (LONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// result arrives as an evaluated argument, so the library call has already been made even when
// g_partsOnly holds back the record.
void Answer(const suite::RCPipeRecord& request, BYTE result)
{
    if (g_partsOnly)
        return;
    suite::RCPipeRecord rc = request;
    rc.entryCount = result;
    g_sink(EventOf(rc));
}

void AnswerSizes(int32_t code, BYTE result, uint64_t before, uint64_t after, uint64_t percent)
{
    suite::DefragmenterRecord answer{};
    answer.code = result ? code : suite::kDefragmenterFailed;
    answer.sizeBeforeKb = before;
    answer.sizeAfterKb = after;
    answer.percent = percent;
    answer.result = result;
    std::vector<BYTE> record(g_eventSize, 0);
    std::memcpy(record.data(), &answer, sizeof answer);
    g_sink(record);
}

} // namespace

void SpeakOnlyTheParts(bool partsOnly) { g_partsOnly = partsOnly; }

// folder must end in a backslash, since file names are appended to it directly. The module is not
// freed here, which keeps the stored pointers valid.
bool LoadEngine(const std::wstring& folder)
{
    g_engineFolder = folder;
    HMODULE module = LoadLibraryW((folder + L"Hivecomb.dll").c_str());
    Engine& e = g_engine;
    return module && Find(module, "StartScanning", e.startScanning) && Find(module, "StopScanning", e.stopScanning) &&
           Find(module, "PerformRCQuarantine", e.quarantine) && Find(module, "PerformRCRecover", e.recover) &&
           Find(module, "AddEntryInIgnoreDB", e.addIgnore) && Find(module, "RemoveEntryFromIgnoreDB", e.removeIgnore) &&
           Find(module, "UpdateRemoveDB", e.updateRemoveDB) && Find(module, "LoadIgnoreList", e.loadIgnoreList) &&
           Find(module, "Analyze", e.analyze) && Find(module, "Defrag", e.defrag) &&
           Find(module, "StopAnalyzing", e.stopAnalyzing);
}

// True means the request was taken, not that it succeeded; a worker job may still be running on
// return.
bool ServeWithEngine(const BYTE* request, size_t eventSize, const EventSink& send)
{
    if (!g_engine.startScanning)
        return false;
    suite::RCPipeRecord rc;
    std::memcpy(&rc, request, sizeof rc);
    const Engine& e = g_engine;
    auto bySink = [&](std::function<void()> work) {
        OnWorker([work, send, eventSize] {
            g_sink = send;
            g_eventSize = eventSize;
            work();
        });
    };
    auto now = [&](std::function<void()> work) {
        // Waits for a running worker job, so a fix requested during a scan is made only after the
        // scan call returns.
        std::lock_guard<std::mutex> hold(g_engineLock);
        g_sink = send;
        g_eventSize = eventSize;
        work();
    };
    switch (rc.code) {
    case suite::kStartRegistryScan:
        bySink([rc, e] { e.startScanning(&Relay, &rc); });
        return true;
    case suite::kStopRegistryScan:
        // Takes no lock: the scan holds g_engineLock until it returns, so waiting for it would
        // make the stop too late.
        e.stopScanning(1);
        return true;
    case suite::kIgnoreListEntry:
        bySink([e] { e.loadIgnoreList(&Relay, 1); });
        return true;
    case suite::kFixRegistryEntry:
        now([&] { Answer(rc, e.quarantine(nullptr, &rc)); });
        return true;
    case suite::kRecoverRegistryEntry:
        now([&] { Answer(rc, e.recover(nullptr, &rc)); });
        return true;
    case suite::kIgnoreRegistryEntry:
        now([&] { Answer(rc, e.addIgnore(nullptr, &rc)); });
        return true;
    case suite::kUnignoreRegistryEntry:
        now([&] { Answer(rc, e.removeIgnore(nullptr, &rc)); });
        return true;
    case suite::kRewriteRecoverEntry:
        now([&] {
            const CString key = Field(rc.key, std::size(rc.key)), value = Field(rc.valueName, std::size(rc.valueName)),
                          data = Field(rc.data, std::size(rc.data)),
                          backup = Field(rc.categoryOrBackup, std::size(rc.categoryOrBackup)),
                          name = Field(rc.categoryName, std::size(rc.categoryName));
            // The library answers nothing: the record is done when the list
            // grew by it.
            const LONGLONG before = RecoverListSize();
            // Without a key or name the library is not called, so this request adds nothing to the
            // list. A list that grows from 4096 to 4200 bytes answers 1, as does one that did not
            // exist before.
            if (!key.IsEmpty() && !name.IsEmpty())
                e.updateRemoveDB(key, value, data, name, backup);
            Answer(rc, RecoverListSize() > before ? 1 : 0);
        });
        return true;
    case suite::kAnalyzeHives:
    case suite::kDefragmentHives: {
        const int32_t code = rc.code;
        bySink([code, e] {
            uint64_t before = 0, after = 0, percent = 0;
            const BYTE result = code == suite::kAnalyzeHives ? e.analyze(&before, &after, &percent)
                                                             : e.defrag(&before, &after, &percent);
            AnswerSizes(code == suite::kAnalyzeHives ? suite::kAnalyzeResult : suite::kDefragmentResult, result, before,
                        after, percent);
        });
        return true;
    }
    case suite::kStopDefragmenter:
        e.stopAnalyzing();
        return true;
    default:
        return false;
    }
}

// Joins the last job before the process ends, because destroying a joinable std::thread terminates
// the program.
void WaitForEngine()
{
    std::lock_guard<std::mutex> hold(g_workerLock);
    if (g_worker.joinable())
        g_worker.join();
}

} // namespace standin
