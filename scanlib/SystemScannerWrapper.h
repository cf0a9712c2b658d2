// CSystemScannerWrapper: the library's one scanner. It relays what the engine
// reports to the caller's callback in the library's category numbering,
// turns a request's category mask into the categories to scan, keeps for
// each category the entries of the latest scan of it (the only ones a
// quarantine may remove: a scan of other categories, by another client of
// the scanner, leaves them as they are) and a
// history of every relayed entry, merged into "RegFound.DB" of the product
// folder after each scan that ran through and when a scan is stopped.
#pragma once
#include "engine/scan/SystemScanner.h"
#include "scanlib/FoundDigest.h"
#include "scanlib/HivecombExports.h"
#include "scanlib/LibraryCategories.h"
#include "suite/foundation/U2Info.h"
#include <atomic>
#include <mutex>
#include <string>
#include <map>
#include <unordered_set>

class CSystemScannerWrapper : public CSystemScanner {
public:
    CSystemScannerWrapper() = default;

    void OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE flag1, int categoryId,
                      int kind, const CString& name, BYTE flag2, int count) override;
    void OnIgnoreEntry(const CString& key, const CString& value, const CString& data, BYTE flag1, int categoryId,
                       int kind, const CString& name, BYTE adminFlag, int count) override;
    void OnRecoverEntry(const CString&, const CString&, const CString&, int, int, const CString&) override {}
    void OnScanProgress(int code) override;

    // One found or listed entry, library category id: relayed and recorded
    // unless a text has 260 characters or more.
    void ReportEntry(const CString& key, const CString& value, const CString& data, BYTE childFlag,
                     int categoryId, int kind, const CString& name, BYTE adminFlag, int count);
    void Notify(int message);

    // The body of StartScanning: the categories of the three mask bytes.
    void RunScan(hivecomb::ScanCallback callback, const BYTE mask[3]);
    // The ignore listing with its closing notice.
    void RunIgnoreListing(hivecomb::ScanCallback callback);
    // Library ids of the mask's categories in ascending order, then -1.
    static void DecodeCategoryMask(const BYTE mask[3], int ids[hivecomb::kCategoryCount]);
    // Merges the entries relayed since the last save into RegFound.DB.
    void SaveScanHistory();
    // Whether the latest scan of the entry's category found it (key, value,
    // data, category name), and no later one has ended without it.
    bool WasFoundByLastScan(const CString& key, const CString& value, const CString& data,
                            const CString& name) const;
    void ForgetFound(const CString& key, const CString& value, const CString& data, const CString& name);

private:
    void Call(int message, const CString& key, const CString& value, const CString& data, BYTE childFlag,
              int categoryId, int kind, const CString& name, BYTE adminFlag, int count);

    std::atomic<hivecomb::ScanCallback> m_callback{nullptr};
    int m_messageId = hivecomb::kEntryOrProgress;
    int m_ids[hivecomb::kCategoryCount] = {};
    uint32_t m_entryCounter = 0;
    // Whether the entries' texts go to the debugger output (decided at each scan).
    bool m_debugOutput = true;
    // The found-entry tree and its one lock: a stop saves it on another
    // thread while the scan may still append to it.
    std::mutex m_historyLock;
    suite::CU2Info m_found;
    // Per library category id: what its latest ended scan found, and what
    // the scan under way has found so far (it replaces the first when the
    // scan ran through, and is added to it when the scan was stopped), by
    // the entries' digests.
    using Findings = std::unordered_set<hivecomb::FoundDigest, hivecomb::FoundDigestHash>;
    mutable std::mutex m_lastScanLock;
    std::map<int, Findings> m_lastScan;
    std::map<int, Findings> m_scanning;
};
