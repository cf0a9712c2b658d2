/*
 * Puts a C run time stream behind the CFile interface. Open translates the CFile flags into a mode
 * text and a sharing value, then keeps both the stream and the system handle beneath it; reads,
 * writes and seeks go through the stream, so its buffer stays in step. Failures of the run time
 * become CFileException with the last system error. Close and Abort both end the stream and clear
 * the same fields, but only Close reports a failure.
 */
#include "classlib/StdioFile.h"
#include <cwchar>
#include <io.h>
#include <share.h>

namespace {

// Examples: no flags give "rt", modeCreate with modeWrite gives "wt", and modeCreate without the
// modeWrite bit gives "w+t".
CString StreamMode(UINT nOpenFlags)
{
    CString mode;
    if (nOpenFlags & CFile::modeCreate)
        mode = (nOpenFlags & CFile::modeNoTruncate) ? L"a" : L"w";
    else
        mode = (nOpenFlags & CFile::modeWrite) ? L"a" : L"r";
    bool readOnlyMode = mode == L"r";
    if ((readOnlyMode && (nOpenFlags & CFile::modeReadWrite)) || (!readOnlyMode && !(nOpenFlags & CFile::modeWrite)))
        mode += L'+';
    mode += (nOpenFlags & CFile::typeBinary) ? L'b' : L't';
    if (nOpenFlags & CFile::modeNoInherit)
        mode += L'N';
    return mode;
}

// Wine's run time refuses _SH_COMPAT; compatibility mode shares nothing, as
// it does for CFile.
int StreamShare(UINT nOpenFlags)
{
    // The sharing choice is one value within these bits, so it is masked out and compared whole.
    switch (nOpenFlags & 0x70) {
    case CFile::shareDenyWrite: return _SH_DENYWR;
    case CFile::shareDenyRead: return _SH_DENYRD;
    case CFile::shareDenyNone: return _SH_DENYNO;
    default: return _SH_DENYRW;
    }
}

// The handle still belongs to the stream: fclose closes it, so it must not be closed separately.
HANDLE StreamHandle(FILE* pStream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pStream))); }

} // namespace

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile(FILE* pOpenStream) : CFile(StreamHandle(pOpenStream)), m_pStream(pOpenStream) {}

CStdioFile::CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    // Abort ignores the result of fclose, whereas Close could throw out of the destructor. An
    // attached stream has the flag unset and stays open.
    if (m_pStream && m_bCloseOnDelete)
        CStdioFile::Abort();
}

BOOL CStdioFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // Cleared so that a failure which sets no system error reads as 0 and becomes
    // genericException, not the code of some earlier call.
    _doserrno = 0;
    FILE* pStream = _wfsopen(lpszFileName, StreamMode(nOpenFlags), StreamShare(nOpenFlags));
    if (!pStream) {
        LONG error = static_cast<LONG>(_doserrno);
        if (pError) {
            pError->m_lOsError = error;
            pError->m_cause = error ? CFileException::OsErrorToException(error) : CFileException::genericException;
            pError->m_strFileName = lpszFileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_pStream = pStream;
    m_hFile = StreamHandle(pStream);
    m_bCloseOnDelete = TRUE;
    m_strFileName = AfxFullPath(lpszFileName);
    return TRUE;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    // A line of 300 characters arrives as pieces of 128, 128 and 45, the last with its line feed.
    // A line of 127 plus its line feed fills a piece exactly, which is why the last character is
    // checked too.
    constexpr int kChunk = 128;
    wchar_t chunk[kChunk + 1];
    rString.Empty();
    bool readAny = false;
    for (;;) {
        if (!ReadString(chunk, kChunk + 1))
            break;
        readAny = true;
        int length = static_cast<int>(wcslen(chunk));
        rString += chunk;
        // A short piece is the end of the line (or of the file); so is a line feed.
        if (length < kChunk || chunk[length - 1] == L'\n')
            break;
    }
    // Only the line feed goes; in binary mode a CR before it stays in the text.
    if (!rString.IsEmpty() && rString[rString.GetLength() - 1] == L'\n')
        rString.Delete(rString.GetLength() - 1);
    return readAny;
}

LPWSTR CStdioFile::ReadString(LPWSTR lpsz, UINT nMax)
{
    LPWSTR result = fgetws(lpsz, static_cast<int>(nMax), m_pStream);
    // Null means either the end of the file or an error, and feof tells them apart. The error flag
    // is cleared so that it does not linger on the stream after the throw.
    if (!result && !feof(m_pStream)) {
        clearerr(m_pStream);
        AfxThrowFileException(CFileException::genericException, static_cast<LONG>(_doserrno), m_strFileName);
    }
    return result;
}

void CStdioFile::WriteString(LPCWSTR lpsz)
{
    if (fputws(lpsz, m_pStream) == WEOF)
        AfxThrowFileException(CFileException::diskFull, static_cast<LONG>(_doserrno), m_strFileName);
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    // Without this, a request for no bytes would reach the test below with read == 0 and be taken
    // for an error.
    if (nCount == 0)
        return 0;
    size_t read = fread(lpBuf, 1, nCount, m_pStream);
    // Fewer bytes than asked for are returned as a count; an exception comes only when nothing was
    // read before the end of the file.
    if (read == 0 && !feof(m_pStream)) {
        clearerr(m_pStream);
        AfxThrowFileException(CFileException::genericException, static_cast<LONG>(_doserrno), m_strFileName);
    }
    return static_cast<UINT>(read);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        AfxThrowFileException(CFileException::diskFull, static_cast<LONG>(_doserrno), m_strFileName);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // nFrom is passed on unchanged, so it must hold the run time's SEEK_ values.
    if (_fseeki64(m_pStream, lOff, static_cast<int>(nFrom)) != 0)
        AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(_doserrno), m_strFileName);
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const
{
    LONGLONG position = _ftelli64(m_pStream);
    if (position < 0)
        AfxThrowFileException(CFileException::invalidFile, static_cast<LONG>(_doserrno), m_strFileName);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CStdioFile::GetLength() const
{
    // The length is found by seeking to the end and back, so the stream does move during this
    // const call; the saved position is restored before returning.
    LONGLONG position = static_cast<LONGLONG>(GetPosition());
    if (_fseeki64(m_pStream, 0, SEEK_END) != 0)
        AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(_doserrno), m_strFileName);
    ULONGLONG length = GetPosition();
    if (_fseeki64(m_pStream, position, SEEK_SET) != 0)
        AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(_doserrno), m_strFileName);
    return length;
}

void CStdioFile::Flush()
{
    if (m_pStream && fflush(m_pStream) != 0)
        AfxThrowFileException(CFileException::diskFull, static_cast<LONG>(_doserrno), m_strFileName);
}

void CStdioFile::Close()
{
    // The name is copied because the fields are cleared before the throw: the object counts as
    // closed even when the final flush fails. A second Close finds no stream and does nothing.
    CString name = m_strFileName;
    int result = m_pStream ? fclose(m_pStream) : 0;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (result != 0)
        AfxThrowFileException(CFileException::diskFull, static_cast<LONG>(_doserrno), name);
}

void CStdioFile::Abort()
{
    if (m_pStream)
        fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}
