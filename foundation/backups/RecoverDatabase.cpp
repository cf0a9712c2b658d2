// CRecoverDatabase: the record text, its writer and its readers.
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/backups/FilesFolder.h"
#include "foundation/Constants.h"
#include "foundation/files/PathLinks.h"
#include "foundation/backups/RecoverDatabaseLock.h"
#include "foundation/backups/RecoverFile.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/logs/Log.h"
#include "foundation/registry/Registry.h"
#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

// Keeps the recover records of removals in text databases and index files. An append runs from
// Append, which checks the record and the lock, to AppendRecordText, which opens or reuses the
// file, writes after its end and fills a receipt; TakeBack uses that receipt to undo the append.
// Read, ReadAll and BackupDigests load whole files through CRecoverFile, while RemoveRecords and
// ReplaceAll rewrite them. The two lists g_knownWhole and g_setAsideThisRun are shared by these
// steps and are touched under the database lock, so a caller must hold it before reaching the
// helpers here.
const LPCWSTR kSetAsideMark = L".damaged-";

CString ErrorText(DWORD error)
{
    CString text;
    text.Format(L"%lu", error);
    return text;
}

LPCWSTR SeparatorOf(CRecoverDatabase::Format format, const CString& file)
{
    // NewRecoverDB.db and the old database use line feeds; index files
    // carriage return and line feed.
    CString name = file.Mid(file.ReverseFind(L'\\') + 1);
    // The 16 characters are "NewRecoverDB.db" and the dot after it, so a database set aside as
    // "NewRecoverDB.db.damaged-…" is still parsed with line feeds.
    bool database = name.CompareNoCase(L"NewRecoverDB.db") == 0 || name.CompareNoCase(L"RecoverDB.db") == 0 ||
                    name.Left(16).CompareNoCase(L"NewRecoverDB.db.") == 0;
    return database || format == CRecoverDatabase::Format::Old5Lines ? L"\n" : L"\r\n";
}

// What this process knows of the files it last found whole or wrote itself
// (a removal writes two by turns, the recover database and the clean's backup
// index): as long as a file's length and time are the same, it still ends on
// a whole record. Used under the database lock only.
struct KnownWhole {
    CString path;
    LONGLONG size = -1;
    FILETIME written{};
};
constexpr size_t kKnownWholeFiles = 4;
std::vector<KnownWhole> g_knownWhole;
// Grows in SetAside, which runs while an append holds the lock; SetAsideThisRun copies it under
// the same lock.
std::vector<CString> g_setAsideThisRun;

bool SameTime(const FILETIME& a, const FILETIME& b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// A false answer is no verdict of damage: it makes OpenForAppend parse the file. A length or time
// changed by another process therefore costs a full read, not a failed append.
bool IsKnownWhole(const CString& path, LONGLONG size, const FILETIME& written)
{
    for (const KnownWhole& known : g_knownWhole)
        if (known.path.CompareNoCase(path) == 0)
            return known.size == size && SameTime(known.written, written);
    return false;
}

// The file's length now, remembered as whole; -1 when it cannot be read.
LONGLONG RememberWhole(const CString& path, HANDLE file)
{
    // The old entry goes first, so a path has at most one entry, and if the queries below fail the
    // file is simply unknown and gets parsed at its next opening.
    g_knownWhole.erase(std::remove_if(g_knownWhole.begin(), g_knownWhole.end(),
                                      [&](const KnownWhole& known) { return known.path.CompareNoCase(path) == 0; }),
                       g_knownWhole.end());
    LARGE_INTEGER size{};
    FILETIME written{};
    if (!GetFileSizeEx(file, &size) || !GetFileTime(file, nullptr, nullptr, &written))
        return -1;
    // New entries go to the back, so the front one is the file remembered longest ago.
    if (g_knownWhole.size() >= kKnownWholeFiles)
        g_knownWhole.erase(g_knownWhole.begin());
    g_knownWhole.push_back({path, size.QuadPart, written});
    return size.QuadPart;
}

// Whether the open file holds nothing but whole records (read through the
// handle, from its start).
bool HoldsWholeRecords(HANDLE file, const CString& path, LONGLONG size, CRecoverDatabase::Format format)
{
    // A file of 1 GiB or more is not loaded and counts as not whole, so an append sets it aside.
    // The limit also keeps the length within the DWORD that ReadFile takes.
    if (size >= 0x40000000)
        return false;
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    LARGE_INTEGER zero{};
    DWORD read = 0;
    // A short read counts as a failure, because parsing only a part of the file could give the
    // wrong answer about its last record.
    if (!SetFilePointerEx(file, zero, nullptr, FILE_BEGIN) ||
        !ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) || read != bytes.size())
        return false;
    CRecoverFile parsed(path, format, SeparatorOf(format, path));
    parsed.Parse(bytes.data(), bytes.size());
    return parsed.IsWhole();
}

// Moves a damaged file out of the way under a name of its own beside it:
// "<name>.damaged-<yyyymmdd-hhmmss>", with a counter when that is taken.
bool SetAside(const CString& path)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString stamp;
    stamp.Format(L"%s%04d%02d%02d-%02d%02d%02d", kSetAsideMark, now.wYear, now.wMonth, now.wDay, now.wHour,
                 now.wMinute, now.wSecond);
    // The first try uses the bare stamp, the second adds "-2", and so on up to "-999"; this
    // matters when the same file is set aside twice within one second.
    for (int counter = 1; counter < 1000; ++counter) {
        CString aside = path + stamp;
        if (counter > 1) {
            CString number;
            number.Format(L"-%d", counter);
            aside += number;
        }
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken, so an earlier
        // set-aside file is not overwritten and the loop tries the next counter.
        if (MoveFileExW(path, aside, MOVEFILE_WRITE_THROUGH)) {
            engine::AddLogEntry(L"The recover file %s does not end on a whole record: set aside as %s", path, aside);
            g_setAsideThisRun.push_back(aside);
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    engine::AddLogEntry(L"Failed to set aside the damaged recover file %s, error %s", path, ErrorText(GetLastError()));
    return false;
}

// Opens a recover file to append to, a damaged one set aside first.
KernelHandle OpenForAppend(const CString& path, CRecoverDatabase::Format format)
{
    // The first pass may find a damaged file and move it away; the second then creates an empty
    // one under the same name through OPEN_ALWAYS. If that one fails the test too, the append
    // gives up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        KernelHandle file(CRecoverFile::OpenWithRetry(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS));
        if (!file) {
            engine::AddLogEntry(L"Failed to open %s to write a recover record, error %s", path,
                                ErrorText(GetLastError()));
            return {};
        }
        LARGE_INTEGER size{};
        FILETIME written{};
        if (!GetFileSizeEx(file.Get(), &size) || !GetFileTime(file.Get(), nullptr, nullptr, &written))
            return {};
        // The tests run from cheap to costly: an empty file has no record to be broken, a
        // remembered one needs no reading, and the rest are parsed in full.
        if (size.QuadPart == 0 || IsKnownWhole(path, size.QuadPart, written) ||
            HoldsWholeRecords(file.Get(), path, size.QuadPart, format))
            return file;
        // The handle has to be closed before the rename, since the file was opened without sharing
        // and the move would fail against it.
        file.Close();
        if (!SetAside(path))
            return {};
    }
    return {};
}

// Cuts the open file back to a length.
bool CutBack(HANDLE file, LONGLONG size)
{
    LARGE_INTEGER position{};
    position.QuadPart = size;
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && SetEndOfFile(file) && FlushFileBuffers(file);
}

// Writes the record at the end of the file, after the separator when the
// file is not empty, whole or not at all; true when it was written and
// flushed. The file stays open for the rest of the lock's hold.
bool AppendRecordText(const CRecoverDatabaseLock& held, const CString& path, CRecoverDatabase::Format format,
                      const CString& text, LPCWSTR separator, CRecoverDatabase::AppendReceipt* receipt)
{
    // A kept file is not tested for whole records again: it passed OpenForAppend when it was first
    // opened under this lock, and a failed append below closes it.
    HANDLE file = held.KeptFile(path);
    KernelHandle opened;
    if (!file) {
        opened = OpenForAppend(path, format);
        if (!opened)
            return false;
        file = held.KeepFile(path, opened);
    }
    // The length before the write decides whether a separator is needed, is the point to cut back
    // to on failure, and goes into the receipt for TakeBack.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        held.CloseKeptFile(path);
        return false;
    }
    bool ok = CRecoverDatabase::AppendUnits(file, size.QuadPart ? CString(separator) + text : text) &&
              FlushFileBuffers(file);
    if (!ok) {
        // Read before CutBack, whose own calls can replace the thread's last error.
        DWORD error = GetLastError();
        bool cut = CutBack(file, size.QuadPart);
        engine::AddLogEntry(cut ? L"Failed to write a recover record to %s, error %s"
                                : L"Failed to write a recover record to %s, error %s; the file could not be cut back",
                            path, ErrorText(error));
        // After a failure, nothing remembered is relied on: the file is closed and the next append
        // opens and tests it afresh.
        g_knownWhole.clear();
        held.CloseKeptFile(path);
        return false;
    }
    // This is -1 when the length or time cannot be read. The record is written all the same, and
    // TakeBack, finding no file of length -1, then searches for the record instead of cutting.
    const LONGLONG sizeAfter = RememberWhole(path, file);
    if (receipt) {
        receipt->file = path;
        receipt->sizeBefore = size.QuadPart;
        receipt->sizeAfter = sizeAfter;
    }
    return true;
}

// Makes one hash key from the six fields that operator== compares. Line feeds keep neighbouring
// fields apart: a field cannot contain one, so "a" and "bc" do not collide with "ab" and "c". Keep
// both in step, or RemoveRecords would judge equality differently from operator==.
std::wstring RecordIdentity(const CRecoverRecord& r)
{
    CString numbers;
    numbers.Format(L"%d\n%d\n", r.category, r.valueType);
    return (r.key + L"\n" + r.value + L"\n" + r.data + L"\n" + numbers + r.backupFile).str();
}

} // namespace

// Decides by the two "-" marks first: both give None, only the backup mark gives Value, only the
// value mark gives Key. With neither mark the start of the key decides, so "C:\dir\a.exe" is
// tested as "C:" and, being no registry root, makes the record a File.
CRecoverRecord::Kind CRecoverRecord::GetKind() const
{
    bool noValue = value == L"-", noBackup = backupFile == L"-";
    if (noBackup)
        return noValue ? Kind::None : Kind::Value;
    if (noValue)
        return Kind::Key;
    HKEY root = nullptr;
    int slash = key.Find(L'\\');
    return CRegistry().StringRoot2key(slash < 0 ? key : key.Left(slash), root) ? Kind::Value : Kind::File;
}

bool CRecoverRecord::operator==(const CRecoverRecord& other) const
{
    return key == other.key && value == other.value && data == other.data && category == other.category &&
           valueType == other.valueType && backupFile == other.backupFile;
}

BYTE CRecoverDatabase::AppendUnits(HANDLE file, const CString& text)
{
    LARGE_INTEGER zero{};
    // A UTF-16 code unit takes two bytes, so a text of 10 units must report 20 bytes written to
    // count as complete.
    DWORD bytes = DWORD(text.GetLength()) * 2, written = 0;
    return SetFilePointerEx(file, zero, nullptr, FILE_END) &&
           WriteFile(file, text.GetString(), bytes, &written, nullptr) && written == bytes;
}

CString CRecoverDatabase::NewDatabasePath() { return engine::FilesFolder() + L"NewRecoverDB.db"; }
CString CRecoverDatabase::OldDatabasePath() { return engine::FilesFolder() + L"RecoverDB.db"; }
CString CRecoverDatabase::IndexFolderPath() { return engine::FilesFolder() + L"NewBackupDB\\"; }
// The "Global\" prefix puts the mutex in the namespace common to all sessions, so a service and a
// program in a user's session open the same object.
LPCWSTR CRecoverDatabase::MutexName() { return L"Global\\VTR_RECOVERDB_MUTEX"; }

std::vector<CString> CRecoverDatabase::SetAsidePaths()
{
    std::vector<CString> paths;
    CString folder = engine::FilesFolder();
    WIN32_FIND_DATAW entry;
    // The pattern starts from the database's own name, so index files set aside in their folder
    // are not found here. The search returns bare names, hence the folder put in front below.
    HANDLE find = FindFirstFileW(NewDatabasePath() + kSetAsideMark + L"*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return paths;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            paths.push_back(folder + entry.cFileName);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    // The stamp in the name sorts by time.
    std::sort(paths.begin(), paths.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    return paths;
}

std::vector<CString> CRecoverDatabase::SetAsideThisRun()
{
    // The list is copied while the lock is still held, as the return value is built before the
    // lock is destroyed.
    CRecoverDatabaseLock lock(MutexName());
    return lock.Held() ? g_setAsideThisRun : std::vector<CString>();
}

bool CRecoverDatabase::IsBackupInBackupFolder(const CString& backupFile)
{
    // Any ".." is refused, even inside a file name, and so is a forward slash, which Windows would
    // accept as a separator but the prefix comparison below would not.
    if (backupFile.Find(L"..") >= 0 || backupFile.Find(L'/') >= 0)
        return false;
    wchar_t full[MAX_PATH * 2] = {};
    // The path must already equal its full form apart from case, which refuses relative paths. A
    // result of the buffer's size or more means that it did not fit, and the path is refused too.
    const DWORD length = GetFullPathNameW(backupFile, MAX_PATH * 2, full, nullptr);
    if (length == 0 || length >= MAX_PATH * 2 || backupFile.CompareNoCase(full) != 0)
        return false;
    const CString filesFolder = engine::FilesFolder();
    const CString folder = filesFolder + CSTR_BACKUP_FOLDER + L"\\";
    // The folder includes its trailing backslash, so a sibling such as "Backup2\x" does not match,
    // and the length test refuses the folder itself.
    if (backupFile.GetLength() <= folder.GetLength() || backupFile.Left(folder.GetLength()).CompareNoCase(folder) != 0)
        return false;
    // Only what lies below the files folder is looked at.
    return !HasLinkOnPath(backupFile, filesFolder.GetLength() - 1);
}

bool CRecoverDatabase::IsRecoverable(const CRecoverRecord& record)
{
    return record.backupFile == L"-" || IsBackupInBackupFolder(record.backupFile);
}

bool CRecoverDatabase::IsWritable(const CRecoverRecord& record)
{
    for (const CString* field : {&record.key, &record.value, &record.data, &record.backupFile}) {
        if (field->Find(L'\r') >= 0 || field->Find(L'\n') >= 0 || field->Find(L'\0') >= 0) {
            CString shown = record.key + L"\\" + record.value;
            // The field may hold the NUL being refused, which would end the logged text early, so
            // it is shown as a question mark.
            shown.Replace(L'\0', L'?');
            engine::AddLogEntry(L"Refused a recover record with a line break or a NUL: %s #@# %s", shown,
                                record.data);
            return false;
        }
    }
    return true;
}

CString CRecoverDatabase::Serialise(const std::vector<CRecoverRecord>& records, LPCWSTR separator)
{
    CString text;
    for (const CRecoverRecord& r : records) {
        // The separator goes between records and not after the last one; AppendRecordText relies
        // on the same layout when it puts one in front of a new record.
        if (!text.IsEmpty())
            text += separator;
        text += CRecoverFile::RecordText(r, Format::New6Lines, separator);
    }
    return text;
}

BYTE CRecoverDatabase::Append(LPCWSTR where, const CString& file, const CRecoverRecord& record,
                               LPCWSTR separator, AppendReceipt* receipt, const CRecoverDatabaseLock* held)
{
    // The shared path of all four append calls. The record is checked before any lock is taken, so
    // a refused one neither waits nor touches a file.
    return EngineGuarded({where, record.key + L"\\" + record.value, L" #@# ", record.data},
                         BYTE(0), [&]() -> BYTE {
                             if (!IsWritable(record))
                                 return 0;
                             // Declared here so that a lock taken for this append lives until the
                             // write has ended; with a lock passed in, it stays empty and the
                             // caller's hold goes on afterwards.
                             std::optional<CRecoverDatabaseLock> own;
                             if (!held)
                                 held = &own.emplace(MutexName());
                             if (!held->Held())
                                 return 0;
                             // Set before the write, whereas the file name and lengths are filled
                             // only after success. A fresh receipt of a failed append thus keeps
                             // an empty file name, which TakeBack refuses.
                             if (receipt)
                                 receipt->record = record;
                             return AppendRecordText(*held, file, Format::New6Lines,
                                                     CRecoverFile::RecordText(record, Format::New6Lines, separator),
                                                     separator, receipt);
                         });
}

BYTE CRecoverDatabase::AppendToRecoverDB(const CRecoverRecord& record, AppendReceipt* receipt)
{
    return Append(L"CWorm::WriteToRemoveDB: ", NewDatabasePath(), record, L"\n", receipt, nullptr);
}

BYTE CRecoverDatabase::AppendToIndexFile(const CString& indexFile, const CRecoverRecord& record,
                                          AppendReceipt* receipt)
{
    return Append(L"CWorm::_WriteToBackupDB: ", indexFile, record, L"\r\n", receipt, nullptr);
}

BYTE CRecoverDatabase::AppendToRecoverDB(const CRecoverDatabaseLock& held, const CRecoverRecord& record,
                                          AppendReceipt* receipt)
{
    return Append(L"CWorm::WriteToRemoveDB: ", NewDatabasePath(), record, L"\n", receipt, &held);
}

BYTE CRecoverDatabase::AppendToIndexFile(const CRecoverDatabaseLock& held, const CString& indexFile,
                                          const CRecoverRecord& record, AppendReceipt* receipt)
{
    return Append(L"CWorm::_WriteToBackupDB: ", indexFile, record, L"\r\n", receipt, &held);
}

BYTE CRecoverDatabase::TakeBack(const AppendReceipt& receipt)
{
    CRecoverDatabaseLock lock(MutexName());
    return TakeBack(lock, receipt);
}

BYTE CRecoverDatabase::TakeBack(const CRecoverDatabaseLock& held, const AppendReceipt& receipt)
{
    // Tries the quick way first, cutting the file to its earlier length, which is right only if
    // nothing was written since. Otherwise it loads the file and removes the last equal record.
    return EngineGuarded({L"CWorm::TakeBackRecord: ", receipt.file}, BYTE(0), [&]() -> BYTE {
        if (!held.Held() || receipt.file.IsEmpty())
            return 0;
        {
            // The block ends the life of this handle, so that the file is closed before it is
            // loaded by name further down.
            KernelHandle opened;
            HANDLE file = held.KeptFile(receipt.file);
            if (!file) {
                opened.Reset(CRecoverFile::OpenWithRetry(receipt.file, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING));
                file = opened.Get();
            }
            LARGE_INTEGER size{};
            // With 100 bytes before and 180 after the append, a file of 180 bytes is cut to 100;
            // at 260 bytes a later record follows, and cutting would lose that one as well.
            if (file && GetFileSizeEx(file, &size) && size.QuadPart == receipt.sizeAfter) {
                bool cut = CutBack(file, receipt.sizeBefore);
                g_knownWhole.clear();
                if (cut)
                    RememberWhole(receipt.file, file);
                // The append began this file, so it is deleted rather than left empty. Both
                // possible handles are closed first, because an open one without sharing would
                // make the deletion fail.
                if (cut && receipt.sizeBefore == 0) {
                    held.CloseKeptFile(receipt.file);
                    opened.Close();
                    DeleteFileW(receipt.file);
                }
                return cut;
            }
        }
        // The file is read and written again by name below.
        held.CloseKeptFile(receipt.file);
        // Something was written after it: the last record equal to it goes.
        CRecoverFile stored(receipt.file, Format::New6Lines, SeparatorOf(Format::New6Lines, receipt.file));
        if (stored.Load() != CRecoverFile::State::Loaded)
            return 0;
        // A record that is no longer there counts as taken back, and the file is not rewritten.
        if (!stored.RemoveLastEqual(receipt.record))
            return 1;
        g_knownWhole.clear();
        return stored.Save();
    });
}

// For a tab followed by "-12x" it skips the tab, notes the sign, collects 12, stops at the x and
// returns -12.
int CRecoverDatabase::ParseNumber(const CString& line)
{
    int i = 0, n = line.GetLength();
    while (i < n && (line[i] == L' ' || line[i] == L'\t'))
        ++i;
    bool negative = i < n && line[i] == L'-';
    if (i < n && (line[i] == L'-' || line[i] == L'+'))
        ++i;
    long long number = 0;
    // The bound stops the loop once the number passes 0x7FFFFFFF, so at most one digit too many is
    // taken and the 64-bit value cannot overflow. For "-2147483648" the last digit still enters,
    // and the negated result fits an int.
    for (; i < n && line[i] >= L'0' && line[i] <= L'9' && number <= 0x7FFFFFFF; ++i)
        number = number * 10 + (line[i] - L'0');
    return static_cast<int>(negative ? -number : number);
}

bool CRecoverDatabase::Read(const CString& file, Format format, std::vector<CRecoverRecord>& records)
{
    return EngineGuarded({L"CSystemScanner::LoadRecoverList"}, false, [&] {
        CRecoverFile stored(file, format, SeparatorOf(format, file));
        {
            // The lock covers just the loading; the records are taken from memory after it is
            // released.
            CRecoverDatabaseLock lock(MutexName());
            if (!lock.Held() || stored.Load() != CRecoverFile::State::Loaded)
                return false;
        }
        std::vector<CRecoverRecord> read = stored.Records();
        // Adds to what the caller's list already holds, and is reached only after a successful
        // load, so a false result leaves the list unchanged.
        records.insert(records.end(), read.begin(), read.end());
        return true;
    });
}

std::unordered_map<std::wstring, CString> CRecoverDatabase::BackupDigests()
{
    std::unordered_map<std::wstring, CString> digests;
    auto note = [&](const std::vector<CRecoverRecord>& records) {
        for (const CRecoverRecord& record : records)
            if (!record.backupHash.IsEmpty()) {
                CString path = record.backupFile;
                path.MakeLower();
                // A later record for the same path replaces an earlier digest. The databases are
                // noted first, so a digest from an index file wins over theirs.
                digests[path.str()] = record.backupHash;
            }
    };
    // Held over the databases and the index files together, so no writer that honours the lock
    // changes one between the reads. ReadAll takes the lock again on this thread, which a Windows
    // mutex allows its owner.
    CRecoverDatabaseLock lock(MutexName());
    if (!lock.Held())
        return digests;
    note(ReadAll());
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(IndexFolderPath() + L"*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return digests;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        CRecoverFile index(IndexFolderPath() + entry.cFileName, Format::New6Lines, L"\r\n");
        if (index.Load() == CRecoverFile::State::Loaded)
            note(index.Records());
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return digests;
}

std::vector<CRecoverRecord> CRecoverDatabase::ReadAll(std::vector<CString>* unreadable,
                                                      std::vector<UnreadableRecord>* unreadableRecords)
{
    std::vector<CRecoverRecord> records;
    EngineGuarded({L"CSystemScanner::LoadRecoverList"}, [&] {
        CRecoverDatabaseLock lock(MutexName());
        auto readOne = [&](const CString& path, Format format) {
            // Another writer may be halfway through it: it is not read.
            if (!lock.Held()) {
                // Only a file that exists is reported, so a database that was never made does not
                // appear as unreadable.
                if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
                    engine::AddLogEntry(L"Not read, the recover database lock was not taken: %s", path);
                    if (unreadable)
                        unreadable->push_back(path);
                }
                return;
            }
            CRecoverFile stored(path, format, L"\n");
            CRecoverFile::State state = stored.Load();
            // Only the Unreadable state is reported; a database that is merely missing adds no
            // entry to the caller's list.
            if (state == CRecoverFile::State::Unreadable) {
                engine::AddLogEntry(L"Failed to read the recover database %s, error %s", path,
                                    ErrorText(GetLastError()));
                if (unreadable)
                    unreadable->push_back(path);
            }
            for (int line : stored.UnreadableLines()) {
                CString number;
                number.Format(L"%d", line);
                engine::AddLogEntry(L"A record of the recover database %s could not be read, line %s", path, number);
                if (unreadableRecords)
                    unreadableRecords->push_back({path, line});
            }
            std::vector<CRecoverRecord> read = stored.Records();
            records.insert(records.end(), read.begin(), read.end());
        };
        // The order follows the order of writing: the old database, then the set-aside ones sorted
        // by name, then the current one. RemoveRecords likewise puts the old records in front.
        readOne(OldDatabasePath(), Format::Old5Lines);
        for (const CString& aside : SetAsidePaths())
            readOne(aside, Format::New6Lines);
        readOne(NewDatabasePath(), Format::New6Lines);
    });
    return records;
}

BYTE CRecoverDatabase::RemoveRecords(const std::vector<CRecoverRecord>& removed)
{
    return EngineGuarded({L"CSystemScanner::UpdateRemoveDB"}, BYTE(0), [&]() -> BYTE {
        CRecoverDatabaseLock lock(MutexName());
        if (!lock.Held())
            return 0;
        // A set makes each test a single lookup however many records are removed. Every record
        // with a listed identity goes, duplicates included.
        std::unordered_set<std::wstring> gone;
        for (const CRecoverRecord& r : removed)
            gone.insert(RecordIdentity(r));
        auto drop = [&](const CRecoverRecord& r) { return gone.count(RecordIdentity(r)) > 0; };

        CRecoverFile newer(NewDatabasePath(), Format::New6Lines, L"\n");
        CRecoverFile older(OldDatabasePath(), Format::Old5Lines, L"\n");
        // Both main databases are loaded before any file is saved, so an unreadable one ends the
        // call while all files are still as they were.
        CRecoverFile::State newState = newer.Load(), oldState = older.Load();
        if (newState == CRecoverFile::State::Unreadable || oldState == CRecoverFile::State::Unreadable) {
            engine::AddLogEntry(L"Not rewritten, a recover database could not be read: %s",
                                newState == CRecoverFile::State::Unreadable ? NewDatabasePath() : OldDatabasePath());
            return 0;
        }
        bool ok = true;
        for (const CString& path : SetAsidePaths()) {
            CRecoverFile aside(path, Format::New6Lines, L"\n");
            // Saved only when something was dropped, so a set-aside file without a match is not
            // rewritten.
            if (aside.Load() == CRecoverFile::State::Loaded && aside.RemoveRecords(drop) > 0)
                ok = aside.Save() && ok;
        }
        size_t droppedOld = older.RemoveRecords(drop);
        // The old database moves into the new one only when it was read
        // whole; otherwise it keeps what it holds, less what was dropped.
        bool convert = oldState == CRecoverFile::State::Loaded && older.IsWhole();
        // With A and B in the old database, C in the new one and B to be removed, the old list
        // becomes A, the new file is written as A, C, and the old file is deleted.
        if (convert)
            newer.Prepend(older.Records());
        else if (droppedOld > 0)
            ok = older.Save() && ok;
        size_t droppedNew = newer.RemoveRecords(drop);
        // A conversion needs the save even if the new database itself lost no record, since the
        // old records were just put in front.
        if (convert || droppedNew > 0) {
            // The rewrite changes the file's length and time, so what was remembered of it no
            // longer holds; the next append parses it again.
            g_knownWhole.clear();
            if (!newer.Save()) {
                engine::AddLogEntry(L"Failed to rewrite %s, error %s", NewDatabasePath(), ErrorText(GetLastError()));
                return 0;
            }
        }
        // Deleted only after the new file is saved. An interruption between the two leaves records
        // in both files rather than in neither.
        if (convert && !DeleteFileW(OldDatabasePath()))
            ok = false;
        return ok;
    });
}

BYTE CRecoverDatabase::ReplaceAll(const std::vector<CRecoverRecord>& records)
{
    return EngineGuarded({L"CSystemScanner::UpdateRemoveDB"}, BYTE(0), [&]() -> BYTE {
        // All records are checked before the lock is taken or a file touched, so one bad field
        // refuses the whole replacement.
        for (const CRecoverRecord& r : records)
            if (!IsWritable(r))
                return 0;
        CRecoverDatabaseLock lock(MutexName());
        if (!lock.Held())
            return 0;
        // Nothing the readers did not understand may go with the rewrite.
        std::vector<CString> others = SetAsidePaths();
        others.push_back(OldDatabasePath());
        others.push_back(NewDatabasePath());
        for (const CString& path : others) {
            // The old database is the only one with five lines per record; read with the wrong
            // format its lines would be grouped wrongly.
            CRecoverFile stored(path, path == OldDatabasePath() ? Format::Old5Lines : Format::New6Lines, L"\n");
            CRecoverFile::State state = stored.Load();
            if (state == CRecoverFile::State::Unreadable || !stored.IsWhole()) {
                engine::AddLogEntry(L"Not rewritten, %s holds what is not a whole record", path);
                return 0;
            }
        }
        // Never loaded, so it starts without records and the save writes exactly the ones given.
        CRecoverFile fresh(NewDatabasePath(), Format::New6Lines, L"\n");
        fresh.Prepend(records);
        g_knownWhole.clear();
        if (!fresh.Save()) {
            engine::AddLogEntry(L"Failed to rewrite %s", NewDatabasePath());
            return 0;
        }
        // Runs after the successful save, so the other files go only once their replacement
        // exists; the new database is in the list as well and must be passed over.
        for (const CString& path : others)
            if (path != NewDatabasePath())
                DeleteFileW(path);
        return 1;
    });
}
