// PlainWalk.exe [key under HKEY_LOCAL_MACHINE]: the least work a scan of a
// registry tree can do. Every key below the root (default Software\Classes)
// is opened once, every value of it read once, and every text value that
// names a file on a drive ("C:\...", quoted or followed by arguments, with
// environment tokens expanded) tested once with GetFileAttributesW. The scan
// speed benchmark takes its time as the floor of the engine's walk.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

namespace {

struct Counts {
    unsigned long long keys = 0, values = 0, files = 0, missing = 0;
};

// The file a text value names, or an empty text: the quoted part of a quoted
// text, otherwise the text up to its first comma and, after its first dot,
// up to the next blank.
std::wstring NamedFile(std::wstring text, bool expand)
{
    if (expand || text.find(L'%') != std::wstring::npos) {
        wchar_t expanded[4096];
        const DWORD length = ExpandEnvironmentStringsW(text.c_str(), expanded, 4096);
        if (length > 0 && length <= 4096)
            text = expanded;
    }
    if (!text.empty() && text[0] == L'"') {
        const size_t close = text.find(L'"', 1);
        text = text.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    } else {
        text = text.substr(0, text.find(L','));
        const size_t dot = text.find(L'.');
        if (dot != std::wstring::npos)
            text = text.substr(0, text.find(L' ', dot));
    }
    const bool onDrive = text.size() > 3 && iswalpha(text[0]) && text[1] == L':' && text[2] == L'\\';
    return onDrive ? text : std::wstring();
}

void Walk(HKEY key, Counts& counts)
{
    ++counts.keys;
    DWORD subKeyChars = 0, nameChars = 0, dataBytes = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &subKeyChars, nullptr, nullptr, &nameChars,
                         &dataBytes, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    std::vector<wchar_t> name(std::max(subKeyChars, nameChars) + 2);
    std::vector<BYTE> data(dataBytes + 2);
    for (DWORD i = 0;; ++i) {
        DWORD chars = DWORD(name.size()), bytes = DWORD(data.size() - 2), type = REG_NONE;
        const LSTATUS status = RegEnumValueW(key, i, name.data(), &chars, nullptr, &type, data.data(), &bytes);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS)
            continue;
        ++counts.values;
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            continue;
        data[bytes] = data[bytes + 1] = 0;
        const std::wstring file = NamedFile(reinterpret_cast<const wchar_t*>(data.data()), type == REG_EXPAND_SZ);
        if (file.empty())
            continue;
        ++counts.files;
        if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
            ++counts.missing;
    }
    for (DWORD i = 0;; ++i) {
        DWORD chars = DWORD(name.size());
        const LSTATUS status = RegEnumKeyExW(key, i, name.data(), &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        HKEY sub = nullptr;
        if (status != ERROR_SUCCESS || RegOpenKeyExW(key, name.data(), 0, KEY_READ, &sub) != ERROR_SUCCESS)
            continue;
        Walk(sub, counts);
        RegCloseKey(sub);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const wchar_t* path = argc > 1 ? argv[1] : L"Software\\Classes";
    HKEY root = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &root) != ERROR_SUCCESS) {
        std::fwprintf(stderr, L"PlainWalk: cannot open HKEY_LOCAL_MACHINE\\%ls\n", path);
        return 1;
    }
    Counts counts;
    Walk(root, counts);
    RegCloseKey(root);
    std::printf("WALK\tkeys %llu\tvalues %llu\tfiles %llu\tmissing %llu\n", counts.keys, counts.values, counts.files,
                counts.missing);
    return 0;
}
