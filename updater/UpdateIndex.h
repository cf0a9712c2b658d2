// The update index "ServerVersion.txt": an INI file beside the installer
// package in the update folder of the update server, section "ProductDetails"
// with the package's version, its exact size in bytes and its file name.
#pragma once
#include "classlib/String.h"

namespace freshline {

// The section every reader of the index takes.
extern const wchar_t kIndexSection[];   // "ProductDetails"
extern const wchar_t kIndexFileName[];  // "ServerVersion.txt"

// The longest version text taken; no real version comes near it.
constexpr int kVersionLimit = 32;

struct UpdateIndex {
    CString version;       // VersionNo, "0" when missing; a longer one than kVersionLimit is kept whole up to 64
    int updateSize = 100;  // UpdateSize: its leading digits, 100 when missing
    CString fileName;      // Filename, empty when missing
};

// The index as the platform's private-profile reader sees it (plain text in
// the user's code page or UTF-16 with a byte-order mark).
UpdateIndex ReadUpdateIndex(LPCWSTR indexPath, LPCWSTR section = kIndexSection);

// Whether the index holds its section with all three keys: a file without
// them (an error or maintenance page served as the index) is no index.
bool IsCompleteIndex(LPCWSTR indexPath, LPCWSTR section = kIndexSection);

// The leading decimal digits of text as a number (an optional sign first);
// 0 when there are none.
int LeadingNumber(LPCWSTR text);

enum class VersionVerdict { UpToDate, Newer, Malformed };

// The installed version against the server's. Both are trimmed of blanks
// and split at '.', empty parts skipped; an installed version of at most 4 characters is read with
// ".0.000" appended. The first unequal part decides, compared as whole
// numbers; missing parts count as 0 on both sides, so 1.2.3 is older than
// 1.2.3.1 and 2.1 equals 2.1.0.0. A version that is longer than
// kVersionLimit, holds anything but digits and dots, has no part, or a part
// of more than 9 digits is Malformed: nothing is updated on its word.
VersionVerdict CompareVersions(const CString& installed, const CString& server);

// A name the package may have in the work folder: not empty, no path part
// ('\\', '/', ':'), no wildcard or other character file names cannot hold, no
// control character, not ending in a dot or a blank, and no device name
// (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, CONIN$, CONOUT$, CLOCK$), with
// or without an extension.
bool IsPlainFileName(LPCWSTR name);

}  // namespace freshline
