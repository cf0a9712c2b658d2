/*
 * Walks a Windows directory search one entry behind the system. FindFile stores the first match in
 * m_next, and FindNextFile copies that to m_found before reading another ahead. The name, size,
 * time and attribute accessors read m_found, so they answer empty, zero or FALSE until the first
 * FindNextFile.
 */
#include "classlib/FileFind.h"
#include "classlib/File.h"
#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

BOOL CFileFind::FindFile(LPCWSTR pstrName, DWORD)
{
    Close();
    if (!pstrName)
        pstrName = L"*.*";
    else if (wcslen(pstrName) >= MAX_PATH) {
        // No system call has failed here, so the error code for GetLastError is set by hand.
        SetLastError(ERROR_BAD_ARGUMENTS);
        return FALSE;
    }
    m_hContext = FindFirstFileW(pstrName, &m_next);
    if (m_hContext == INVALID_HANDLE_VALUE) {
        // The search's error is kept across Close, so later calls cannot replace it before the
        // caller reads it.
        DWORD error = GetLastError();
        Close();
        SetLastError(error);
        return FALSE;
    }
    CString root = AfxFullPath(pstrName);
    // ReverseFind gives -1 for no match, so the larger result is the last separator:
    // "C:\data\*.txt" gives 7, and Left(7) is "C:\data".
    int separator = std::max(root.ReverseFind(L'\\'), root.ReverseFind(L'/'));
    m_strRoot = separator < 0 ? root : root.Left(separator);
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_hContext == INVALID_HANDLE_VALUE)
        return FALSE;
    m_found = m_next;
    m_hasFound = true;
    // FALSE means that nothing follows; the entry just copied to m_found is still valid.
    return ::FindNextFileW(m_hContext, &m_next);
}

void CFileFind::Close()
{
    if (m_hContext != INVALID_HANDLE_VALUE)
        FindClose(m_hContext);
    m_hContext = INVALID_HANDLE_VALUE;
    m_hasFound = false;
    m_strRoot.Empty();
}

ULONGLONG CFileFind::GetLength() const
{
    // The cast comes before the shift because a DWORD has 32 bits; high 1 and low 5 give
    // 4294967301.
    return m_hasFound ? (static_cast<ULONGLONG>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow : 0;
}

CString CFileFind::GetFileName() const { return m_hasFound ? CString(m_found.cFileName) : CString(); }

CString CFileFind::GetFilePath() const
{
    CString path = m_strRoot;
    if (!path.IsEmpty() && path.Right(1) != L"\\" && path.Right(1) != L"/")
        path += L'\\';
    return path + GetFileName();
}

CString CFileFind::GetFileTitle() const { return AfxGetFileTitle(GetFileName()); }

BOOL CFileFind::CopyTime(const FILETIME& from, FILETIME* pTimeStamp) const
{
    if (!m_hasFound || !pTimeStamp)
        return FALSE;
    *pTimeStamp = from;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const { return CopyTime(m_found.ftLastWriteTime, pTimeStamp); }
BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const { return CopyTime(m_found.ftLastAccessTime, pTimeStamp); }
BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const { return CopyTime(m_found.ftCreationTime, pTimeStamp); }

BOOL CFileFind::MatchesMask(DWORD dwMask) const { return m_hasFound && (m_found.dwFileAttributes & dwMask) != 0; }

BOOL CFileFind::IsDots() const
{
    CString name = GetFileName();
    return IsDirectory() && (name == L"." || name == L"..");
}
