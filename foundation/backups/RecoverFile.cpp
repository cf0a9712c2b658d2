// CRecoverFile: reading a recover file into records and kept lines, and
// writing it back.
#include "foundation/backups/RecoverFile.h"
#include "foundation/files/FileReplace.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/registry/Registry.h"
#include <cstring>

namespace {

// The scanner's category ids a record may carry (the engine's table: -1 none,
// 13 Deep Scan, 20 Temporary File, 21 the last).
constexpr int kNoCategory = -1;
constexpr int kLastCategory = 21;
constexpr int kDeepScanCategory = 13;
constexpr int kTempFileCategory = 20;

// Load refuses a file of this size or more, so the byte count it passes to the single ReadFile
// always fits a DWORD.
const LONGLONG kLargestReadable = 0x40000000;   // 1 GiB
// A writer keeps a file open for one record, or for one hold of the lock by
// a clean's removals: 50 ms and the removal under way then (RemovalSession.h).
const int kOpenAttempts = 40;
// Forty attempts have 39 sleeps between them, so an open that never succeeds gives up after about
// 39 * 25 = 975 ms.
const DWORD kOpenRetryMs = 25;

// A decimal number written by the writer: an optional minus sign and digits,
// nothing else, within [lowest, highest].
bool ParseStrictNumber(const CString& line, int lowest, int highest, int& number)
{
    int i = line.GetLength() > 0 && line[0] == L'-' ? 1 : 0;
    // An empty line or a lone minus sign is refused here. At most ten digits pass, so value cannot
    // overflow a long long before the range check below.
    if (i == line.GetLength() || line.GetLength() - i > 10)
        return false;
    long long value = 0;
    for (; i < line.GetLength(); ++i) {
        if (line[i] < L'0' || line[i] > L'9')
            return false;
        value = value * 10 + (line[i] - L'0');
    }
    if (line[0] == L'-')
        value = -value;
    if (value < lowest || value > highest)
        return false;
    number = static_cast<int>(value);
    return true;
}

// Looks up only the part before the first backslash, so the key below the root need not exist for
// the text to pass.
bool NamesRegistryRoot(const CString& text)
{
    int slash = text.Find(L'\\');
    HKEY root = nullptr;
    return CRegistry().StringRoot2key(slash < 0 ? text : text.Left(slash), root) != FALSE;
}

// Checks the form alone, not whether the file exists: "C:\x" and "\\server\share" pass, while "C:"
// and "C:x" do not.
bool IsFilePath(const CString& text)
{
    if (text.GetLength() >= 3 && text[1] == L':' && text[2] == L'\\')
        return (text[0] >= L'A' && text[0] <= L'Z') || (text[0] >= L'a' && text[0] <= L'z');
    return text.GetLength() > 2 && text[0] == L'\\' && text[1] == L'\\';
}

// What the writer refuses in a field (a line feed cannot reach one: it ends
// the line), so a record holding one is no record the writer could have made.
bool HoldsUnwritable(const CString& text)
{
    // The carriage return that belongs to the separator is gone by now (Parse strips one from each
    // line), so one found here lies inside the field.
    return text.Find(L'\0') >= 0 || text.Find(L'\r') >= 0;
}

// A five-line record has no category line, so the category comes from the key: "HKEY_..." gives
// 13, "C:\..." gives 20, and a "\\server" path gives -1.
int CategoryOfOldKey(const CString& key)
{
    if (key.Left(4) == L"HKEY")
        return kDeepScanCategory;
    if (key.Mid(1, 2) == L":\\")
        return kTempFileCategory;
    return kNoCategory;
}

// What follows a backup file's path on its line: the backup's digest.
const wchar_t kBackupHashMark[] = L"|sha256:";

// A SHA-256 digest is 32 bytes, hence 64 hex digits; capital letters are refused.
bool IsDigestText(const CString& text)
{
    if (text.GetLength() != 64)
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (!((text[i] >= L'0' && text[i] <= L'9') || (text[i] >= L'a' && text[i] <= L'f')))
            return false;
    return true;
}

// Takes off one carriage return at most: of "a\r\r" it leaves "a\r", which ParseRecord then
// refuses as a field.
CString WithoutCarriageReturn(const CString& line)
{
    int n = line.GetLength();
    return n > 0 && line[n - 1] == L'\r' ? line.Left(n - 1) : line;
}

} // namespace

HANDLE CRecoverFile::OpenWithRetry(const CString& path, DWORD access, DWORD share, DWORD disposition)
{
    for (int attempt = 1;; ++attempt) {
        HANDLE file = CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a sharing violation is worth waiting for; any other error returns at once. No call
        // follows CreateFileW on the way out, so the caller can still read its error with
        // GetLastError.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION || attempt == kOpenAttempts)
            return file;
        Sleep(kOpenRetryMs);
    }
}

CRecoverFile::CRecoverFile(const CString& path, CRecoverDatabase::Format format, LPCWSTR separator)
    : m_path(path), m_format(format), m_separator(separator)
{
}

int CRecoverFile::LinesPerRecord(CRecoverDatabase::Format format)
{
    return format == CRecoverDatabase::Format::New6Lines ? 6 : 5;
}

// lines must hold LinesPerRecord(format) lines without their separators. The work is done on a
// local copy, so record keeps its old content when the answer is false.
bool CRecoverFile::ParseRecord(const CString* lines, CRecoverDatabase::Format format, CRecoverRecord& record)
{
    bool sixLines = format == CRecoverDatabase::Format::New6Lines;
    CRecoverRecord r;
    r.key = lines[0];
    r.value = lines[1];
    r.data = lines[2];
    const CString& typeLine = lines[sixLines ? 4 : 3];
    r.backupFile = lines[sixLines ? 5 : 4];
    // The digest is cut off before the checks below, so that they see the bare backup path. A
    // digest after "-" is refused, since that record names no backup to which it could belong.
    const int hashMark = r.backupFile.Find(kBackupHashMark);
    if (hashMark >= 0) {
        r.backupHash = r.backupFile.Mid(hashMark + int(wcslen(kBackupHashMark)));
        r.backupFile = r.backupFile.Left(hashMark);
        if (!IsDigestText(r.backupHash) || r.backupFile == L"-")
            return false;
    }
    for (const CString* field : {&r.key, &r.value, &r.data, &r.backupFile})
        if (HoldsUnwritable(*field))
            return false;
    if (!(NamesRegistryRoot(r.key) || IsFilePath(r.key)))
        return false;
    // The five-line branch uses the comma operator: it sets the category from the key and yields
    // false, so it never refuses the record.
    if (sixLines ? !ParseStrictNumber(lines[3], kNoCategory, kLastCategory, r.category)
                 : (r.category = CategoryOfOldKey(r.key), false))
        return false;
    if (!ParseStrictNumber(typeLine, -1, REG_QWORD, r.valueType))
        return false;
    if (!(r.backupFile == L"-" || IsFilePath(r.backupFile) || NamesRegistryRoot(r.backupFile)))
        return false;
    // Records of the old product folder name their backups under its old name.
    r.backupFile.Replace(L"\\Registry Cleaner", L"\\Kel Registry Cleaner");
    // The record carries the renamed backup path, so a later Save writes the new folder name. A
    // path that already has the new name is not changed again, because the replaced text must
    // follow its backslash directly.
    record = r;
    return true;
}

// The order of the lines must stay the one ParseRecord reads; a change to one needs the same
// change to the other.
CString CRecoverFile::RecordText(const CRecoverRecord& r, CRecoverDatabase::Format format, LPCWSTR separator)
{
    CString type, category;
    type.Format(L"%d", r.valueType);
    category.Format(L"%d", r.category);
    CString text = r.key + separator + r.value + separator + r.data + separator;
    if (format == CRecoverDatabase::Format::New6Lines)
        text += category + separator;
    text += type + separator + r.backupFile;
    // The digest shares the backup path's line, so a record has the same number of lines with or
    // without one.
    return r.backupHash.IsEmpty() ? text : text + kBackupHashMark + r.backupHash;
}

// The items are empty after Missing and after Unreadable alike, and Save deletes the file when
// there are none, so the caller must look at the returned state before it saves.
CRecoverFile::State CRecoverFile::Load()
{
    m_items.clear();
    m_hasOddByte = false;
    KernelHandle file(OpenWithRetry(m_path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    if (!file) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? State::Missing : State::Unreadable;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart >= kLargestReadable)
        return State::Unreadable;
    std::vector<BYTE> bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file skips the read and loads with no items. A short read counts as a failure,
    // since a later Save would otherwise write back only the part that was read.
    if (!bytes.empty() && (!ReadFile(file.Get(), bytes.data(), DWORD(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return State::Unreadable;
    Parse(bytes.data(), bytes.size());
    return State::Loaded;
}

void CRecoverFile::Parse(const BYTE* bytes, size_t size)
{
    m_items.clear();
    // The text is read as two-byte units. An odd last byte belongs to none, so it is set aside
    // here and put back at the end by Bytes.
    m_hasOddByte = size % 2 != 0;
    m_oddByte = m_hasOddByte ? bytes[size - 1] : 0;
    size_t units = size / 2;
    std::vector<CString> lines;
    if (units > 0) {
        std::wstring text(units, L'\0');
        std::memcpy(text.data(), bytes, units * 2);
        size_t start = 0;
        for (;;) {
            size_t end = text.find(L'\n', start);
            // Text that ends in a line feed gives one more, empty line: "a\nb\n" becomes "a", "b"
            // and "". That last line is what makes Bytes write the closing line feed again.
            lines.emplace_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
            if (end == std::wstring::npos)
                break;
            start = end + 1;
        }
    }
    const size_t perRecord = size_t(LinesPerRecord(m_format));
    std::vector<CString> fields(perRecord);
    for (size_t i = 0; i < lines.size();) {
        Item item;
        item.lineNumber = int(i) + 1;
        if (i + perRecord <= lines.size()) {
            for (size_t f = 0; f < perRecord; ++f)
                fields[f] = WithoutCarriageReturn(lines[i + f]);
            item.isRecord = ParseRecord(fields.data(), m_format, item.record);
        }
        if (item.isRecord) {
            i += perRecord;
        } else {
            // The line is kept with its carriage return, unlike the stripped copies in fields, so
            // that it can be written back exactly.
            item.line = lines[i];
            ++i;
        }
        m_items.push_back(std::move(item));
    }
}

// A file with no items is whole too. One closing line feed is enough to make it not whole, because
// it leaves an empty kept line.
bool CRecoverFile::IsWhole() const
{
    if (m_hasOddByte)
        return false;
    for (const Item& item : m_items)
        if (!item.isRecord)
            return false;
    return true;
}

std::vector<CRecoverRecord> CRecoverFile::Records() const
{
    std::vector<CRecoverRecord> records;
    for (const Item& item : m_items)
        if (item.isRecord)
            records.push_back(item.record);
    return records;
}

std::vector<int> CRecoverFile::UnreadableLines() const
{
    std::vector<int> starts;
    bool inRun = false;
    for (const Item& item : m_items) {
        if (item.isRecord) {
            inRun = false;
            continue;
        }
        if (inRun || WithoutCarriageReturn(item.line).IsEmpty())
            continue;
        starts.push_back(item.lineNumber);
        inRun = true;
    }
    return starts;
}

size_t CRecoverFile::RemoveRecords(const std::function<bool(const CRecoverRecord&)>& drop)
{
    size_t before = m_items.size();
    // Kept lines are not shown to drop and stay in place, so the difference in size is the number
    // of records removed.
    std::erase_if(m_items, [&](const Item& item) { return item.isRecord && drop(item.record); });
    return before - m_items.size();
}

bool CRecoverFile::RemoveLastEqual(const CRecoverRecord& record)
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (it->isRecord && it->record == record) {
            // A reverse iterator's base() points one item further on: for item 2, it.base() is
            // item 3 and std::next(it).base() is item 2. The erase invalidates the iterators, so
            // the loop must end here.
            m_items.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

// The records keep their given order, and nothing reaches the disk before Save.
void CRecoverFile::Prepend(const std::vector<CRecoverRecord>& records)
{
    std::vector<Item> items;
    for (const CRecoverRecord& r : records)
        items.push_back({true, r, CString()});
    m_items.insert(m_items.begin(), items.begin(), items.end());
}

std::vector<BYTE> CRecoverFile::Bytes() const
{
    // A record's lines are written as the writer writes them; a kept line as
    // it was read, carriage return and all. Lines are joined by line feeds,
    // and in a file of carriage-return separators each written line but the
    // last ends with one.
    bool carriageReturns = m_separator == L"\r\n";
    std::wstring text;
    size_t count = m_items.size(), index = 0;
    for (const Item& item : m_items) {
        ++index;
        if (item.isRecord) {
            text += RecordText(item.record, m_format, carriageReturns ? L"\r\n" : L"\n").str();
            // The separators inside RecordText do not cover the record's last line, so its
            // carriage return is added here; a kept line already brings its own.
            if (carriageReturns && index < count)
                text += L'\r';
        } else {
            text += item.line.str();
        }
        if (index < count)
            text += L'\n';
    }
    std::vector<BYTE> bytes(text.size() * 2);
    if (!text.empty())
        std::memcpy(bytes.data(), text.data(), bytes.size());
    if (m_hasOddByte)
        bytes.push_back(m_oddByte);
    return bytes;
}

bool CRecoverFile::Save() const
{
    // A file that is already gone counts as deleted. A lone odd byte keeps the file from being
    // empty, so it is written back and not deleted.
    if (IsEmpty())
        return DeleteFileW(m_path) || GetLastError() == ERROR_FILE_NOT_FOUND;
    std::vector<BYTE> bytes = Bytes();
    return ReplaceFileContents(m_path, bytes.data(), bytes.size());
}
