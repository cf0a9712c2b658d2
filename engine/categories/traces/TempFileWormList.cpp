// The temporary files: every file of the temporary folders, reported; the
// clean removes them.
#include "engine/pathexpander/PathExpander.h"
#include "engine/categories/traces/SystemTraceLists.h"
#include "foundation/logs/Guard.h"
#include <shlobj.h>
#include <shlwapi.h>
#include <vector>

void CTempFileWormList::Scan()
{
    EngineGuarded({L"CTempFileWormList::Scan"}, [&] {
        for (const CString& folder : _TempFolders())
            __Scan(folder);
    });
}

CStringArray CTempFileWormList::_TempFolders()
{
    CStringArray folders;
    // 32767 characters is the longest path Windows handles, so a long TMP folder is not refused
    // for want of room, as it could be with MAX_PATH.
    std::vector<wchar_t> buffer(32767);
    CString temp;
    if (GetTempPathW(DWORD(buffer.size()), buffer.data())) {
        temp = buffer.data();
        // TMP often holds a short 8.3 form. When no long form can be had, for example because the
        // folder does not exist, the text of GetTempPathW stays.
        std::vector<wchar_t> longForm(32767);
        if (GetLongPathNameW(temp, longForm.data(), DWORD(longForm.size())))
            temp = longForm.data();
    }
    wchar_t cache[MAX_PATH + 1] = {};
    // A failed query leaves an empty text, which the loop below skips.
    if (!SHGetSpecialFolderPathW(nullptr, cache, CSIDL_INTERNET_CACHE, FALSE))
        cache[0] = 0;
    const CString windows = m_pExpander ? m_pExpander->GetWindowsFolder() : CString();
    for (CString folder : {temp, CString(cache), windows.IsEmpty() ? CString() : windows + L"\\Temp"}) {
        folder.Trim();
        // "D:\Temp\" becomes "D:\Temp", but the cut stops at three characters, so "C:\" keeps its
        // backslash and is still recognised as a root.
        while (folder.GetLength() > 3 && folder[folder.GetLength() - 1] == L'\\')
            folder = folder.Left(folder.GetLength() - 1);
        // A temporary folder set to a drive's root ("TMP=C:\") would empty the drive.
        if (folder.IsEmpty() || PathIsRootW(folder) || PathIsRootW(folder + L"\\"))
            continue;
        folders.Add(folder);
    }
    return folders;
}

void CTempFileWormList::__CheckEnumeratedFile(const CString& path)
{
    _ReportWalked(path, L"", L"", 0);
}
