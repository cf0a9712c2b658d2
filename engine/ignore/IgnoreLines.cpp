/*
 * Reads the ignore lists IgnoreKeys.ini and IgnorePath.ini and appends their lines to the caller's
 * array. AppendIgnoreLinesOf takes one file through all steps: read the bytes, decode them, cut
 * the text at line ends, drop what is too short and store the rest in lower case. The library
 * loader then turns its lines to upper case. IgnoreLineCase brings a text into the case that the
 * loader of the same build uses, so the two have to change together.
 */
#include "engine/scan/EngineBuild.h"
#include "engine/ignore/IgnoreLines.h"
#include "classlib/File.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

const GuardSite kSite{L"CSystemScanner::_LoadIgnoreIniList"};

// The shortest line that may ignore anything: a path root such as "C:\".
constexpr int kShortestLine = 3;

// The whole file; false when it does not open.
bool ReadAll(const CString& path, std::vector<BYTE>& bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    bytes.resize(static_cast<size_t>(file.GetLength()));
    // Cuts the buffer to the bytes really read. An empty file is not read at all and still counts
    // as opened.
    bytes.resize(bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    file.Close();
    return true;
}

std::wstring FromUtf16(const BYTE* bytes, size_t size, bool bigEndian)
{
    // An odd last byte is dropped: 5 bytes give 2 characters.
    std::wstring text(size / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        BYTE first = bytes[2 * i], second = bytes[2 * i + 1];
        text[i] = static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

// An empty text when the bytes are no text of the code page (with flags
// MB_ERR_INVALID_CHARS).
std::wstring FromCodePage(UINT codePage, DWORD flags, const BYTE* bytes, size_t size)
{
    if (size == 0)
        return std::wstring();
    LPCSTR from = reinterpret_cast<LPCSTR>(bytes);
    // The first call only measures and the second fills the text. As the size is passed, the
    // length includes no closing NUL.
    int length = MultiByteToWideChar(codePage, flags, from, static_cast<int>(size), nullptr, 0);
    std::wstring text(length > 0 ? static_cast<size_t>(length) : 0, L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, flags, from, static_cast<int>(size), text.data(), length);
    return text;
}

bool BeginsWith(const std::vector<BYTE>& bytes, std::initializer_list<BYTE> mark)
{
    // The size is compared first, because std::equal would read past the end of a file shorter
    // than the mark.
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

std::wstring Decoded(const std::vector<BYTE>& bytes)
{
    // The byte order mark is skipped along with its detection; left in, it would become the first
    // character of the first line and spoil its match.
    if (BeginsWith(bytes, {0xFF, 0xFE}))
        return FromUtf16(bytes.data() + 2, bytes.size() - 2, false);
    if (BeginsWith(bytes, {0xFE, 0xFF}))
        return FromUtf16(bytes.data() + 2, bytes.size() - 2, true);
    if (BeginsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return FromCodePage(CP_UTF8, 0, bytes.data() + 3, bytes.size() - 3);
    // Without a mark the text is tried as strict UTF-8, which plain ASCII passes too. One invalid
    // byte makes the result empty, and the bytes are then read in the system's ANSI code page.
    std::wstring utf8 = FromCodePage(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), bytes.size());
    return utf8.empty() ? FromCodePage(CP_ACP, 0, bytes.data(), bytes.size()) : utf8;
}

void AppendLine(const std::wstring& line, CStringArray& lines)
{
    CString text(line.c_str());   // up to its first NUL
    // Only a copy is trimmed, for the count: "  C:  " counts as 2 and is dropped, while a line
    // long enough is stored with its outer spaces.
    if (CString(text).Trim().GetLength() < kShortestLine)
        return;
    lines.Add(text.MakeLower());
}

} // namespace

bool AppendIgnoreLinesOf(const CString& path, CStringArray& lines)
{
    std::vector<BYTE> bytes;
    if (!ReadAll(path, bytes))
        return false;
    const std::wstring text = Decoded(bytes);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        AppendLine(text.substr(start, end - start), lines);
        // Steps over "\r\n" as one line end: in "abc\r\ndef" the end is 3 and the next start 5.
        // After a last line without a line end, start becomes size + 1 and the loop stops.
        start = end + (text.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
    }
    return true;
}

CString InFolder(const CString& folder, LPCWSTR name)
{
    // Without this, an empty folder would give "\name", a path in the root of the current drive.
    if (folder.IsEmpty())
        return CString();
    return folder.Right(1) == L"\\" ? folder + name : folder + L"\\" + name;
}

void LoadIgnoreLines(const CString& folder, CStringArray& lines) noexcept
{
    EngineGuarded(kSite, [&] {
        // The name is appended directly, so the folder must already end with a backslash. The
        // second file is read whether or not the first one opened.
        AppendIgnoreLinesOf(folder + L"IgnoreKeys.ini", lines);
        AppendIgnoreLinesOf(folder + L"IgnorePath.ini", lines);
    });
}

void LoadLibraryIgnoreLines(const CString& folder, CStringArray& lines) noexcept
{
    EngineGuarded(kSite, [&] {
        if (folder.IsEmpty())
            return;
        // Remembers where the new lines begin, so that lines the caller already had keep their
        // case.
        const INT_PTR first = lines.GetSize();
        // Unlike in the other loader, IgnorePath.ini is read only when IgnoreKeys.ini could be
        // opened.
        if (AppendIgnoreLinesOf(InFolder(folder, L"IgnoreKeys.ini"), lines))
            AppendIgnoreLinesOf(InFolder(folder, L"IgnorePath.ini"), lines);
        for (INT_PTR i = first; i < lines.GetSize(); ++i)
            lines[i].MakeUpper();
    });
}

void LoadIgnoreLines(CStringArray& lines) noexcept
{
    if constexpr (engine::kScanLibraryBuild)
        LoadLibraryIgnoreLines(engine::IgnoreListFolder(), lines);
    else
        EngineGuarded(kSite, [&] { LoadIgnoreLines(engine::FilesFolder(), lines); });
}

CString IgnoreLineCase(CString text)
{
    // The text is taken by value, so the caller's string keeps its case.
    return engine::kScanLibraryBuild ? text.MakeUpper() : text.MakeLower();
}
