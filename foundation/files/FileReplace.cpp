/*
 * Writes new contents to a file beside the target and moves it over the target only once they are
 * complete and flushed. ReplaceFileContents runs the whole sequence for a buffer in memory,
 * stopping at the first step that fails. Whichever step that is, the new file is deleted and the
 * caller still finds that step's error in GetLastError.
 */
#include "foundation/files/FileReplace.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/StopPoint.h"

namespace {

bool WriteAll(HANDLE file, const void* bytes, size_t size)
{
    const BYTE* next = static_cast<const BYTE*>(bytes);
    while (size > 0) {
        // WriteFile takes a 32-bit length, so large buffers go out in pieces of at most 256 MiB:
        // 600 MiB is written as 256, 256 and 88.
        DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size), written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr) || written != chunk)
            return false;
        next += chunk;
        size -= chunk;
    }
    return true;
}

} // namespace

FileRewrite::FileRewrite(const CString& path) : m_path(path), m_fresh(path + L".new")
{
    // Windows refuses to replace a read-only file (ERROR_ACCESS_DENIED); Wine
    // replaces it. Refused here alike, before anything is written.
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return;
    }
    m_file.Reset(CreateFileW(m_fresh, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
}

FileRewrite::~FileRewrite()
{
    // An empty m_file means nothing was created or Commit has already cleaned up, so a ".new" file
    // this object did not make is left alone.
    if (m_committed || !m_file)
        return;
    DWORD error = GetLastError();
    m_file.Reset();
    DeleteFileW(m_fresh);
    SetLastError(error);
}

bool FileRewrite::Commit()
{
    if (!m_file || FlushFileBuffers(m_file.Get()) == FALSE)
        return false;
    // The new file was opened without sharing, so its handle must be closed before the move can
    // rename it.
    m_file.Reset();
    seam::StopPoint(L"replace");
    if (MoveFileExW(m_fresh, m_path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        m_committed = true;
        return true;
    }
    DWORD error = GetLastError();
    DeleteFileW(m_fresh);
    SetLastError(error);
    return false;
}

bool ReplaceFileContents(const CString& path, const void* bytes, size_t size)
{
    FileRewrite rewrite(path);
    return rewrite.Handle() && WriteAll(rewrite.Handle(), bytes, size) && rewrite.Commit();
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
            // Drops the pieces already read, so a caller never sees part of a file.
            bytes.clear();
            return false;
        }
        if (got == 0)
            return true;
        bytes.append(buffer, got);
    }
}
