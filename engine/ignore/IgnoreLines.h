// The ignore lines: text fragments that drop every finding containing one of
// them, in every category. They are the lines of IgnoreKeys.ini and then of
// IgnorePath.ini, lower-cased; each file is read whether or not the other one
// exists. The path expander takes the lines of IgnorePath.ini alike.
//
// A file is read in the encoding a user's editor wrote it in: UTF-16 LE or BE
// with its byte-order mark, UTF-8 with or without its mark, else the ANSI code
// page. Lines end with CR LF, LF or a lone CR (never a part of a line). A line ends at its first NUL (what follows
// on that line is dropped, never made a line of its own), and a line shorter
// than a path root ("C:\", 3 characters) once its blanks are trimmed is passed
// over: a fragment that short (an empty one above all) would be found in
// nearly every text and hide every finding.
#pragma once
#include "classlib/Collections.h"

// Appends the ignore lines of the file to lines; a missing file adds nothing
// (false: the file did not open). The file's errors come through as
// CFileException*.
bool AppendIgnoreLinesOf(const CString& path, CStringArray& lines);
// The file name in folder, joined by one backslash; empty without a folder.
CString InFolder(const CString& folder, LPCWSTR name);
// Appends the lines of the two files in folder (with its trailing backslash)
// to lines. A failure is logged as the scanner's _LoadIgnoreIniList; the
// lines read until then stay.
void LoadIgnoreLines(const CString& folder, CStringArray& lines) noexcept;
// The scan library's lists: nothing without a folder; else the lines of
// IgnoreKeys.ini and, only when that file opened, of IgnorePath.ini, in
// upper case.
void LoadLibraryIgnoreLines(const CString& folder, CStringArray& lines) noexcept;
// The lines as the scanner reads them: from the program folder, or in the
// scan library's build its lists from engine::IgnoreListFolder().
void LoadIgnoreLines(CStringArray& lines) noexcept;
// A finding's text in the case of the scanner's lines, for comparing.
CString IgnoreLineCase(CString text);
