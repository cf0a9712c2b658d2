/*
 * Looks for the installed suite in the registry and on disk, and reads the product number from the
 * settings.
 */
#include "app/startup/SuiteEdition.h"
#include "foundation/sysinfo/ProductInfo.h"
#include "foundation/registry/Registry.h"
#include <shlwapi.h>

bool IsSuiteInstalled()
{
    const wchar_t* suiteKey = L"SOFTWARE\\Ardentis";
    CRegistry registry;
    if (!registry.KeyExists(suiteKey))
        return false;
    CString folder;
    // A key whose folder is gone does not count as installed.
    return registry.Get(suiteKey, L"AppFolder", folder) && PathFileExistsW(folder);
}

CString ReadProductNumber()
{
    return CProductInfo::GetSettingValue(L"Settings", L"PRODUCTNUM");
}
