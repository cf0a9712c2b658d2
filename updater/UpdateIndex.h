// The update index "ServerVersion.txt": an INI file beside the installer
// package in the update folder of the update server, section "ProductDetails"
// with the package's version, its exact size in bytes and its file name.
#pragma once
#include "classlib/String.h"

namespace freshline {

// The section every reader of the index takes.
extern const wchar_t kIndexSection[];   // "ProductDetails"
extern const wchar_t kIndexFileName[];  // "ServerVersion.txt"

struct UpdateIndex {
    CString version;       // VersionNo, "0" when missing
    int updateSize = 100;  // UpdateSize: its leading digits, 100 when missing
    CString fileName;      // Filename, empty when missing
};

// The index as the platform's private-profile reader sees it (plain text in
// the user's code page or UTF-16 with a byte-order mark).
UpdateIndex ReadUpdateIndex(LPCWSTR indexPath, LPCWSTR section = kIndexSection);

// The leading decimal digits of text as a number (an optional sign first);
// 0 when there are none.
int LeadingNumber(LPCWSTR text);

// Whether the installed version is up to date against the server's. Both are
// split at '.', empty parts skipped, each part read as its leading digits; an
// installed version of at most 4 characters is read with ".0.000" appended.
// The first unequal part decides; missing parts count as 0 on both sides, so
// 1.2.3 is older than 1.2.3.1 and 2.1 equals 2.1.0.0.
bool IsUpToDate(const CString& installed, const CString& server);

// A name the package may have in the work folder: not empty, no path part
// ('\\', '/', ':'), not "." or "..", no control character.
bool IsPlainFileName(LPCWSTR name);

}  // namespace freshline
