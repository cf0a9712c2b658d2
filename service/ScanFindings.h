// CScanFindings: what the service's latest scan of each category found, for
// the user it scanned for. A clean sends one request per entry; the first
// request of a category scans it, the others are checked against what that
// scan found, for a bounded time, and against the entry as it is now
// (FoundEntryChecks.h): the service still removes only what its own scan
// finds, at the cost of one scan per category and clean. A request for an
// entry that is there but not among the findings scans again, as every
// request did before.
#pragma once
#include "service/ScannerServiceWrapper.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

// One entry a scan found, with the paths it names that were missing then
// and what the registry entry held (RegistryEntryState of FoundEntryChecks.h).
struct CachedFinding {
    CString key;
    CString value;
    CString data;
    std::vector<CString> missingPaths;
    std::wstring state;
};

class CScanFindings {
public:
    // beforeScan is called on the caller's thread before each scan of a
    // category, which can take seconds: whatever the caller holds that others
    // wait for is given back there.
    explicit CScanFindings(std::function<void()> beforeScan = {}) : m_beforeScan(std::move(beforeScan)) {}

    // How long one scan's findings serve requests.
    static constexpr ULONGLONG kLifetimeMs = 2 * 60 * 1000;

    // Looks for the entry (its key in either form) among the findings of the
    // category's latest scan for the user. The category is scanned first
    // when it has no findings for that user and show-administrator flag yet,
    // when they are older than kLifetimeMs or when an ignore file the scan
    // read has changed since; and again when the findings lack an entry that
    // is there now. False when not found, or when the scan could not read
    // the category's ignore list.
    bool Find(int categoryId, const CString& userSid, BYTE showAdmin, const CString& key, const CString& otherKeyForm,
              const CString& value, const CString& data, CachedFinding& found);
    // The show-administrator flag of the scan settings
    // (CSystemScanner::ReadShowAdminIgnoreDb), read again when the last
    // read is kSettingsLookMs old: a clean's requests come far closer.
    BYTE ShowAdminIgnoreDb();
    static constexpr ULONGLONG kSettingsLookMs = 50;
    // Drops a finding the service removed.
    void Forget(int categoryId, const CachedFinding& finding);
    // The scanner that removes the findings and tests their paths: made
    // afresh with each scan, and never scanning itself (a scan loads other
    // users' hives, which only the end of its scanner unloads). Its path
    // expander remembers what it found on the disk for kAnswersLifetimeMs,
    // as a scan's walk does, so that a clean's requests test the folders
    // they share once.
    CSystemScannerServiceWrapper& Remover();
    static constexpr ULONGLONG kAnswersLifetimeMs = 2000;

private:
    struct CategoryScan {
        CString userSid;
        BYTE showAdmin = 0;
        ULONGLONG scannedAt = 0;
        CString ignoreStamp;
        std::unordered_map<std::wstring, CachedFinding> findings;
    };

    static std::wstring LookupText(const CString& key, const CString& value, const CString& data);
    // The size and time of last change of each ignore file a scan of the
    // category reads, looked at again when the last look is kSettingsLookMs old.
    CString IgnoreStamp(int categoryId);
    static CString ReadIgnoreStamp(int categoryId);
    struct SettingsLook {
        ULONGLONG at = 0;
        CString stamp;
    };
    bool IsCurrent(const CategoryScan& scan, const CString& userSid, BYTE showAdmin, const CString& stamp) const;
    void Rescan(int categoryId, CategoryScan& scan);
    static bool Lookup(const CategoryScan& scan, const CString& key, const CString& otherKeyForm,
                       const CString& value, const CString& data, CachedFinding& found);

    std::function<void()> m_beforeScan;
    std::map<int, CategoryScan> m_scans;
    std::map<int, SettingsLook> m_stampLooks;
    ULONGLONG m_showAdminReadAt = 0;
    BYTE m_showAdmin = 0;
    std::unique_ptr<CSystemScannerServiceWrapper> m_remover;
    ULONGLONG m_answersSince = 0;
};
