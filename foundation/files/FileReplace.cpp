#include "foundation/files/FileReplace.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/StopPoint.h"

namespace {

bool WriteAllAndFlush(HANDLE file, const void* bytes, size_t size)
{
    const BYTE* next = static_cast<const BYTE*>(bytes);
    while (size > 0) {
        DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size), written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr) || written != chunk)
            return false;
        next += chunk;
        size -= chunk;
    }
    return FlushFileBuffers(file) != FALSE;
}

} // namespace

bool ReplaceFileContents(const CString& path, const void* bytes, size_t size)
{
    // Windows refuses to replace a read-only file (ERROR_ACCESS_DENIED); Wine
    // replaces it. Refused here alike, before anything is written.
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    CString fresh = path + L".new";
    bool written;
    {
        KernelHandle file(CreateFileW(fresh, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
        written = file && WriteAllAndFlush(file.Get(), bytes, size);
    }
    if (written)
        seam::StopPoint(L"replace");
    if (written && MoveFileExW(fresh, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DWORD error = GetLastError();
    DeleteFileW(fresh);
    SetLastError(error);
    return false;
}

bool ReadFileContents(const CString& path, std::string& bytes)
{
    bytes.clear();
    KernelHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        return false;
    char buffer[65536];
    DWORD got = 0;
    for (;;) {
        if (!ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr)) {
            bytes.clear();
            return false;
        }
        if (got == 0)
            return true;
        bytes.append(buffer, got);
    }
}
