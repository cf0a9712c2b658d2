// Paths of the user's and the system's folders, as this Windows lays them out
// (XP's "Documents and Settings" or Vista's "Users"), without a trailing
// backslash; empty when the folder is unknown.
#pragma once
#include <windows.h>
#include <shlobj.h>
#include <string>
#include <vector>

namespace shellfolders {

// SHGetFolderPathW of a CSIDL_ value (current path, not created).
std::wstring Folder(int csidl);
// folder + "\" + name; empty when folder is empty, so that an unknown folder
// never turns into a path at the root of a drive.
std::wstring Join(const std::wstring& folder, const std::wstring& name);
bool IsFolder(const std::wstring& path);
bool IsFile(const std::wstring& path);
// The subfolders of folder (full paths, reparse points left out).
std::vector<std::wstring> Subfolders(const std::wstring& folder);

// The roots of the fixed drives ("C:\\").
std::vector<std::wstring> FixedDrives();

} // namespace shellfolders
