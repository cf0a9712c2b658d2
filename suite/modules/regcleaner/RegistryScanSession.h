// CRegistryScanSession: the start and the stop of a registry scan, without a
// window. Start hands the scan request (900) to the scanner on a thread of
// its own at once; Stop asks for the end. The two are ordered: a stop asked
// before the request went out keeps it from going out at all (the scan then
// never starts), and a stop asked while it goes out waits for it and then
// sends the stop request (901), so the scanner never gets a stop before the
// scan it stops.
//
// The scan's records (902, 906) come to TakeRecord on the thread that gets
// them: the session keeps the count of the entries found and the category
// the scanner is in, logs both to the scan's log, and tells the scan's
// progress through its sink's status line; the caller shows the entries.
#pragma once
#include "foundation/handles/KernelHandle.h"
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/modules/regcleaner/ScannerRecordText.h"
#include <windows.h>
#include <cstdint>
#include <functional>
#include <mutex>

namespace suite::regcleaner {

class CRegistryScanSession {
public:
    // How a start ended: the request was delivered, it could not be
    // delivered, or a stop came first and it was never sent.
    enum class Start { Sent, NotDelivered, StoppedFirst };
    // What a stop did: told the scanner, could not tell it, or found no scan
    // request sent (none will be).
    enum class Stop { Sent, NotDelivered, NothingSent };

    // send hands one request record to the scanner (true when delivered).
    using Sender = std::function<bool(const RCPipeRecord&)>;
    // Called on the session's thread when the start has ended.
    using StartListener = std::function<void(Start)>;

    // What a record of the scanner was to the scan.
    enum class Record { NotTheScans, Progress, Found, Skipped, Finished };

    // progress: where the scan's status texts go (null: nowhere; not owned).
    explicit CRegistryScanSession(Sender send, IRunProgressSink* progress = nullptr)
        : m_send(std::move(send)), m_progress(progress)
    {
    }
    ~CRegistryScanSession() { Join(); }
    CRegistryScanSession(const CRegistryScanSession&) = delete;
    CRegistryScanSession& operator=(const CRegistryScanSession&) = delete;

    // Begins a scan of the mask's categories (a start still under way is
    // waited for first); false when no thread could be started, and then
    // nothing is sent.
    bool BeginScan(const uint8_t mask[3], StartListener started);
    // From any thread: stops the scan begun last.
    Stop RequestStop();
    bool IsStopRequested() const { return m_stop.IsRequested(); }
    // Waits until the start has ended.
    void Join();

    // A record of the scanner whose texts were read: progress (902 of
    // category -1), an entry found (902; those of the temporary-file
    // categories 18 and 19 are skipped), or the scan's end (906).
    Record TakeRecord(const RCPipeRecord& record, const EntryTexts& texts);
    // The entries found by the scan begun last, less those forgotten.
    int FoundCount() const { return m_found; }
    void ForgetFound(int count) { m_found = m_found > count ? m_found - count : 0; }
    // The category the scanner reported last: its id while it scans it, 38 or
    // 39 once it ended a temporary-file category, -1 between categories.
    int CurrentCategory() const { return m_currentCategory; }

private:
    static UINT SendScan(LPVOID session);
    void OnProgress(int code);
    void ShowStatus();

    Sender m_send;
    IRunProgressSink* m_progress;
    StartListener m_started;
    RCPipeRecord m_request{};
    CStopToken m_stop;
    std::mutex m_order;       // a start's check and send, and a stop, one at a time
    bool m_scanSent = false;  // under m_order
    KernelHandle m_thread;
    // On the thread that takes the records.
    int m_found = 0;
    int m_currentCategory = -1;
};

} // namespace suite::regcleaner
