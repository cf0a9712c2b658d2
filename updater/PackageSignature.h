// The installer package's Authenticode signature: the package may run only
// when the platform's trust check verifies it and its signer is the suite's
// publisher, named by the SHA-1 thumbprint of the publisher's certificate.
#pragma once
#include "classlib/String.h"

namespace freshline {

enum class SignatureCheck {
    Verified,        // signed, trusted, and by the pinned publisher
    NotVerified,     // unsigned, damaged, or not trusted by the platform
    OtherPublisher,  // trusted, but signed by someone else
    UnsignedData,    // its certificate table holds data that no signature covers
};

// thumbprint: 40 hex digits, in any case, blanks allowed between them.
SignatureCheck CheckPackageSignature(LPCWSTR path, LPCWSTR thumbprint);
// The same for the open file held by the caller (read access at least), so
// that what is checked is what the caller goes on to use. The certificate
// table must end the file and each of its entries must hold its signature
// and at most the 7 zero bytes that align the next one: the strict form of
// the padding check, which Windows applies only when told to machine-wide.
SignatureCheck CheckPackageSignature(HANDLE file, LPCWSTR path, LPCWSTR thumbprint);

// Whether the certificate table of the portable executable in file holds
// only signatures (as above); false for a file that is no such executable or
// has no certificate table.
bool CertificateTableHoldsOnlySignatures(HANDLE file);

// The signer's certificate thumbprint of a file that verifies (40 upper-case
// hex digits); empty when it does not verify.
CString SignerThumbprint(LPCWSTR path);

// The thumbprint in the form SignerThumbprint gives: hex digits upper-cased,
// everything else dropped.
CString NormalThumbprint(LPCWSTR thumbprint);

}  // namespace freshline
