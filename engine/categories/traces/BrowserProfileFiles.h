// What the browser trace categories share about the Mozilla and Netscape
// profiles: the folders walked, the listing of a folder, the search of a
// folder tree for a file of one name, and the lines of a cookies.txt file.
#pragma once
#include "classlib/Collections.h"
#include <functional>

namespace browserfiles {

// The application data folder followed by "\Mozilla" (browser 2) or
// "\Netscape" (3); empty for another browser or without the folder's path.
CString ProfileFolder(int browser);
// "Mozilla", "Netscape"; empty for another browser.
CString BrowserName(int browser);
// 2 for "Mozilla", 3 for "Netscape" (exact texts), 0 for anything else.
int BrowserOf(const CString& name);

// Calls visit with the full path and attributes of each entry of the folder,
// dot entries and reparse points left out, until visit answers false.
void ForEachEntry(const CString& folder, const std::function<bool(const CString& path, DWORD attributes)>& visit);

// Searches the folder's tree, each subfolder before the entry itself is
// looked at, for files whose path in lower case is the folder's in lower case,
// a backslash and fileName (lower case): found is called with the path.
// firstPerLevel: a folder's listing ends at its file.
void FindInTree(const CString& folder, LPCWSTR fileName, bool firstPerLevel,
                const std::function<void(const CString& path)>& found);

// The lines of a cookies.txt file, each byte as the character of its value and
// the line ends (CR LF or LF) cut off; a last line without an end is a line.
// False when the file cannot be read.
bool ReadLines(const CString& file, CStringArray& lines);
// Replaces the file's content with the lines, each ended by CR LF, written
// as bytes (the characters are bytes as ReadLines gave them); the old content
// stays whole when the new cannot be written. False on failure.
bool ReplaceLines(const CString& file, const CStringArray& lines);
// A line with "#" anywhere is a comment for us.
bool IsCommentLine(const CString& line);
// The first field of a line, delimited by tab or blank (leading ones skipped):
// the cookie's domain.
CString CookieDomain(const CString& line);

} // namespace browserfiles
