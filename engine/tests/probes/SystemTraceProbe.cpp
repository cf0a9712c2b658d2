// SystemTraceProbe: the system trace categories for the host-side test that
// gives them a prefix of their own (SystemTraces.sh).
//   scan <id> [cwd <folder>] [tmp <folder>] [hold <file>] [clean]
//     runs the category from the folder, with TMP and TEMP set, the file held
//     open without sharing; prints "FOUND<tab>key" per finding and, with
//     clean, "REMOVED<tab>result<tab>key" per finding, then "CWD<tab>folder".
//   trash <file>   deletes the file into the recycle bin: "RESULT=<code>"
//   bin            the recycle bin's items: "ITEMS=<count>"
//   clip <bitmap first 0|1> <bytes>   fills the clipboard
#include "engine/scan/CategoryTable.h"
#include "engine/scan/SystemScanner.h"
#include <shellapi.h>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Keeps the findings of one category run. The scan reports into OnFoundEntry, which prints and
// stores each finding; Scan walks the stored list afterwards, so with "clean" nothing is
// quarantined until the whole scan has returned.
class CProbeScanner : public CSystemScanner {
public:
    void OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE flag1, int, int,
                      const CString&, BYTE flag2, int) override
    {
        std::printf("FOUND\t%s\n", ToUtf8(key).c_str());
        found.push_back({key, value, data, flag1, flag2});
    }
    void OnIgnoreEntry(const CString&, const CString&, const CString&, BYTE, int, int, const CString&, BYTE,
                       int) override
    {
    }
    void OnRecoverEntry(const CString&, const CString&, const CString&, int, int, const CString&) override {}
    void OnScanProgress(int) override {}

    struct Entry {
        CString key, value, data;
        BYTE flag1, flag2;
    };
    std::vector<Entry> found;
};

// Exit code 2 means an unknown option or one without its value, 3 that the file to hold could not
// be opened. Options take effect in the order given, so a relative "hold" path after "cwd" is
// looked up in the new folder.
int Scan(int argc, wchar_t** argv)
{
    const int id = _wtoi(argv[2]);
    bool clean = false;
    HANDLE held = INVALID_HANDLE_VALUE;
    for (int i = 3; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"clean") {
            clean = true;
        } else if (i + 1 < argc && option == L"cwd") {
            SetCurrentDirectoryW(argv[++i]);
        } else if (i + 1 < argc && option == L"tmp") {
            SetEnvironmentVariableW(L"TMP", argv[++i]);
            // The line above has already stepped i onto the value, so this one reads the same
            // argument without another increment.
            SetEnvironmentVariableW(L"TEMP", argv[i]);
        } else if (i + 1 < argc && option == L"hold") {
            // Share mode 0 makes other attempts to open the file for reading, writing or deletion
            // fail. The handle stays open through both the scan and the cleaning.
            held = CreateFileW(argv[++i], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (held == INVALID_HANDLE_VALUE)
                return 3;
        } else {
            return 2;
        }
    }
    CProbeScanner scanner;
    const int ids[] = {id, -1};
    scanner.StartSanning(ids);
    const CString name = *ScanCategories().Find(id)->name;
    if (clean)
        for (const CProbeScanner::Entry& e : scanner.found)
            std::printf("REMOVED\t%d\t%s\n", scanner.Quarantine(e.key, e.value, e.data, e.flag1, name, e.flag2),
                        ToUtf8(e.key).c_str());
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    // Read after the scan and the cleaning, so the line shows whether either of them moved the
    // process to another folder.
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    std::printf("CWD\t%s\n", ToUtf8(folder).c_str());
    return 0;
}

int Trash(const wchar_t* file)
{
    // pFrom is a list of strings closed by an empty one: the added null ends the path, and the one
    // from c_str() ends the list.
    std::wstring from = std::wstring(file) + L'\0';
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // FOF_ALLOWUNDO is what sends the file to the recycle bin instead of erasing it; the other
    // flags keep dialogs from blocking an unattended run.
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    std::printf("RESULT=%d\n", SHFileOperationW(&operation));
    return 0;
}

int Bin()
{
    // The structure's size must be filled in before the call. The null root below asks for the
    // bins of all drives together.
    SHQUERYRBINFO info{sizeof(info), 0, 0};
    if (FAILED(SHQueryRecycleBinW(nullptr, &info)))
        return 1;
    std::printf("ITEMS=%lld\n", info.i64NumItems);
    return 0;
}

int Clip(bool bitmapFirst, SIZE_T bytes)
{
    if (!OpenClipboard(nullptr))
        return 1;
    EmptyClipboard();
    // Formats are enumerated in the order they were placed, so this decides whether a bitmap or
    // the registered format comes first.
    if (bitmapFirst) {
        HDC screen = GetDC(nullptr);
        SetClipboardData(CF_BITMAP, CreateCompatibleBitmap(screen, 4, 4));
        ReleaseDC(nullptr, screen);
    }
    // After a successful call the system owns the memory block, so it is not freed here. The block
    // has to be movable.
    SetClipboardData(RegisterClipboardFormatW(L"VeltrixProbeFormat"), GlobalAlloc(GMEM_MOVEABLE, bytes));
    CloseClipboard();
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"scan" && argc >= 3)
        return Scan(argc, argv);
    if (command == L"trash" && argc == 3)
        return Trash(argv[2]);
    if (command == L"bin")
        return Bin();
    if (command == L"clip" && argc == 4)
        return Clip(_wtoi(argv[2]) != 0, SIZE_T(_wtoi(argv[3])));
    std::printf("usage: SystemTraceProbe scan <id> [cwd F] [tmp F] [hold F] [clean] | trash <file> | bin | "
                "clip <0|1> <bytes>\n");
    return 2;
}
