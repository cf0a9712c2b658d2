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
};

// thumbprint: 40 hex digits, in any case, blanks allowed between them.
SignatureCheck CheckPackageSignature(LPCWSTR path, LPCWSTR thumbprint);

// The signer's certificate thumbprint of a file that verifies (40 upper-case
// hex digits); empty when it does not verify.
CString SignerThumbprint(LPCWSTR path);

// The thumbprint in the form SignerThumbprint gives: hex digits upper-cased,
// everything else dropped.
CString NormalThumbprint(LPCWSTR thumbprint);

}  // namespace freshline
