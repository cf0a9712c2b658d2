/*
 * Answers whether a requested entry is among what a scan of its category found, and scans only
 * when the kept result no longer fits. Find compares the kept scan with the user, the
 * show-administrator flag and a stamp of the ignore files, rescans on a mismatch, then looks the
 * entry up by a text built from key, value and data. A rescan also destroys the scanner that
 * Remover hands out, so a reference from Remover must not be kept across a call of Find. No lock
 * is taken here: the caller keeps an object to one thread at a time.
 */
#include "service/ScanFindings.h"
#include "engine/scan/CategoryTable.h"
#include "foundation/sysinfo/ProductInfo.h"
#include "service/FoundEntryChecks.h"

// Key and value are lowered because registry names ignore case, while data must match exactly. The
// line feeds keep the parts apart, so "ab" with "c" and "a" with "bc" give different texts.
std::wstring CScanFindings::LookupText(const CString& key, const CString& value, const CString& data)
{
    CString lowerKey = key, lowerValue = value;
    lowerKey.MakeLower();
    lowerValue.MakeLower();
    return lowerKey.str() + L'\n' + lowerValue.str() + L'\n' + data.str();
}

namespace {

bool IsRecent(ULONGLONG lookedAt, ULONGLONG now)
{
    // Zero means never looked. With a limit of 50, a look at tick 1000 serves through tick 1049
    // and is repeated at 1050.
    return lookedAt && now - lookedAt < CScanFindings::kSettingsLookMs;
}

} // namespace

BYTE CScanFindings::ShowAdminIgnoreDb()
{
    const ULONGLONG now = GetTickCount64();
    if (!IsRecent(m_showAdminReadAt, now)) {
        m_showAdmin = CSystemScanner::ReadShowAdminIgnoreDb();
        m_showAdminReadAt = now;
    }
    return m_showAdmin;
}

CString CScanFindings::IgnoreStamp(int categoryId)
{
    const ULONGLONG now = GetTickCount64();
    // The first use of a category creates its look with time 0, which IsRecent rejects, so the
    // file facts are read at once.
    SettingsLook& look = m_stampLooks[categoryId];
    if (!IsRecent(look.at, now)) {
        look.stamp = ReadIgnoreStamp(categoryId);
        look.at = now;
    }
    return look.stamp;
}

CString CScanFindings::ReadIgnoreStamp(int categoryId)
{
    const CString folder = CProductInfo::GetInstallPath();
    CString stamp;
    // The order of the files is part of the stamp, since stamps are compared as whole texts.
    for (const CString& file : {folder + L"IgnoreKeys.ini", folder + L"IgnorePath.ini",
                                folder + ScanCategories().GetIgnoreFile(categoryId)}) {
        WIN32_FILE_ATTRIBUTE_DATA facts = {};
        if (!GetFileAttributesExW(file, GetFileExInfoStandard, &facts)) {
            // A file that cannot be looked at still leaves a mark, so creating or deleting an
            // ignore file changes the stamp as an edit does.
            stamp += L"-|";
            continue;
        }
        CString line;
        line.Format(L"%lu.%lu.%lu.%lu|", facts.nFileSizeHigh, facts.nFileSizeLow, facts.ftLastWriteTime.dwHighDateTime,
                    facts.ftLastWriteTime.dwLowDateTime);
        stamp += line;
    }
    return stamp;
}

bool CScanFindings::IsCurrent(const CategoryScan& scan, const CString& userSid, BYTE showAdmin,
                              const CString& stamp) const
{
    // A time of 0 marks a category never scanned or whose last scan failed. Otherwise findings
    // serve up to an age of 119999 ms, and at 120000 the category is scanned again.
    return scan.scannedAt && GetTickCount64() - scan.scannedAt < kLifetimeMs &&
           scan.userSid.CompareNoCase(userSid) == 0 && scan.showAdmin == showAdmin && scan.ignoreStamp == stamp;
}

void CScanFindings::Rescan(int categoryId, CategoryScan& scan)
{
    if (m_beforeScan)
        m_beforeScan();
    scan.findings.clear();
    // Cleared before the scan starts, so the early return after a failure leaves the category
    // empty and not current, and the next Find tries again.
    scan.scannedAt = 0;
    m_remover.reset();
    CSystemScannerServiceWrapper scanner;
    scanner.SetShowAdminIgnoreDb(scan.showAdmin);
    // The paths as the scan saw them: the disk taken as unchanged from the
    // scan's start, the scan's own answers kept for the missing paths.
    CPathExpander& expander = scanner.GetPathExpander();
    expander.OpenAnswerScope();
    std::vector<FoundEntry> found;
    if (!scanner.ScanCategory(categoryId, found)) {
        expander.CloseAnswerScope();
        return;
    }
    CEntryStateReader states;
    for (FoundEntry& entry : found) {
        // Missing paths are worked out while the answer scope is still open, so they rest on the
        // same view of the disk as the scan.
        CachedFinding finding{entry.key, entry.value, entry.data, MissingPaths(expander, entry),
                              states.StateOf(entry.key, entry.value)};
        // emplace leaves an existing element alone: of two entries with the same lookup text, the
        // first one found stays.
        scan.findings.emplace(LookupText(entry.key, entry.value, entry.data), std::move(finding));
    }
    expander.CloseAnswerScope();
    // Taken at the end, so the seconds a scan needs do not shorten the life of its findings.
    scan.scannedAt = GetTickCount64();
}

CSystemScannerServiceWrapper& CScanFindings::Remover()
{
    const ULONGLONG now = GetTickCount64();
    if (!m_remover) {
        m_remover = std::make_unique<CSystemScannerServiceWrapper>();
        m_remover->GetPathExpander().OpenAnswerScope();
        // The age counts from the opening of the scope, not from its last use, so even a steady
        // run of requests gets fresh answers after two seconds.
        m_answersSince = now;
    } else if (now - m_answersSince >= kAnswersLifetimeMs) {
        // Reopened: every answer forgotten.
        m_remover->GetPathExpander().CloseAnswerScope();
        m_remover->GetPathExpander().OpenAnswerScope();
        m_answersSince = now;
    }
    return *m_remover;
}

bool CScanFindings::Find(int categoryId, const CString& userSid, BYTE showAdmin, const CString& key,
                         const CString& otherKeyForm, const CString& value, const CString& data, CachedFinding& found)
{
    CategoryScan& scan = m_scans[categoryId];
    // Taken before the scan: a change while it runs makes the next request scan again.
    const CString stamp = IgnoreStamp(categoryId);
    bool scanned = false;
    if (!IsCurrent(scan, userSid, showAdmin, stamp)) {
        // Stored before Rescan, which reads the flag from this record to set up its scanner.
        scan.userSid = userSid;
        scan.showAdmin = showAdmin;
        scan.ignoreStamp = stamp;
        Rescan(categoryId, scan);
        scanned = true;
    }
    if (Lookup(scan, key, otherKeyForm, value, data, found))
        return true;
    // An entry that is there now may have come after the scan: scanned again.
    // A request for one that is not there costs no scan.
    if (scanned || !IsStillThere(key, value))
        return false;
    // Reached only when the kept scan was used, so one call of Find scans at most once. User, flag
    // and stamp were just found equal and need no update.
    Rescan(categoryId, scan);
    return Lookup(scan, key, otherKeyForm, value, data, found);
}

bool CScanFindings::Lookup(const CategoryScan& scan, const CString& key, const CString& otherKeyForm,
                           const CString& value, const CString& data, CachedFinding& found)
{
    for (const CString& form : {key, otherKeyForm}) {
        auto hit = scan.findings.find(LookupText(form, value, data));
        if (hit != scan.findings.end()) {
            // Copied out, so the caller's finding outlives a later rescan or Forget. On a miss the
            // caller's object is left untouched.
            found = hit->second;
            return true;
        }
    }
    return false;
}

// The category's scan stays current. If the same entry comes back later, its lookup misses and
// Find scans again because the entry is there.
void CScanFindings::Forget(int categoryId, const CachedFinding& finding)
{
    auto scan = m_scans.find(categoryId);
    if (scan != m_scans.end())
        scan->second.findings.erase(LookupText(finding.key, finding.value, finding.data));
}
