// A Netbrisk.dll for the optimizer tests. SetAllProperties records its ten
// bytes and counts its calls under HKCU "Software\VeltrixTests\<program>\
// NetbriskRecorder" ("LastCall", "Calls"), answers the DWORD "Answer" there
// (0 when missing) and, when "MarkStatus" is 1 and it answers 1 (changed), marks
// each flagged setting in InternetOptimizer.ini of the program's folder as the
// library does ("YES" after tuning, "NO" after restoring).
#include <windows.h>
#include <string>

namespace {

std::wstring RecorderKey()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path);
    name = name.substr(name.find_last_of(L'\\') + 1);
    name = name.substr(0, name.find_last_of(L'.'));
    return L"Software\\VeltrixTests\\" + name + L"\\NetbriskRecorder";
}

DWORD ReadDword(HKEY key, LPCWSTR name)
{
    DWORD value = 0, size = sizeof(value), type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return 0;
    return value;
}

std::wstring StatusFile()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"InternetOptimizer.ini";
}

// The status keys in the order of SetAllProperties' flags.
const wchar_t* const kStatusKeys[9] = {L"SetTcpWindowSize", L"SetDefaultTTL", L"SetBlackHoleDetect",
                                       L"SetSackOpts", L"SetTcpMaxDupAck", L"SetHTTPPatch",
                                       L"SetDNSErrorCaching", L"SetHostResolutionPriority", L"SetMTUSize"};

} // namespace

extern "C" BOOL WINAPI SetAllProperties(BYTE a0, BYTE a1, BYTE a2, BYTE a3, BYTE a4, BYTE a5, BYTE a6, BYTE a7, BYTE a8,
                                 BYTE mode)
{
    const BYTE call[10] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, mode};
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, RecorderKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return FALSE;
    RegSetValueExW(key, L"LastCall", 0, REG_BINARY, call, sizeof(call));
    DWORD calls = ReadDword(key, L"Calls") + 1;
    RegSetValueExW(key, L"Calls", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&calls), sizeof(calls));
    DWORD answer = ReadDword(key, L"Answer");
    bool mark = ReadDword(key, L"MarkStatus") == 1;
    RegCloseKey(key);
    if (answer == 1 && mark) {
        std::wstring file = StatusFile();
        for (int i = 0; i < 9; ++i)
            if (call[i])
                WritePrivateProfileStringW(L"Optimization", kStatusKeys[i], mode ? L"YES" : L"NO", file.c_str());
    }
    return static_cast<BOOL>(answer);
}

extern "C" BOOL WINAPI ClearIndexDatFile()
{
    return TRUE;
}
