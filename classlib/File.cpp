/*
 * Wraps a Win32 file handle and turns failed system calls into heap-thrown CFileException objects.
 * Open translates the flag bits into CreateFileW arguments and stores the handle, the full path
 * and the duty to close; reading, writing and seeking then work on that handle and name that path
 * in their errors. Error codes pass through one table that gives the portable cause. Close reports
 * a failure, while Abort and the destructor stay silent.
 */
#include "classlib/File.h"
#include <algorithm>

namespace {

struct ErrorCause {
    LONG error;
    int cause;
};

// Win32 error codes and the causes they stand for; the rest are generic.
constexpr ErrorCause kErrorCauses[] = {
    {NO_ERROR, CFileException::none},
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::fileNotFound},
    {ERROR_BAD_FORMAT, CFileException::invalidFile},
    {ERROR_INVALID_ACCESS, CFileException::accessDenied},
    {ERROR_INVALID_DRIVE, CFileException::badPath},
    {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
    {ERROR_NOT_SAME_DEVICE, CFileException::badPath},
    {ERROR_NO_MORE_FILES, CFileException::fileNotFound},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied},
    {ERROR_NOT_READY, CFileException::hardIO},
    {ERROR_CRC, CFileException::hardIO},
    {ERROR_SEEK, CFileException::badSeek},
    {ERROR_WRITE_FAULT, CFileException::accessDenied},
    {ERROR_READ_FAULT, CFileException::badSeek},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
    {ERROR_BAD_NETPATH, CFileException::badPath},
    {ERROR_NETWORK_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_BAD_NET_NAME, CFileException::badPath},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_CANNOT_MAKE, CFileException::accessDenied},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_SEEK_ON_DEVICE, CFileException::badSeek},
    {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
    {ERROR_BAD_PATHNAME, CFileException::badPath},
    {ERROR_LOCK_FAILED, CFileException::lockViolation},
    {ERROR_BUSY, CFileException::accessDenied},
    {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
    {ERROR_DIRECTORY, CFileException::badPath},
};

// Splits the open flags into CreateFileW's access, sharing and disposition.
DWORD AccessOf(UINT nOpenFlags)
{
    // The low two bits hold the access mode; a value that is neither write nor read-write opens
    // for reading.
    switch (nOpenFlags & 3) {
    case CFile::modeWrite: return GENERIC_WRITE;
    case CFile::modeReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
    }
}

DWORD ShareOf(UINT nOpenFlags)
{
    // Bits 4 to 6 hold one sharing mode as a value, not as separate flags. Without a known mode
    // the result is 0, and other opens of the file fail while this handle lives.
    switch (nOpenFlags & 0x70) {
    case CFile::shareDenyWrite: return FILE_SHARE_READ;
    case CFile::shareDenyRead: return FILE_SHARE_WRITE;
    case CFile::shareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return 0;
    }
}

DWORD DispositionOf(UINT nOpenFlags)
{
    // modeNoTruncate counts only together with modeCreate: the pair keeps an existing file's
    // contents, while modeCreate alone empties it.
    if (!(nOpenFlags & CFile::modeCreate))
        return OPEN_EXISTING;
    return (nOpenFlags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

DWORD AttributesOf(UINT nOpenFlags)
{
    // These flags combine freely. With osNoBuffer, Windows requires sector-aligned offsets and
    // sizes, which Read and Write do not arrange for the caller.
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & CFile::osNoBuffer)
        attributes |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & CFile::osWriteThrough)
        attributes |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & CFile::osRandomAccess)
        attributes |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & CFile::osSequentialScan)
        attributes |= FILE_FLAG_SEQUENTIAL_SCAN;
    return attributes;
}

} // namespace

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)

int CFileException::OsErrorToException(LONG lOsError)
{
    for (const ErrorCause& entry : kErrorCauses)
        if (entry.error == lOsError)
            return entry.cause;
    return genericException;
}

void CFileException::ThrowOsError(LONG lOsError, LPCWSTR lpszFileName)
{
    // Returns normally for 0, so callers cannot count on it to end their function.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCWSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

CString AfxGetFileName(LPCWSTR lpszPathName)
{
    CString path(lpszPathName);
    // A separator that is not found gives -1, so a bare name is returned whole. For C:\a/b.txt the
    // positions are 2, 4 and 1; the largest is 4, and Mid(5) gives b.txt.
    int separator = std::max({path.ReverseFind(L'\\'), path.ReverseFind(L'/'), path.ReverseFind(L':')});
    return path.Mid(separator + 1);
}

CString AfxFullPath(LPCWSTR lpszFileName)
{
    // The sizing call counts the terminating null and the filling call does not: for C:\a.txt they
    // return 9 and then 8, and 8 is the length the string keeps. If sizing fails, the name comes
    // back as given.
    DWORD length = GetFullPathNameW(lpszFileName, 0, nullptr, nullptr);
    if (length == 0)
        return CString(lpszFileName);
    CString path;
    length = GetFullPathNameW(lpszFileName, length, path.GetBuffer(static_cast<int>(length)), nullptr);
    path.ReleaseBuffer(static_cast<int>(length));
    return path;
}

CString AfxGetFileTitle(LPCWSTR lpszPathName)
{
    // The folder part is cut first, so a dot in a folder name does not count. Only the last
    // extension goes: a.tar.gz gives a.tar, and .cfg gives an empty title.
    CString name = AfxGetFileName(lpszPathName);
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags)
{
    // Open fills this local object; its values are copied into a heap exception because handlers
    // free what they catch with Delete.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    // A handle is closed only when m_bCloseOnDelete says the object owns it. Abort is used because
    // Close can throw, which would end the program from a destructor.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        CFile::Abort();
}

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // Child processes can inherit the handle unless modeNoInherit is given.
    SECURITY_ATTRIBUTES security{sizeof(security), nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
    HANDLE hFile = CreateFileW(lpszFileName, AccessOf(nOpenFlags), ShareOf(nOpenFlags), &security,
                               DispositionOf(nOpenFlags), AttributesOf(nOpenFlags), nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        // Read at once, since later calls may overwrite the thread's last error.
        LONG error = static_cast<LONG>(GetLastError());
        if (pError) {
            pError->m_lOsError = error;
            pError->m_cause = CFileException::OsErrorToException(error);
            pError->m_strFileName = lpszFileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    // The full path still names the same file after the current directory changes.
    m_strFileName = AfxFullPath(lpszFileName);
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    // May be less than nCount near the end of the file, and is 0 at the end; neither throws.
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    // A short write that the system reports as successful has no error code, so it is thrown as
    // diskFull with -1.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LARGE_INTEGER distance, position;
    distance.QuadPart = lOff;
    // nFrom goes to the system unchanged, so its values must match FILE_BEGIN, FILE_CURRENT and
    // FILE_END. A target before the start of the file fails and throws.
    if (!SetFilePointerEx(m_hFile, distance, &position, nFrom))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    // Moving by zero from the current position reports it without changing it.
    LARGE_INTEGER distance{}, position{};
    if (!SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(m_hFile, &size))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // SetEndOfFile cuts or extends at the file pointer, so the seek must come first. The pointer
    // stays at the new end afterwards.
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Close()
{
    // Copied because the member is emptied before the exception that names the file is thrown.
    CString name = m_strFileName;
    BOOL failed = m_hFile != hFileNull && !CloseHandle(m_hFile);
    // Taken before the cleanup below, which could change it; it is used only when CloseHandle
    // failed.
    LONG error = static_cast<LONG>(GetLastError());
    // The state is cleared before any throw, so the destructor does not close the same handle
    // again.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (failed)
        CFileException::ThrowOsError(error, name);
}

void CFile::Abort()
{
    // The result of CloseHandle is ignored, so this can run during cleanup; a second call finds no
    // handle and does nothing.
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void CFile::Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName)
{
    // An existing target makes the move fail; the table maps ERROR_ALREADY_EXISTS to accessDenied,
    // and the exception names the old path.
    if (!MoveFileW(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
}

void CFile::Remove(LPCWSTR lpszFileName)
{
    // ShareOf never grants delete sharing, so a file still open through Open cannot be removed and
    // gives sharingViolation.
    if (!DeleteFileW(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}
