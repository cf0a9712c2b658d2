/*
 * Runs the hijack log for the report tests and checks the text it leaves behind. HijackLogOf
 * writes a log and reads the file back; the expected lines are built as the same kind of bytes by
 * AsFileText, on which EntryLine rests, and are then counted with CountOf. Whole reports are
 * compared in two ways: SectionTags walks the entries line by line against the fixed section
 * order, and MatchesPieces lays a list of pieces along the text. The remaining helpers prepare
 * files, paths and the current folder.
 */
#include "tools/tests/ReportTestSupport.h"
#include "tools/HijackLog.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>

namespace reporttests {

namespace {

// The tags of the log's sections in the order they are written.
const char* const kSectionOrder[] = {
    " | TQ4 | HKCU-Run :", " | TQ4 | HKCU-RunServicesOnce :", " | TQ4 | HKCU-RunServices :",
    " | TQ4 | HKCU-RunOnce :", " | TQ4 | HKCU-Policies\\Explorer\\Run :", " | TQ4 | HKLM-Run :",
    " | TQ4 | HKLM-RunServicesOnce :", " | TQ4 | HKLM-RunServices :", " | TQ4 | HKLM-RunOnce :",
    " | TQ4 | HKLM-Policies\\Explorer\\Run :", " | TQ4 | HKLM-RunOnceEx :", " | TQ20 | AppInit_DLLs :",
    " | TQ20 | Winlogon :", " | TQ24 | Uninstall :", " | TQ25 | Process :",
};

// Empty parts are kept, and n separators give n + 1 parts: "\r\nE\r\n" becomes "", "E", "". The
// separator must not be empty, or the search would never move on.
std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + separator.size())
        parts.push_back(text.substr(start, found - start));
    parts.push_back(text.substr(start));
    return parts;
}

int SectionIndex(const std::string& tag)
{
    auto found = std::find(std::begin(kSectionOrder), std::end(kSectionOrder), tag);
    return found == std::end(kSectionOrder) ? -1 : static_cast<int>(found - std::begin(kSectionOrder));
}

} // namespace

// The leading control byte keeps this marker from equalling a piece of real report text.
const std::string kAnyText = "\x01(any)";

CurrentFolder::CurrentFolder(LPCWSTR folder)
{
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    m_previous = previous;
    EXPECT_TRUE(SetCurrentDirectoryW(folder)) << ToUtf8(folder);
}

CurrentFolder::~CurrentFolder() { SetCurrentDirectoryW(m_previous); }

std::string AsFileText(const CString& text)
{
    std::string bytes;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t ch = text[i];
        // Expects bare \n in the text: an existing \r\n would become \r\r\n. Each character is cut
        // to a single byte.
        if (ch == L'\n')
            bytes += '\r';
        bytes += static_cast<char>(ch);
    }
    return bytes;
}

std::string HijackLogOf(LPCWSTR path)
{
    CHijackLog log;
    log.SetHijackFileName(path);
    log.GetHijackLog();
    return testsupport::ReadFileText(path);
}

std::string EntryLine(LPCWSTR tag, const CString& name, const CString& value)
{
    // The line break at each end makes a search match only a complete line, not the beginning of a
    // longer value.
    return AsFileText(L"\n" + CString(tag) + L" ->> " + name + L" #@# " + value + L"\n");
}

std::string EndBlock()
{
    const std::string dashes(76, '-');
    return dashes + "\r\nEnd Registry Info Log\r\n" + dashes + "\r\n";
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    // Goes on behind each match, so overlapping ones count once: "aa" is found once in "aaa". The
    // part must not be empty, or the loop would not end.
    for (size_t found = text.find(part); found != std::string::npos; found = text.find(part, found + part.size()))
        ++count;
    return count;
}

void WriteTextFile(LPCWSTR path, const std::string& text)
{
    testsupport::WriteFileBytes(path, std::vector<BYTE>(text.begin(), text.end()));
}

CString ShortPathOf(LPCWSTR path)
{
    wchar_t shortPath[MAX_PATH] = {};
    DWORD length = GetShortPathNameW(path, shortPath, MAX_PATH);
    // 0 means failure, and MAX_PATH or more means that the buffer was too small and holds no path.
    // Both give back the path unchanged.
    return length > 0 && length < MAX_PATH ? CString(shortPath) : CString(path);
}

CString WindowsFolder()
{
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return CString(folder);
}

std::vector<std::string> SectionTags(const std::string& entries, std::string& problem)
{
    std::vector<std::string> tags;
    std::vector<std::string> lines = Split(entries, "\r\n");
    // The smallest valid text is a line break, one entry and a line break, which Split turns into
    // three parts. A log without entries is therefore a problem too.
    if (lines.size() < 3 || !lines.front().empty()) {
        problem = "the entries do not begin with a line break";
        return tags;
    }
    bool sectionOpen = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            if (!sectionOpen) {
                problem = "two empty lines in a row before line " + std::to_string(i);
                return tags;
            }
            sectionOpen = false;
            continue;
        }
        size_t arrow = line.find(" ->> ");
        std::string tag = line.substr(0, arrow);
        if (arrow == std::string::npos || SectionIndex(tag) < 0 || line.find(" #@# ", arrow) == std::string::npos) {
            problem = "not an entry: " + line;
            return tags;
        }
        if (sectionOpen && tag != tags.back()) {
            problem = "no empty line between " + tags.back() + " and " + tag;
            return tags;
        }
        if (!sectionOpen) {
            // The index has to grow strictly, so a section that comes a second time is refused as
            // well as one out of order. Sections may be left out.
            if (!tags.empty() && SectionIndex(tag) <= SectionIndex(tags.back())) {
                problem = tag + " after " + tags.back();
                return tags;
            }
            tags.push_back(tag);
            sectionOpen = true;
        }
    }
    if (sectionOpen)
        problem = "no line break after the last section";
    return tags;
}

bool MatchesPieces(const std::string& text, const std::vector<std::string>& pieces)
{
    size_t position = 0;
    bool anyBefore = false;
    for (const std::string& piece : pieces) {
        if (piece == kAnyText) {
            anyBefore = true;
            continue;
        }
        // After kAnyText the first occurrence is taken and never reconsidered, so the piece behind
        // it should not also occur earlier in the skipped text. Otherwise the piece must start
        // exactly at position. With "abXcd" and the pieces "ab", kAnyText, "cd", position goes
        // from 2 to 5.
        size_t found = anyBefore ? text.find(piece, position) : (text.compare(position, piece.size(), piece) == 0 ? position : std::string::npos);
        if (found == std::string::npos)
            return false;
        position = found + piece.size();
        anyBefore = false;
    }
    // Text left over at the end is accepted only if kAnyText was the last piece.
    return anyBefore || position == text.size();
}

} // namespace reporttests
