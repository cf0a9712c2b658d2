// The clean speed benchmark's floor (bench/service-clean-speed.sh): the least
// a clean of broken startup entries can do and keep them safe. The user's Run
// key is read once; for each value whose program is missing it reads the
// value, appends its record (the recover database's six lines, key, value,
// data, category, type, backup) to a records file and flushes it, and deletes
// the value. The record text is the backup of such a value, as in the clean
// itself. It prints "FLOOR\t<cleaned>\t<milliseconds>".
//   CleanFloor.exe <records file>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The program of a command line: the text in its leading quotes, else up to
// its first blank.
std::wstring ProgramOf(const std::wstring& command)
{
    if (!command.empty() && command[0] == L'"') {
        const size_t close = command.find(L'"', 1);
        return command.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    }
    return command.substr(0, command.find(L' '));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        fwprintf(stderr, L"usage: CleanFloor.exe <records file>\n");
        return 2;
    }
    const DWORD started = GetTickCount();
    HANDLE records = CreateFileW(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    HKEY key = nullptr;
    if (records == INVALID_HANDLE_VALUE ||
        RegOpenKeyExW(HKEY_CURRENT_USER, kRun, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return 1;
    struct Entry {
        std::wstring name, data;
    };
    std::vector<Entry> entries;
    std::vector<wchar_t> name(16384), data(32768);
    for (DWORD i = 0;; ++i) {
        DWORD nameChars = DWORD(name.size()), dataBytes = DWORD(data.size() * sizeof(wchar_t)), type = 0;
        const LSTATUS status = RegEnumValueW(key, i, name.data(), &nameChars, nullptr, &type,
                                             reinterpret_cast<BYTE*>(data.data()), &dataBytes);
        if (status != ERROR_SUCCESS)
            break;
        if (type == REG_SZ || type == REG_EXPAND_SZ)
            entries.push_back({std::wstring(name.data(), nameChars), std::wstring(data.data())});
    }
    int cleaned = 0;
    for (const Entry& entry : entries) {
        if (GetFileAttributesW(ProgramOf(entry.data).c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        const std::wstring record = L"HKEY_CURRENT_USER\\" + std::wstring(kRun) + L"\r\n" + entry.name + L"\r\n" +
                                    entry.data + L"\r\n0\r\n1\r\n-\r\n";
        DWORD written = 0;
        if (!WriteFile(records, record.data(), DWORD(record.size() * sizeof(wchar_t)), &written, nullptr) ||
            !FlushFileBuffers(records))
            break;
        if (RegDeleteValueW(key, entry.name.c_str()) == ERROR_SUCCESS)
            ++cleaned;
    }
    RegCloseKey(key);
    CloseHandle(records);
    wprintf(L"FLOOR\t%d\t%lu\n", cleaned, GetTickCount() - started);
    return 0;
}
