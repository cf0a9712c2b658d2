// The folder of the running program, for start-up code that runs before
// anything else exists.
#pragma once
#include "classlib/String.h"

// The text up to and including its last backslash; a text without one gets a
// backslash appended.
CString FolderOfPath(LPCWSTR path);

class CProductInfo {
public:
    // The running executable's folder with its trailing backslash.
    static CString GetInstallPath();
};
