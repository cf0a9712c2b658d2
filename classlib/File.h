// CFile: a binary file over a Win32 HANDLE, and CFileException, which the
// file operations throw (as pointers) when Windows reports an error.
#pragma once
#include "classlib/Exception.h"
#include "classlib/String.h"

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
        removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation, diskFull, endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCWSTR lpszFileName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}

    // The cause that stands for a Win32 error code (genericException for
    // codes without one of their own).
    static int OsErrorToException(LONG lOsError);
    // Throws the exception of a Win32 error code; an error code of 0 throws
    // nothing.
    static void ThrowOsError(LONG lOsError, LPCWSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;      // the Win32 error code, -1 when there is none
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCWSTR lpszFileName = nullptr);

// The full path of a file name (GetFullPathNameW; the name as given when
// that fails).
CString AfxFullPath(LPCWSTR lpszFileName);
// The name part of a path (after the last '\', '/' or ':'), and a name
// without its extension (up to its last '.').
CString AfxGetFileName(LPCWSTR lpszPathName);
CString AfxGetFileTitle(LPCWSTR lpszPathName);

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,       // no sharing, as shareExclusive
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,        // create, or empty the file that exists...
        modeNoTruncate = 0x2000,    // ...unless this is given too
        typeText = 0x4000,          // CStdioFile only
        typeBinary = 0x8000,        // CStdioFile only
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum SeekPosition : UINT { begin = FILE_BEGIN, current = FILE_CURRENT, end = FILE_END };

    static inline const HANDLE hFileNull = INVALID_HANDLE_VALUE;

    CFile() = default;
    // Attaches an open handle, which the object does not close on destruction.
    explicit CFile(HANDLE hFile) : m_hFile(hFile) {}
    // Opens the file or throws CFileException*.
    CFile(LPCWSTR lpszFileName, UINT nOpenFlags);
    // Closes the file it opened (errors are not reported there).
    ~CFile() override;

    operator HANDLE() const { return m_hFile; }

    // FALSE when the file does not open; pError, when given, then holds why.
    virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    // The bytes read: fewer than nCount only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    // The new position from the start of the file.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    // Cuts or extends the file; the position is then newLength.
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors.
    virtual void Abort();

    // The full path given to Open, its name part, and the name without extension.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const { return AfxGetFileName(m_strFileName); }
    virtual CString GetFileTitle() const { return AfxGetFileTitle(m_strFileName); }
    virtual void SetFilePath(LPCWSTR lpszNewName) { m_strFileName = lpszNewName; }

    static void Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName);
    static void Remove(LPCWSTR lpszFileName);

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

protected:
    // Whether m_hFile is ours: what Open opened, not what was attached.
    BOOL m_bCloseOnDelete = FALSE;
    CString m_strFileName;
};
