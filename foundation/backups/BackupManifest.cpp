// The backup manifest and the digests it holds.
#include "foundation/backups/BackupManifest.h"
#include "foundation/files/FileReplace.h"
#include "foundation/handles/KernelHandle.h"
#include <wincrypt.h>
#include <algorithm>
#include <string>

const wchar_t kBackupManifestName[] = L"Backup.sha256";

namespace {

// Owns one provider and one hash for a single run: Begin, then Add as often as needed, then Digest
// once. It cannot be copied, since two owners would release the same handles twice.
class CryptContext {
public:
    // A failure is not reported here; the provider stays 0 and Begin returns false. PROV_RSA_AES
    // is the provider type that offers SHA-256, and CRYPT_VERIFYCONTEXT needs no stored key
    // container.
    CryptContext() { CryptAcquireContextW(&m_provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT); }
    ~CryptContext()
    {
        // The hash belongs to the provider and so is destroyed first.
        if (m_hash)
            CryptDestroyHash(m_hash);
        if (m_provider)
            CryptReleaseContext(m_provider, 0);
    }
    CryptContext(const CryptContext&) = delete;
    CryptContext& operator=(const CryptContext&) = delete;
    bool Begin() { return m_provider && CryptCreateHash(m_provider, CALG_SHA_256, 0, 0, &m_hash); }
    bool Add(const BYTE* bytes, DWORD size) { return CryptHashData(m_hash, bytes, size, 0) != FALSE; }
    CString Digest()
    {
        BYTE digest[32] = {};
        DWORD size = sizeof(digest);
        // Reading the value finishes the hash; no data can be added after it.
        if (!CryptGetHashParam(m_hash, HP_HASHVAL, digest, &size, 0) || size != sizeof(digest))
            return CString();
        CString text;
        for (BYTE b : digest)
            text.AppendFormat(L"%02x", b);
        return text;
    }

private:
    HCRYPTPROV m_provider = 0;
    HCRYPTHASH m_hash = 0;
};

} // namespace

CString FileSha256(LPCWSTR path)
{
    // Shares reading only, so the file cannot be opened for writing while it is hashed, and one
    // already open for writing gives an empty result.
    KernelHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return file ? FileSha256(file.Get()) : CString();
}

CString FileSha256(HANDLE file)
{
    CryptContext hash;
    LARGE_INTEGER start{};
    if (!hash.Begin() || !SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return CString();
    BYTE buffer[65536];
    DWORD got = 0;
    for (;;) {
        // A read error gives no digest at all, never that of the part read so far; the end of the
        // file is a successful read of 0 bytes.
        if (!ReadFile(file, buffer, sizeof(buffer), &got, nullptr))
            return CString();
        if (got == 0)
            break;
        if (!hash.Add(buffer, got))
            return CString();
    }
    return hash.Digest();
}

CString BytesSha256(const BYTE* bytes, size_t size)
{
    CryptContext hash;
    if (!hash.Begin())
        return CString();
    for (size_t done = 0; done < size;) {
        // CryptHashData takes a 32-bit size, so large input goes in parts of at most 256 MiB: 600
        // MiB become 256, 256 and 88. With size 0 the loop is skipped and the digest of no bytes
        // is returned.
        const DWORD part = DWORD(std::min<size_t>(size - done, 0x10000000));
        if (!hash.Add(bytes + done, part))
            return CString();
        done += part;
    }
    return hash.Digest();
}

bool CBackupManifest::Write(LPCWSTR folder, const std::vector<CString>& fileNames)
{
    std::string text;
    for (const CString& name : fileNames) {
        // All files are hashed before the manifest is touched, so an unreadable one leaves an
        // existing manifest as it was.
        CString digest = FileSha256(CString(folder) + L"\\" + name);
        if (digest.IsEmpty())
            return false;
        text += ToUtf8(digest + L"  " + name + L"\n");
    }
    return ReplaceFileContents(CString(folder) + L"\\" + kBackupManifestName, text.data(), text.size());
}

// On false the entries parsed up to the bad line remain, so the result must be checked before
// Proves is used. An empty manifest reads as true and proves nothing.
bool CBackupManifest::Read(LPCWSTR folder)
{
    m_entries.clear();
    std::string text;
    if (!ReadFileContents(CString(folder) + L"\\" + kBackupManifestName, text))
        return false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return false;   // cut short
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // 64 digits, two blanks and at least one character of name make 67. In a good line the
        // first character that is no digit is the blank at 64; an earlier one means a damaged
        // digest.
        if (line.size() < 67 || line.compare(64, 2, "  ") != 0 ||
            line.find_first_not_of("0123456789abcdef") < 64)
            return false;
        m_entries.emplace_back(CString(line.substr(66).c_str()), CString(line.substr(0, 64).c_str()));
    }
    return true;
}

bool CBackupManifest::Proves(LPCWSTR folder, const CString& fileName) const
{
    for (const auto& [name, digest] : m_entries)
        if (name.CompareNoCase(fileName) == 0)
            return FileSha256(CString(folder) + L"\\" + fileName) == digest;
    return false;
}
