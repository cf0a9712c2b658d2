// The list's folder walk: every file of a folder tree, never following a
// reparse point.
#include "engine/WormList.h"
#include "foundation/Guard.h"

// Goes depth first and hands each file to __CheckEnumeratedFile. A folder that cannot be opened is
// passed over.
void CWormList::__Scan(const CString& folder)
{
    EngineGuarded({L"CWormList::__Scan: ", folder}, [&] {
        CString base = folder;
        base.Trim();
        if (base.IsEmpty() || IsScanStopped())
            return;
        base.MakeLower();
        const CString search = base + L"\\*.*";
        WIN32_FIND_DATAW entry{};
        HANDLE find = FindFirstFileW(search, &entry);
        if (find == INVALID_HANDLE_VALUE)
            return;
        // Closes the search handle on every way out, including the return inside the loop.
        struct Closer {
            HANDLE handle;
            ~Closer() { FindClose(handle); }
        } closer{find};
        // A continue still runs the loop condition, so skipped entries also move on to the next
        // one and notice a stop.
        do {
            const CString name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                continue;
            CString path = base + L"\\" + name;
            path.Trim();
            // Find minds case, so these names are tested before the path is lowered; afterwards
            // neither could match.
            if (path.IsEmpty() || path.Find(L"System Volume Information") >= 0 || path.Find(L"Windows.old") >= 0)
                continue;
            path.MakeLower();
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (path + L"*.*" == search || path + L"\\*.*" == search)
                    return;
                __Scan(path);
            } else {
                __CheckEnumeratedFile(path);
            }
        } while (!IsScanStopped() && FindNextFileW(find, &entry));
    });
}
