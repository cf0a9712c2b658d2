// Deleting files and folders that a walk found, safe against a link put in
// their place: an entry is deleted only through a handle that is known to be
// that entry, not a reparse point (junction, symbolic link), and whose final
// path is the path the walk gave. While a handle is held, the entry cannot be
// renamed or deleted by others, so a folder held during a walk cannot be
// swapped for a link under it.
#pragma once
#include "classlib/Afx.h"
#include "foundation/handles/KernelHandle.h"
#include <functional>

class CCheckedEntry {
public:
    CCheckedEntry() = default;
    ~CCheckedEntry();
    CCheckedEntry(const CCheckedEntry&) = delete;
    CCheckedEntry& operator=(const CCheckedEntry&) = delete;

    // Opens the entry at path for reading, changing its attributes and
    // deleting it; false (and nothing held) when it does not open, is a
    // reparse point or its final path is not path.
    bool Open(const CString& path);
    bool IsOpen() const { return bool(m_handle); }
    HANDLE Handle() const { return IsOpen() ? m_handle.Get() : INVALID_HANDLE_VALUE; }

    // FILE_ATTRIBUTE_ARCHIVE alone (read-only, hidden and system cleared).
    bool SetArchiveOnly();
    // The attributes the entry had when it was opened.
    DWORD OriginalAttributes() const { return m_attributes; }
    bool SetAttributes(DWORD attributes);
    // Deletes the entry (a folder only when empty) and closes the handle.
    bool Delete();
    // Copies the file's bytes through the handle into a new file at target
    // (an existing one is replaced) and hands back the SHA-256 of the copy,
    // read through the copy's own handle, which shares nothing from its
    // creation to its close; false, with no target left, on failure.
    bool CopyTo(const CString& target, CString& digest);
    void Close();
    // Calls visit for each entry of the open folder ("." and ".." left out),
    // enumerated through the handle itself.
    void ForEachChild(const std::function<void(const CString& name, DWORD attributes)>& visit);

    static bool IsReparsePoint(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    // The full, long form of a path, without a trailing backslash (a drive's
    // root keeps it).
    static CString NormalPath(const CString& path);
    // The path with each of its names as the file system spells it (walks
    // hand over lower-cased paths), so that what is kept of a removed entry
    // brings it back under its own name; unchanged from the first name that
    // is not found.
    static CString ExactPath(const CString& path);

private:
    KernelHandle m_handle;
    DWORD m_attributes = 0;
};
