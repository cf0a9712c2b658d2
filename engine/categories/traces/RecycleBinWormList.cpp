// The recycle-bin walk: the bin folders of every drive that is there.
#include "engine/categories/traces/SystemTraceLists.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/processes/UserContext.h"

namespace {

// Scan takes the names of this key's subkeys as user SIDs.
const CString kProtectedStorageKey = L"Software\\Microsoft\\Protected Storage System Provider";

// No "insert a disk" box for a drive without its medium, where Windows has
// the per-thread switch (Windows 7 and later); the process's own mode stays.
class CNoCriticalErrorBox {
public:
    CNoCriticalErrorBox()
    {
        // The mode in force before is kept in m_old for the destructor. Where the switch does not
        // exist, both do nothing.
        if (SetThreadErrorModeFn set = Setter())
            set(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &m_old);
    }
    ~CNoCriticalErrorBox()
    {
        if (SetThreadErrorModeFn set = Setter())
            set(m_old, nullptr);
    }
    // A copy would put the old mode back a second time, possibly while the original still needs
    // the boxes off.
    CNoCriticalErrorBox(const CNoCriticalErrorBox&) = delete;
    CNoCriticalErrorBox& operator=(const CNoCriticalErrorBox&) = delete;

private:
    using SetThreadErrorModeFn = BOOL(WINAPI*)(DWORD, LPDWORD);
    // Looked up at run time because a direct import would keep the program from loading on a
    // Windows without the function. The static local makes the lookup happen once.
    static SetThreadErrorModeFn Setter()
    {
        static const auto set = reinterpret_cast<SetThreadErrorModeFn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadErrorMode")));
        return set;
    }
    DWORD m_old = 0;
};

bool IsIndexFile(const CString& name)
{
    return name.CompareNoCase(L"info") == 0 || name.CompareNoCase(L"info2") == 0;
}

} // namespace

void CRecycleBinWormList::Scan()
{
    EngineGuarded({L"CRecycleBinWormList ::Scan"}, [&] {
        CStringArray sids;
        // The names of all hives are appended in the order visited. That order matters, because
        // _RecycleBinPatterns uses only the first one.
        _ForEachUserHive(kProtectedStorageKey, [&](HKEY root, const CString& path) {
            CStringArray names;
            m_pRegistry->EnumSubKeys(path, names, root);
            sids.Append(names);
        });
        _SweepDrives(sids);
    });
}

void CRecycleBinWormList::_SweepDrives(const CStringArray& sids)
{
    const bool vista = CCPUInfo().IsVistaNormalBoot();
    const CString userSid = vista ? CUserContext().GetExplorerUserSid() : CString();
    // Declared ahead of the loop so that it covers the drive queries and every walk, and is undone
    // on the early return too.
    CNoCriticalErrorBox quiet;
    for (const CString& drive : _PresentDrives()) {
        if (IsScanStopped())
            return;
        for (const CString& pattern : _RecycleBinPatterns(drive, vista, userSid, sids))
            EnumerateRecycleBin(pattern, 1);
    }
}

CStringArray CRecycleBinWormList::_PresentDrives()
{
    CStringArray drives;
    const DWORD mask = GetLogicalDrives();
    // Bit 0 of the mask is drive A. For number 3, bit 2 is tested and 3 + 64 = 67 gives "C:".
    for (int number = 1; number <= 26; ++number) {
        if (!(mask & (1u << (number - 1))))
            continue;
        CString drive;
        drive.Format(L"%c:", number + 64);
        const UINT type = GetDriveTypeW(drive + L"\\");
        if (type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR)
            drives.Add(drive);
    }
    return drives;
}

CStringArray CRecycleBinWormList::_RecycleBinPatterns(const CString& drive, bool vistaLayout, const CString& userSid,
                                                      const CStringArray& sids)
{
    CStringArray patterns;
    if (vistaLayout) {
        // Without the user's SID the pattern would list every user's bin.
        if (!userSid.IsEmpty())
            patterns.Add(drive + L"\\$Recycle.Bin\\" + userSid + L"\\*.*");
        return patterns;
    }
    // FAT volumes keep their bin in RECYCLED and NTFS volumes in RECYCLER, so both are listed
    // without asking for the file system. The search in a folder that does not exist finds
    // nothing.
    patterns.Add(drive + L"\\RECYCLED\\*.*");
    if (sids.GetSize() > 0)
        patterns.Add(drive + L"\\RECYCLER\\" + sids[0] + L"\\*.*");
    return patterns;
}

BYTE CRecycleBinWormList::EnumerateRecycleBin(const CString& pattern, BYTE recurse)
{
    return EngineGuarded({L"CRecycleBinWormList::EnumerateRecycleBin"}, BYTE(0), [&]() -> BYTE {
        const CString folder = pattern.Left(pattern.ReverseFind(L'\\'));
        CFileFind find;
        // CFileFind needs FindNextFile before the first entry can be read, and it returns FALSE on
        // the last entry, which is still valid. The result therefore decides only about the next
        // round, and each continue below is free to skip without advancing.
        for (BOOL more = find.FindFile(pattern); more && !IsScanStopped();) {
            more = find.FindNextFile();
            const CString name = find.GetFileName();
            // Following a link could report files that lie outside the bin, and the clean removes
            // what is reported.
            if (name == L"." || name == L".." || find.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            // Both attributes are required: an entry that is merely hidden is still reported.
            if (find.IsSystem() && find.IsHidden())
                continue;
            const CString path = folder + L"\\" + name;
            if (find.IsDirectory()) {
                // With recurse 0 the folder is not entered, but it is reported all the same.
                if (recurse)
                    EnumerateRecycleBin(path + L"\\*.*", 1);
                _ReportWalked(path, L"", L"", 0);
            } else if (!IsIndexFile(name)) {
                _ReportWalked(path, L"", L"", 0);
            }
        }
        return 1;
    });
}
