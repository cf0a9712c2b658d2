// Rewriting a stored file whole, so that a failure part way (a full volume, a
// kill, a file held open) never leaves it cut short: the new contents go to a
// file of their own beside it ("<path>.new", replaced if a failed run left
// one), are flushed to the disk, and that file then replaces the old one in one
// step. On failure the old file is as it was and the new one is gone. A
// read-only file is never replaced.
#pragma once
#include "classlib/String.h"
#include "foundation/handles/KernelHandle.h"
#include <cstddef>
#include <string>

// Such a rewrite written piece by piece, for contents too large to hold: the
// writer writes (and may seek) through Handle(), then Commit flushes the new
// file and puts it in place. Without Commit the new file is removed when the
// object goes, and the old one is as it was.
class FileRewrite {
public:
    explicit FileRewrite(const CString& path);
    ~FileRewrite();
    FileRewrite(const FileRewrite&) = delete;
    FileRewrite& operator=(const FileRewrite&) = delete;
    // Null when the new file could not be made (or the old one is read-only).
    HANDLE Handle() const { return m_file.Get(); }
    bool Commit();

private:
    CString m_path, m_fresh;
    KernelHandle m_file;
    bool m_committed = false;
};

// True when path now holds exactly these bytes. The error of the failing
// step is left for GetLastError.
bool ReplaceFileContents(const CString& path, const void* bytes, size_t size);

// The whole contents of a file such a rewrite keeps; false when it cannot be
// opened or read (a missing file included), with bytes empty.
bool ReadFileContents(const CString& path, std::string& bytes);
