// The shared folder category: the server service keeps each network share as
// one multi-string value of its Shares key, one string of which is
// "Path=<folder>"; a share whose folder is gone is left over.
#include "engine/categories/appuser/ApplicationUserLists.h"
#include "foundation/logs/Guard.h"

const CString& CSharedFolderWormList::SharesKey()
{
    static const CString key = L"SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
    return key;
}

void CSharedFolderWormList::Scan()
{
    EngineGuarded({L"CSharedFolderWormList::Scan"},
                  [&] { __FindInvalidPathInMultiStringData(SharesKey(), L"path=", HKEY_LOCAL_MACHINE); });
}
