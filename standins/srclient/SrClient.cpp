// SrClient.dll, our own System Restore client for the prefixes the suite is
// tested in (Wine's own aborts the process on SRRemoveRestorePoint). Its
// restore points are lines of "RestorePoints.txt" beside the library, so a
// test sees what was made, closed and removed:
//
//   next <the number the next point gets>
//   <number> <open|closed> <restore point type> <description in UTF-8>
//
// A begin makes an open point with a new number (numbers are never given
// twice), an end closes an open one (an end of type CANCELLED_OPERATION
// removes it), a removal takes a point away; anything else fails with
// ERROR_INVALID_DATA.
#include <windows.h>
#include <srrestoreptapi.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

HMODULE g_module = nullptr;

struct Point {
    unsigned long number;
    std::string state;
    unsigned long type;
    std::string description;
};

struct Store {
    unsigned long next = 1;
    std::vector<Point> points;
};

std::wstring StorePath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(g_module, path, MAX_PATH);
    std::wstring file(path);
    return file.substr(0, file.rfind(L'\\') + 1) + L"RestorePoints.txt";
}

Store Load()
{
    Store store;
    FILE* file = _wfopen(StorePath().c_str(), L"rb");
    if (!file)
        return store;
    char line[2048];
    while (fgets(line, sizeof(line), file)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (text.rfind("next ", 0) == 0) {
            store.next = std::strtoul(text.c_str() + 5, nullptr, 10);
            continue;
        }
        size_t a = text.find(' '), b = text.find(' ', a + 1), c = text.find(' ', b + 1);
        if (a == std::string::npos || b == std::string::npos)
            continue;
        Point point{std::strtoul(text.c_str(), nullptr, 10), text.substr(a + 1, b - a - 1),
                    std::strtoul(text.c_str() + b + 1, nullptr, 10),
                    c == std::string::npos ? std::string() : text.substr(c + 1)};
        store.points.push_back(point);
    }
    fclose(file);
    return store;
}

bool Save(const Store& store)
{
    FILE* file = _wfopen(StorePath().c_str(), L"wb");
    if (!file)
        return false;
    fprintf(file, "next %lu\n", store.next);
    for (const Point& point : store.points)
        fprintf(file, "%lu %s %lu %s\n", point.number, point.state.c_str(), point.type, point.description.c_str());
    return fclose(file) == 0;
}

std::string Utf8(const wchar_t* text, size_t maxChars)
{
    std::wstring wide(text, wcsnlen(text, maxChars));
    for (wchar_t& ch : wide)
        if (ch == L'\n' || ch == L'\r')
            ch = L' ';
    int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

BOOL Fail(PSTATEMGRSTATUS status, DWORD error)
{
    status->nStatus = error;
    SetLastError(error);
    return FALSE;
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}

extern "C" BOOL WINAPI SRSetRestorePointW(PRESTOREPOINTINFOW info, PSTATEMGRSTATUS status)
{
    if (!info || !status)
        return FALSE;
    Store store = Load();
    if (info->dwEventType == BEGIN_SYSTEM_CHANGE) {
        Point point{store.next++, "open", info->dwRestorePtType, Utf8(info->szDescription, MAX_DESC_W)};
        store.points.push_back(point);
        if (!Save(store))
            return Fail(status, ERROR_WRITE_FAULT);
        status->nStatus = ERROR_SUCCESS;
        status->llSequenceNumber = point.number;
        return TRUE;
    }
    if (info->dwEventType == END_SYSTEM_CHANGE) {
        for (size_t i = 0; i < store.points.size(); ++i) {
            Point& point = store.points[i];
            if (point.number != static_cast<unsigned long>(info->llSequenceNumber) || point.state != "open")
                continue;
            if (info->dwRestorePtType == CANCELLED_OPERATION)
                store.points.erase(store.points.begin() + static_cast<long>(i));
            else
                point.state = "closed";
            if (!Save(store))
                return Fail(status, ERROR_WRITE_FAULT);
            status->nStatus = ERROR_SUCCESS;
            status->llSequenceNumber = info->llSequenceNumber;
            return TRUE;
        }
    }
    return Fail(status, ERROR_INVALID_DATA);
}

extern "C" DWORD WINAPI SRRemoveRestorePoint(DWORD number)
{
    Store store = Load();
    for (size_t i = 0; i < store.points.size(); ++i) {
        if (store.points[i].number != number)
            continue;
        store.points.erase(store.points.begin() + static_cast<long>(i));
        return Save(store) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
    }
    return ERROR_INVALID_DATA;
}
