// CStdioFile: a file read and written through the C run time's stream
// (FILE*), by default in text mode.
//
// Text mode is the Windows run time's (msvcrt, as this program links it):
// - writing, each line feed becomes CR LF; each wide character is converted
//   by the run time in the program's locale. In the default "C" locale a
//   character up to U+00FF becomes the one byte of that value, and a
//   character above it cannot be written: the run time stops there, and
//   WriteString throws CFileException (diskFull) with the text before it
//   written;
// - reading, CR LF becomes a line feed (a CR alone stays), each byte becomes
//   the character of that value (0x80..0xFF as U+0080..U+00FF, not through
//   the ANSI code page), and a Ctrl+Z byte (0x1A) ends the file.
// typeBinary opens the stream without these conversions: WriteString and
// ReadString then move the UTF-16 code units as they are, two bytes each.
#pragma once
#include "classlib/File.h"
#include <cstdio>

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    // Attaches an open stream, which the object does not close on destruction.
    explicit CStdioFile(FILE* pOpenStream);
    // Opens the file or throws CFileException*.
    CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    // The stream is opened with _wfsopen: modeCreate gives "w" ("a" with
    // modeNoTruncate), modeWrite alone "a" (writes go to the end, and a
    // missing file is made), otherwise "r"; "+" when the access asks for the
    // other direction too; "t" unless typeBinary. shareCompat, like
    // shareExclusive, shares nothing.
    BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // The next line without its line feed; FALSE at the end of the file.
    // An empty line gives TRUE and the empty text; a last line without a
    // line feed is a line.
    virtual BOOL ReadString(CString& rString);
    // Up to nMax - 1 characters of the line, its line feed kept; null at the end.
    virtual LPWSTR ReadString(LPWSTR lpsz, UINT nMax);
    virtual void WriteString(LPCWSTR lpsz);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    FILE* m_pStream = nullptr;
};
