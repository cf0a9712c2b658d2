/*
 * Appends text to a log through one stream: WriteLog and WriteLine do nothing until OpenLogFile
 * has succeeded, and CloseLogFile may be called without an open file.
 */
#include "foundation/files/FileOperations.h"
#include "foundation/logs/Guard.h"

BOOL CFileOperations::OpenLogFile(LPCWSTR path)
{
    return Guarded({L"CFileOperations::OpenLogFile"}, FALSE, [&] {
        // Without modeNoTruncate, modeCreate would empty an existing file; the seek then puts new
        // text after the old.
        if (!m_objFile.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite))
            return FALSE;
        m_objFile.SeekToEnd();
        return TRUE;
    });
}

void CFileOperations::WriteLog(LPCWSTR text)
{
    Guarded({L"CFileOperations::WriteLog"}, [&] {
        if (m_objFile.m_pStream)
            m_objFile.WriteString(text);
    });
}

void CFileOperations::WriteLine()
{
    Guarded({L"CFileOperations::WriteLine"}, [&] { WriteLog(CString(L'-', 76) + L"\n"); });
}

BOOL CFileOperations::CloseLogFile()
{
    return Guarded({L"CFileOperations::CloseLogFile"}, FALSE, [&] {
        if (m_objFile.m_pStream)
            m_objFile.Close();
        return TRUE;
    });
}
