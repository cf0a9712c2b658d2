#include "foundation/xp/FinalPath.h"
#include "foundation/xp/LaterFunction.h"
#include <vector>

namespace xp {

namespace {

using FinalPathFn = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);

// Laid out as ntdll writes a counted string. The characters lie in the same buffer behind this
// header, so the pointer is good only while that buffer lives unmoved.
struct NtText {
    USHORT length;          // bytes
    USHORT maximumLength;
    PWSTR buffer;
};
const int kObjectNameInformation = 1;
using NtQueryObjectFn = LONG(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);

const wchar_t kLongPrefix[] = L"\\\\?\\";

bool StartsWithNoCase(const std::wstring& text, const std::wstring& start)
{
    return text.size() >= start.size() && _wcsnicmp(text.c_str(), start.c_str(), start.size()) == 0;
}

// The rest of name after device, when device is the whole of name or is
// followed by a backslash there.
bool RestAfterDevice(const std::wstring& name, const std::wstring& device, std::wstring& rest)
{
    if (device.empty() || !StartsWithNoCase(name, device))
        return false;
    // Keeps one device from matching another that merely begins alike: "\Device\HarddiskVolume1"
    // has 23 characters, and in "\Device\HarddiskVolume12\x" the character at index 23 is "2", so
    // there is no match.
    if (name.size() > device.size() && name[device.size()] != L'\\')
        return false;
    rest = name.substr(device.size());
    return true;
}

std::wstring ViaDriveLetter(const std::wstring& name)
{
    const DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        // Bit 0 stands for A, so C is tested with 1 << 2 = 4.
        if (!(drives & (1u << (letter - L'A'))))
            continue;
        const wchar_t drive[] = {letter, L':', 0};
        wchar_t targets[1024];
        if (!QueryDosDeviceW(drive, targets, DWORD(std::size(targets))))
            continue;
        // An empty rest means the volume itself; it gets a backslash, because "\\?\C:" without one
        // names the device and not its root folder.
        std::wstring rest;
        // The first target is the one in use.
        if (RestAfterDevice(name, targets, rest))
            return kLongPrefix + std::wstring(drive) + (rest.empty() ? L"\\" : rest);
    }
    return std::wstring();
}

std::wstring ObjectNameOf(HANDLE file)
{
    static const auto query = NtdllFunction<NtQueryObjectFn>("NtQueryObject");
    std::vector<BYTE> buffer(sizeof(NtText) + MAX_PATH * sizeof(wchar_t));
    for (;;) {
        ULONG needed = 0;
        LONG status = query(file, kObjectNameInformation, buffer.data(), ULONG(buffer.size()), &needed);
        if (status >= 0)
            break;
        // Gives up when the failure was not about size, or when a buffer above 131072 bytes was
        // still refused. A USHORT byte length cannot describe a longer name, and the limit also
        // makes the loop end.
        if (needed <= buffer.size() || buffer.size() > 0x20000)
            return std::wstring();
        buffer.resize(needed);
    }
    const auto* text = reinterpret_cast<const NtText*>(buffer.data());
    // The length is in bytes and the text need not end in a null, hence the division and the
    // explicit count. An object without a name has a null buffer.
    return text->buffer ? std::wstring(text->buffer, text->length / sizeof(wchar_t)) : std::wstring();
}

// The long form of each part, as FILE_NAME_NORMALIZED gives it.
std::wstring LongForm(const std::wstring& path)
{
    std::vector<wchar_t> buffer(path.size() + MAX_PATH);
    DWORD length = GetLongPathNameW(path.c_str(), buffer.data(), DWORD(buffer.size()));
    // On success the length leaves out the null and is below the buffer size; when the buffer is
    // too small it is the size needed, null included. Zero means failure, and the path is then
    // returned as it came.
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetLongPathNameW(path.c_str(), buffer.data(), DWORD(buffer.size()));
    }
    return length && length < buffer.size() ? std::wstring(buffer.data(), length) : path;
}

} // namespace

std::wstring DosPathOfObjectName(const std::wstring& name)
{
    std::wstring rest;
    for (const wchar_t* redirector : {L"\\Device\\Mup", L"\\Device\\LanmanRedirector"}) {
        // A rest of nothing or a lone backslash names no server, so it is not made into a UNC
        // path.
        if (RestAfterDevice(name, redirector, rest) && rest.size() > 1)
            return kLongPrefix + std::wstring(L"UNC") + rest;
    }
    if (StartsWithNoCase(name, L"\\??\\UNC\\"))
        return kLongPrefix + name.substr(4);
    if (StartsWithNoCase(name, L"\\??\\") && name.size() >= 6 && name[5] == L':')
        return kLongPrefix + name.substr(4);
    return ViaDriveLetter(name);
}

std::wstring FinalPathOf(HANDLE file)
{
    static const LaterFunction<FinalPathFn> finalPath(L"kernel32.dll", "GetFinalPathNameByHandleW");
    if (FinalPathFn get = finalPath.Get()) {
        std::vector<wchar_t> buffer(MAX_PATH);
        // Repeats because the file can be renamed between two calls, and the new path may outgrow
        // the size just reported.
        for (;;) {
            DWORD length = get(file, buffer.data(), DWORD(buffer.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (length == 0)
                return std::wstring();
            if (length < buffer.size())
                return std::wstring(buffer.data(), length);
            buffer.resize(length + 1);
        }
    }
    const std::wstring path = DosPathOfObjectName(ObjectNameOf(file));
    return path.empty() ? path : LongForm(path);
}

} // namespace xp
