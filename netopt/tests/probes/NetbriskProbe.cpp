// Loads a Netbrisk library by full path and calls one export by ordinal:
//   NetbriskProbe <library> set <nine flags, "0"/"1" each> <mode>
//   NetbriskProbe <library> clear
// prints "RESULT <n>"; exit code 0, or 2 when the library or export is missing.
//   NetbriskProbe lock|unlock <key under HKEY_LOCAL_MACHINE>
// gives the key a DACL that lets everyone only read it (lock) or do anything
// (unlock), so that the library's writes there are refused; prints "DONE 1".
#include "netopt/NetbriskExports.h"
#include <sddl.h>
#include <cstdio>
#include <cwchar>

namespace {

bool SetKeyDacl(LPCWSTR subKey, LPCWSTR sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    HKEY key = nullptr;
    bool done = RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, WRITE_DAC, &key) == ERROR_SUCCESS;
    if (done) {
        done = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    LocalFree(descriptor);
    return done;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    if (!wcscmp(argv[1], L"lock") || !wcscmp(argv[1], L"unlock")) {
        const bool done = SetKeyDacl(argv[2], !wcscmp(argv[1], L"lock") ? L"D:P(A;;KR;;;WD)" : L"D:P(A;;KA;;;WD)");
        printf("DONE %d\n", done ? 1 : 0);
        return 0;
    }
    HMODULE library = LoadLibraryW(argv[1]);
    if (!library) {
        printf("NO LIBRARY %lu\n", GetLastError());
        return 2;
    }
    BOOL result = 0;
    if (!wcscmp(argv[2], L"set") && argc == 5 && wcslen(argv[3]) == 9) {
        auto set = reinterpret_cast<SetAllPropertiesFn>(
            reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(kSetAllPropertiesOrdinal))));
        if (!set)
            return 2;
        BYTE flags[9];
        for (int i = 0; i < 9; ++i)
            flags[i] = argv[3][i] != L'0';
        result = set(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6], flags[7], flags[8],
                     static_cast<BYTE>(_wtoi(argv[4])));
    } else if (!wcscmp(argv[2], L"clear")) {
        auto clear = reinterpret_cast<ClearIndexDatFileFn>(
            reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(kClearIndexDatFileOrdinal))));
        if (!clear)
            return 2;
        result = clear();
    } else {
        return 2;
    }
    printf("RESULT %d\n", static_cast<int>(result));
    FreeLibrary(library);
    return 0;
}
