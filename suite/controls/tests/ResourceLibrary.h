// The resource library "KelTQResourceDll.dll" laid beside the test program,
// loaded once for the tests of the controls that take their faces from it.
#pragma once
#include <windows.h>
#include <string>

namespace suitetests {

inline HINSTANCE ResourceLibrary()
{
    static HINSTANCE library = [] {
        wchar_t path[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring folder(path, length);
        folder.resize(folder.find_last_of(L'\\') + 1);
        return LoadLibraryW((folder + L"KelTQResourceDll.dll").c_str());
    }();
    return library;
}

}  // namespace suitetests
