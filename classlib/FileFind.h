// CFileFind: walks the files that match a pattern (FindFirstFileW /
// FindNextFileW). FindFile starts the walk; each FindNextFile moves to the
// next entry and returns FALSE when that entry is the last one, so a walk is
//     BOOL more = find.FindFile(pattern);
//     while (more) { more = find.FindNextFile(); ...use find... }
// The accessors describe the entry FindNextFile moved to ("." and ".." come
// as entries too; IsDots tells them).
#pragma once
#include "classlib/Object.h"
#include "classlib/String.h"

class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind() = default;
    ~CFileFind() override { Close(); }

    // FALSE when nothing matches (GetLastError tells why); "*.*" when no
    // pattern is given.
    virtual BOOL FindFile(LPCWSTR pstrName = nullptr, DWORD dwUnused = 0);
    virtual BOOL FindNextFile();
    void Close();

    ULONGLONG GetLength() const;
    virtual CString GetFileName() const;
    // The root followed by the name.
    virtual CString GetFilePath() const;
    // The name without its extension.
    virtual CString GetFileTitle() const;
    // The full path of the pattern's folder, without a trailing backslash.
    virtual CString GetRoot() const { return m_strRoot; }

    virtual BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
    BOOL GetLastWriteTime(FILETIME& timeStamp) const { return GetLastWriteTime(&timeStamp); }
    virtual BOOL GetLastAccessTime(FILETIME* pTimeStamp) const;
    virtual BOOL GetCreationTime(FILETIME* pTimeStamp) const;

    // Whether the entry has any of the attributes of dwMask.
    virtual BOOL MatchesMask(DWORD dwMask) const;
    virtual BOOL IsDots() const;
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsCompressed() const { return MatchesMask(FILE_ATTRIBUTE_COMPRESSED); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

private:
    BOOL CopyTime(const FILETIME& from, FILETIME* pTimeStamp) const;

    HANDLE m_hContext = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW m_next{};    // read ahead by FindFirstFileW / FindNextFileW
    WIN32_FIND_DATAW m_found{};   // the entry the accessors describe
    bool m_hasFound = false;
    CString m_strRoot;
};
