// Taking back moves registered for the next start of Windows.
#include "foundation/backups/PendingMoves.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/registry/RegistryKey.h"

namespace {

const wchar_t kSessionManager[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const wchar_t kPendingValue[] = L"PendingFileRenameOperations";

// The path as the pending list names it: "\??\" and the full path
// ("\??\UNC\server\share\..." for a network path, "\\?\" dropped).
CString NtPath(LPCWSTR path)
{
    // The first call returns the size with the terminating null, the second the length without it:
    // 5 and then 4 for "C:\a".
    DWORD chars = GetFullPathNameW(path, 0, nullptr, nullptr);
    CString full;
    if (chars) {
        LPWSTR buffer = full.GetBuffer(static_cast<int>(chars));
        full.ReleaseBuffer(static_cast<int>(GetFullPathNameW(path, chars, buffer, nullptr)));
    }
    // When the full path cannot be had, the path is used as it was given.
    if (full.IsEmpty())
        full = path;
    // Must come before the network test, because "\\?\" starts with two backslashes as well.
    if (full.Left(4) == L"\\\\?\\")
        return L"\\??\\" + full.Mid(4);
    if (full.Left(2) == L"\\\\")
        return L"\\??\\UNC\\" + full.Mid(2);
    return L"\\??\\" + full;
}

// The list's (source, target) pairs; a target is empty for a deletion, so
// the pairs, not empty strings, tell where the list ends.
std::vector<std::pair<CString, CString>> ParsePairs(const std::vector<wchar_t>& data)
{
    std::vector<std::pair<CString, CString>> pairs;
    size_t at = 0;
    // Returns the text up to the next null and steps over that null; at the end of the data it
    // returns an empty string.
    auto next = [&]() {
        size_t start = at;
        while (at < data.size() && data[at])
            ++at;
        CString text(data.data() + start, static_cast<int>(at - start));
        if (at < data.size())
            ++at;
        return text;
    };
    // Read two strings at a time, the data A, B, C, empty, empty gives (A, B) and (C, empty), and
    // then the empty source ends the list.
    while (at < data.size()) {
        CString source = next();
        if (source.IsEmpty())
            break;
        pairs.emplace_back(source, next());
    }
    return pairs;
}

std::vector<wchar_t> JoinPairs(const std::vector<std::pair<CString, CString>>& pairs)
{
    std::vector<wchar_t> data;
    // The added 1 copies each string's own null, so an empty target still takes its place and the
    // pairs stay in step.
    for (const auto& [source, target] : pairs)
        for (const CString* text : {&source, &target})
            data.insert(data.end(), text->GetString(), text->GetString() + text->GetLength() + 1);
    data.push_back(L'\0');
    return data;
}

// A missing value is a successful read of an empty list, since nothing is registered then; other
// errors give false, so that callers do not take them for an empty list.
bool ReadList(HKEY key, std::vector<wchar_t>& data)
{
    DWORD type = 0, size = 0;
    LSTATUS status = RegQueryValueExW(key, kPendingValue, nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) {
        data.clear();
        return true;
    }
    if (status != ERROR_SUCCESS)
        return false;
    // One character more than the stored size, so the data ends with a null even if the value was
    // stored without one. Should the value grow between the two queries, the second one fails.
    data.assign(size / sizeof(wchar_t) + 1, L'\0');
    return RegQueryValueExW(key, kPendingValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
           ERROR_SUCCESS;
}

bool WriteList(HKEY key, const std::vector<std::pair<CString, CString>>& pairs)
{
    // An empty list is stored as no value at all, and a value that is already absent counts as
    // success.
    if (pairs.empty()) {
        LSTATUS status = RegDeleteValueW(key, kPendingValue);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    std::vector<wchar_t> data = JoinPairs(pairs);
    return RegSetValueExW(key, kPendingValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
}

} // namespace

// Reads the whole list, removes one pair for each move and writes the rest back in its old order,
// so registrations made by others survive. After a failed read the loop is skipped and nothing is
// written.
BOOL WithdrawPendingMoves(const std::vector<std::pair<CString, CString>>& moves)
{
    return Guarded({L"WithdrawPendingMoves"}, FALSE, [&]() -> BOOL {
        const RegistryKey key =
            OpenRegistryKey(HKEY_LOCAL_MACHINE, kSessionManager, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY);
        if (!key)
            return FALSE;
        std::vector<wchar_t> data;
        bool read = ReadList(key.Get(), data);
        std::vector<std::pair<CString, CString>> pairs = ParsePairs(data);
        bool allFound = true;
        for (auto move = moves.rbegin(); read && move != moves.rend(); ++move) {
            // The list marks a move that may replace an existing file with "!" before the target,
            // so a move registered without that permission does not match.
            CString source = NtPath(move->first), target = L"!" + NtPath(move->second);
            auto found = pairs.rend();
            // Searches from the end and takes the latest match, so an identical pair registered
            // earlier by someone else stays.
            for (auto pair = pairs.rbegin(); pair != pairs.rend() && found == pairs.rend(); ++pair)
                if (!pair->first.CompareNoCase(source) && !pair->second.CompareNoCase(target))
                    found = pair;
            if (found == pairs.rend())
                allFound = false;
            else
                pairs.erase(std::next(found).base());
        }
        // The list is written before allFound is considered, so the pairs that were found go even
        // when another was missing.
        return read && WriteList(key.Get(), pairs) && allFound;
    });
}

// Only reads the list. One pair is enough for several identical moves, and an empty set of moves
// gives TRUE once the list could be read.
BOOL PendingMovesRegistered(const std::vector<std::pair<CString, CString>>& moves)
{
    return Guarded({L"PendingMovesRegistered"}, FALSE, [&]() -> BOOL {
        const RegistryKey key = OpenRegistryKey(HKEY_LOCAL_MACHINE, kSessionManager, KEY_QUERY_VALUE | KEY_WOW64_64KEY);
        std::vector<wchar_t> data;
        if (!key || !ReadList(key.Get(), data))
            return FALSE;
        const std::vector<std::pair<CString, CString>> pairs = ParsePairs(data);
        for (const auto& [existing, newName] : moves) {
            CString source = NtPath(existing), target = L"!" + NtPath(newName);
            bool found = false;
            for (const auto& pair : pairs)
                found = found || (!pair.first.CompareNoCase(source) && !pair.second.CompareNoCase(target));
            if (!found)
                return FALSE;
        }
        return TRUE;
    });
}

// Unless the batch was committed, undoes it when it goes out of scope, early returns and
// exceptions included. The moves are withdrawn before the files are deleted, so that the list is
// not left naming files that are gone; the files are deleted even if the withdrawal was
// incomplete, which is logged.
CPendingMoveBatch::~CPendingMoveBatch()
{
    Guarded({L"CPendingMoveBatch::~CPendingMoveBatch"}, [&] {
        if (m_committed)
            return;
        if (!m_moves.empty() && !WithdrawPendingMoves(m_moves))
            AddLogEntry(L"Error caught in CPendingMoveBatch: not every move for the next start was withdrawn");
        for (const CString& file : m_files)
            DeleteFileW(file);
    });
}
