// Whether a file is one that no standard user could have written: a
// privileged program that takes a file's contents on trust checks this at the
// moment it reads them.
#pragma once
#include "classlib/Types.h"

// True when the file's owner is SYSTEM, the Administrators or the installer
// service (an owner may rewrite the access list) and its access list grants
// no one else a right to write its data, append to it, change its access
// list or owner, or delete it (an entry that only passes on to new objects
// counts for nothing). False without an access list (anyone may write) and
// when the security descriptor cannot be read.
bool IsWritableOnlyByAdministrators(LPCWSTR path);
// The same judgement of a security descriptor with its owner and DACL.
bool IsDescriptorWritableOnlyByAdministrators(PSECURITY_DESCRIPTOR descriptor);
