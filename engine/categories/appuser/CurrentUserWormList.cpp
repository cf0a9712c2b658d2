// The logged-on user category: the recent-file lists of the current user's
// programs (project and file lists of the development tools, Paint's recent
// files); an entry naming a file that is gone is left over.
#include "engine/categories/appuser/ApplicationUserLists.h"
#include "foundation/logs/Guard.h"

// Walks a fixed list of ten registry keys through the user hives and passes each root and path
// that _ForEachUserHive gives it to __FindInvalidFilePathInRegData, which looks for entries whose
// file is gone. Scan takes the keys from RecentFileListKeys, which builds the array on its first
// call and then hands out the same one by reference, so callers must not expect a copy. Two of the
// ten keys depend on the build constant kScanLibraryBuild; the others are the same in both builds.
// A stop request is checked before each key, so the keys after it are left out.
const CStringArray& CCurrentUserWormList::RecentFileListKeys()
{
    static const CStringArray keys = [] {
        CStringArray list;
        for (LPCWSTR key : {
                 L"Software\\Microsoft\\DevStudio\\6.0\\Projects",
                 L"Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List",
                 engine::kScanLibraryBuild ? L"Software\\Microsoft\\Visual Basic\\6.0\\ProjectMRUList"
                                           : L"Software\\Microsoft\\VisualStudio\\6.0\\ProjectMRUList",
                 L"Software\\Microsoft\\VisualStudio\\7.0\\ProjectMRUList",
                 L"Software\\Microsoft\\VisualStudio\\7.1\\ProjectMRUList",
                 L"Software\\Microsoft\\VisualStudio\\8.0\\ProjectMRUList",
                 engine::kScanLibraryBuild ? L"Software\\Microsoft\\Visual Basic\\6.0\\FileMRUList"
                                           : L"Software\\Microsoft\\VisualStudio\\6.0\\FileMRUList",
                 L"Software\\Microsoft\\VisualStudio\\7.0\\FileMRUList",
                 L"Software\\Microsoft\\VisualStudio\\7.1\\FileMRUList",
                 L"Software\\Microsoft\\VisualStudio\\8.0\\FileMRUList",
             })
            list.Add(key);
        return list;
    }();
    return keys;
}

void CCurrentUserWormList::Scan()
{
    EngineGuarded({L"CCurrentUserWormList::Scan"}, [&] {
        const CStringArray& keys = RecentFileListKeys();
        for (INT_PTR i = 0; i < keys.GetSize() && !IsScanStopped(); ++i)
            _ForEachUserHive(keys[i], [&](HKEY root, const CString& path) { __FindInvalidFilePathInRegData(path, root); });
    });
}
