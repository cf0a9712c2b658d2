#include "netopt/NetbriskApp.h"
#include "netopt/NetbriskLog.h"

namespace {

CNetbriskApp theApp;

bool IsDotEntry(const char* name) { return !strcmp(name, ".") || !strcmp(name, ".."); }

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
    return netbrisk::Guarded({L"CNetbriskApp::ReadInteger"}, 0,
                             [&] { return m_restoreFile.ReadInteger(section, key, defaultValue); });
}

bool CNetbriskApp::WriteInteger(LPCSTR section, LPCSTR key, int value)
{
    return netbrisk::Guarded({L"CNetbriskApp::WriteInteger"}, false,
                             [&] { return m_restoreFile.WriteInteger(section, key, value); });
}

bool CNetbriskApp::SearchFile(LPCSTR soughtName, std::vector<std::string>& paths, const std::string& pattern,
                              bool recurse)
{
    return netbrisk::Guarded({L"CNetbriskApp::SearchFile"}, false, [&] {
        WIN32_FIND_DATAA entry;
        HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        const std::string folder = pattern.substr(0, pattern.rfind('\\') + 1);
        do {
            if (IsDotEntry(entry.cFileName) || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            const std::string path = folder + entry.cFileName;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (recurse)
                    SearchFile(soughtName, paths, path + "\\*.*", true);
            } else if (!_stricmp(entry.cFileName, soughtName)) {
                paths.push_back(path);
            }
        } while (FindNextFileA(search, &entry));
        FindClose(search);
        return true;
    });
}
