// The file-signature library: a file's signature is the SHA-256 digest of its
// contents as 64 upper-case hexadecimal digits, so two paths of one file sign
// alike and any change of a byte changes the text.
#include "tools/SignatureLibrary.h"
#include "classlib/String.h"
#include <wincrypt.h>
#include <vector>

namespace {

class FileHandle {
public:
    explicit FileHandle(LPCWSTR path)
        : m_handle(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {}
    ~FileHandle() { if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return m_handle; }
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// A SHA-256 hash of the CryptoAPI's AES provider (there from Windows XP x64 on).
class Sha256 {
public:
    Sha256()
    {
        if (CryptAcquireContextW(&m_provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
            CryptCreateHash(m_provider, CALG_SHA_256, 0, 0, &m_hash);
    }
    ~Sha256()
    {
        if (m_hash)
            CryptDestroyHash(m_hash);
        if (m_provider)
            CryptReleaseContext(m_provider, 0);
    }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    bool IsReady() const { return m_hash != 0; }
    bool Add(const BYTE* bytes, DWORD count) { return CryptHashData(m_hash, bytes, count, 0) != FALSE; }
    bool Finish(BYTE (&digest)[32])
    {
        DWORD size = sizeof(digest);
        return CryptGetHashParam(m_hash, HP_HASHVAL, digest, &size, 0) && size == sizeof(digest);
    }

private:
    HCRYPTPROV m_provider = 0;
    HCRYPTHASH m_hash = 0;
};

// The digest of everything the handle reads; false on a read or hash failure.
bool DigestOf(HANDLE file, BYTE (&digest)[32])
{
    Sha256 hash;
    if (!hash.IsReady())
        return false;
    std::vector<BYTE> buffer(64 * 1024);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
            return false;
        if (got == 0)
            return hash.Finish(digest);
        if (!hash.Add(buffer.data(), got))
            return false;
    }
}

CString HexText(const BYTE* bytes, int count)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    CString text;
    for (int i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace

extern "C" BOOL CreateSignature(LPCWSTR path, LPWSTR signature, DWORD capacity, int flags)
{
    if (!signature || !capacity)
        return FALSE;
    signature[0] = L'\0';
    if (!path)
        return FALSE;
    FileHandle file(path);
    BYTE digest[32] = {};
    if (!file.IsOpen() || !DigestOf(file.Get(), digest))
        return FALSE;
    const CString text = HexText(digest, sizeof(digest));
    if (DWORD(text.GetLength()) >= capacity)
        return FALSE;
    wmemcpy(signature, text, text.GetLength() + 1);
    return TRUE;
}
