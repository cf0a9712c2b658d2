/*
 * Moves typed values, strings and object graphs between memory and a CFile through one buffer. The
 * stream operators end in Write and ReadExact, so buffering and the mode checks sit in one place.
 * Classes and objects are numbered by one shared counter: the storing side maps addresses to
 * indices, the loading side keeps an array from index to pointer, and the two agree only while
 * both add entries in the same order. Storing ends with Close, which flushes the last bytes before
 * it lets go of the file.
 */
#include "classlib/Archive.h"
#include "classlib/File.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr DWORD dwBigClassTag = 0x80000000;
// Short indices stop at 0x7FFE: 0x7FFF announces a 32-bit index, and 0x8000 | 0x7FFF would be the
// new-class tag 0xFFFF.
constexpr WORD wBigObjectTag = 0x7FFF;

constexpr int nBufSizeMin = 128;
// Strings are read in pieces, so a damaged length cannot ask for more memory
// than the file holds.
constexpr size_t nStringChunk = 0x10000;

} // namespace

IMPLEMENT_DYNAMIC(CArchiveException, CException)

void AfxThrowArchiveException(int cause, LPCWSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

// A null file is accepted and leaves the name empty. The size is raised to the minimum while still
// signed, so a negative nBufSize gives 128 bytes and not a huge size_t.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_strFileName(pFile ? pFile->GetFilePath() : CString()), m_pFile(pFile), m_nMode(nMode),
      m_buffer(static_cast<size_t>(std::max(nBufSize, nBufSizeMin)))
{
}

CArchive::~CArchive()
{
    if (!m_pFile || (m_nMode & bNoFlushOnDelete))
        return;
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    }
}

void CArchive::Throw(int cause) const { AfxThrowArchiveException(cause, m_strFileName); }

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsLoading()) {
        // The file stands at the end of the buffered bytes, ahead of the reader. With 4096 bytes
        // read and 100 used it moves back 3996, so the next user of the file starts at the first
        // unused byte.
        if (m_cur != m_max)
            m_pFile->Seek(-static_cast<LONGLONG>(m_max - m_cur), CFile::current);
        m_cur = m_max = 0;
    } else {
        if (m_cur > 0)
            m_pFile->Write(m_buffer.data(), static_cast<UINT>(m_cur));
        m_cur = 0;
    }
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_cur = m_max = 0;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
    const BYTE* from = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        if (m_cur == m_buffer.size())
            Flush();
        size_t chunk = std::min<size_t>(nMax, m_buffer.size() - m_cur);
        memcpy(m_buffer.data() + m_cur, from, chunk);
        m_cur += chunk;
        from += chunk;
        nMax -= static_cast<UINT>(chunk);
    }
}

bool CArchive::FillBuffer()
{
    if (!m_pFile)
        Throw(CArchiveException::genericException);
    // The old contents are overwritten, so this may run only when all buffered bytes are used. A
    // read of 0 bytes means the end of the file and gives false.
    m_max = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
    m_cur = 0;
    return m_max > 0;
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
    BYTE* to = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_cur == m_max && !FillBuffer())
            break;
        size_t chunk = std::min<size_t>(nMax - done, m_max - m_cur);
        memcpy(to + done, m_buffer.data() + m_cur, chunk);
        m_cur += chunk;
        done += static_cast<UINT>(chunk);
    }
    return done;
}

void CArchive::ReadExact(void* lpBuf, size_t nCount)
{
    if (Read(lpBuf, static_cast<UINT>(nCount)) != nCount)
        Throw(CArchiveException::endOfFile);
}

CArchive& CArchive::operator>>(bool& b)
{
    BYTE by = 0;
    *this >> by;
    b = by != 0;
    return *this;
}

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    // 0xFFFF itself needs the longer form, since the short one uses it as the marker. 70000 goes
    // out as the WORD 0xFFFF and the DWORD 0x00011170.
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (dwCount < 0xFFFFFFFF) {
        *this << static_cast<DWORD>(dwCount);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFF) << static_cast<ULONGLONG>(dwCount);
}

DWORD_PTR CArchive::ReadCount()
{
    WORD wCount = 0;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount = 0;
    *this >> dwCount;
    if (dwCount != 0xFFFFFFFF)
        return dwCount;
    ULONGLONG qwCount = 0;
    *this >> qwCount;
    return static_cast<DWORD_PTR>(qwCount);
}

void CArchive::WriteStringLength(ULONGLONG nLength)
{
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    if (nLength < 0xFF) {
        *this << static_cast<BYTE>(nLength);
        return;
    }
    *this << static_cast<BYTE>(0xFF);
    // 0xFFFE is kept out of the 16-bit form because that WORD is the UTF-16 mark. A length of 300
    // gives FF FE FF, then FF, then 2C 01.
    if (nLength < 0xFFFE) {
        *this << static_cast<WORD>(nLength);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (nLength < 0xFFFFFFFF) {
        *this << static_cast<DWORD>(nLength);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFF) << nLength;
}

ULONGLONG CArchive::ReadStringLength(bool& isUnicode)
{
    isUnicode = false;
    BYTE bLen = 0;
    *this >> bLen;
    if (bLen < 0xFF)
        return bLen;
    WORD wLen = 0;
    *this >> wLen;
    if (wLen == 0xFFFE) {
        isUnicode = true;
        *this >> bLen;
        if (bLen < 0xFF)
            return bLen;
        *this >> wLen;
    }
    if (wLen < 0xFFFF)
        return wLen;
    DWORD dwLen = 0;
    *this >> dwLen;
    if (dwLen < 0xFFFFFFFF)
        return dwLen;
    ULONGLONG qwLen = 0;
    *this >> qwLen;
    return qwLen;
}

CArchive& CArchive::operator<<(const CString& str)
{
    WriteStringLength(static_cast<ULONGLONG>(str.GetLength()));
    Write(str.GetString(), static_cast<UINT>(str.GetLength() * sizeof(wchar_t)));
    return *this;
}

CArchive& CArchive::operator>>(CString& str)
{
    bool isUnicode = false;
    ULONGLONG nLength = ReadStringLength(isUnicode);
    ULONGLONG nBytes = isUnicode ? nLength * sizeof(wchar_t) : nLength;
    // Doubling a damaged 64-bit length can wrap round to a small byte count; dividing back shows
    // it.
    if (isUnicode && nBytes / sizeof(wchar_t) != nLength)
        Throw(CArchiveException::endOfFile);
    std::string bytes;
    while (bytes.size() < nBytes) {
        size_t have = bytes.size();
        size_t chunk = static_cast<size_t>(std::min<ULONGLONG>(nStringChunk, nBytes - have));
        bytes.resize(have + chunk);
        ReadExact(bytes.data() + have, chunk);
    }
    if (isUnicode)
        str = CString(reinterpret_cast<const wchar_t*>(bytes.data()), static_cast<int>(nLength));
    else
        str = CString(bytes.data(), static_cast<int>(bytes.size()));
    return *this;
}

void CArchive::WriteIndex(DWORD nIndex, bool isClass)
{
    if (nIndex < wBigObjectTag)
        *this << static_cast<WORD>(isClass ? wClassTag | nIndex : nIndex);
    else
        *this << wBigObjectTag << (isClass ? dwBigClassTag | nIndex : nIndex);
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
    // Checked before any tag is written, so a refused class leaves no half entry in the stream.
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();
    auto known = m_storeMap.find(pClassRef);
    if (known != m_storeMap.end()) {
        WriteIndex(known->second, true);
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    m_storeMap[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb)
{
    if (!pOb) {
        *this << wNullTag;
        return;
    }
    // Objects are recognised by address. They must stay alive until storing ends, or a new object
    // at a freed address would be written as a reference to the old one.
    auto known = m_storeMap.find(pOb);
    if (known != m_storeMap.end()) {
        WriteIndex(known->second, false);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // Numbered before Serialize, so a cycle back to this object is written as an index and does
    // not recurse. With no nested objects, the first object of a new class makes the class 1 and
    // itself 2; a second one is tagged 0x8001 and becomes 3.
    m_storeMap[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
    WORD wTag = 0;
    *this >> wTag;
    DWORD obTag = 0;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);
    // Both tag forms now share one layout with the class bit on top: 0x8005 became 0x80000005. The
    // new-class tag 0xFFFF has the bit too, so it takes the class path.
    if (!(obTag & dwBigClassTag)) {
        if (!pObTag)
            Throw(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    const CRuntimeClass* pClassRef = nullptr;
    UINT nSchema = 0;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (!pClassRef)
            Throw(CArchiveException::badClass);
        if (pClassRef->m_wSchema != nSchema)
            Throw(CArchiveException::badSchema);
        m_loadArray.push_back({pClassRef, nullptr});
    } else {
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].pClass)
            Throw(CArchiveException::badIndex);
        pClassRef = m_loadArray[nClassIndex].pClass;
        nSchema = pClassRef->m_wSchema;
    }
    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass);
    if (pSchema)
        *pSchema = nSchema;
    if (pObTag)
        *pObTag = 0;
    return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClass)
{
    DWORD obTag = 0;
    const CRuntimeClass* pClassRef = ReadClass(pClass, nullptr, &obTag);
    if (!pClassRef) {
        // Index 0 names the null entry the array starts with, so a null tag returns null by this
        // same path.
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].pClass)
            Throw(CArchiveException::badIndex);
        CObject* pOb = m_loadArray[obTag].pObject;
        if (pOb && pClass && !pOb->IsKindOf(pClass))
            Throw(CArchiveException::badClass);
        return pOb;
    }
    // An object whose data is cut short is deleted with the exception.
    std::unique_ptr<CObject> pOb(pClassRef->CreateObject());
    if (!pOb)
        Throw(CArchiveException::badClass);
    size_t nIndex = m_loadArray.size();
    // Entered before Serialize, as when storing, so that data inside the object can refer back to
    // it and later indices match.
    m_loadArray.push_back({nullptr, pOb.get()});
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The object is about to be deleted by pOb, so its slot must not keep the pointer.
        m_loadArray[nIndex].pObject = nullptr;
        throw;
    }
    return pOb.release();
}
