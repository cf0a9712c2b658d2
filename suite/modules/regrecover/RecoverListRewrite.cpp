/*
 * Keeps the recover list recoverable while a new one is written in its place. SetAside renames the
 * list, the caller has the staying records appended to a new one, and Finish compares the two,
 * appends what is still missing and deletes the old file last. The set-aside file itself marks an
 * unfinished rewrite, so no other state is kept and Finish can be called again after a failure.
 */
#include "RecoverListRewrite.h"
#include "foundation/backups/RecoverDatabaseLock.h"
#include "foundation/backups/RecoverFile.h"
#include "suite/foundation/SuiteLog.h"
#include <map>
#include <string>

namespace suite::regrecover {

namespace {

// The records of a file of the list's format: false when it is there but
// cannot be read.
bool LoadRecords(const CString& path, std::vector<CRecoverRecord>& records, bool* whole = nullptr)
{
    CRecoverFile file(path, CRecoverDatabase::Format::New6Lines, L"\n");
    if (file.Load() == CRecoverFile::State::Unreadable)
        return false;
    records = file.Records();
    if (whole)
        *whole = file.IsWhole();
    return true;
}

std::wstring ErrorNumber()
{
    return std::to_wstring(::GetLastError());
}

} // namespace

CString CRecoverListRewrite::SetAsidePath()
{
    return CRecoverDatabase::NewDatabasePath() + L".rewriting";
}

bool CRecoverListRewrite::HasSetAside()
{
    return ::GetFileAttributesW(SetAsidePath()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring CRecoverListRewrite::Identity(const CRecoverRecord& record)
{
    // The line feeds keep neighbouring texts apart: key "ab" with value "c" must not equal key "a"
    // with value "bc".
    return (record.key + L"\n" + record.value + L"\n" + record.data + L"\n" + BackupLine(record)).str();
}

CString CRecoverListRewrite::BackupLine(const CRecoverRecord& record)
{
    const CString text = CRecoverFile::RecordText(record, CRecoverDatabase::Format::New6Lines, L"\n");
    // The backup is the last line of the record's text. With no line feed ReverseFind gives -1,
    // and Mid(0) returns the whole text.
    return text.Mid(text.ReverseFind(L'\n') + 1);
}

bool CRecoverListRewrite::SetAside()
{
    CRecoverDatabaseLock lock(CRecoverDatabase::MutexName());
    // An existing set-aside list may hold records found nowhere else, so it is never replaced.
    if (!lock.Held() || HasSetAside())
        return false;
    if (!::MoveFileExW(CRecoverDatabase::NewDatabasePath(), SetAsidePath(), MOVEFILE_WRITE_THROUGH)) {
        AddLogEntry(L"The recover list could not be set aside for its rewrite, error %s", ErrorNumber().c_str());
        return false;
    }
    return true;
}

bool CRecoverListRewrite::Finish(const std::vector<CRecoverRecord>& dropped)
{
    CRecoverDatabaseLock lock(CRecoverDatabase::MutexName());
    if (!lock.Held())
        return false;
    if (!HasSetAside())
        return true;
    std::vector<CRecoverRecord> before, now;
    bool whole = false;
    if (!LoadRecords(SetAsidePath(), before, &whole) || !LoadRecords(CRecoverDatabase::NewDatabasePath(), now)) {
        AddLogEntry(L"The recover list's rewrite could not be finished; its old list stays: %s",
                    SetAsidePath().GetString());
        return false;
    }
    // Counts rather than sets, because the list may hold equal records and each copy must be
    // accounted for.
    std::map<std::wstring, int> leave, held;
    for (const CRecoverRecord& record : dropped)
        ++leave[Identity(record)];
    for (const CRecoverRecord& record : now)
        ++held[Identity(record)];
    for (const CRecoverRecord& record : before) {
        const std::wstring id = Identity(record);
        // With A, A, B set aside, one A dropped and B in the new list, the first A uses up the
        // drop, the second is appended, and B is matched as held.
        if (leave[id] > 0) {
            --leave[id];
        } else if (held[id] > 0) {
            --held[id];
        } else if (!CRecoverDatabase::AppendToRecoverDB(record)) {
            AddLogEntry(L"A record of the recover list could not be kept through its rewrite; its old list stays: %s",
                        SetAsidePath().GetString());
            // Records appended before the failure are in the list now, so a later call counts them
            // as held and does not double them.
            return false;
        }
    }
    // Lines that are no record have no request to carry them: such a list
    // is kept.
    if (!whole) {
        AddLogEntry(L"The recover list set aside holds lines that are no record; it stays: %s",
                    SetAsidePath().GetString());
        return false;
    }
    // Reached only when each old record was dropped, found or appended, so the file holds nothing
    // more that is needed.
    if (!::DeleteFileW(SetAsidePath())) {
        AddLogEntry(L"The recover list set aside could not be deleted, error %s", ErrorNumber().c_str());
        return false;
    }
    return true;
}

} // namespace suite::regrecover
