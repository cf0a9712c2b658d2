/*
 * Reports the traces an option names and, in delete mode, removes them, keeping a running total of
 * the space. Files found singly, by pattern or by walking a folder all pass through FileFound,
 * which looks at who holds the file before Item deletes and counts it. Registry traces are only
 * posted as detail lines and enter neither the item count nor the total. Lists are gathered before
 * the first removal, and the run is asked between items whether to stop. The destructor posts the
 * total, so a sweep's lifetime frames its option's messages.
 */
#include "privacy/servers/OptionSweep.h"
#include "privacy/servers/ShellFolders.h"
#include "foundation/handles/FindHandle.h"
#include <shlwapi.h>
#include <cstdio>
#include <vector>

namespace {

// Added to each RegOpenKeyExW here, so that a 32-bit build also reaches the 64-bit view of the
// registry.
const REGSAM kView = KEY_WOW64_64KEY;

bool IsInUse(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

bool IsKeptName(const std::wstring& name)
{
    // The shell's folder settings, not a trace.
    return lstrcmpiW(name.c_str(), L"desktop.ini") == 0;
}

// Who else holds the file open: nobody (a delete takes it at once), a program
// that lets it be deleted (it goes only when that program closes it), or one
// that keeps it from a delete.
enum class Hold { None, LetsDelete, Blocks };

// Tries two opens for DELETE access. The first shares nothing and succeeds only when nobody else
// has the file open; the second shares everything and succeeds when the other holders allow a
// delete. Both handles are closed before returning, because the first would block the caller's own
// DeleteFileW. The reparse flag makes the opens look at a link itself, not at its target.
Hold HoldOn(const std::wstring& path)
{
    const DWORD flags = FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE alone = CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, flags, nullptr);
    if (alone != INVALID_HANDLE_VALUE) {
        CloseHandle(alone);
        return Hold::None;
    }
    if (!IsInUse(GetLastError()))
        return Hold::None;  // the delete itself tells what keeps it
    HANDLE shared = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, flags, nullptr);
    if (shared == INVALID_HANDLE_VALUE)
        return Hold::Blocks;
    CloseHandle(shared);
    return Hold::LetsDelete;
}

LPCWSTR SkipReason(DWORD error)
{
    if (IsInUse(error))
        return L"Skipped, in use: ";
    if (error == ERROR_FILE_CORRUPT)
        return L"Skipped, damaged: ";
    return L"Skipped, not removable: ";
}

// Counts 1024 * 1024 bytes to the megabyte: 1572864 bytes give "1.50 MB".
std::wstring Megabytes(ULONGLONG bytes)
{
    wchar_t text[64];
    swprintf(text, 64, L"%.2f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// Takes all names before the caller deletes any. Deleting while enumerating would shift the
// indexes: with value 0 gone, value 1 becomes the new 0 and index 1 would miss it. The buffer has
// room for the longest value name the registry allows, and its length has to be set again for each
// call.
std::vector<std::wstring> ValueNames(HKEY key)
{
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        DWORD length = 16384;
        if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

// Gathers the names first for the same reason as ValueNames; a key name has at most 255
// characters, plus the terminator.
std::vector<std::wstring> SubkeyNames(HKEY key)
{
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

} // namespace

std::wstring RootName(HKEY root)
{
    if (root == HKEY_CURRENT_USER)
        return L"HKEY_CURRENT_USER";
    if (root == HKEY_LOCAL_MACHINE)
        return L"HKEY_LOCAL_MACHINE";
    return L"HKEY_USERS";
}

// Keeps a reference to run, which therefore has to outlive the sweep.
COptionSweep::COptionSweep(const CServerRun& run, const std::wstring& heading) : m_run(run)
{
    m_run.Post(L"**" + heading);
}

COptionSweep::~COptionSweep()
{
    // Skipped and pending files set the flag too, so the line can read 0.00 MB; a sweep that met
    // only registry entries posts no total.
    if (m_sawFiles)
        m_run.Post((DeleteMode() ? L"Space recovered: " : L"Space to recover: ") + Megabytes(m_bytes));
}

void COptionSweep::Note(const std::wstring& text) const { m_run.Post(text); }

void COptionSweep::Item(const std::wstring& text, ULONGLONG size, const std::function<DWORD()>& remove)
{
    // In a scan remove is not called and the item counts as removable. In delete mode the size is
    // added only after remove has answered 0, so the total covers just what went.
    const DWORD error = DeleteMode() ? remove() : ERROR_SUCCESS;
    if (error != ERROR_SUCCESS) {
        Skipped(text, error);
        return;
    }
    m_sawFiles = true;
    ++m_itemsSeen;
    m_run.Post(L"FILENAME " + text);
    m_bytes += size;
}

void COptionSweep::Skipped(const std::wstring& text, DWORD error)
{
    m_sawFiles = true;
    ++m_itemsSeen;
    Note(SkipReason(error) + text);
}

// A file held open by a program that lets it be deleted is neither reported
// as removed nor counted: it is still there, and goes only when that program
// closes it (a scan says so beforehand).
void COptionSweep::FileFound(const std::wstring& path, ULONGLONG size)
{
    const Hold hold = HoldOn(path);
    if (hold == Hold::Blocks) {
        Skipped(path, ERROR_SHARING_VIOLATION);
        return;
    }
    if (hold == Hold::LetsDelete) {
        if (DeleteMode() && !DeleteFileW(path.c_str())) {
            Skipped(path, GetLastError());
            return;
        }
        m_sawFiles = true;
        ++m_itemsSeen;
        Note((DeleteMode() ? L"Pending, goes when the program holding it closes it: "
                           : L"Held open, goes only when the program holding it closes it: ") + path);
        return;
    }
    Item(path, size, [&] { return DeleteFileW(path.c_str()) ? ERROR_SUCCESS : GetLastError(); });
}

void COptionSweep::File(const std::wstring& path)
{
    if (m_run.Stopped() || path.empty())
        return;
    // Reads the size and attributes without opening the file. A missing file, a folder or a link
    // ends here without a message.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return;
    // The cast comes before the shift because the high half is a 32-bit value: a high part of 1
    // and a low part of 0 make 4294967296 bytes.
    FileFound(path, (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

void COptionSweep::Files(const std::wstring& folder, const std::wstring& pattern,
                         const std::function<bool(const std::wstring&)>& skip)
{
    if (folder.empty())
        return;
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileW(shellfolders::Join(folder, pattern).c_str(), &data));
    if (!find)
        return;
    // The search runs to its end before any file is deleted, so removals cannot disturb it. skip
    // is asked at this stage, and a file it holds back is neither reported nor counted.
    std::vector<std::pair<std::wstring, ULONGLONG>> found;
    do {
        // The search also matches short names ("*.lnk" finds "a.lnk2" by "A~1.LNK"): the long name decides.
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT) ||
            IsKeptName(data.cFileName) || !PathMatchSpecW(data.cFileName, pattern.c_str()))
            continue;
        const std::wstring path = shellfolders::Join(folder, data.cFileName);
        if (!skip || !skip(path))
            found.emplace_back(path, (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    } while (FindNextFileW(find.Get(), &data));
    for (const auto& [path, size] : found) {
        if (m_run.Stopped())
            return;
        FileFound(path, size);
    }
}

void COptionSweep::FolderContents(const std::wstring& folder)
{
    if (shellfolders::IsFolder(folder))
        Tree(folder, false);
}

void COptionSweep::Folder(const std::wstring& folder)
{
    if (shellfolders::IsFolder(folder))
        Tree(folder, true);
}

// Links (reparse points) are neither followed nor removed: what they lead to
// is not in the folder.
void COptionSweep::Tree(const std::wstring& folder, bool removeFolder)
{
    // The order is files, then subfolders, then the folder itself, since RemoveDirectoryW takes
    // only an empty folder. Files leaves desktop.ini alone, so a subfolder that has one stays as
    // well.
    Files(folder, L"*");
    for (const std::wstring& sub : shellfolders::Subfolders(folder)) {
        if (m_run.Stopped())
            return;
        Tree(sub, true);
    }
    if (removeFolder && DeleteMode())
        RemoveDirectoryW(folder.c_str());  // only when empty: what was skipped keeps it
}

void COptionSweep::RegistryValues(HKEY root, const std::wstring& key)
{
    HKEY opened = nullptr;
    // Write access is asked for even in a scan, so a key that could not be changed is not listed
    // as a trace either. A missing key is passed over quietly.
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE | kView, &opened) != ERROR_SUCCESS)
        return;
    for (const std::wstring& name : ValueNames(opened)) {
        if (m_run.Stopped())
            break;
        Note(L"Registry entry " + RootName(root) + L"\\" + key + L", value " + (name.empty() ? L"(default)" : name));
        if (DeleteMode())
            RegDeleteValueW(opened, name.c_str());
    }
    RegCloseKey(opened);
}

void COptionSweep::RegistryValue(HKEY root, const std::wstring& key, const std::wstring& name)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE | kView, &opened) != ERROR_SUCCESS)
        return;
    // Without buffers the query only tells whether the value exists; its data is not read.
    if (RegQueryValueExW(opened, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        Note(L"Registry entry " + RootName(root) + L"\\" + key + L", value " + name);
        if (DeleteMode())
            RegDeleteValueW(opened, name.c_str());
    }
    RegCloseKey(opened);
}

void COptionSweep::RegistryContents(HKEY root, const std::wstring& key)
{
    RegistryValues(root, key);
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | kView, &opened) != ERROR_SUCCESS)
        return;
    // The names are copied and the key is closed before any subkey is deleted.
    const std::vector<std::wstring> subkeys = SubkeyNames(opened);
    RegCloseKey(opened);
    for (const std::wstring& sub : subkeys) {
        if (m_run.Stopped())
            break;
        const std::wstring path = key + L"\\" + sub;
        Note(L"Registry key " + RootName(root) + L"\\" + path);
        // SHDeleteKeyW takes the subkey with everything below it, which is why only the direct
        // subkeys are listed and reported.
        if (DeleteMode()) {
            HKEY parent = nullptr;
            if (RegOpenKeyExW(root, key.c_str(), 0, KEY_ALL_ACCESS | kView, &parent) == ERROR_SUCCESS) {
                SHDeleteKeyW(parent, sub.c_str());
                RegCloseKey(parent);
            }
        }
    }
}
