// Quorvane.dll, the maker's file-signature library, loaded at run time by the
// programs that sign files. Its one export:
//
//   CreateSignature(path, signature, flags): signature receives the signature
//   text of the file at path (left empty when the file cannot be read); flags
//   is 0. TRUE when the file was signed.
#pragma once
#include "classlib/String.h"

using CREATE_SIGNATURE = BOOL (*)(CString path, CString& signature, int flags);
