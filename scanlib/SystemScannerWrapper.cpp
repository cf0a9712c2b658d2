#include "scanlib/SystemScannerWrapper.h"
#include "foundation/handles/KernelHandle.h"
#include "scanlib/LibraryCategories.h"
#include "scanlib/ScanHistory.h"
#include "suite/foundation/PipeRecords.h"
#include <ctime>
#include <vector>

using hivecomb::kCategoryCount;

namespace {

// Texts of 260 characters or more do not fit the records the entries travel in.
constexpr int kLongestText = 259;

// Whether anything reads the debugger output: a debugger, or a program that
// listens for it (it made the event the output's writers wait for). Each
// write costs a round trip through the system, so the relay writes the
// entries' texts only when one reads them.
bool HasDebugOutputReader()
{
    if (IsDebuggerPresent())
        return true;
    return static_cast<bool>(KernelHandle(OpenEventW(SYNCHRONIZE, FALSE, L"DBWIN_BUFFER_READY")));
}

} // namespace

void CSystemScannerWrapper::Call(int message, const CString& key, const CString& value, const CString& data,
                                 BYTE childFlag, int categoryId, int kind, const CString& name, BYTE adminFlag,
                                 int count)
{
    hivecomb::ScanCallback callback = m_callback;
    if (!callback)
        return;
    CString k = key, v = value, d = data, n = name;
    callback(message, &k, &v, &d, childFlag, categoryId, kind, &n, adminFlag, count);
}

void CSystemScannerWrapper::OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                         int categoryId, int kind, const CString& name, BYTE flag2, int count)
{
    const int id = hivecomb::LibraryCategoryOf(categoryId);
    if (id < 0)
        return;
    {
        std::lock_guard<std::mutex> hold(m_lastScanLock);
        m_scanning[id].insert(hivecomb::DigestOfFound(key, value, data, name));
    }
    ReportEntry(key, value, data, flag1, id, kind, name, flag2, count);
}

void CSystemScannerWrapper::OnIgnoreEntry(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                          int categoryId, int kind, const CString& name, BYTE adminFlag, int count)
{
    const int id = hivecomb::LibraryCategoryOf(categoryId);
    if (id >= 0)
        ReportEntry(key, value, data, flag1, id, kind, name, adminFlag, count);
}

void CSystemScannerWrapper::OnScanProgress(int code)
{
    const bool after = code >= PROGRESS_END_OFFSET;
    const int id = hivecomb::LibraryCategoryOf(after ? code - PROGRESS_END_OFFSET : code);
    if (id >= 0)
        Call(hivecomb::kEntryOrProgress, L"", L"", L"", 0, -1, after ? id + kCategoryCount : id, L"", 0, 0);
}

void CSystemScannerWrapper::Notify(int message) { Call(message, L"", L"", L"", 0, -1, -1, L"", 0, 0); }

void CSystemScannerWrapper::ReportEntry(const CString& key, const CString& value, const CString& data,
                                        BYTE childFlag, int categoryId, int kind, const CString& name,
                                        BYTE adminFlag, int count)
{
    if (!m_callback || name.GetLength() > kLongestText || key.GetLength() > kLongestText ||
        value.GetLength() > kLongestText || data.GetLength() > kLongestText)
        return;
    Call(m_messageId, key, value, data, childFlag, categoryId, kind, name, adminFlag, count);

    // The texts fit the record's 260 characters (checked above); the tree
    // copies them, so the record points at the entry's own.
    const CString* texts[4] = {&name, &key, &value, &data};
    suite::FoundItemRecord record{};
    record.code = static_cast<uint16_t>(m_messageId);
    record.kind = static_cast<uint8_t>(kind);
    record.timeFound = static_cast<int64_t>(std::time(nullptr));
    for (int i = 0; i < 4; ++i) {
        record.texts[i] = const_cast<wchar_t*>(static_cast<LPCWSTR>(*texts[i]));
        if (m_debugOutput)
            OutputDebugStringW(record.texts[i]);
    }
    std::lock_guard<std::mutex> hold(m_historyLock);
    m_found.AppendItem(++m_entryCounter, record);
}

void CSystemScannerWrapper::DecodeCategoryMask(const BYTE mask[3], int ids[kCategoryCount])
{
    for (int i = 0; i < kCategoryCount; ++i)
        ids[i] = -1;
    const std::vector<int> chosen = suite::DecodeCategoryMask(mask);
    for (size_t i = 0; i < chosen.size() && i < size_t(kCategoryCount); ++i)
        ids[i] = chosen[i];
}

void CSystemScannerWrapper::RunScan(hivecomb::ScanCallback callback, const BYTE mask[3])
{
    m_callback = callback;
    m_messageId = hivecomb::kEntryOrProgress;
    BYTE copy[3] = {mask[0], mask[1], mask[2]};
    DecodeCategoryMask(copy, m_ids);
    {
        std::lock_guard<std::mutex> hold(m_lastScanLock);
        m_scanning.clear();
    }
    // A stop of an earlier scan ends with it: both stop flags start clear.
    SetStopFlag(0);
    m_debugOutput = HasDebugOutputReader();
    int engineIds[kCategoryCount];
    for (int i = 0; i < kCategoryCount; ++i)
        engineIds[i] = m_ids[i] < 0 ? -1 : hivecomb::EngineCategoryOf(m_ids[i]);
    const bool ranThrough = StartSanning(engineIds) != 0;
    if (ranThrough)
        SaveScanHistory();
    {
        // The scanned categories' findings are this scan's now; a stopped
        // scan only adds what it saw.
        std::lock_guard<std::mutex> hold(m_lastScanLock);
        for (int i = 0; i < kCategoryCount && m_ids[i] >= 0; ++i) {
            Findings& latest = m_lastScan[m_ids[i]];
            Findings& seen = m_scanning[m_ids[i]];
            if (ranThrough)
                latest.swap(seen);
            else
                latest.insert(seen.begin(), seen.end());
        }
        m_scanning.clear();
    }
    Notify(hivecomb::kScanFinished);
}

void CSystemScannerWrapper::RunIgnoreListing(hivecomb::ScanCallback callback)
{
    m_callback = callback;
    m_messageId = hivecomb::kIgnoreEntry;
    LoadIgnoreList();
    Notify(hivecomb::kIgnoreListDone);
}

void CSystemScannerWrapper::SaveScanHistory()
{
    std::lock_guard<std::mutex> hold(m_historyLock);
    try {
        hivecomb::MergeIntoHistory(m_found, static_cast<int64_t>(std::time(nullptr)));
    } catch (...) {
    }
    m_found.RemoveAll();
}

bool CSystemScannerWrapper::WasFoundByLastScan(const CString& key, const CString& value, const CString& data,
                                               const CString& name) const
{
    const hivecomb::FoundDigest found = hivecomb::DigestOfFound(key, value, data, name);
    std::lock_guard<std::mutex> hold(m_lastScanLock);
    for (const auto& [id, latest] : m_lastScan)
        if (latest.count(found))
            return true;
    return false;
}

void CSystemScannerWrapper::ForgetFound(const CString& key, const CString& value, const CString& data,
                                        const CString& name)
{
    const hivecomb::FoundDigest found = hivecomb::DigestOfFound(key, value, data, name);
    std::lock_guard<std::mutex> hold(m_lastScanLock);
    for (auto& [id, latest] : m_lastScan)
        latest.erase(found);
}
