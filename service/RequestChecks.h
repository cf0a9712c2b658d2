// The checks every request of the service link passes before the service acts
// on it: texts whole inside their fields, paths inside the folders the service
// owns, without "..", without links on the way.
#pragma once
#include "classlib/String.h"
#include <cwchar>

// The text of a record's field when its terminator lies inside the field;
// false (text empty) when the field is full to its end.
template <size_t N>
bool TerminatedText(const wchar_t (&field)[N], CString& text)
{
    size_t length = wcsnlen(field, N);
    if (length == N) {
        text.Empty();
        return false;
    }
    text = CString(field);
    return true;
}

// True when one of the path's names (between \ or /) climbs to the parent:
// "..", or two or more dots with blanks, which Windows reads alike.
bool HasParentStep(const CString& path);

// True when the path names a file directly inside folder (which ends in a
// backslash): compared without regard to case, no further folder, no "..".
bool IsFileDirectlyInside(const CString& path, const CString& folder);

// True when the path is folder itself or below it, compared without regard to
// case, and holds no "..".
bool IsInsideFolder(const CString& path, const CString& folder);

// True when the text begins with a drive ("C:\") or a UNC prefix: a file path
// rather than a registry key.
bool LooksLikeFilePath(const CString& text);

// True when one of the words of a command line's arguments names a program
// file (.exe, .com, .bat, .cmd, .pif, .scr, .lnk): a launch request gives
// Veltrix.exe arguments, never another program to run.
bool NamesAProgram(const CString& arguments);
