// The ignore lines: text fragments that drop every finding containing one of
// them, in every category. They are the lines of IgnoreKeys.ini and then of
// IgnorePath.ini, read as 8-bit text and lower-cased. Empty and blank lines
// are passed over (an empty fragment would be found in every text), and each
// file is read whether or not the other one exists.
#pragma once
#include "classlib/Collections.h"

// Appends the lines of the two files in folder (with its trailing backslash)
// to lines. A failure is logged as the scanner's _LoadIgnoreIniList; the
// lines read until then stay.
void LoadIgnoreLines(const CString& folder, CStringArray& lines) noexcept;
// The same from the program folder, as the scanner reads them.
void LoadIgnoreLines(CStringArray& lines) noexcept;
