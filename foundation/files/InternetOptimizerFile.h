// InternetOptimizer.ini: the network settings library's restore file, the one
// reader and writer of it. Section "Optimization" holds per setting group
// "YES" (optimised) or "NO" (restored; a missing entry reads "NO"); section
// "Setting" holds, per registry value, what the library found before it
// changed it ("%d" text for numbers, "0" or empty when the value was missing);
// section "SettingFound" holds per saved value "YES" when it existed and "NO"
// when it did not, so that a value that was 0 comes back as 0 and one that was
// missing is deleted (a file without that section restores by the older rule:
// 0 or empty deletes); section "SettingRead" holds per saved value what was
// read, in a form of its own ("dword:%08x", "sz:" and the text, or
// "missing"), so that a restore tells the value the registry held, which it
// writes back exactly, from a damaged or forged entry, which it refuses; a
// number outside the value's documented range comes back only while the file
// is one no standard user could have written (a file without that section:
// saved data outside the value's documented range is refused). Section "KeyCreated" holds "YES" per key
// ("HKLM\<path>" or "HKCU\<path>") that an optimisation made because it was
// missing, the topmost one of each path, which the restore deletes again once
// nothing below it holds a value. The library writes it; the internet
// optimizer page reads the groups' states. Single-byte text, through the
// profile functions.
#pragma once
#include "classlib/Types.h"
#include <string>

class CInternetOptimizerFile {
public:
    static constexpr size_t kMaxPathLength = 254;
    static constexpr const char* kOptimizationSection = "Optimization";
    static constexpr const char* kSettingSection = "Setting";
    static constexpr const char* kSettingFoundSection = "SettingFound";
    static constexpr const char* kSettingReadSection = "SettingRead";
    static constexpr const char* kKeyCreatedSection = "KeyCreated";

    CInternetOptimizerFile() = default;
    explicit CInternetOptimizerFile(const std::string& path) { SetPath(path); }

    // False (and no path) when the path is longer than kMaxPathLength.
    bool SetPath(const std::string& path);
    const std::string& Path() const { return m_path; }

    // At most 254 characters; the default when the entry is missing.
    std::string ReadString(LPCSTR section, LPCSTR key, LPCSTR defaultText) const;
    bool WriteString(LPCSTR section, LPCSTR key, LPCSTR text) const;
    // Profile-integer rules; the default when missing.
    int ReadInteger(LPCSTR section, LPCSTR key, int defaultValue) const;
    bool WriteInteger(LPCSTR section, LPCSTR key, int value) const;

    // The group's entry in "Optimization" is exactly "YES".
    bool IsOptimized(LPCSTR group) const { return ReadString(kOptimizationSection, group, "NO") == "YES"; }

private:
    std::string m_path;
};
