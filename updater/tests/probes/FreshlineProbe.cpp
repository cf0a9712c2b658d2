// The updater tests' helper inside the prefix:
//   FreshlineProbe trust-root <certificate.cer>   adds it to the machine's Root store
//   FreshlineProbe signer <file>                  prints the verified signer's thumbprint
//   FreshlineProbe check <file> <thumbprint>      prints Verified, NotVerified or OtherPublisher
// Exit 0 done, 1 failed, 2 wrong arguments.
#include "updater/PackageSignature.h"
#include <wincrypt.h>
#include <cstdio>
#include <vector>

namespace {

int TrustRoot(LPCWSTR certificatePath)
{
    HANDLE file = ::CreateFileW(certificatePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::vector<BYTE> bytes(::GetFileSize(file, nullptr));
    DWORD read = 0;
    ::ReadFile(file, bytes.data(), (DWORD)bytes.size(), &read, nullptr);
    ::CloseHandle(file);
    HCERTSTORE store = ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (!store) return 1;
    const BOOL added = ::CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, bytes.data(), read,
                                                          CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    ::CertCloseStore(store, 0);
    return added ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && wcscmp(argv[1], L"trust-root") == 0) return TrustRoot(argv[2]);
    if (argc == 3 && wcscmp(argv[1], L"signer") == 0) {
        const CString signer = freshline::SignerThumbprint(argv[2]);
        std::printf("%ls\n", signer.GetString());
        return signer.IsEmpty() ? 1 : 0;
    }
    if (argc == 4 && wcscmp(argv[1], L"check") == 0) {
        static const char* const names[] = {"Verified", "NotVerified", "OtherPublisher"};
        const auto result = freshline::CheckPackageSignature(argv[2], argv[3]);
        std::printf("%s\n", names[static_cast<int>(result)]);
        return 0;
    }
    return 2;
}
