/*
 * Gives tests scratch registry keys, values, folders and blocked files, and runs or watches
 * programs. Several types make their change in the constructor and undo it in the destructor, so
 * the change lasts as long as the object and must outlive the code that depends on it. Scratch
 * keys and temporary values are created and removed in the 64-bit registry view, whatever the
 * bitness of the test program. Setup failures are reported to GoogleTest in some places and only
 * kept as a state or return value in others.
 */
#include "testsupport/TestSupport.h"
#include "foundation/xp/RegistryTree.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace testsupport {

CString ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString folder(path);
    // Keeps the last backslash, so callers append names directly: "C:\t\a.exe" gives "C:\t\".
    return folder.Left(folder.ReverseFind(L'\\') + 1);
}

// The process id keeps test programs running side by side apart, the counter keeps calls within
// one program apart: in process 812 the first call with "k" gives "k812-1".
CString UniqueName(LPCWSTR prefix)
{
    static std::atomic<int> counter{0};
    CString name;
    name.Format(L"%s%lu-%d", prefix, GetCurrentProcessId(), ++counter);
    return name;
}

ScratchRegKey::ScratchRegKey(HKEY root, const CString& parent) : m_root(root), m_path(parent + L"\\" + UniqueName(L"k"))
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(m_root, m_path, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr);
    // ADD_FAILURE, because GoogleTest's ASSERT macros return from the function and cannot be used
    // in a constructor. The handle is closed at once; the other methods open the key again by its
    // path.
    if (status != ERROR_SUCCESS)
        ADD_FAILURE() << "cannot create the scratch key, error " << status;
    else
        RegCloseKey(key);
}

ScratchRegKey::~ScratchRegKey()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(m_root, m_path, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
        // RegDeleteKeyExW below does not remove a key that still has subkeys, hence the tree
        // deletion before it.
        xp::DeleteRegistryTree(key, nullptr);
        RegCloseKey(key);
    }
    RegDeleteKeyExW(m_root, m_path, KEY_WOW64_64KEY, 0);
}

// A null or empty subKey stands for the scratch key itself.
CString ScratchRegKey::Full(LPCWSTR subKey) const { return subKey && *subKey ? Sub(subKey) : m_path; }

// Creates the subkey when it is missing. A failed ASSERT returns from this method alone, so the
// caller goes on with the test marked as failed.
void ScratchRegKey::SetRaw(LPCWSTR subKey, LPCWSTR name, DWORD type, const void* data, DWORD size) const
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(m_root, Full(subKey), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr);
    ASSERT_EQ(ERROR_SUCCESS, status) << "create " << ToUtf8(Full(subKey));
    status = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    // Closed before the status is checked, since the ASSERT would return with the key still open.
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, status) << "set " << ToUtf8(name);
}

void ScratchRegKey::SetString(LPCWSTR subKey, LPCWSTR name, LPCWSTR data, DWORD type) const
{
    // The size is in bytes and includes the terminating null: L"ab" is stored as 6 bytes.
    SetRaw(subKey, name, type, data, static_cast<DWORD>((wcslen(data) + 1) * sizeof(wchar_t)));
}

void ScratchRegKey::SetDword(LPCWSTR subKey, LPCWSTR name, DWORD data) const
{
    SetRaw(subKey, name, REG_DWORD, &data, sizeof(data));
}

bool ScratchRegKey::Exists(LPCWSTR subKey) const
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(m_root, Full(subKey), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool ScratchRegKey::ValueExists(LPCWSTR subKey, LPCWSTR name) const
{
    DWORD type = 0;
    std::vector<BYTE> data;
    return Read(subKey, name, type, data);
}

bool ScratchRegKey::Read(LPCWSTR subKey, LPCWSTR name, DWORD& type, std::vector<BYTE>& data) const
{
    DWORD size = 0;
    // The first call asks for the size only, the second fetches the data. RRF_NOEXPAND returns
    // REG_EXPAND_SZ text as stored, with its variables unexpanded.
    if (RegGetValueW(m_root, Full(subKey), name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    data.resize(size);
    return RegGetValueW(m_root, Full(subKey), name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                        size ? data.data() : nullptr, &size) == ERROR_SUCCESS;
}

ScratchFolder::ScratchFolder() : m_path(ProgramFolder() + UniqueName(L"scratch-") + L"\\")
{
    CreateDirectoryW(m_path, nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(m_path); }

// Deletes depth first, because RemoveDirectoryW takes only empty folders. Failures are not
// reported; whatever could not be deleted stays, along with the folders above it.
void RemoveTree(LPCWSTR folder)
{
    CString base(folder);
    // ScratchFolder passes its path with a trailing backslash, the recursive call passes one
    // without; both are accepted.
    if (base.Right(1) != L"\\")
        base += L"\\";
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(base + L"*", &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            CString name(found.cFileName);
            // Following ".." would climb out of the folder and delete its parent's contents.
            if (name == L"." || name == L"..")
                continue;
            CString path = base + name;
            // A read-only file cannot be deleted, so the attribute goes first. The folder test
            // below uses the attributes from the search, which this call does not change.
            SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(path);
        } while (FindNextFileW(find, &found));
        // The search handle is closed before the folder is removed, as an open one can keep the
        // folder in place.
        FindClose(find);
    }
    RemoveDirectoryW(base);
}

// Gives bare names without the folder, in the order the file system reports them. Subfolders are
// left out, and a folder that cannot be searched gives an empty list.
std::vector<CString> FileNames(LPCWSTR folder)
{
    CString base(folder);
    if (base.Right(1) != L"\\")
        base += L"\\";
    std::vector<CString> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(base + L"*", &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

std::vector<BYTE> ReadFileBytes(LPCWSTR path)
{
    // Binary mode keeps "\r\n" as two bytes. A file that cannot be opened gives an empty result,
    // the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadFileText(LPCWSTR path)
{
    std::vector<BYTE> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteFileBytes(LPCWSTR path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Returns the program's exit code, or -1 when the pipe or the start failed or the time ran out; a
// program that itself exits with -1 looks the same. When the pipe or the start fails, output is
// left untouched; after a timeout it holds what was read until then.
int RunProgram(LPCWSTR commandLine, std::string* output, DWORD timeoutMs)
{
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return -1;
    // Only the write end is to be inherited; the read end stays with this process.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{sizeof(startup)};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets a modifiable copy.
    CString line(commandLine);
    // Wine now and then fails a start under load with ERROR_INTERNAL_ERROR
    // (the new process ended before it was running): such a start is tried again.
    BOOL started = FALSE;
    DWORD error = 0;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        started = CreateProcessW(nullptr, line.GetBuffer(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                 &process);
        error = started ? 0 : GetLastError();
        // Any other error ends the attempts at once, and so does the third failure.
        if (started || error != ERROR_INTERNAL_ERROR || attempt == 3)
            break;
        std::fprintf(stderr, "RunProgram: %s did not start (error %lu), attempt %d\n", ToUtf8(line).c_str(), error,
                     attempt);
        Sleep(200);
    }
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        std::fprintf(stderr, "RunProgram: %s did not start (error %lu)\n", ToUtf8(line).c_str(), error);
        return -1;
    }
    // The output is read while the program runs and what is left once it has
    // ended: a process it started (Wine's desktop, for one) may hold a copy of
    // the pipe for good, so the end of the pipe is not waited for.
    std::string collected;
    char buffer[4096];
    auto drain = [&] {
        DWORD available = 0, got = 0;
        // ReadFile would block on an empty pipe, so PeekNamedPipe first tells whether anything is
        // there.
        while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
               ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0)
            collected.append(buffer, got);
    };
    DWORD begin = GetTickCount(), waited = WAIT_TIMEOUT;
    // Draining about every 10 ms keeps a program with much output from blocking on a full pipe.
    // With a timeoutMs of 0 the loop never runs and the program is terminated below.
    while (waited == WAIT_TIMEOUT && GetTickCount() - begin < timeoutMs) {
        drain();
        waited = WaitForSingleObject(process.hProcess, 10);
    }
    // Picks up what was written between the last drain and the end of the program.
    drain();
    CloseHandle(readEnd);
    // Stays -1 after a timeout, although the program is then terminated with code 1.
    DWORD exitCode = static_cast<DWORD>(-1);
    if (waited == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &exitCode);
    } else {
        std::fprintf(stderr, "RunProgram: %s did not end (wait %lu, error %lu); ended\n", ToUtf8(line).c_str(),
                     waited, GetLastError());
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (output)
        *output = collected;
    return static_cast<int>(exitCode);
}

// Sets the Windows version Wine reports to the program named exeName, through a value under the
// current user's key. A null or empty version takes the setting away again.
void SetProgramWindowsVersion(LPCWSTR exeName, LPCWSTR version)
{
    CString key = CString(L"Software\\Wine\\AppDefaults\\") + exeName;
    if (!version || !*version) {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &handle) == ERROR_SUCCESS) {
            RegDeleteValueW(handle, L"Version");
            RegCloseKey(handle);
        }
        RegDeleteKeyW(HKEY_CURRENT_USER, key);   // only when nothing else is set there
        return;
    }
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr));
    RegSetValueExW(handle, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                   static_cast<DWORD>((wcslen(version) + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

TemporaryValue::TemporaryValue(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR text)
    : m_root(root), m_subKey(subKey), m_name(name)
{
    Set(REG_SZ, text, static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
}

TemporaryValue::TemporaryValue(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD number)
    : m_root(root), m_subKey(subKey), m_name(name)
{
    Set(REG_DWORD, &number, sizeof(number));
}

// An empty optional removes the value for the object's lifetime, while an optional holding 0
// writes 0.
TemporaryValue::TemporaryValue(HKEY root, LPCWSTR subKey, LPCWSTR name, std::optional<DWORD> number)
    : m_root(root), m_subKey(subKey), m_name(name)
{
    if (number)
        Set(REG_DWORD, &*number, sizeof(DWORD));
    else
        Remove();
}

// Has to run before the value is changed, or the destructor would restore the new data. m_hadValue
// turns true only when both the size and the data could be read.
void TemporaryValue::KeepOld(HKEY key)
{
    DWORD oldSize = 0;
    if (RegQueryValueExW(key, m_name, nullptr, &m_oldType, nullptr, &oldSize) == ERROR_SUCCESS) {
        m_oldData.resize(oldSize);
        m_hadValue = RegQueryValueExW(key, m_name, nullptr, &m_oldType, m_oldData.data(), &oldSize) == ERROR_SUCCESS;
    }
}

void TemporaryValue::Set(DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(m_root, m_subKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                                             &key, nullptr)) << ToUtf8(m_subKey);
    KeepOld(key);
    LSTATUS status = RegSetValueExW(key, m_name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, status) << ToUtf8(m_name);
}

void TemporaryValue::Remove()
{
    HKEY key = nullptr;
    // Without the key there is no value to remove, and nothing is kept.
    if (RegOpenKeyExW(m_root, m_subKey, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return;
    KeepOld(key);
    RegDeleteValueW(key, m_name);
    RegCloseKey(key);
}

// Writes the old type and data back, or deletes the value when none was kept. Only the value is
// undone; a key that Set created stays.
TemporaryValue::~TemporaryValue()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(m_root, m_subKey, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return;
    if (m_hadValue)
        RegSetValueExW(key, m_name, 0, m_oldType, m_oldData.data(), static_cast<DWORD>(m_oldData.size()));
    else
        RegDeleteValueW(key, m_name);
    RegCloseKey(key);
}

RunningProgram::RunningProgram(LPCWSTR commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    CString line(commandLine);
    // After a failed start the handles are null, which the other methods test before they use
    // them.
    if (!CreateProcessW(nullptr, line.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_process))
        m_process = PROCESS_INFORMATION{};
}

RunningProgram::~RunningProgram()
{
    if (!m_process.hProcess)
        return;
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process.hProcess, 1);
        // TerminateProcess returns before the process is gone; the wait, at most 5000 ms, gives it
        // time to release its files.
        WaitForSingleObject(m_process.hProcess, 5000);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

bool RunningProgram::IsRunning() const
{
    // A wait of 0 ms only asks for the state and returns at once.
    return m_process.hProcess && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD RunningProgram::WaitForExit(DWORD timeoutMs) const
{
    // STILL_ACTIVE, which is 259, is also the answer when the program never started or did not end
    // in time.
    DWORD code = STILL_ACTIVE;
    if (m_process.hProcess && WaitForSingleObject(m_process.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

// Remembers the log's size at construction, so the object must be created before the action whose
// entries are wanted.
ProgramLogWatch::ProgramLogWatch()
{
    wchar_t folder[MAX_PATH] = {};
    // RegGetValueW counts in bytes, so this is the size of the whole array, not its number of
    // characters.
    DWORD size = sizeof(folder);
    RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Veltrix", L"AppFolder", RRF_RT_REG_SZ, nullptr, folder, &size);
    m_path = CString(folder) + L"Log\\VeltrixLog.Log";
    m_before = ReadFileText(m_path).size();
}

std::string ProgramLogWatch::Added() const
{
    std::string text = ReadFileText(m_path);
    // With 500 bytes before and 620 now, the last 120 are returned. A log that did not grow, or
    // was cut shorter, gives an empty string.
    return text.size() > m_before ? text.substr(m_before) : std::string();
}

const char* BlockedFile::Describe(Kind kind)
{
    switch (kind) {
    case FolderInPlace: return "a folder in the file's place";
    case ReadOnly: return "a read-only file";
    default: return "a file held open without sharing";
    }
}

// FolderInPlace needs a path where nothing exists yet; the other two kinds need an existing file.
// m_blocked tells whether the change took effect.
BlockedFile::BlockedFile(LPCWSTR path, Kind kind) : m_path(path), m_kind(kind)
{
    switch (kind) {
    case FolderInPlace:
        m_blocked = CreateDirectoryW(path, nullptr) != FALSE;
        break;
    case ReadOnly:
        m_blocked = SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY) != FALSE;
        break;
    case HeldOpen:
        // Share mode 0 makes other attempts to open the file for reading, writing or deleting fail
        // until the handle is closed.
        m_held = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        m_blocked = m_held != INVALID_HANDLE_VALUE;
        break;
    }
}

BlockedFile::~BlockedFile()
{
    // Without this check, a folder that was there before, and so made the constructor's
    // CreateDirectoryW fail, could be removed here.
    if (!m_blocked)
        return;
    switch (m_kind) {
    case FolderInPlace: RemoveDirectoryW(m_path); break;
    case ReadOnly: SetFileAttributesW(m_path, FILE_ATTRIBUTE_NORMAL); break;
    case HeldOpen: CloseHandle(m_held); break;
    }
}

} // namespace testsupport
