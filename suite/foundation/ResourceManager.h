// CResourceManager: the suite's visible texts from the current language file,
// "setting\<language>_Strings.ini" below the product folder, section Strings.
// In a text a backslash and the character after it stand for a line break.
// Every call reads the file anew.
#pragma once
#include <string>
#include <vector>

namespace suite {

inline constexpr int kLanguageCount = 16;
extern const wchar_t* const kLanguageFiles[kLanguageCount];

class CResourceManager {
public:
    CResourceManager();
    // The texts of another product folder (ending with a backslash).
    explicit CResourceManager(const std::wstring& productFolder);
    virtual ~CResourceManager() = default;

    // The text of a key, or empty; a current language outside 0-15 throws
    // std::invalid_argument.
    std::wstring GetString(const wchar_t* key) const;
    void SetCurrentLanguage(int index);
    int GetDefaultLanguage() const;
    int CurrentLanguage() const { return m_currentLanguage; }

    // The language a system language name suggests: 1 for "Deutsch", else 0.
    static int LanguageOfName(const std::wstring& name);
    // A file's text as GetString returns it.
    static std::wstring Unescape(std::wstring text);

private:
    void Settle(const std::wstring& productFolder);

    int m_currentLanguage = 0;
    std::vector<std::wstring> m_files;
    std::wstring m_settingsFile;
};

// The product folder whose "setting" folder holds the language files: the
// install folder of the running product, else the program's own folder.
std::wstring LanguageProductFolder();

} // namespace suite
