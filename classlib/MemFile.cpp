/*
 * Keeps a file's contents in a byte vector, with one position shared by reading, writing and
 * seeking.
 */
#include "classlib/MemFile.h"
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // The position may lie past the end, where the unsigned subtraction would wrap. With 10 bytes
    // and position 8, asking for 5 gives 2.
    size_t left = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
    UINT count = left < nCount ? static_cast<UINT>(left) : nCount;
    if (count > 0)
        memcpy(lpBuf, m_bytes.data() + m_position, count);
    m_position += count;
    return count;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    // Grows only; overwriting earlier bytes keeps the length.
    if (m_bytes.size() < m_position + nCount)
        m_bytes.resize(m_position + nCount);
    memcpy(m_bytes.data() + m_position, lpBuf, nCount);
    m_position += nCount;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = nFrom == begin ? 0 : nFrom == current ? static_cast<LONGLONG>(m_position)
                                                          : static_cast<LONGLONG>(m_bytes.size());
    if (base + lOff < 0)
        AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, m_strFileName);
    m_position = static_cast<size_t>(base + lOff);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    m_bytes.resize(static_cast<size_t>(dwNewLen));
    // The position moves to the new end, whether the file shrank or grew.
    m_position = static_cast<size_t>(dwNewLen);
}
