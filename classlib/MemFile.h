// CMemFile: a file held in memory, growing as it is written; an archive over
// it serialises into memory, so that the bytes can be stored in one step.
// Reading past the end gives fewer bytes, never an error.
#pragma once
#include "classlib/File.h"
#include <vector>

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    CMemFile() = default;

    UINT Read(void* lpBuf, UINT nCount) override;
    // Writes at the position, growing the file as needed.
    void Write(const void* lpBuf, UINT nCount) override;
    // A position before the start throws CFileException (badSeek); one past
    // the end is allowed, and a write there fills the gap with zero bytes.
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_bytes.size(); }
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

    // What the file holds.
    const std::vector<BYTE>& GetBytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
    size_t m_position = 0;
};
