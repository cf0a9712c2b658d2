// The walks of the categories that judge single values: startup programs
// (the data is a command line), shared DLLs (the name is the file), fonts
// (the data is the file, perhaps a bare name) and help files (the data is the
// folder, the name the file). Each walks its machine-wide keys as 64-bit and
// then as 32-bit programs see them.
#include "engine/pathexpander/PathExpander.h"
#include "engine/categories/registry/SystemRegistryLists.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"
#include <initializer_list>
#include <vector>

namespace {

// The key 32-bit programs see under the path: "Wow6432Node" after its first
// part ("SOFTWARE\Microsoft\..." gives "SOFTWARE\Wow6432Node\Microsoft\...").
CString Wow64Path(const CString& path)
{
    const int slash = path.Find(L'\\');
    return path.Left(slash + 1) + L"Wow6432Node\\" + path.Mid(slash + 1);
}

// The paths, then the same paths in the 32-bit programs' view.
std::vector<CString> InBothViews(std::initializer_list<CString> paths)
{
    std::vector<CString> keys(paths);
    for (const CString& path : paths)
        keys.push_back(Wow64Path(path));
    return keys;
}

} // namespace

void CStartupWormList::Scan()
{
    EngineGuarded({L"CStartupWormList::Scan"}, [&] {
        const std::vector<CString> runKeys = {CSTR_RUN_KEY, CSTR_RUN_KEY + L"Once", CSTR_RUN_KEY + L"OnceEx",
                                              CSTR_RUN_SERVICES_KEY};
        auto users = [&](const CString& key) {
            _ForEachUserHive(key, [&](HKEY root, const CString& path) { __FindInvalidFilePathInRegData(path, root); });
        };
        if constexpr (!engine::kScanLibraryBuild) {
            for (const CString& key : runKeys)
                __FindInvalidFilePathInRegData(key, HKEY_LOCAL_MACHINE);
            for (const CString& key : runKeys)
                users(key);
            for (const CString& key : runKeys)
                __FindInvalidFilePathInRegData(Wow64Path(key), HKEY_LOCAL_MACHINE);
        } else {
            // The scan library: every user's keys before the machine's, and
            // the 32-bit programs' keys of every user too.
            for (const CString& key : runKeys)
                users(key);
            for (const CString& key : runKeys)
                __FindInvalidFilePathInRegData(key, HKEY_LOCAL_MACHINE);
            for (const CString& key : runKeys)
                users(Wow64Path(key));
            for (const CString& key : runKeys)
                __FindInvalidFilePathInRegData(Wow64Path(key), HKEY_LOCAL_MACHINE);
        }
    });
}

void CSharedDLLWormList::Scan()
{
    EngineGuarded({L"CSharedDLLWormList::Scan"}, [&] {
        for (const CString& key : InBothViews({L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls"}))
            __FindInvalidFilePathInRegValue(key, HKEY_LOCAL_MACHINE);
    });
}

void CFontWormList::Scan()
{
    // The guard ends every failure, so the font mode is always switched off again.
    m_pExpander->m_bFontMode = 1;
    EngineGuarded({L"CFontWormList::Scan"}, [&] {
        for (const CString& key : InBothViews({L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"}))
            __FindInvalidFilePathInRegData(key, HKEY_LOCAL_MACHINE);
    });
    m_pExpander->m_bFontMode = 0;
}

void CHelpFileWormList::Scan()
{
    EngineGuarded({L"CHelpFileWormList::Scan"}, [&] {
        for (const CString& key :
             InBothViews({L"Software\\Microsoft\\Windows\\Help", L"Software\\Microsoft\\Windows\\HTML Help"}))
            __FindInvalidFilePathInRegDataPlusValue(key, HKEY_LOCAL_MACHINE);
    });
}
