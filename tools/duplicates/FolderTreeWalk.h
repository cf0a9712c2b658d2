// WalkFolderTree: the folders of a tree and their files, listed on a few
// threads at once, so that the time the file system takes over one folder
// overlaps the next ones' (under Wine each folder costs several round trips
// to the server, which one thread would wait out one after the other). The
// folders come back in the order of a one-thread depth-first walk: each
// folder followed at once by the folders below it, in the order their parent
// listed them. Folders are patterns ("X:\folder\*.*").
#pragma once
#include "classlib/Afx.h"
#include <atomic>
#include <functional>
#include <vector>

constexpr LPCWSTR kAllFilesPattern = L"\\*.*";
constexpr size_t kWalkThreads = 4;

struct LISTED_ENTRY {
    CString name;
    DWORD attributes = 0;
    ULONGLONG size = 0;
};

struct WALKED_FOLDER {
    CString pattern;
    std::vector<LISTED_ENTRY> files; // in listing order; none when it could not be listed
};

// The folder of a pattern.
inline CString FolderOfPattern(const CString& pattern)
{
    return pattern.Left(pattern.GetLength() - lstrlenW(kAllFilesPattern));
}

// A folder's entries but "." and "..", in the order the file system gives
// them (FindFirstFileW); none when it cannot be listed.
std::vector<LISTED_ENTRY> ListFolder(const CString& pattern);

// Walks below root (taken as entered). A sub-folder is entered when it is no
// reparse point (junctions and folder links can lead back up the tree) and
// enter(pattern) holds; enter is called on any of the walk's threads.
// entered() is called once per folder entered, root included, always on the
// calling thread. Once stop is set, a listing ends at its next file (the
// folders met before it are still entered) and folders not yet listed stay
// without files.
std::vector<WALKED_FOLDER> WalkFolderTree(const CString& root, const std::function<bool(const CString&)>& enter,
                                          const std::function<void()>& entered, const std::atomic<bool>& stop);
