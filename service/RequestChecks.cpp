/*
 * Judges texts by their characters alone: whether a path climbs, lies in a folder or has the form
 * of a file path, and whether arguments name a program. The disk and the registry are not asked,
 * so links need checks elsewhere. The folder tests build on one another: IsFileDirectlyInside
 * relies on IsInsideFolder, which first refuses what HasParentStep finds. Both expect the folder
 * with its trailing separator.
 */
#include "service/RequestChecks.h"
#include <shellapi.h>

namespace {

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

bool EndsWithNoCase(const CString& text, LPCWSTR ending)
{
    int length = static_cast<int>(wcslen(ending));
    return text.GetLength() >= length && text.Mid(text.GetLength() - length).CompareNoCase(ending) == 0;
}

} // namespace

bool HasParentStep(const CString& path)
{
    int length = path.GetLength();
    int start = 0;
    // Runs one past the last character, so the end of the text closes the final name as a
    // separator would.
    for (int i = 0; i <= length; ++i) {
        if (i < length && !IsSeparator(path[i]))
            continue;
        // Windows drops trailing dots and blanks of a name: "...", ". ." and
        // ".. " all climb like "..".
        CString name = path.Mid(start, i - start);
        int dots = 0;
        bool onlyDotsAndBlanks = !name.IsEmpty();
        for (int j = 0; j < name.GetLength(); ++j) {
            dots += name[j] == L'.';
            onlyDotsAndBlanks = onlyDotsAndBlanks && (name[j] == L'.' || name[j] == L' ');
        }
        // In "a\.. \b" the middle name has two dots and a blank, so it counts; "." has one dot,
        // and "..a" holds another character. The empty name between doubled separators is no step.
        if (onlyDotsAndBlanks && dots >= 2)
            return true;
        start = i + 1;
    }
    return false;
}

bool IsInsideFolder(const CString& path, const CString& folder)
{
    // One character less than the folder is allowed, for the folder named without its trailing
    // separator.
    if (folder.IsEmpty() || HasParentStep(path) || path.GetLength() < folder.GetLength() - 1)
        return false;
    CString bare = folder.Left(folder.GetLength() - 1);
    if (path.CompareNoCase(bare) == 0)
        return true;
    return path.Left(folder.GetLength()).CompareNoCase(folder) == 0;
}

bool IsFileDirectlyInside(const CString& path, const CString& folder)
{
    if (!IsInsideFolder(path, folder) || path.GetLength() <= folder.GetLength())
        return false;
    CString name = path.Mid(folder.GetLength());
    // The colon is refused because "a.dat:x" names an alternate stream of a file.
    return name.Find(L'\\') < 0 && name.Find(L'/') < 0 && name.Find(L':') < 0;
}

bool LooksLikeFilePath(const CString& text)
{
    // "C:\x" passes; "C:x", which is relative to the drive's current folder, does not, nor does a
    // registry key such as "HKEY_USERS\x".
    if (text.GetLength() >= 3 && text[1] == L':' && IsSeparator(text[2]))
        return true;
    return text.GetLength() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1]);
}

bool NamesAProgram(const CString& arguments)
{
    static const LPCWSTR kProgramEndings[] = {L".exe", L".com", L".bat", L".cmd", L".pif", L".scr", L".lnk"};
    int count = 0;
    // CommandLineToArgvW parses the first word by rules of its own, so a dummy "x" takes that
    // place and the loop starts at 1.
    LPWSTR* words = arguments.IsEmpty() ? nullptr : CommandLineToArgvW(L"x " + arguments, &count);
    bool names = false;
    for (int i = 1; words && i < count && !names; ++i) {
        CString word = words[i];
        // Blanks go first and then dots, as Windows drops them from a name's end: "a.exe. " is
        // compared as "a.exe".
        word.TrimRight();
        word.TrimRight(L'.');
        for (LPCWSTR ending : kProgramEndings)
            names = names || EndsWithNoCase(word, ending);
    }
    // The words lie in the same block as the array, so one LocalFree releases both.
    if (words)
        LocalFree(words);
    return names;
}

