// The settings file the suite's skinned controls read (setting\CurrentSettings.ini
// beside the test program), written by a test and removed at its end.
#pragma once
#include "suite/controls/DialogSkinColours.h"
#include <initializer_list>
#include <string>

namespace suitetests {

struct IniValue {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
};

class SkinSettingsFile {
public:
    explicit SkinSettingsFile(std::initializer_list<IniValue> values)
    {
        const std::wstring folder = m_path.substr(0, m_path.find_last_of(L'\\'));
        CreateDirectoryW(folder.c_str(), nullptr);
        for (const IniValue& value : values)
            WritePrivateProfileStringW(value.section, value.key, value.value, m_path.c_str());
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, m_path.c_str());   // flushed
    }
    ~SkinSettingsFile() { DeleteFileW(m_path.c_str()); }
    SkinSettingsFile(const SkinSettingsFile&) = delete;
    SkinSettingsFile& operator=(const SkinSettingsFile&) = delete;

    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path = suite::DialogSkinSettingsFile(false);
};

}  // namespace suitetests
