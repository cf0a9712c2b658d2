/*
 * Locates browser profile folders, searches their trees for a file by name, and turns a text file
 * into lines and back. The tree search is built on the single-folder listing and calls itself for
 * each subfolder, so what the listing leaves out is left out at every depth. Reading widens each
 * byte to one character and writing narrows it again, so lines passed to the writer must hold only
 * characters up to 255. The functions share no state; results travel through callbacks, arrays and
 * return values.
 */
#include "engine/categories/traces/BrowserProfileFiles.h"
#include "foundation/files/FileReplace.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/handles/FindHandle.h"
#include "foundation/handles/KernelHandle.h"
#include <string>

namespace browserfiles {

namespace {

CString Lowered(CString text)
{
    text.MakeLower();
    return text;
}

} // namespace

CString ProfileFolder(int browser)
{
    const CString name = BrowserName(browser);
    const CString appData = CCPUInfo().GetAPPDataPath();
    return name.IsEmpty() || appData.IsEmpty() ? CString() : appData + L"\\" + name;
}

CString BrowserName(int browser)
{
    return browser == 2 ? L"Mozilla" : browser == 3 ? L"Netscape" : L"";
}

int BrowserOf(const CString& name)
{
    return name == L"Mozilla" ? 2 : name == L"Netscape" ? 3 : 0;
}

void ForEachEntry(const CString& folder, const std::function<bool(const CString& path, DWORD attributes)>& visit)
{
    if (folder.IsEmpty())
        return;
    WIN32_FIND_DATAW entry{};
    const FindHandle find(FindFirstFileW(folder + L"\\*.*", &entry));
    if (!find)
        return;
    do {
        const CString name = entry.cFileName;
        // Passing over reparse points keeps a recursive walk from following a junction back into
        // its own tree and never ending.
        if (name == L"." || name == L".." || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (!visit(folder + L"\\" + name, entry.dwFileAttributes))
            return;
    } while (FindNextFileW(find.Get(), &entry));
}

void FindInTree(const CString& folder, LPCWSTR fileName, bool firstPerLevel,
                const std::function<void(const CString& path)>& found)
{
    // Only the folder is lowered here, so fileName must arrive in lower case or nothing matches:
    // "C:\P" and "history.dat" give "c:\p\history.dat".
    const CString wanted = Lowered(folder) + L"\\" + fileName;
    ForEachEntry(folder, [&](const CString& path, DWORD attributes) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            FindInTree(path, fileName, firstPerLevel, found);
            // Goes on whatever the subfolder held; a match down there does not end this folder's
            // listing.
            return true;
        }
        if (Lowered(path) != wanted)
            return true;
        found(path);
        // With firstPerLevel, false ends this folder's listing at the match, so subfolders listed
        // after it are not entered.
        return !firstPerLevel;
    });
}

bool ReadLines(const CString& file, CStringArray& lines)
{
    lines.RemoveAll();
    // Sharing for reading and writing lets the file open even while another program has it open
    // for writing.
    const KernelHandle handle(CreateFileW(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle)
        return false;
    std::string bytes;
    char chunk[65536];
    DWORD read = 0;
    while (ReadFile(handle.Get(), chunk, sizeof(chunk), &read, nullptr) && read > 0)
        bytes.append(chunk, read);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool ended = end != std::string::npos;
        if (!ended)
            end = bytes.size();
        size_t length = end - start;
        // A CR is cut only in front of a LF: "a\r\nb" gives "a" and "b", while a CR at the end of
        // an unended last line stays.
        if (ended && length > 0 && bytes[end - 1] == '\r')
            --length;
        std::wstring line(length, L'\0');
        // Going through unsigned char keeps byte 0xE9 as character 0x00E9; a signed char would
        // widen to 0xFFE9.
        for (size_t i = 0; i < length; ++i)
            line[i] = wchar_t(static_cast<unsigned char>(bytes[start + i]));
        lines.Add(CString(line.c_str()));
        start = end + 1;
    }
    return true;
}

bool ReplaceLines(const CString& file, const CStringArray& lines)
{
    std::string bytes;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        for (wchar_t ch : lines[i].str())
            bytes += char(static_cast<unsigned char>(ch));
        // A file that used bare LF, or had no end on its last line, comes out with CR LF after
        // every line.
        bytes += "\r\n";
    }
    return ReplaceFileContents(file, bytes.data(), bytes.size());
}

bool IsCommentLine(const CString& line)
{
    return line.Find(L'#') >= 0;
}

// ".a.com\tTRUE" gives ".a.com"; an empty or blank line gives an empty text.
CString CookieDomain(const CString& line)
{
    CString rest = line;
    rest.TrimLeft(L" \t");
    return rest.SpanExcluding(L" \t");
}

} // namespace browserfiles
