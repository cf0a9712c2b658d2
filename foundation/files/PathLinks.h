// Whether a path leads through a reparse point (a junction or a symbolic
// link), for the checks of requests that name files to act on.
#pragma once
#include "classlib/String.h"

// True when the path itself or one of the folders holding it is a reparse
// point; names that do not exist are passed over. The folders of the first
// trustedLength characters (a folder the caller trusts, given without its
// trailing backslash, and its parents) are not looked at. Both separators
// count.
bool HasLinkOnPath(const CString& path, int trustedLength = 0);
