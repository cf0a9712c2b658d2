/*
 * Decides whether a package file carries a trusted signature from one expected publisher.
 * CheckPackageSignature runs three tests in a fixed order: the platform's trust check, a walk
 * through the file's certificate table, and a comparison of the signer's thumbprint with the
 * pinned one. The first test that fails sets the result, so a file with extra table data reports
 * UnsignedData even when its signer is also a different one. The file is only read, through one
 * handle that the trust check and the table walk share.
 */
#include "updater/PackageSignature.h"
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>
#include <cstddef>
#include <vector>

namespace freshline {

namespace {

CString CertificateThumbprint(PCCERT_CONTEXT certificate)
{
    BYTE hash[20];
    DWORD size = sizeof hash;
    // An empty result stands for failure, and VerifyFile then treats the file as not verified.
    if (!::CertGetCertificateContextProperty(certificate, CERT_SHA1_HASH_PROP_ID, hash, &size) || size != 20)
        return CString();
    CString text;
    for (BYTE b : hash) text.AppendFormat(L"%02X", b);
    return text;
}

// Runs the generic Authenticode check on path without any user interface;
// on success, the leaf signer's thumbprint.
bool VerifyFile(LPCWSTR path, HANDLE handle, CString& signer)
{
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = path;
    // With a null handle, as SignerThumbprint passes, the trust check opens the path itself;
    // otherwise it reads the caller's open file.
    file.hFile = handle;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    // The verify action leaves state data allocated, which the helper calls below read. The close
    // action further down releases it and has to run after a failed check too, so there is no
    // early return between them.
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    bool verified = status == ERROR_SUCCESS;
    if (verified) {
        CRYPT_PROVIDER_DATA* provider = ::WTHelperProvDataFromStateData(data.hWVTStateData);
        CRYPT_PROVIDER_SGNR* signerInfo = provider ? ::WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        CRYPT_PROVIDER_CERT* leaf = signerInfo ? ::WTHelperGetProvCertFromChain(signerInfo, 0) : nullptr;
        signer = leaf && leaf->pCert ? CertificateThumbprint(leaf->pCert) : CString();
        // A trusted file whose signer certificate cannot be read counts as not verified, so
        // success always comes with a thumbprint.
        verified = !signer.IsEmpty();
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return verified;
}

// Succeeds only when all the bytes were read, so a structure cut off by the end of the file fails.
// It moves the file position of the caller's handle.
bool ReadAt(HANDLE file, ULONGLONG offset, void* into, DWORD size)
{
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD read = 0;
    return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ::ReadFile(file, into, size, &read, nullptr) &&
           read == size;
}

// The length of the DER element at the start of bytes (its header with it);
// 0 when it is no definite-length element that fits.
ULONGLONG DerLength(const std::vector<BYTE>& bytes)
{
    if (bytes.size() < 2) return 0;
    const BYTE first = bytes[1];
    // Short form: the second byte is the content length itself, so 30 05 gives 2 + 5 = 7.
    if (first < 0x80) return 2 + first;
    const int count = first & 0x7F;
    // In the long form the low 7 bits count the length bytes that follow: 30 82 01 00 has two,
    // giving 2 + 2 + 256 = 260. A count of 0 marks the indefinite form. Whether the content itself
    // fits is left to the caller to compare.
    if (count == 0 || count > 4 || bytes.size() < 2u + count) return 0;
    ULONGLONG length = 0;
    for (int i = 0; i < count; ++i) length = (length << 8) | bytes[2 + i];
    return 2 + count + length;
}

}  // namespace

bool CertificateTableHoldsOnlySignatures(HANDLE file)
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size)) return false;
    const ULONGLONG fileSize = static_cast<ULONGLONG>(size.QuadPart);
    LONG peOffset = 0;
    DWORD signature = 0;
    WORD magic = 0;
    if (!ReadAt(file, 0x3C, &peOffset, sizeof peOffset) || peOffset <= 0 ||
        !ReadAt(file, static_cast<ULONGLONG>(peOffset), &signature, sizeof signature) ||
        signature != IMAGE_NT_SIGNATURE)
        return false;
    // The optional header follows the 4-byte signature and the 20-byte file header: with a PE
    // offset of 128 it starts at 152.
    const ULONGLONG optional = static_cast<ULONGLONG>(peOffset) + 4 + sizeof(IMAGE_FILE_HEADER);
    if (!ReadAt(file, optional, &magic, sizeof magic)) return false;
    ULONGLONG directories = 0;
    if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) directories = optional + offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory);
    else if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) directories = optional + offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory);
    else return false;
    IMAGE_DATA_DIRECTORY table{};
    // Unlike the other directories, the security entry's VirtualAddress is a plain file offset, so
    // it can be compared with the file size directly.
    if (!ReadAt(file, directories + IMAGE_DIRECTORY_ENTRY_SECURITY * sizeof table, &table, sizeof table)) return false;
    // The table is the file's last part; nothing follows it.
    if (table.VirtualAddress == 0 || table.Size < 8 ||
        static_cast<ULONGLONG>(table.VirtualAddress) + table.Size != fileSize)
        return false;
    ULONGLONG at = table.VirtualAddress;
    while (at < fileSize) {
        DWORD header[2] = {};  // dwLength, then wRevision and wCertificateType
        if (!ReadAt(file, at, header, sizeof header)) return false;
        const DWORD length = header[0];
        // The length includes the 8-byte header. Requiring more than 8 keeps the subtraction below
        // from wrapping and makes each pass advance, and the bound against the file size comes
        // before the buffer is allocated.
        if (length <= 8 || at + length > fileSize || (header[1] >> 16) != WIN_CERT_TYPE_PKCS_SIGNED_DATA) return false;
        std::vector<BYTE> entry(length - 8);
        if (!ReadAt(file, at + 8, entry.data(), static_cast<DWORD>(entry.size()))) return false;
        const ULONGLONG signed_ = DerLength(entry);
        // Up to 7 bytes may follow the signature inside the entry, and they must be zero: a
        // 992-byte entry body with a 987-byte signature leaves 5 to check.
        if (signed_ == 0 || signed_ > entry.size() || entry.size() - signed_ >= 8) return false;
        for (size_t i = static_cast<size_t>(signed_); i < entry.size(); ++i)
            if (entry[i] != 0) return false;
        // Rounds up to the next multiple of 8, where the next entry starts: 1001 becomes 1008, and
        // 1008 stays.
        const ULONGLONG aligned = (static_cast<ULONGLONG>(length) + 7) & ~7ULL;
        if (at + aligned > fileSize) {
            // The last entry may end the file without its alignment.
            if (at + length != fileSize) return false;
            break;
        }
        // Alignment bytes between entries are zero as well.
        for (ULONGLONG gap = at + length; gap < at + aligned; ++gap) {
            BYTE b = 0;
            if (!ReadAt(file, gap, &b, 1) || b != 0) return false;
        }
        at += aligned;
    }
    return true;
}

CString NormalThumbprint(LPCWSTR thumbprint)
{
    CString text;
    // Null is read as an empty text; "ab 12" becomes "AB12".
    for (LPCWSTR p = thumbprint ? thumbprint : L""; *p; ++p) {
        if (iswxdigit(*p)) text += static_cast<wchar_t>(towupper(*p));
    }
    return text;
}

CString SignerThumbprint(LPCWSTR path)
{
    CString signer;
    return VerifyFile(path, nullptr, signer) ? signer : CString();
}

SignatureCheck CheckPackageSignature(LPCWSTR path, LPCWSTR thumbprint)
{
    // Sharing only for reading keeps others from opening the file to write or delete it while the
    // handle is open, so both checks see the same contents.
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return SignatureCheck::NotVerified;
    const SignatureCheck check = CheckPackageSignature(file, path, thumbprint);
    ::CloseHandle(file);
    return check;
}

SignatureCheck CheckPackageSignature(HANDLE file, LPCWSTR path, LPCWSTR thumbprint)
{
    CString signer;
    if (!VerifyFile(path, file, signer)) return SignatureCheck::NotVerified;
    if (!CertificateTableHoldsOnlySignatures(file)) return SignatureCheck::UnsignedData;
    const CString pinned = NormalThumbprint(thumbprint);
    // A pin that does not reduce to exactly 40 digits, such as null, matches no signer. Both sides
    // are upper case, so a plain comparison is enough.
    return pinned.GetLength() == 40 && signer == pinned ? SignatureCheck::Verified : SignatureCheck::OtherPublisher;
}

}  // namespace freshline
