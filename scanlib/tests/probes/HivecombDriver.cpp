// The scan and the clean of the console driver (VeltrixScan.exe scan|clean
// <id>...) run through Hivecomb.dll beside this program, for the undo store's
// fault tests and the library's scan benchmark: the library scans the
// categories (scan: a FOUND line per entry, id, key, value, data, child flag;
// then RESULT and the count); clean then removes every entry it found that is
// not a child line, with the console driver's lines (REMOVED or FAILED per
// entry, SETASIDE per recover database set aside during the clean, RESULT).
// Exit 0 when every entry went, 1 when not, 2 for wrong arguments.
#include "foundation/ConsoleOutput.h"
#include "scanlib/HivecombExports.h"
#include "suite/foundation/PipeRecords.h"
#include <windows.h>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

struct Entry {
    CString key, value, data, name;
    BYTE child, admin;
    int category;
};
std::vector<Entry> g_found;

void Collect(int32_t message, CString* key, CString* value, CString* data, BYTE child, int32_t category, int32_t,
             CString* name, BYTE admin, int32_t)
{
    if (message == hivecomb::kEntryOrProgress && category >= 0)
        g_found.push_back({*key, *value, *data, *name, child, admin, category});
}

std::set<std::wstring> SetAsideFiles(const std::wstring& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"NewRecoverDB.db.damaged-*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(folder + found.cFileName);
    while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const bool clean = argc >= 2 && wcscmp(argv[1], L"clean") == 0;
    if (argc < 3 || (!clean && wcscmp(argv[1], L"scan") != 0))
        return 2;
    std::vector<int> ids;
    for (int i = 2; i < argc; ++i)
        ids.push_back(_wtoi(argv[i]));
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder = self;
    folder.erase(folder.rfind(L'\\') + 1);
    HMODULE library = LoadLibraryW((folder + L"Hivecomb.dll").c_str());
    if (!library)
        return 2;
    auto find = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(library, name)); };
    auto scan = reinterpret_cast<hivecomb::StartScanningFn>(find("StartScanning"));
    auto quarantine = reinterpret_cast<hivecomb::RecordRequestFn>(find("PerformRCQuarantine"));
    const std::set<std::wstring> asideBefore = SetAsideFiles(folder);

    suite::RCPipeRecord request{};
    request.code = suite::kStartRegistryScan;
    suite::EncodeCategoryMask(ids, request.categoryMask);
    scan(&Collect, &request);
    if (!clean) {
        for (const Entry& e : g_found)
            PrintLine({L"FOUND", Decimal(e.category), e.key, e.value, e.data, Decimal(int(e.child))});
        PrintLine({L"RESULT", Decimal(int(g_found.size()))});
        return 0;
    }
    int removed = 0, failed = 0;
    for (const Entry& e : g_found) {
        if (e.child)
            continue;   // goes with its key
        suite::RCPipeRecord fix{};
        fix.code = suite::kFixRegistryEntry;
        fix.secondFlag = e.admin;
        wcsncpy(fix.key, e.key, 519);
        wcsncpy(fix.valueName, e.value, 259);
        wcsncpy(fix.data, e.data, 519);
        wcsncpy(fix.categoryOrBackup, e.name, 259);
        const BYTE gone = quarantine(nullptr, &fix);
        ++(gone ? removed : failed);
        PrintLine({gone ? L"REMOVED" : L"FAILED", Decimal(e.category), e.key, e.value, e.data});
    }
    for (const std::wstring& aside : SetAsideFiles(folder))
        if (!asideBefore.count(aside))
            PrintLine({L"SETASIDE", aside.c_str()});
    PrintLine({L"RESULT", Decimal(removed), Decimal(failed)});
    return failed ? 1 : 0;
}
