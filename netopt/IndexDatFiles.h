// Where ClearIndexDatFile looks: the Internet Explorer cache folders of the
// user profiles listed under ProfileList, and the check made on each found
// file just before it is scheduled.
#pragma once
#include <string>
#include <vector>

// The folders (no trailing backslash) of the user accounts' profiles
// (ProfileList entries S-1-5-21-...) that exist as plain folders.
std::vector<std::string> RealUserProfileFolders();

// The cache folders below a profile that hold index files, for the layouts of
// Windows XP and of Windows Vista and later, as relative paths.
const std::vector<std::string>& BrowserCacheFolders();

// True when every part of path below folder, the last one included, is no
// reparse point, each opened without following one, and the last part is a
// file (IsPlainFileBelow) or a folder (IsPlainFolderBelow).
bool IsPlainFileBelow(const std::string& folder, const std::string& path);
bool IsPlainFolderBelow(const std::string& folder, const std::string& path);
