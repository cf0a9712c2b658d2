/*
 * Reads and writes the entries of one INI file through the ANSI profile functions. With no path
 * set, reads give the caller's default and writes fail without calling Windows.
 */
#include "foundation/files/InternetOptimizerFile.h"
#include <cstdio>

bool CInternetOptimizerFile::SetPath(const std::string& path)
{
    // Cleared before the length check, so a refused path does not leave the previous file in use.
    m_path.clear();
    if (path.size() > kMaxPathLength)
        return false;
    m_path = path;
    return true;
}

std::string CInternetOptimizerFile::ReadString(LPCSTR section, LPCSTR key, LPCSTR defaultText) const
{
    if (m_path.empty())
        return defaultText;
    char text[kMaxPathLength + 1] = {};
    GetPrivateProfileStringA(section, key, defaultText, text, sizeof(text), m_path.c_str());
    return text;
}

bool CInternetOptimizerFile::WriteString(LPCSTR section, LPCSTR key, LPCSTR text) const
{
    return !m_path.empty() && WritePrivateProfileStringA(section, key, text, m_path.c_str());
}

int CInternetOptimizerFile::ReadInteger(LPCSTR section, LPCSTR key, int defaultValue) const
{
    if (m_path.empty())
        return defaultValue;
    // The call returns an unsigned number; the cast brings a default of -1 back from 4294967295.
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, m_path.c_str()));
}

bool CInternetOptimizerFile::WriteInteger(LPCSTR section, LPCSTR key, int value) const
{
    char text[16];
    _snprintf(text, sizeof(text), "%d", value);
    return WriteString(section, key, text);
}
