// Fuzz program of the recover databases and the clean runs' backup index
// files (CRecoverFile: UTF-16 lines, six a record; the old database five).
// Seeds: files the writer made (records appended to NewRecoverDB.db and to an
// index file). Its own mutations know the lines: a line break, a lone
// carriage return or a NUL put inside a field, lines dropped, copied or
// swapped, a number line or a key's root changed, a separator added at the
// end, an odd byte. Rules: every record read is one the writer would write
// (IsWritable, and its own text reads back as the same record); what a
// rewrite writes reads back as the same records and is written the same.
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/backups/RecoverFile.h"
#include "testsupport/TestSupport.h"
#include "testsupport/fuzz/FuzzDriver.h"
#include <cstring>
#include <string>

namespace {

using fuzz::Input;
using Format = CRecoverDatabase::Format;

// The line spans of UTF-16 text: where each line begins, in bytes.
std::vector<size_t> LineStarts(const Input& bytes)
{
    std::vector<size_t> starts{0};
    for (size_t at = 0; at + 1 < bytes.size(); at += 2)
        if (bytes[at] == '\n' && bytes[at + 1] == 0)
            starts.push_back(at + 2);
    return starts;
}

void InsertUnit(Input& bytes, size_t at, wchar_t unit)
{
    at &= ~size_t(1);
    at = std::min(at, bytes.size() & ~size_t(1));
    BYTE pair[2] = {static_cast<BYTE>(unit & 0xFF), static_cast<BYTE>(unit >> 8)};
    bytes.insert(bytes.begin() + at, pair, pair + 2);
}

Input Utf16(const std::wstring& text)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(text.data());
    return Input(p, p + text.size() * 2);
}

void Mutate(Input& bytes, fuzz::Random& random)
{
    const std::vector<size_t> starts = LineStarts(bytes);
    const size_t line = random.Below(starts.size());
    const size_t begin = starts[line];
    const size_t end = line + 1 < starts.size() ? starts[line + 1] : bytes.size();
    static const wchar_t units[] = {L'\r', L'\n', L'\0', L'\r', 0xFEFF, 0xFFFF, 0xD800};
    static const wchar_t* lines[] = {L"-1", L"21", L"22", L"-2", L"13", L"11", L"12", L"2147483648", L"",
                                     L"HKEY_LOCAL_MACHINE\\S", L"HKLM", L"C:\\", L"\\\\", L"c:\\x", L"-",
                                     L"HKEY_USERS\\.DEFAULT", L"C:\\b\\..\\..\\x.dat"};
    switch (random.Below(7)) {
    case 0:  // a break, a carriage return, a NUL or an odd unit inside a line
        InsertUnit(bytes, begin + random.Below(end - begin + 1), units[random.Below(std::size(units))]);
        break;
    case 1:  // a line dropped
        bytes.erase(bytes.begin() + begin, bytes.begin() + end);
        break;
    case 2: {  // a run of lines copied elsewhere
        const size_t count = 1 + random.Below(7);
        const size_t last = std::min(starts.size() - 1, line + count);
        const size_t stop = last > line && last < starts.size() ? starts[last] : bytes.size();
        Input copy(bytes.begin() + begin, bytes.begin() + stop);
        const size_t at = starts[random.Below(starts.size())];
        bytes.insert(bytes.begin() + at, copy.begin(), copy.end());
        break;
    }
    case 3: {  // a line replaced by one a reader weighs
        Input text = Utf16(lines[random.Below(std::size(lines))]);
        const bool lastLine = end == bytes.size();
        bytes.erase(bytes.begin() + begin, bytes.begin() + end);
        if (!lastLine)
            text.insert(text.end(), {'\n', 0});
        bytes.insert(bytes.begin() + begin, text.begin(), text.end());
        break;
    }
    case 4:  // a separator at the end, or CR LF where LF was
        if (random.OneIn(2))
            InsertUnit(bytes, bytes.size(), L'\n');
        else if (end > begin + 1 && end < bytes.size())
            InsertUnit(bytes, end - 2, L'\r');
        break;
    case 5:  // an odd byte at the end
        bytes.push_back(static_cast<BYTE>(random.Next()));
        break;
    default: {  // two lines swapped
        const size_t other = random.Below(starts.size());
        const size_t otherEnd = other + 1 < starts.size() ? starts[other + 1] : bytes.size();
        if (other == line || end == bytes.size() || otherEnd == bytes.size())
            break;
        Input a(bytes.begin() + begin, bytes.begin() + end), b(bytes.begin() + starts[other], bytes.begin() + otherEnd);
        Input out;
        if (other < line) {
            out.assign(bytes.begin(), bytes.begin() + starts[other]);
            out.insert(out.end(), a.begin(), a.end());
            out.insert(out.end(), bytes.begin() + otherEnd, bytes.begin() + begin);
            out.insert(out.end(), b.begin(), b.end());
            out.insert(out.end(), bytes.begin() + end, bytes.end());
        } else {
            out.assign(bytes.begin(), bytes.begin() + begin);
            out.insert(out.end(), b.begin(), b.end());
            out.insert(out.end(), bytes.begin() + end, bytes.begin() + starts[other]);
            out.insert(out.end(), a.begin(), a.end());
            out.insert(out.end(), bytes.begin() + otherEnd, bytes.end());
        }
        bytes.swap(out);
        break;
    }
    }
}

std::vector<CRecoverRecord> SeedRecords()
{
    return {
        {L"HKEY_CURRENT_USER\\Software\\Fuzz", L"-", L"-", 13, 0, L"C:\\Program Files\\Veltrix\\Backup\\5 1 2013[a].dat"},
        {L"HKEY_LOCAL_MACHINE\\Software\\Fuzz", L"Run", L"C:\\x.exe /y", 0, 1, L"-"},
        {L"C:\\Users\\u\\AppData\\Local\\Temp\\a.tmp", L"-", L"-", 20, 0, L"C:\\Backup\\Files\\a.tmp"},
        {L"HKEY_CLASSES_ROOT\\.fuzz", L"", L"bin:00ff", 4, 3, L"HKEY_CURRENT_USER\\Software\\Fuzz\\b.reg"},
    };
}

std::vector<Input> Seeds(const CString& folder)
{
    std::vector<Input> seeds;
    for (size_t count : {1, 2, 4}) {
        const CString database = CRecoverDatabase::NewDatabasePath(), index = folder + L"run.db";
        DeleteFileW(database);
        DeleteFileW(index);
        const auto records = SeedRecords();
        for (size_t i = 0; i < count; ++i) {
            CRecoverDatabase::AppendToRecoverDB(records[i]);
            CRecoverDatabase::AppendToIndexFile(index, records[i]);
        }
        for (const CString& file : {database, index}) {
            Input bytes = testsupport::ReadFileBytes(file);
            if (!bytes.empty())
                seeds.push_back(bytes);
            DeleteFileW(file);
        }
    }
    return seeds;
}

void CheckReadAs(const Input& bytes, Format format, LPCWSTR separator)
{
    CRecoverFile file(L"unused", format, separator);
    file.Parse(bytes.data(), bytes.size());
    const std::vector<CRecoverRecord> records = file.Records();
    for (const CRecoverRecord& r : records) {
        if (!CRecoverDatabase::IsWritable(r))
            fuzz::Fail("a record read that the writer refuses");
        CRecoverFile alone(L"unused", Format::New6Lines, separator);
        Input text = Utf16(CRecoverFile::RecordText(r, Format::New6Lines, separator).str());
        alone.Parse(text.data(), text.size());
        if (alone.Records().size() != 1 || !(alone.Records()[0] == r) || !alone.IsWhole())
            fuzz::Fail("a record read whose own text does not read back as it");
    }
    const Input written = file.Bytes();
    CRecoverFile again(L"unused", format, separator);
    again.Parse(written.data(), written.size());
    if (again.Records() != records)
        fuzz::Fail("what a rewrite writes reads back as other records");
    if (again.Bytes() != written)
        fuzz::Fail("a rewrite of a rewrite writes other bytes");
    if (again.IsWhole() != file.IsWhole())
        fuzz::Fail("a rewrite changes whether the file is whole");
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    testsupport::ScratchFolder folder;
    fuzz::Target target{"recover-file", Seeds(folder.Path()), Mutate, [](const Input& bytes) {
                            CheckReadAs(bytes, Format::New6Lines, L"\n");
                            CheckReadAs(bytes, Format::New6Lines, L"\r\n");
                            CheckReadAs(bytes, Format::Old5Lines, L"\n");
                            CRecoverFile file(L"unused", Format::New6Lines, L"\n");
                            file.Parse(bytes.data(), bytes.size());
                            return file.Records().empty() ? fuzz::Outcome::Refused : fuzz::Outcome::Read;
                        }};
    return fuzz::Main(argc, argv, target);
}
