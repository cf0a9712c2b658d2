// The folder of the running program and its settings file, for start-up code
// that runs before anything else exists.
#pragma once
#include "classlib/String.h"

// The text up to and including its last backslash; a text without one gets a
// backslash appended.
CString FolderOfPath(LPCWSTR path);

class CProductInfo {
public:
    // The running executable's folder with its trailing backslash.
    static CString GetInstallPath();
    // The value of key in section of setting\CurrentSettings.ini in that
    // folder, at most 259 characters; empty when the file, the section or the
    // key is missing. No program of the suite writes the file.
    static CString GetSettingValue(LPCWSTR section, LPCWSTR key);
    // The same from a settings file given by its path (the 2016 suite's lies
    // beside its library, not beside the program).
    static CString GetSettingValueOf(LPCWSTR file, LPCWSTR section, LPCWSTR key);
};
