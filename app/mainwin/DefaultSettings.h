// The module choice, the privacy page masks and the registry scan categories
// the main window makes sure of at every start: each value gets its default
// only when it cannot be read (missing, of another type, or without data); a
// readable value is never overwritten.
#pragma once
#include "classlib/String.h"
#include <windows.h>

// Writes the defaults under productKey of HKEY_LOCAL_MACHINE (64-bit view),
// normally "SOFTWARE\\Veltrix". A default that cannot be written is left for
// the next start.
void WriteDefaultSettings(const CString& productKey);

// True when the value exists with the given type and at least one byte of data.
bool IsValueReadable(HKEY root, const CString& subKey, LPCWSTR valueName, DWORD type);
