// The list's folder walk: every file of a folder tree, never following a
// reparse point.
#include "engine/scan/WormList.h"
#include "foundation/logs/Guard.h"

// Lists one folder at a time, calling itself for subfolders and handing files to the category's
// hook. A stop is looked for before each entry.
void CWormList::__Scan(const CString& folder)
{
    EngineGuarded({L"CWormList::__Scan: ", folder}, [&] {
        CString base = folder;
        base.Trim();
        if (base.IsEmpty() || IsScanStopped())
            return;
        base.MakeLower();
        const CString search = base + L"\\*.*";
        CFileFind find;
        for (BOOL more = find.FindFile(search); more && !IsScanStopped();) {
            more = find.FindNextFile();
            const CString name = find.GetFileName();
            if (name == L"." || name == L"..")
                continue;
            if (find.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            CString path = base + L"\\" + name;
            path.Trim();
            // The names are matched with case, so this must come before path is lower-cased.
            if (path.IsEmpty() || path.Find(L"System Volume Information") >= 0 || path.Find(L"Windows.old") >= 0)
                continue;
            path.MakeLower();
            if (find.IsDirectory()) {
                // A name of blanks alone would be trimmed away: base c:\a gives c:\a\, whose
                // search is the present one again, and descending would never end.
                if (path + L"*.*" == search || path + L"\\*.*" == search)
                    return;
                __Scan(path);
            } else {
                __CheckEnumeratedFile(path);
            }
        }
    });
}
