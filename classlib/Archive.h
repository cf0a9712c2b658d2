// CArchive: the class library's binary serialisation over a CFile, through a
// buffer (4096 bytes unless told). The engine's ignore files are stored in
// this format, so its bytes are fixed:
// - numbers little-endian: BYTE/char/bool 1 byte, WORD/short/wchar_t 2,
//   int/UINT/LONG/DWORD/float 4, LONGLONG/ULONGLONG/double 8;
// - counts (WriteCount): 16-bit below 0xFFFF, else 0xFFFF + 32-bit, and from
//   0xFFFFFFFF on 0xFFFFFFFF + 64-bit;
// - CString: FF FE FF (the UTF-16 mark), the length in characters (1 byte
//   below 255, else FF + 16-bit below 0xFFFE, else FF FFFF + 32-bit below
//   0xFFFFFFFF, else FF FFFF FFFFFFFF + 64-bit), then the UTF-16 code units.
//   Without the mark the length counts 8-bit characters of the ANSI code page;
//   such strings are read, never written;
// - objects (WriteObject): 16-bit 0 for null; a new class: FFFF, then the
//   class description (CRuntimeClass::Store), then the object's Serialize; an
//   object of a class written before: 0x8000 | class index, then Serialize;
//   an object written before: its object index. Classes and objects share one
//   index counter from 1 in the order they are first written; from 0x7FFF on
//   an index is written as 7FFF + 32-bit (with 0x80000000 set for a class).
//
// Errors are thrown as CArchiveException*: data cut short (endOfFile), an
// unknown class name (badClass), a schema other than the class's (badSchema),
// an index that names nothing read so far (badIndex), writing while loading
// (readOnly) and reading while storing (writeOnly). The file's own errors come
// through as CFileException*.
#pragma once
#include "classlib/Exception.h"
#include "classlib/String.h"
#include <unordered_map>
#include <vector>

class CFile;

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    explicit CArchiveException(int cause = none, LPCWSTR lpszArchiveName = nullptr)
        : m_cause(cause), m_strFileName(lpszArchiveName) {}

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCWSTR lpszArchiveName = nullptr);

class CArchive {
public:
    // bNoFlushOnDelete: the destructor drops unwritten bytes in place of
    // writing them.
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // The buffer holds at least 128 bytes. The archive neither owns nor
    // closes the file.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    // Closes the archive unless Close or Abort did; write errors are lost
    // there, so a storing archive is closed with Close.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return !IsLoading(); }
    BOOL IsBufferEmpty() const { return m_cur == m_max; }
    CFile* GetFile() const { return m_pFile; }

    // Storing: writes the buffered bytes to the file. Loading: drops the
    // buffered bytes and moves the file back to the archive's place.
    void Flush();
    // Flush, then detach from the file.
    void Close();
    // Detach from the file without writing.
    void Abort();

    // Up to nMax bytes; fewer only at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    CArchive& operator<<(BYTE by) { return Put(by); }
    CArchive& operator<<(char ch) { return Put(ch); }
    CArchive& operator<<(bool b) { return Put(static_cast<BYTE>(b ? 1 : 0)); }
    CArchive& operator<<(WORD w) { return Put(w); }
    CArchive& operator<<(short w) { return Put(w); }
    CArchive& operator<<(wchar_t ch) { return Put(ch); }
    CArchive& operator<<(int i) { return Put(i); }
    CArchive& operator<<(UINT u) { return Put(u); }
    CArchive& operator<<(LONG l) { return Put(l); }
    CArchive& operator<<(DWORD dw) { return Put(dw); }
    CArchive& operator<<(LONGLONG dwdw) { return Put(dwdw); }
    CArchive& operator<<(ULONGLONG dwdw) { return Put(dwdw); }
    CArchive& operator<<(float f) { return Put(f); }
    CArchive& operator<<(double d) { return Put(d); }
    CArchive& operator<<(const CString& str);
    // A text literal is a string (not the bool its pointer would convert to).
    CArchive& operator<<(LPCWSTR psz) { return *this << CString(psz); }
    CArchive& operator<<(const CObject* pOb)
    {
        WriteObject(pOb);
        return *this;
    }

    CArchive& operator>>(BYTE& by) { return Get(by); }
    CArchive& operator>>(char& ch) { return Get(ch); }
    CArchive& operator>>(bool& b);
    CArchive& operator>>(WORD& w) { return Get(w); }
    CArchive& operator>>(short& w) { return Get(w); }
    CArchive& operator>>(wchar_t& ch) { return Get(ch); }
    CArchive& operator>>(int& i) { return Get(i); }
    CArchive& operator>>(UINT& u) { return Get(u); }
    CArchive& operator>>(LONG& l) { return Get(l); }
    CArchive& operator>>(DWORD& dw) { return Get(dw); }
    CArchive& operator>>(LONGLONG& dwdw) { return Get(dwdw); }
    CArchive& operator>>(ULONGLONG& dwdw) { return Get(dwdw); }
    CArchive& operator>>(float& f) { return Get(f); }
    CArchive& operator>>(double& d) { return Get(d); }
    CArchive& operator>>(CString& str);
    CArchive& operator>>(CObject*& pOb)
    {
        pOb = ReadObject(nullptr);
        return *this;
    }

    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);

    // Reads an object (or null, or one read before) whose class must derive
    // from pClass when pClass is given; new objects are created by their
    // class and belong to the caller.
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteObject(const CObject* pOb);
    // Reads a class tag (and description); an object tag there gives null and
    // its index in *pObTag, or throws badIndex when pObTag is null.
    const CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                                   DWORD* pObTag = nullptr);
    // Writes a class tag, and the description the first time; a class that is
    // not serialisable throws CNotSupportedException.
    void WriteClass(const CRuntimeClass* pClassRef);

    // The file's path, named in the exceptions.
    CString m_strFileName;

private:
    template <class T>
    CArchive& Put(T value)
    {
        Write(&value, sizeof(value));
        return *this;
    }
    template <class T>
    CArchive& Get(T& value)
    {
        ReadExact(&value, sizeof(value));
        return *this;
    }
    // Exactly nCount bytes, or CArchiveException endOfFile.
    void ReadExact(void* lpBuf, size_t nCount);
    bool FillBuffer();
    void WriteIndex(DWORD nIndex, bool isClass);
    ULONGLONG ReadStringLength(bool& isUnicode);
    void WriteStringLength(ULONGLONG nLength);
    [[noreturn]] void Throw(int cause) const;

    // What an index of the load array names: a class or an object (index 0:
    // the null object).
    struct Loaded {
        const CRuntimeClass* pClass;
        CObject* pObject;
    };

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    size_t m_cur = 0;   // next byte of the buffer
    size_t m_max = 0;   // loading: end of the bytes read into the buffer
    DWORD m_nMapCount = 1;
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<Loaded> m_loadArray{{nullptr, nullptr}};
};
