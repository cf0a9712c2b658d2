// What the optimizer pages' window tests share: the program's folder and the
// language texts laid beside it, window texts and centres, waiting on the
// driver thread (the shared wait), and keys pressed at the keyboard.
#pragma once
#include "testsupport/windows/WindowTestSupport.h"
#include <windows.h>
#include <functional>
#include <string>

namespace optimizertests {

// The test program's folder, ending with a backslash.
inline std::wstring Folder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

// A text of setting\English_Strings.ini beside the program.
inline std::wstring LanguageText(const wchar_t* key)
{
    wchar_t text[512] = {};
    ::GetPrivateProfileStringW(L"Strings", key, L"", text, 512, (Folder() + L"setting\\English_Strings.ini").c_str());
    return text;
}

inline std::wstring WindowText(HWND window)
{
    wchar_t text[1024] = {};
    ::GetWindowTextW(window, text, 1024);
    return text;
}

inline POINT CenterOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

using windowtests::WaitFor;

// A key pressed and let go at the keyboard.
inline void PressKey(WORD key)
{
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = key;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, keys, sizeof(INPUT));
}

} // namespace optimizertests
