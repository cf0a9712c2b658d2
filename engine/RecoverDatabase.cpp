// CRecoverDatabase: the record text, its writer and its readers.
#include "engine/RecoverDatabase.h"
#include "engine/CategoryTable.h"
#include "engine/RecoverDatabaseLock.h"
#include "foundation/CPUInfo.h"
#include "foundation/Guard.h"
#include "foundation/Log.h"
#include "foundation/Registry.h"
#include <cwctype>

namespace {

// Forty attempts have 39 pauses between them, so a blocked open gives up after about a second (39
// * 25 = 975 ms).
const int kOpenAttempts = 40;     // a writer outside the lock holds a file for one record
const DWORD kOpenRetryMs = 25;

// Opens a database file, trying again while another handle holds it unshared.
HANDLE OpenWithRetry(const CString& path, DWORD access, DWORD share, DWORD disposition)
{
    for (int attempt = 1;; ++attempt) {
        HANDLE file = CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a sharing violation is worth waiting out. Success, another error or the last
        // attempt returns at once.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION || attempt == kOpenAttempts)
            return file;
        Sleep(kOpenRetryMs);
    }
}

bool ReadAllText(const CString& path, CString& text)
{
    HANDLE file = OpenWithRetry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // The limit keeps the length within an int and the byte count within a DWORD. A file of 0 or 1
    // bytes succeeds and leaves text as it came.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x40000000;
    if (ok && size.QuadPart >= 2) {
        // Whole code units only: a 7-byte file gives 3 units, so 6 bytes are read and the odd last
        // one is left out.
        int length = static_cast<int>(size.QuadPart / 2);
        DWORD read = 0;
        ok = ReadFile(file, text.GetBufferSetLength(length), DWORD(length) * 2, &read, nullptr) &&
             read == DWORD(length) * 2;
        text.ReleaseBuffer(ok ? length : 0);
    }
    CloseHandle(file);
    return ok;
}

// Writes text at the end of the file, after the separator when the file is
// not empty; true when every byte was written.
bool AppendText(const CString& path, const CString& text, LPCWSTR separator)
{
    // Share mode 0 keeps other handles out between measuring the size and writing, so the choice
    // of separator still fits when the text is written.
    HANDLE file = OpenWithRetry(path, GENERIC_WRITE, 0, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) {
        CString error;
        error.Format(L"%lu", GetLastError());
        engine::AddLogEntry(L"Failed to open %s to write a recover record, error %s", path, error);
        return false;
    }
    // A stored record ends without a separator, so the next one brings it along; otherwise the new
    // key would be joined to the previous backup line.
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) &&
              CRecoverDatabase::AppendUnits(file, size.QuadPart ? CString(separator) + text : text);
    CloseHandle(file);
    if (!ok)
        engine::AddLogEntry(L"Failed to write a recover record to %s", path);
    return ok;
}

// Five-line records carry no category, so the key's form supplies it: "HKEY_CURRENT_USER\Software"
// is a deep scan entry, while "C:\Temp\a.tmp" has ":\" from index 1 and is a temporary file.
int CategoryOfOldKey(const CString& key)
{
    if (key.Left(4) == L"HKEY")
        return CATEGORY_DEEP_SCAN;
    if (key.Mid(1, 2) == L":\\")
        return CATEGORY_TEMP_FILE;
    return CATEGORY_NONE;
}

} // namespace

CRecoverRecord::Kind CRecoverRecord::GetKind() const
{
    bool noValue = value == L"-", noBackup = backupFile == L"-";
    if (noBackup)
        return noValue ? Kind::None : Kind::Value;
    if (noValue)
        return Kind::Key;
    // A record with both a value and a backup file may be either kind, so the text before the
    // first backslash decides: "HKEY_CURRENT_USER" is a root name and gives Value, "C:" is none
    // and gives File.
    HKEY root = nullptr;
    int slash = key.Find(L'\\');
    return CRegistry().StringRoot2key(slash < 0 ? key : key.Left(slash), root) ? Kind::Value : Kind::File;
}

// The texts are compared with regard to case and the numbers count too, so RemoveRecords drops
// exact matches only.
bool CRecoverRecord::operator==(const CRecoverRecord& other) const
{
    return key == other.key && value == other.value && data == other.data && category == other.category &&
           valueType == other.valueType && backupFile == other.backupFile;
}

BYTE CRecoverDatabase::AppendUnits(HANDLE file, const CString& text)
{
    LARGE_INTEGER zero{};
    DWORD bytes = DWORD(text.GetLength()) * 2, written = 0;
    // The byte count is compared as well because WriteFile's success alone does not show that the
    // whole text was written.
    return SetFilePointerEx(file, zero, nullptr, FILE_END) &&
           WriteFile(file, text.GetString(), bytes, &written, nullptr) && written == bytes;
}

CString CRecoverDatabase::NewDatabasePath() { return CCPUInfo().GetInstallPath() + L"NewRecoverDB.db"; }
CString CRecoverDatabase::OldDatabasePath() { return CCPUInfo().GetInstallPath() + L"RecoverDB.db"; }
CString CRecoverDatabase::IndexFolderPath() { return CCPUInfo().GetInstallPath() + L"NewBackupDB\\"; }
LPCWSTR CRecoverDatabase::MutexName() { return L"Global\\VTR_RECOVERDB_MUTEX"; }

bool CRecoverDatabase::IsWritable(const CRecoverRecord& record)
{
    // The category and value type are left out: they are written as decimal numbers, which cannot
    // hold a line break.
    for (const CString* field : {&record.key, &record.value, &record.data, &record.backupFile}) {
        if (field->Find(L'\r') >= 0 || field->Find(L'\n') >= 0) {
            engine::AddLogEntry(L"Refused a recover record with a line break: %s #@# %s",
                                record.key + L"\\" + record.value, record.data);
            return false;
        }
    }
    return true;
}

CString CRecoverDatabase::Serialise(const std::vector<CRecoverRecord>& records, LPCWSTR separator)
{
    CString text;
    for (const CRecoverRecord& r : records) {
        // A record contains five separators of its own, so text is no longer empty after the first
        // one, even if its fields are. The separator therefore falls only between records.
        if (!text.IsEmpty())
            text += separator;
        CString numbers;
        numbers.Format(L"%d%s%d", r.category, separator, r.valueType);
        text += r.key + separator + r.value + separator + r.data + separator + numbers + separator + r.backupFile;
    }
    return text;
}

BYTE CRecoverDatabase::Append(LPCWSTR where, const CString& file, const CRecoverRecord& record,
                               LPCWSTR separator)
{
    return EngineGuarded({where, record.key + L"\\" + record.value, L" #@# ", record.data},
                         BYTE(0), [&]() -> BYTE {
                             if (!IsWritable(record))
                                 return 0;
                             // The mutex is held from before the open until the file is closed
                             // again; a refused record never takes it.
                             CRecoverDatabaseLock lock(MutexName());
                             return AppendText(file, Serialise({record}, separator), separator);
                         });
}

BYTE CRecoverDatabase::AppendToRecoverDB(const CRecoverRecord& record)
{
    return Append(L"CWorm::WriteToRemoveDB: ", NewDatabasePath(), record, L"\n");
}

BYTE CRecoverDatabase::AppendToIndexFile(const CString& indexFile, const CRecoverRecord& record)
{
    return Append(L"CWorm::_WriteToBackupDB: ", indexFile, record, L"\r\n");
}

int CRecoverDatabase::ParseNumber(const CString& line)
{
    int i = 0, n = line.GetLength();
    while (i < n && (line[i] == L' ' || line[i] == L'\t'))
        ++i;
    bool negative = i < n && line[i] == L'-';
    if (i < n && (line[i] == L'-' || line[i] == L'+'))
        ++i;
    long long number = 0;
    // The loop ends after the digit that takes number past 0x7FFFFFFF, so the 64-bit sum cannot
    // overflow. "4294967295" is still read in full, and the cast makes it -1, which RestoreValue
    // turns back into the DWORD 4294967295.
    for (; i < n && line[i] >= L'0' && line[i] <= L'9' && number <= 0x7FFFFFFF; ++i)
        number = number * 10 + (line[i] - L'0');
    return static_cast<int>(negative ? -number : number);
}

bool CRecoverDatabase::Read(const CString& file, Format format, std::vector<CRecoverRecord>& records)
{
    return EngineGuarded({L"CSystemScanner::LoadRecoverList"}, false, [&] {
        CString text;
        {
            // The mutex covers only the reading; the parsing below works on the copy in text.
            CRecoverDatabaseLock lock(MutexName());
            if (!ReadAllText(file, text))
                return false;
        }
        int position = 0;
        auto nextLine = [&] {
            // Past the end every further line is empty. For "a\nb" (length 3) the position goes 0,
            // 2, 4, and 4 marks the end.
            if (position > text.GetLength())
                return CString();
            int end = text.Find(L'\n', position);
            CString line = end < 0 ? text.Mid(position) : text.Mid(position, end - position);
            position = end < 0 ? text.GetLength() + 1 : end + 1;
            // Dropping one carriage return lets the same reader take files with either separator.
            if (!line.IsEmpty() && line[line.GetLength() - 1] == L'\r')
                line = line.Left(line.GetLength() - 1);
            return line;
        };
        for (;;) {
            CRecoverRecord r;
            r.key = nextLine();
            r.value = nextLine();
            r.data = nextLine();
            if (format == Format::New6Lines)
                r.category = ParseNumber(nextLine());
            r.valueType = ParseNumber(nextLine());
            r.backupFile = nextLine();
            // Tested after the whole record is taken: the end of the text and a blank key both
            // stop here, and the records already added stay in the list.
            if (r.key.IsEmpty())
                return true;
            // The leading backslash in the search text keeps a path that already has the new
            // folder name from being changed again.
            r.backupFile.Replace(L"\\Registry Cleaner", L"\\Kel Registry Cleaner");
            if (format == Format::Old5Lines)
                r.category = CategoryOfOldKey(r.key);
            records.push_back(r);
        }
    });
}

std::vector<CRecoverRecord> CRecoverDatabase::ReadAll()
{
    // A file that does not open adds nothing, and the other one is still read.
    std::vector<CRecoverRecord> records;
    Read(OldDatabasePath(), Format::Old5Lines, records);
    Read(NewDatabasePath(), Format::New6Lines, records);
    return records;
}

BYTE CRecoverDatabase::ReplaceAll(const std::vector<CRecoverRecord>& records)
{
    return EngineGuarded({L"CSystemScanner::UpdateRemoveDB"}, BYTE(0), [&]() -> BYTE {
        // All records are checked before a file is touched, so a refusal leaves both databases as
        // they were.
        for (const CRecoverRecord& r : records)
            if (!IsWritable(r))
                return 0;
        CRecoverDatabaseLock lock(MutexName());
        CString target = NewDatabasePath(), fresh = target + L".new";
        // AppendText adds to an existing file, so a leftover from an interrupted rewrite has to go
        // first.
        DeleteFileW(fresh);
        if (!records.empty() && !AppendText(fresh, Serialise(records, L"\n"), L"\n")) {
            DeleteFileW(fresh);
            return 0;
        }
        // Without records no new file was made, so the target is deleted instead, and one that is
        // already missing counts as done.
        bool ok = records.empty() ? (DeleteFileW(target) || GetLastError() == ERROR_FILE_NOT_FOUND)
                                  : MoveFileExW(fresh, target, MOVEFILE_REPLACE_EXISTING) != FALSE;
        if (!ok) {
            DeleteFileW(fresh);
            engine::AddLogEntry(L"Failed to rewrite %s", target);
            return 0;
        }
        // The old database goes only once the new one is in place. Its records may be among those
        // just written, and ReadAll would then return them twice.
        DeleteFileW(OldDatabasePath());
        return 1;
    });
}

BYTE CRecoverDatabase::RemoveRecords(const std::vector<CRecoverRecord>& removed)
{
    return EngineGuarded({L"CSystemScanner::UpdateRemoveDB"}, BYTE(0), [&]() -> BYTE {
        // Held across reading, filtering and rewriting, or a record appended in between would be
        // lost. Read and ReplaceAll take the same mutex again, which Windows grants to the thread
        // that owns it.
        CRecoverDatabaseLock lock(MutexName());
        std::vector<CRecoverRecord> kept;
        for (const CRecoverRecord& r : ReadAll()) {
            bool drop = false;
            // The comparison sees the backup path as Read rewrote it and an old record's derived
            // category, so removed has to hold records in that form. Equal duplicates are all
            // dropped.
            for (const CRecoverRecord& gone : removed)
                drop = drop || r == gone;
            if (!drop)
                kept.push_back(r);
        }
        return ReplaceAll(kept);
    });
}
