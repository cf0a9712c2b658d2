// The texts of a window's controls taken from the language file by key.
#pragma once
#include <windows.h>
#include <cstddef>
#include <string>

namespace suite::regdefrag {

struct ControlText {
    int id;
    const wchar_t* key;
};

// The current language's text of a key (empty when the file lacks it).
std::wstring LanguageText(const wchar_t* key);

template <size_t N>
void SetLanguageTexts(HWND window, const ControlText (&texts)[N])
{
    for (const ControlText& text : texts)
        ::SetDlgItemTextW(window, text.id, LanguageText(text.key).c_str());
}

} // namespace suite::regdefrag
