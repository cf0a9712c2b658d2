/*
 * Finds the product folder, selects one of the language files below it and looks texts up there by
 * key. Both constructors end in Settle, which fills the file list first and then takes the saved
 * language number or, when none is saved, derives one from the system language and stores it.
 * GetString uses that number as an index into the same list, and Unescape turns the raw value into
 * display text.
 */
#include "suite/foundation/ResourceManager.h"
#include "foundation/handles/KernelHandle.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/PathText.h"
#include <windows.h>
#include <stdexcept>

namespace suite {

// The position in this table is the number stored as CurrentLanguage, and LanguageOfName returns 0
// and 1 by it. Reordering the entries would switch existing installations to another language.
const wchar_t* const kLanguageFiles[kLanguageCount] = {
    L"English_Strings.ini", L"German_Strings.ini",  L"French_Strings.ini",   L"Spanish_Strings.ini",
    L"Russian_Strings.ini", L"Japanese_Strings.ini", L"Hindi_Strings.ini",    L"Marathi_Strings.ini",
    L"Gujrati_Strings.ini", L"Telugu_Strings.ini",  L"Tamil_Strings.ini",    L"Kannada_Strings.ini",
    L"Bengali_Strings.ini", L"ChineseS_Strings.ini", L"ChineseT_Strings.ini", L"Greek_Strings.ini",
};

std::wstring LanguageProductFolder()
{
    CProductInfo product;
    std::wstring folder = product.GetProductAppFolderPath(product.GetProductNumber());
    if (!folder.empty() && folder != L"-" && PathExists(folder)) {
        if (folder.back() != L'\\')
            folder += L'\\';
        return folder;
    }
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring own = program;
    // The +1 keeps the backslash, which callers rely on when they append "setting\": C:\App\x.exe
    // gives C:\App\.
    return own.substr(0, own.rfind(L'\\') + 1);
}

CResourceManager::CResourceManager() { Settle(LanguageProductFolder()); }

CResourceManager::CResourceManager(const std::wstring& productFolder) { Settle(productFolder); }

void CResourceManager::Settle(const std::wstring& productFolder)
{
    m_currentLanguage = 0;
    for (const wchar_t* file : kLanguageFiles)
        m_files.push_back(productFolder + L"setting\\" + file);
    m_settingsFile = productFolder + L"setting\\CurrentSettings.ini";
    wchar_t current[5] = {};
    if (PathExists(m_settingsFile) &&
        GetPrivateProfileStringW(L"Language", L"CurrentLanguage", L"", current, 5, m_settingsFile.c_str()) > 0) {
        // The number is taken as it stands, and text that is no number becomes 0. The range is
        // checked later, in GetString.
        m_currentLanguage = _wtoi(current);
        return;
    }
    int index = GetDefaultLanguage();
    if (!PathExists(m_settingsFile)) {
        // An empty settings file, closed at once.
        const KernelHandle created(
            CreateFileW(m_settingsFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    }
    // A suggested language whose file is not installed falls back to entry 0, English, before the
    // choice is saved.
    if (!PathExists(m_files[index]))
        index = 0;
    SetCurrentLanguage(index);
}

void CResourceManager::SetCurrentLanguage(int index)
{
    m_currentLanguage = index;
    WritePrivateProfileStringW(L"Language", L"CurrentLanguage", std::to_wstring(index).c_str(), m_settingsFile.c_str());
}

int CResourceManager::LanguageOfName(const std::wstring& name)
{
    if (name.find(L"English") != std::wstring::npos)
        return 0;
    return name.find(L"Deutsch") != std::wstring::npos ? 1 : 0;
}

int CResourceManager::GetDefaultLanguage() const
{
    wchar_t name[260] = {};
    if (!GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SLANGUAGE, name, 260))
        return 0;
    return LanguageOfName(name);
}

std::wstring CResourceManager::Unescape(std::wstring text)
{
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\x2248')
            continue;
        // The two characters become one line feed, so the six characters one\n2 come out as "one",
        // a line break and "2".
        if (text[i] == L'\\') {
            out += L'\n';
            // The character after the backslash goes with it, whatever it is
            // (an approximately-equal sign removed before included).
            while (i + 1 < text.size() && text[i + 1] == L'\x2248')
                ++i;
            if (i + 1 < text.size())
                ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::wstring CResourceManager::GetString(const wchar_t* key) const
{
    // The check must come before the indexing below, since neither SetCurrentLanguage nor the
    // saved setting limits the number.
    if (m_currentLanguage < 0 || m_currentLanguage >= kLanguageCount)
        throw std::invalid_argument("current language out of range");
    wchar_t text[1200] = {};
    GetPrivateProfileStringW(L"Strings", key, L"", text, 1200, m_files[m_currentLanguage].c_str());
    return Unescape(text);
}

} // namespace suite
