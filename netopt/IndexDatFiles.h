// Where ClearIndexDatFile looks: the Internet Explorer cache folders of the
// user profiles listed under ProfileList, and the scheduling of each found
// file for deletion at the next restart. Paths are wide throughout, so that a
// profile whose name lies outside the ANSI code page is handled as any other.
#pragma once
#include <string>
#include <vector>

// The folders (no trailing backslash) of the user accounts' profiles
// (ProfileList entries S-1-5-21-...) that exist as plain folders.
std::vector<std::wstring> RealUserProfileFolders();

// The cache folders below a profile that hold index files, for the layouts of
// Windows XP and of Windows Vista and later, as relative paths.
const std::vector<std::wstring>& BrowserCacheFolders();

// True when every part of path below folder, the last one included, is no
// reparse point, each opened without following one, and the last part is a
// folder.
bool IsPlainFolderBelow(const std::wstring& folder, const std::wstring& path);

enum class IndexFileSchedule {
    Scheduled,  // the file the path named when it was checked is scheduled
    NotPlain,   // not a plain file below the profile, or no longer there
    Refused,    // the system refused to schedule it
};

// Schedules the file at path below the profile folder for deletion at the
// next restart. The file is opened without following a reparse point and
// held without delete sharing while it is checked and scheduled; what is
// scheduled is the path its handle really has (links in its folders
// resolved), and only when that path lies below the profile's own real path.
// scheduled receives that path (without the "\\?\" prefix).
IndexFileSchedule ScheduleIndexFileDeletion(const std::wstring& profile, const std::wstring& path,
                                            std::wstring& scheduled);
