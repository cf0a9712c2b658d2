// "TWCustom.TWCustom", the shredder of the files and folders a caller hands
// over, and "TWMode.TWMode", the shredding mode all shredders of the process
// follow. A shredded file is overwritten in every pass, flushed to the disk,
// renamed and removed; a folder goes with everything in it. Reparse points
// are removed as links, never followed.
#include "classlib/Collections.h"
#include "foundation/VariantStrings.h"
#include "privacy/servers/PageServer.h"
#include "privacy/servers/ServerClasses.h"
#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

// Both settings are shared by the whole process. ShredFile reads the pass count once per file, but
// the verify flag before each pass, so a change to the latter can take effect in the middle of a
// file.
std::atomic<BYTE> g_passes{3};
std::atomic<BYTE> g_verify{0};

constexpr DWORD kChunk = 64 * 1024;

// One pass over the whole file: zeros, ones, then random bytes.
bool OverwritePass(HANDLE file, ULONGLONG size, int pass, bool verify)
{
    std::vector<BYTE> bytes(kChunk), back(verify ? kChunk : 0);
    // The pass number is added so that two passes within the same clock tick start from different
    // seeds.
    std::mt19937 random(static_cast<unsigned>(GetTickCount() + pass));
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    // A file of 150000 bytes is written as 65536, 65536 and 18928. An empty file skips the loop
    // and still succeeds.
    for (ULONGLONG done = 0; done < size;) {
        const DWORD length = static_cast<DWORD>(std::min<ULONGLONG>(kChunk, size - done));
        for (DWORD i = 0; i < length; ++i)
            bytes[i] = pass == 0 ? 0x00 : pass == 1 ? 0xFF : static_cast<BYTE>(random());
        DWORD written = 0;
        // A short write counts as a failure, since part of the old content would remain.
        if (!WriteFile(file, bytes.data(), length, &written, nullptr) || written != length)
            return false;
        done += length;
    }
    if (!FlushFileBuffers(file))
        return false;
    if (!verify)
        return true;
    // Writing left the file pointer at the end, so it goes back to the start for the comparison.
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    for (ULONGLONG done = 0; done < size;) {
        const DWORD length = static_cast<DWORD>(std::min<ULONGLONG>(kChunk, size - done));
        DWORD read = 0;
        if (!ReadFile(file, back.data(), length, &read, nullptr) || read != length)
            return false;
        // The random pass is read back only to see that it can be.
        if (pass < 2)
            for (DWORD i = 0; i < length; ++i)
                if (back[i] != (pass == 0 ? 0x00 : 0xFF))
                    return false;
        done += length;
    }
    return true;
}

std::wstring ParentOf(const std::wstring& path)
{
    // The backslash is kept: "C:\a\b.txt" gives "C:\a\". A bare name gives an empty string, so the
    // renamed file stays in the current folder.
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool ShredFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // Opening a link would reach its target and overwrite that. A link therefore skips the passes
    // and only its own entry is renamed and deleted.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // Share mode 0 keeps others out during the passes; it also makes the open fail while
        // somebody else has the file open.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_WRITE_THROUGH, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        LARGE_INTEGER size{};
        bool overwritten = GetFileSizeEx(file, &size) != FALSE;
        // put_Passes accepts only 1 to 7 already; the clamp keeps at least one pass whatever the
        // variable holds.
        const int passes = std::max(1, std::min(7, int(g_passes.load())));
        for (int pass = 0; overwritten && pass < passes; ++pass)
            overwritten = OverwritePass(file, static_cast<ULONGLONG>(size.QuadPart), pass, g_verify.load() == 1);
        CloseHandle(file);
        // A file that was not fully overwritten is neither renamed nor deleted, so it can still be
        // found under its own name.
        if (!overwritten)
            return false;
    }
    // The name goes too: the file is renamed before it is removed.
    std::wstring target = path;
    // The new name lies in the same folder, so the move is a plain rename and no copy is made. If
    // the rename fails, the file is deleted under its old name.
    const std::wstring renamed = ParentOf(path) + L"~shred" + std::to_wstring(GetTickCount()) + L".tmp";
    if (MoveFileW(path.c_str(), renamed.c_str()))
        target = renamed;
    return DeleteFileW(target.c_str()) != FALSE;
}

// Callers set the options and lists first, then call Execute and read the counts with GetResult.
// Both options start at 0, so a list is ignored until its option is set to 1.
class CShredderServer final : public CPageServer<ITWCustom, &IID_ITWCustom> {
    // These values index the option bytes of CPageServer and must stay below kMaxOptions.
    enum Option { Files, Folders };

public:
    VTR_SERVER_OPTION(ShredFiles, Files)
    VTR_SERVER_OPTION(ShredFolders, Folders)
    VTR_SERVER_UNUSED(Unused9)
    VTR_SERVER_UNUSED(Unused10)
    VTR_SERVER_UNUSED(Unused13)
    VTR_SERVER_UNUSED(Unused14)
    VTR_SERVER_UNUSED(Unused15)
    VTR_SERVER_UNUSED(Unused17)

    HRESULT STDMETHODCALLTYPE SetFileList(VARIANT files) override { return TakeList(files, m_files); }
    HRESULT STDMETHODCALLTYPE SetFolderList(VARIANT folders) override { return TakeList(folders, m_folders); }

    HRESULT STDMETHODCALLTYPE Execute() override
    {
        // The lists are copied under the lock and shredded without it. SetFileList and
        // SetFolderList therefore never wait for a long run, and what they set counts from the
        // next Execute.
        std::vector<std::wstring> files, folders;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (Selected(Files))
                files = m_files;
            if (Selected(Folders))
                folders = m_folders;
            m_shreddedFiles = m_shreddedFolders = m_failed = 0;
        }
        // Its destructor posts the closing message on every way out, including after a stop.
        CServerRun run(L"Custom Shred");
        run.Post(L"***Custom Shred***");
        for (const std::wstring& file : files) {
            // Entries not reached after a stop are counted neither as shredded nor as failed.
            if (run.Stopped())
                break;
            Count(ShredFile(file), file, m_shreddedFiles, run);
        }
        for (const std::wstring& folder : folders) {
            if (run.Stopped())
                break;
            Count(ShredFolder(folder, run), folder, m_shreddedFolders, run);
        }
        // S_FALSE means at least one entry failed. A run stopped between entries without a failure
        // still gives S_OK, so the result does not prove that the lists were finished.
        return m_failed ? S_FALSE : S_OK;
    }

    // The counters are atomic, so progress can be read from another thread during a run; the three
    // values are read one by one and may be from slightly different moments.
    HRESULT STDMETHODCALLTYPE GetResult(LONG* files, LONG* folders, LONG* failed) override
    {
        if (!files || !folders || !failed)
            return E_POINTER;
        *files = m_shreddedFiles;
        *folders = m_shreddedFolders;
        *failed = m_failed;
        return S_OK;
    }

private:
    HRESULT TakeList(const VARIANT& value, std::vector<std::wstring>& list)
    {
        CStringArray strings;
        // VT_EMPTY is accepted and clears the list. A value that cannot be converted returns
        // before the lock, leaving the previous list as it was.
        if (value.vt != VT_EMPTY && VariantToStringArray(value, strings) != 0)
            return E_INVALIDARG;
        std::lock_guard<std::mutex> hold(m_lock);
        list.clear();
        // Empty strings are dropped, as they would only be counted as failures: "a", "", "b"
        // leaves two entries.
        for (INT_PTR i = 0; i < strings.GetSize(); ++i)
            if (!strings[i].IsEmpty())
                list.emplace_back(static_cast<LPCWSTR>(strings[i]));
        return S_OK;
    }

    // Counts entries of the caller's lists, not what lies inside folders. A folder of ten files
    // with one that stays adds 1 to the failures and nothing to the shredded folders.
    void Count(bool shredded, const std::wstring& path, std::atomic<LONG>& counter, const CServerRun& run)
    {
        if (shredded) {
            ++counter;
            run.Post(L"FILENAME " + path);
        } else {
            ++m_failed;
        }
    }

    // Everything in the folder, then the folder; false when something stayed.
    bool ShredFolder(const std::wstring& folder, const CServerRun& run)
    {
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
        bool all = true;
        // For a linked folder the contents belong to the target and are left alone;
        // RemoveDirectoryW below then removes just the link.
        if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            WIN32_FIND_DATAW found;
            HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
            // A stop in the middle leaves entries behind, so the folder cannot be removed and is
            // reported as failed.
            for (BOOL more = find != INVALID_HANDLE_VALUE; more && !run.Stopped(); more = FindNextFileW(find, &found)) {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                const std::wstring path = folder + L"\\" + name;
                const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                // The read-only attribute would make both the opening for writing and the deletion
                // fail.
                if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                    SetFileAttributesW(path.c_str(), found.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
                // The shredding stands left of the &&, so it runs for each entry even after an
                // earlier one failed; the other way round, the first failure would skip the rest.
                all = (isFolder ? ShredFolder(path, run) : ShredFile(path)) && all;
            }
            if (find != INVALID_HANDLE_VALUE)
                FindClose(find);
        }
        // Removal is tried even when something failed; Windows refuses it while the folder still
        // has entries.
        return RemoveDirectoryW(folder.c_str()) && all;
    }

    // Guards the two lists; the counters are atomic and are read without it.
    std::mutex m_lock;
    std::vector<std::wstring> m_files, m_folders;
    std::atomic<LONG> m_shreddedFiles{0}, m_shreddedFolders{0}, m_failed{0};
};

// Has no state of its own: all instances read and write the same two process-wide settings, so a
// change through one is seen by the others and by the shredder.
class CShredModeServer final : public CServerObject<ITWMode, &IID_ITWMode> {
public:
    VTR_SERVER_UNUSED(Unused7)
    VTR_SERVER_UNUSED(Unused8)
    VTR_SERVER_UNUSED(Unused9)
    VTR_SERVER_UNUSED(Unused10)
    HRESULT STDMETHODCALLTYPE get_VerifyPasses(BYTE* verify) override { return Read(g_verify, verify); }
    HRESULT STDMETHODCALLTYPE get_Passes(BYTE* passes) override { return Read(g_passes, passes); }
    HRESULT STDMETHODCALLTYPE put_VerifyPasses(BYTE verify) override
    {
        // Only 1 switches verification on; any other value, such as 255, stores 0.
        g_verify = verify == 1 ? 1 : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Passes(BYTE passes) override
    {
        // A value out of range is refused and the previous pass count stays.
        if (passes < 1 || passes > 7)
            return E_INVALIDARG;
        g_passes = passes;
        return S_OK;
    }

private:
    static HRESULT Read(const std::atomic<BYTE>& value, BYTE* out)
    {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }
};

} // namespace

// A null result from either creator becomes E_OUTOFMEMORY in the class factory.
IUnknown* CreateShredderServer() { return NewServer<CShredderServer, ITWCustom>(); }
IUnknown* CreateShredModeServer() { return NewServer<CShredModeServer, ITWMode>(); }
