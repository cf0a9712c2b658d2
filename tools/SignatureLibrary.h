// Quorvane.dll, the maker's file-signature library, loaded at run time by the
// programs that sign files. Its one export takes plain texts, so that no
// object of one module's run time is made or freed by the other's:
//
//   CreateSignature(path, signature, capacity, flags): writes the signature
//   text of the file at path, ended by a NUL, into signature, which holds
//   capacity characters; the text is empty when the file cannot be read or
//   the signature does not fit. flags is 0. TRUE when the file was signed.
#pragma once
#include "classlib/Types.h"

using CREATE_SIGNATURE = BOOL (*)(LPCWSTR path, LPWSTR signature, DWORD capacity, int flags);

// Room for every signature the library writes, its NUL included.
inline constexpr DWORD kSignatureCapacity = 256;
