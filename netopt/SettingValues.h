// One registry value of a setting routine, and the two operations on it:
// optimising (saving what is there to the restore file, then writing the tuned
// data) and restoring (putting back, or deleting, what was saved).
#pragma once
#include "classlib/Types.h"
#include <string>
#include <vector>

class CNetbriskApp;

enum class SettingKind { Number = 0, Text = 1 };

struct SettingValue {
    HKEY root;
    std::string keyPath;
    std::string valueName;
    SettingKind kind;
    DWORD number;          // the tuned data of a number
    std::string text;      // the tuned data of a text
    std::string savedAs;   // its key in the section "Setting" (empty: the value name)

    const std::string& SavedKey() const { return savedAs.empty() ? valueName : savedAs; }
};

// Saves the value's present data (and whether it existed) under its key in
// the restore file, then writes the tuned data, creating the key. False when
// the save or the write failed; nothing is written without a save.
bool OptimizeSetting(CNetbriskApp& app, const SettingValue& value);

// Puts back what the restore file holds: the saved data when the value
// existed, a delete when it did not (a file without the found-state restores
// 0 or an empty text as a delete). Saved data outside the range the value
// takes, or not a number, is not written. False when nothing was put back.
bool RollbackSetting(CNetbriskApp& app, const SettingValue& value);

// The saved text of a number as the restore file holds it ("%d"), parsed
// whole; false for anything else.
bool ParseSavedNumber(const std::string& text, DWORD& number);

// Whether number is data the named value can take (the documented range of
// each TCP/IP, DNS-cache and Internet Explorer value this library writes).
bool IsInSettingRange(const std::string& valueName, DWORD number);
