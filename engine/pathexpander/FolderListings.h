// CFolderListings: whether a path on a drive exists, and its long form, told
// from one listing per folder. Under Wine every GetLongPathNameW lists each
// folder of the path again; a scan asks about thousands of files in the same
// few folders, so each folder is listed once (FindFirstFileW "folder\*") and
// every later question about a name in it is answered from that listing.
//
// Only what a listing tells for certain is answered: a plain path ("c:\a\b",
// every part an ASCII name without wildcards, device names, trailing dots or
// blanks, shorter than MAX_PATH) in folders whose listings hold only ASCII
// names, none of which two entries share without regard to case. Everything
// else, a path through a file or a folder that cannot be listed among it, is
// Unknown and left to the disk itself.
//
// No folder's name holds a colon: a path with one in a part before its last,
// other than the drive's, names nothing, and is answered without a look (a
// quoted command line read as a path begins with such a part: "c:).
#pragma once
#include "classlib/String.h"
#include <string>
#include <unordered_map>
#include <vector>

class CFolderListings {
public:
    struct Answer {
        // Unnamable: a part before the last holds a colon (not the drive's);
        // no folder has such a name, so the path has no long form and
        // matches no entry, but the error the disk gives is not known.
        enum Kind { Unknown, Missing, Present, Unnamable };
        Kind kind = Unknown;
        // Missing: ERROR_FILE_NOT_FOUND when the folder of the last part was
        // listed, ERROR_PATH_NOT_FOUND when a folder on the way is missing.
        DWORD error = 0;
        // Present: the path as written with each 8.3 name replaced by the
        // name it stands for, as GetLongPathNameW gives it.
        CString longForm;
    };

    Answer Find(const CString& path);
    void Forget();
    // How many entries the listings hold.
    size_t EntryCount() const { return m_nEntries; }

private:
    struct Entry {
        std::wstring name;
        bool folder;
    };
    // The entry a name answers to (-1: several do), and whether it is that
    // entry's own name rather than its 8.3 name.
    struct Name {
        int index;
        bool isLongName;
    };
    struct Listing {
        // False when the folder could not be listed whole, or when its names
        // cannot be told apart by an ASCII comparison.
        bool usable = false;
        std::vector<Entry> entries;
        // By upper-case long and 8.3 name.
        std::unordered_map<std::wstring, Name> byName;
    };
    const Listing& _Listing(const std::wstring& key, const std::wstring& folder);
    static Listing _Take(const std::wstring& folder);
    static void _AddName(Listing& listing, const wchar_t* name, int index, bool isLongName);

    std::unordered_map<std::wstring, Listing> m_mapListings;
    size_t m_nEntries = 0;
};
