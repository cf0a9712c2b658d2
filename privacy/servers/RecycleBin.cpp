/*
 * Sweeps the current user's bin folders drive by drive: each folder is listed in full, then its
 * files and subfolders go to the sweep. Only if the sweep has seen no item by then is the shell
 * asked for its own count. In delete mode the shell is told to empty its bins last, after the
 * folders have been walked.
 */
#include "privacy/servers/RecycleBin.h"
#include "privacy/servers/ShellFolders.h"
#include "foundation/handles/FindHandle.h"
#include "foundation/processes/UserContext.h"
#include <shellapi.h>
#include <vector>

namespace {

bool IsBinIndex(const std::wstring& name)
{
    return lstrcmpiW(name.c_str(), L"INFO2") == 0 || lstrcmpiW(name.c_str(), L"desktop.ini") == 0;
}

// The bin's items: its files and folders, less the shell's own files.
void SweepBinFolder(COptionSweep& sweep, const std::wstring& bin)
{
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileW(shellfolders::Join(bin, L"*").c_str(), &data));
    if (!find)
        return;
    // Names are gathered first, so that nothing is removed while the listing is still under way.
    std::vector<std::wstring> files, folders;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L".." || IsBinIndex(name) || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? folders : files).push_back(shellfolders::Join(bin, name));
    } while (FindNextFileW(find.Get(), &data));
    for (const std::wstring& file : files)
        sweep.File(file);
    for (const std::wstring& folder : folders) {
        sweep.FolderContents(folder);
        // RemoveDirectoryW fails on a folder that is not empty, so a folder in which something
        // stayed remains too.
        if (sweep.DeleteMode())
            RemoveDirectoryW(folder.c_str());
    }
}

HRESULT EmptyShellBin()
{
    return SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
}

} // namespace

void SweepRecycleBin(COptionSweep& sweep)
{
    const std::wstring sid = static_cast<LPCWSTR>(CUserContext().GetProcessOwnerSid(GetCurrentProcess()));
    for (const std::wstring& drive : shellfolders::FixedDrives()) {
        // With an empty SID the path would end at "C:\$Recycle.Bin\", and the bin folders of all
        // users would be taken for items.
        if (!sid.empty()) {
            SweepBinFolder(sweep, drive + L"$Recycle.Bin\\" + sid);
            SweepBinFolder(sweep, drive + L"RECYCLER\\" + sid);
        }
        SweepBinFolder(sweep, drive + L"RECYCLED");
    }
    // A bin the shell keeps elsewhere (Wine's is the desktop's trash): its
    // items as the shell counts them.
    SHQUERYRBINFO bin = {sizeof(bin)};
    // A null root asks for the total over all drives.
    if (sweep.ItemsSeen() == 0 && SUCCEEDED(SHQueryRecycleBinW(nullptr, &bin)) && bin.i64NumItems > 0)
        sweep.Item(L"Recycle Bin, items: " + std::to_wstring(bin.i64NumItems), static_cast<ULONGLONG>(bin.i64Size),
                   [] { return SUCCEEDED(EmptyShellBin()) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED; });
    if (sweep.DeleteMode())
        EmptyShellBin();
}
