/*
 * Passes the restore file's reads and writes on to m_restoreFile and searches folder trees for a
 * named file. Each of these calls runs inside the library's guard, so an exception ends as a
 * neutral result (empty text, false or 0) instead of reaching the caller. The one application
 * object lives in the unnamed namespace here, and other code reaches it through TheNetbriskApp.
 */
#include "netopt/NetbriskApp.h"
#include "netopt/NetbriskLog.h"

namespace {

CNetbriskApp theApp;

// Without this check a recursive search would enter "." and start over in the same folder.
bool IsDotEntry(const wchar_t* name) { return !wcscmp(name, L".") || !wcscmp(name, L".."); }

} // namespace

CNetbriskApp& TheNetbriskApp() { return theApp; }

std::string CNetbriskApp::ReadString(LPCSTR section, LPCSTR key, LPCSTR defaultText)
{
    return netbrisk::Guarded({L"CNetbriskApp::ReadString"}, std::string(),
                             [&] { return m_restoreFile.ReadString(section, key, defaultText); });
}

bool CNetbriskApp::WriteString(LPCSTR section, LPCSTR key, LPCSTR text)
{
    return netbrisk::Guarded({L"CNetbriskApp::WriteString"}, false,
                             [&] { return m_restoreFile.WriteString(section, key, text); });
}

int CNetbriskApp::ReadInteger(LPCSTR section, LPCSTR key, int defaultValue)
{
    // An exception gives 0, not defaultValue.
    return netbrisk::Guarded({L"CNetbriskApp::ReadInteger"}, 0,
                             [&] { return m_restoreFile.ReadInteger(section, key, defaultValue); });
}

bool CNetbriskApp::WriteInteger(LPCSTR section, LPCSTR key, int value)
{
    return netbrisk::Guarded({L"CNetbriskApp::WriteInteger"}, false,
                             [&] { return m_restoreFile.WriteInteger(section, key, value); });
}

bool CNetbriskApp::SearchFile(LPCWSTR soughtName, std::vector<std::wstring>& paths, const std::wstring& pattern,
                              bool recurse)
{
    return netbrisk::Guarded({L"CNetbriskApp::SearchFile"}, false, [&] {
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        // FindFirstFileW returns bare names, so the folder is cut from the pattern, backslash
        // kept: "C:\A\*.*" gives "C:\A\".
        const std::wstring folder = pattern.substr(0, pattern.rfind(L'\\') + 1);
        do {
            if (IsDotEntry(entry.cFileName) || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            const std::wstring path = folder + entry.cFileName;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // The result is ignored: a subfolder that cannot be listed does not end the search
                // of its siblings.
                if (recurse)
                    SearchFile(soughtName, paths, path + L"\\*.*", true);
            } else if (!_wcsicmp(entry.cFileName, soughtName)) {
                paths.push_back(path);
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
        return true;
    });
}
