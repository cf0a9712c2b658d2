// Test hives that Windows would list as loaded: a Wine-format hive file (saved
// from a scratch key holding one value "marker"), loaded as a key of
// HKEY_LOCAL_MACHINE or HKEY_USERS, and a value of the hivelist key naming it
// ("\REGISTRY\MACHINE\<name>" = the file as a device path). No test framework:
// the hive backup probe uses these too.
#pragma once
#include "classlib/Afx.h"

namespace hivefixture {

extern const wchar_t kHiveListKey[];

// "C:\..." as the hivelist names it: "\Device\HarddiskVolume1\...".
CString DevicePath(LPCWSTR drivePath);

// Writes the hive file holding "marker" = marker and, when fillerChars is
// not 0, "filler" = that many letters (so its saved copy is about that many
// bytes larger); false on failure.
bool MakeHiveFile(LPCWSTR file, LPCWSTR marker, size_t fillerChars = 0);
// The "marker" of a hive file, read by loading it under a key of its own;
// empty when it does not load.
CString MarkerOfHiveFile(LPCWSTR file);

bool Load(HKEY root, LPCWSTR name, LPCWSTR file);
void Unload(HKEY root, LPCWSTR name);

// The hivelist value name of a loaded hive: "\REGISTRY\MACHINE\" or
// "\REGISTRY\USER\" and the name.
CString ListName(HKEY root, LPCWSTR name);
bool List(LPCWSTR valueName, LPCWSTR data);
void Unlist(LPCWSTR valueName);

// Makes file with marker (and filler), loads it as root\name and lists it.
bool AddLoadedHive(HKEY root, LPCWSTR name, LPCWSTR file, LPCWSTR marker, size_t fillerChars = 0);

} // namespace hivefixture
