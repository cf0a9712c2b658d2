// What the scan library's build of the engine (VELTRIX_SCAN_LIBRARY=1, the
// target hivecomb_engine) does differently from the programs' build: the
// walks of the user's hive go over every user hive under HKEY_USERS, a scan
// takes up to 20 categories, the ignore listing takes the library's
// categories, and the engine's files and log lie where the library says.
#pragma once
#include "classlib/String.h"
#include "foundation/backups/FilesFolder.h"

#ifndef VELTRIX_SCAN_LIBRARY
#define VELTRIX_SCAN_LIBRARY 0
#endif

namespace engine {

inline constexpr bool kScanLibraryBuild = VELTRIX_SCAN_LIBRARY != 0;

// FilesFolder and SetFilesFolder: foundation/backups/FilesFolder.h.

// The folder of the scan library's ignore lists (the scanner's and the path
// expander's): the product's AppFolder, set by the library before it makes
// the scanner; empty (the value missing): neither list is read.
CString IgnoreListFolder();
void SetIgnoreListFolder(const CString& folder);

} // namespace engine
