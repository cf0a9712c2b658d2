#include "updater/PackageSignature.h"
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

namespace freshline {

namespace {

CString CertificateThumbprint(PCCERT_CONTEXT certificate)
{
    BYTE hash[20];
    DWORD size = sizeof hash;
    if (!::CertGetCertificateContextProperty(certificate, CERT_SHA1_HASH_PROP_ID, hash, &size) || size != 20)
        return CString();
    CString text;
    for (BYTE b : hash) text.AppendFormat(L"%02X", b);
    return text;
}

// Runs the generic Authenticode check on path without any user interface;
// on success, the leaf signer's thumbprint.
bool VerifyFile(LPCWSTR path, CString& signer)
{
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = path;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    bool verified = status == ERROR_SUCCESS;
    if (verified) {
        CRYPT_PROVIDER_DATA* provider = ::WTHelperProvDataFromStateData(data.hWVTStateData);
        CRYPT_PROVIDER_SGNR* signerInfo = provider ? ::WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        CRYPT_PROVIDER_CERT* leaf = signerInfo ? ::WTHelperGetProvCertFromChain(signerInfo, 0) : nullptr;
        signer = leaf && leaf->pCert ? CertificateThumbprint(leaf->pCert) : CString();
        verified = !signer.IsEmpty();
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return verified;
}

}  // namespace

CString NormalThumbprint(LPCWSTR thumbprint)
{
    CString text;
    for (LPCWSTR p = thumbprint ? thumbprint : L""; *p; ++p) {
        if (iswxdigit(*p)) text += static_cast<wchar_t>(towupper(*p));
    }
    return text;
}

CString SignerThumbprint(LPCWSTR path)
{
    CString signer;
    return VerifyFile(path, signer) ? signer : CString();
}

SignatureCheck CheckPackageSignature(LPCWSTR path, LPCWSTR thumbprint)
{
    CString signer;
    if (!VerifyFile(path, signer)) return SignatureCheck::NotVerified;
    const CString pinned = NormalThumbprint(thumbprint);
    return pinned.GetLength() == 40 && signer == pinned ? SignatureCheck::Verified : SignatureCheck::OtherPublisher;
}

}  // namespace freshline
