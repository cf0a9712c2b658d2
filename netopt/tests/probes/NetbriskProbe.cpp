// Loads a Netbrisk library by full path and calls one export by ordinal:
//   NetbriskProbe <library> set <nine flags, "0"/"1" each> <mode>
//   NetbriskProbe <library> clear
// prints "RESULT <n>"; exit code 0, or 2 when the library or export is missing.
#include "netopt/NetbriskExports.h"
#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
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
