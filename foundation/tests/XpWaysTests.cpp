// The XP x64 ways of foundation/xp give what the functions of later Windows
// give: each case runs with those functions and again with them taken as
// missing (ForcedXpPaths).
#include "testsupport/TestSupport.h"
#include "foundation/xp/FileByHandle.h"
#include "foundation/xp/FinalPath.h"
#include "foundation/xp/RegistryTree.h"
#include "foundation/xp/LaterFunction.h"
#include "foundation/xp/TickCount64.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>

using namespace testsupport;

namespace {

// Runs the registry, file handle, path, tick count and function lookup helpers against real keys,
// files and libraries of the machine. Where a helper has two ways, the case loops over kWays and
// holds a ForcedXpPaths for the rest of that pass, so both ways must meet the same expectations.
// Registry cases compare whole trees as sets of text lines: PlantTree writes a tree, TreeOf opens
// a key and DumpTree lists it. The name mapping and the tick arithmetic are also checked from
// tables, without a handle or a clock.
const bool kWays[] = {false, true};
const char* WayName(bool xpWay) { return xpWay ? "XP x64 way" : "Vista way"; }

// Every key, value name, type and byte below the key, one sorted line each.
void DumpTree(HKEY key, const std::wstring& at, std::set<std::wstring>& lines)
{
    // Room for the longest value name, 16383 characters and its NUL. Each level of recursion takes
    // about 36 KB of stack for the two buffers, so this suits shallow trees.
    wchar_t name[16384];
    BYTE data[4096];
    for (DWORD i = 0;; ++i) {
        // Set again for every value, because the call overwrites the sizes with what it returned.
        DWORD chars = 16384, type = 0, size = sizeof(data);
        // Any failure ends the listing, not just the end of the values, so planted data must fit
        // in 4096 bytes.
        if (RegEnumValueW(key, i, name, &chars, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        // A DWORD 1 named "kept" directly in the key becomes "|kept|4|1,0,0,0,": path, name, type,
        // then the bytes in stored order.
        std::wstring line = at + L"|" + name + L"|" + std::to_wstring(type) + L"|";
        for (DWORD b = 0; b < size; ++b)
            line += std::to_wstring(data[b]) + L",";
        lines.insert(line);
    }
    for (DWORD i = 0;; ++i) {
        DWORD chars = 256;
        if (RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // The key gets a line of its own before it is opened, so a subkey without values still
        // counts in a comparison.
        lines.insert(at + L"\\" + name);
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            DumpTree(sub, at + L"\\" + name, lines);
            RegCloseKey(sub);
        }
    }
}

// A key that can't be opened gives an empty set, the same as an empty key; callers that must tell
// them apart also ask Exists.
std::set<std::wstring> TreeOf(const ScratchRegKey& scratch, LPCWSTR subKey)
{
    std::set<std::wstring> lines;
    HKEY key = nullptr;
    if (RegOpenKeyExW(scratch.Root(), scratch.Sub(subKey), 0, KEY_READ | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
        DumpTree(key, L"", lines);
        RegCloseKey(key);
    }
    return lines;
}

// A tree with values of several types, the unnamed one, an empty subkey and a
// deeper level.
void PlantTree(const ScratchRegKey& scratch, const CString& at)
{
    const BYTE bytes[] = {0, 1, 2, 250};
    scratch.SetString(at, L"", L"default text");
    scratch.SetString(at, L"empty", L"");
    scratch.SetDword(at, L"number", 0x12345678);
    scratch.SetRaw(at, L"bytes", REG_BINARY, bytes, sizeof(bytes));
    // Nine units: two words of three letters, the NUL after each, and the literal's own NUL that
    // closes the list.
    scratch.SetRaw(at, L"list", REG_MULTI_SZ, L"one\0two\0", 9 * sizeof(wchar_t));
    scratch.SetString(at + L"\\child", L"path", L"%SystemRoot%\\x", REG_EXPAND_SZ);
    scratch.SetDword(at + L"\\child\\grandchild", L"deep", 7);
    // Created directly, since this key must hold no value at all.
    HKEY key = nullptr;
    RegCreateKeyExW(scratch.Root(), scratch.Sub(at + L"\\empty child"), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                    nullptr, &key, nullptr);
    RegCloseKey(key);
}

// Returns null if the key can't be opened. The caller closes the handle.
HKEY OpenScratch(const ScratchRegKey& scratch, LPCWSTR subKey, REGSAM access = KEY_ALL_ACCESS)
{
    HKEY key = nullptr;
    RegOpenKeyExW(scratch.Root(), scratch.Sub(subKey), 0, access | KEY_WOW64_64KEY, &key);
    return key;
}

HANDLE OpenEntry(const CString& path)
{
    // One open serves files and folders: backup semantics are needed for a folder, and the reparse
    // flag opens a link itself, not its target. DELETE and FILE_WRITE_ATTRIBUTES are what the
    // disposition and attribute calls need, and unlike GENERIC_WRITE they can be had on a
    // read-only file.
    return CreateFileW(path, GENERIC_READ | DELETE | FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::wstring Upper(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), towupper);
    return text;
}

} // namespace

TEST(XpWays, RegistryTreesAreCopiedAndDeletedExactly)
{
    for (bool xpWay : kWays) {
        SCOPED_TRACE(WayName(xpWay));
        ScratchRegKey scratch;
        PlantTree(scratch, L"source");
        const std::set<std::wstring> planted = TreeOf(scratch, L"source");
        // Five values at the top, "child" with its value, "grandchild" with its value, and "empty
        // child": 5 + 2 + 2 + 1. It guards against comparing two trees that are both empty.
        ASSERT_EQ(10u, planted.size());
        ForcedXpPaths forced(xpWay);

        // The whole key, and one subkey of it, into targets of their own.
        scratch.SetDword(L"whole", L"kept", 1);
        // A value already in the target must survive, which shows that the copy merges and doesn't
        // replace.
        scratch.SetDword(L"part", L"kept", 1);
        // Opened for reading alone, so the copy has to work without write access to its source.
        HKEY source = OpenScratch(scratch, L"source", KEY_READ);
        HKEY whole = OpenScratch(scratch, L"whole");
        HKEY part = OpenScratch(scratch, L"part");
        EXPECT_EQ(ERROR_SUCCESS, xp::CopyRegistryTree(source, nullptr, whole));
        // The content of "child" lands directly in the target, with no "child" level in between.
        EXPECT_EQ(ERROR_SUCCESS, xp::CopyRegistryTree(source, L"child", part));
        RegCloseKey(source);
        RegCloseKey(whole);
        RegCloseKey(part);
        std::set<std::wstring> expected = planted;
        expected.insert(L"|kept|4|1,0,0,0,");
        EXPECT_EQ(expected, TreeOf(scratch, L"whole"));
        // Type 2 is REG_EXPAND_SZ, and the bytes begin with 37, the percent sign: the variable
        // must be copied as text, not expanded.
        EXPECT_EQ((std::set<std::wstring>{L"|kept|4|1,0,0,0,", L"|path|2|37,0,83,0,121,0,115,0,116,0,101,0,109,0,"
                                          L"82,0,111,0,111,0,116,0,37,0,92,0,120,0,0,0,",
                                          L"\\grandchild", L"\\grandchild|deep|4|7,0,0,0,"}),
                  TreeOf(scratch, L"part"));
        EXPECT_EQ(planted, TreeOf(scratch, L"source")) << "the source is left as it was";

        // A named subkey goes with everything below it; without a name the
        // key is emptied and stays.
        HKEY copy = OpenScratch(scratch, L"whole");
        EXPECT_EQ(ERROR_SUCCESS, xp::DeleteRegistryTree(copy, L"child"));
        EXPECT_FALSE(scratch.Exists(L"whole\\child"));
        EXPECT_TRUE(scratch.Exists(L"whole\\empty child"));
        EXPECT_EQ(ERROR_SUCCESS, xp::DeleteRegistryTree(copy, nullptr));
        RegCloseKey(copy);
        // Needed beside the next check, which a deleted key would pass too.
        EXPECT_TRUE(scratch.Exists(L"whole"));
        EXPECT_TRUE(TreeOf(scratch, L"whole").empty());
        EXPECT_EQ(planted, TreeOf(scratch, L"source"));
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, xp::DeleteRegistryTree(scratch.Root(), scratch.Sub(L"no such key")));
    }
}

TEST(XpWays, FileInformationIsReadAndSetThroughTheHandle)
{
    for (bool xpWay : kWays) {
        SCOPED_TRACE(WayName(xpWay));
        ScratchFolder folder;
        const CString file = folder / L"a.txt";
        WriteFileBytes(file, {1, 2, 3});
        WriteFileBytes(folder / L"b.txt", {4});
        CreateDirectoryW(folder / L"sub", nullptr);
        // Set before the open, so the handle is tested on a file that starts out read-only.
        SetFileAttributesW(file, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
        ForcedXpPaths forced(xpWay);

        HANDLE handle = OpenEntry(file);
        ASSERT_NE(INVALID_HANDLE_VALUE, handle);
        FILE_ATTRIBUTE_TAG_INFO tag{};
        EXPECT_TRUE(xp::QueryAttributeTag(handle, tag));
        EXPECT_EQ(GetFileAttributesW(file), tag.FileAttributes);
        EXPECT_EQ(DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
                  tag.FileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
        EXPECT_EQ(0u, tag.ReparseTag);
        FILE_BASIC_INFO basic{};
        // The times stay zero, which asks for them to be left as they are. Replacing the
        // attributes also drops the read-only flag, without which the deletion below would be
        // refused.
        basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
        EXPECT_TRUE(xp::SetBasicInfo(handle, basic));
        EXPECT_EQ(DWORD(FILE_ATTRIBUTE_ARCHIVE), GetFileAttributesW(file));
        EXPECT_TRUE(xp::SetDeleteDisposition(handle, true));
        EXPECT_NE(DWORD(INVALID_FILE_ATTRIBUTES), GetFileAttributesW(file)) << "deleted only when the handle closes";
        CloseHandle(handle);
        EXPECT_EQ(DWORD(INVALID_FILE_ATTRIBUTES), GetFileAttributesW(file));

        // The folder's entries, twice over: the restart begins again.
        HANDLE dir = OpenEntry(folder.Path());
        ASSERT_NE(INVALID_HANDLE_VALUE, dir);
        // Both passes use one handle, whose position is at the end after the first; the second
        // finds entries just because its first call asks for a restart.
        for (int pass = 0; pass < 2; ++pass) {
            std::set<std::wstring> names;
            std::vector<BYTE> buffer(4096);
            // One call fills the buffer with as many entries as fit, so the loop goes on until a
            // call returns false.
            for (bool first = true; xp::QueryFullDirectoryEntries(dir, first, buffer.data(), DWORD(buffer.size()));
                 first = false) {
                for (BYTE* at = buffer.data();;) {
                    auto* entry = reinterpret_cast<FILE_FULL_DIR_INFO*>(at);
                    // The length is in bytes and the name has no closing NUL: "b.txt" has length
                    // 10, which makes 5 characters.
                    names.insert(std::wstring(entry->FileName, entry->FileNameLength / sizeof(wchar_t)));
                    if (!entry->NextEntryOffset)
                        break;
                    // The offset counts from the current entry, not from the start of the buffer;
                    // zero marks the last one.
                    at += entry->NextEntryOffset;
                }
            }
            // Read right after the loop, before another call can change the last error. It tells a
            // finished listing from a failed one.
            EXPECT_EQ(DWORD(ERROR_NO_MORE_FILES), GetLastError());
            EXPECT_EQ((std::set<std::wstring>{L".", L"..", L"b.txt", L"sub"}), names) << "pass " << pass;
        }
        FILE_ATTRIBUTE_TAG_INFO folderTag{};
        EXPECT_TRUE(xp::QueryAttributeTag(dir, folderTag));
        EXPECT_TRUE(folderTag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        CloseHandle(dir);
    }
}

TEST(XpWays, TheFinalPathOfAHandleIsItsLongDrivePath)
{
    ScratchFolder folder;
    const CString file = folder / L"a rather long file name.txt";
    WriteFileBytes(file, {1});
    CreateDirectoryW(folder / L"sub", nullptr);
    for (bool xpWay : kWays) {
        SCOPED_TRACE(WayName(xpWay));
        ForcedXpPaths forced(xpWay);
        for (const CString& path : {file, folder / L"sub"}) {
            wchar_t full[MAX_PATH];
            // This works on the text alone and doesn't lengthen short names, so the scratch
            // folder's path must already be in long form.
            GetFullPathNameW(path, MAX_PATH, full, nullptr);
            HANDLE handle = OpenEntry(path);
            ASSERT_NE(INVALID_HANDLE_VALUE, handle);
            // Case is levelled out because the two sources may spell the drive letter or a folder
            // differently.
            EXPECT_EQ(Upper(L"\\\\?\\" + std::wstring(full)), Upper(xp::FinalPathOf(handle)));
            CloseHandle(handle);
        }
    }
}

TEST(XpWays, ObjectNamesAreMappedBackToDrives)
{
    wchar_t device[MAX_PATH] = {};
    ASSERT_TRUE(QueryDosDeviceW(L"C:", device, MAX_PATH));
    // The buffer can hold several strings; the assignment takes the first, which is the current
    // mapping.
    const std::wstring c = device;
    // An empty path means that no drive or share matches. A device name has to end at a backslash
    // or at the end of the text to match, and the bare device becomes the root with its backslash.
    struct Case {
        std::wstring name, path;
    } cases[] = {
        {c + L"\\Windows\\System32", L"\\\\?\\C:\\Windows\\System32"},
        {c, L"\\\\?\\C:\\"},
        {c + L"9\\x", L""},   // another volume whose name begins like C:'s
        {L"\\??\\C:\\users\\x", L"\\\\?\\C:\\users\\x"},
        {L"\\Device\\Mup\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {L"\\Device\\LanmanRedirector\\server\\share", L"\\\\?\\UNC\\server\\share"},
        {L"\\Device\\NoSuchDevice\\x", L""},
        {L"", L""},
    };
    for (const Case& one : cases)
        EXPECT_EQ(one.path, xp::DosPathOfObjectName(one.name)) << ToUtf8(one.name.c_str());
}

TEST(XpWays, TheTickCountGoesOnPastTheWrapOfItsLow32Bits)
{
    const ULONGLONG kWrap = 0x100000000ull;
    // Each expected value is the last count plus the signed 32-bit distance to the new reading.
    // From 0xFFFFFF00 to 0x100 that is +0x200, which carries into the high half; from 1000 to 990
    // it is -10, a late reading and not a wrap.
    struct Case {
        ULONGLONG last;
        DWORD now;
        ULONGLONG next;
    } cases[] = {
        {1000, 1500, 1500},
        {kWrap + 100, 200, kWrap + 200},
        {0xFFFFFF00ull, 0x100, kWrap + 0x100},          // GetTickCount wrapped
        {3 * kWrap + 0xFFFFFFF0ull, 5, 4 * kWrap + 5},
        {1000, 990, 990},                               // a reading older than last
        {2 * kWrap + 0x10, 0xFFFFFFF0u, kWrap + 0xFFFFFFF0ull},
    };
    for (const Case& one : cases)
        EXPECT_EQ(one.next, xp::NextTickCount64(one.last, one.now)) << one.last << " then " << one.now;

    // Through the import slot, as every caller reaches it: near GetTickCount,
    // and never going back.
    ForcedXpPaths forced;
    ULONGLONG previous = 0;
    for (int i = 0; i < 50; ++i) {
        const DWORD before = GetTickCount();
        const ULONGLONG count = GetTickCount64();
        const DWORD after = GetTickCount();
        // The differences are taken in 32 bits so that the check holds across a wrap: with before
        // 0xFFFFFFF0, count 0x100000005 and after 6 it compares 21 with 22.
        EXPECT_LE(DWORD(count - before), DWORD(after - before));
        EXPECT_GE(count, previous);
        previous = count;
        // Every tenth round sleeps long enough for the clock to move; the others just yield, so
        // that close readings are compared as well.
        Sleep(i % 10 == 0 ? 5 : 0);
    }
}

TEST(XpWays, OnDemandFunctionsComeFromTheSystemFolderOrAreNull)
{
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    struct Case {
        const wchar_t* library;
        const char* name;
        bool found;
    };
    // The last two fail for different reasons: a library without the function, and a library that
    // doesn't exist. Both must give null.
    const Case cases[] = {
        {L"wtsapi32.dll", "WTSQueryUserToken", true},
        {L"comdlg32.dll", "GetOpenFileNameW", true},
        {L"ws2_32.dll", "NoSuchFunctionOfItsOwn", false},
        {L"no-such-library-of-the-suite.dll", "WTSQueryUserToken", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.library) + " " + c.name);
        const auto address = xp::OnDemandFunction<FARPROC>(c.library, c.name);
        EXPECT_EQ(address != nullptr, c.found);
        if (!address)
            continue;
        // The library is now loaded, the one of the system folder.
        MEMORY_BASIC_INFORMATION region{};
        // The allocation base of an address inside a loaded image is its module handle. A function
        // listed as found must therefore live in the named library itself; one forwarded elsewhere
        // would report the other library's path.
        ASSERT_NE(VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof(region)), 0u);
        const auto module = static_cast<HMODULE>(region.AllocationBase);
        wchar_t path[MAX_PATH] = {};
        ASSERT_GT(GetModuleFileNameW(module, path, MAX_PATH), 0u);
        EXPECT_EQ(_wcsicmp(path, (std::wstring(system) + L"\\" + c.library).c_str()), 0) << ToUtf8(path);
    }
}
