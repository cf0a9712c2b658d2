// The install and program folders and the product's own values.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/sysinfo/ProductInfo.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/logs/Guard.h"

// Reads the product's folder and version from the registry, and the program folder from the
// running executable's path. The constructor switches m_objRegistry to the 64-bit view, which then
// holds for every getter that reads through that member.
CCPUInfo::CCPUInfo() { m_objRegistry.Set64BitView(TRUE); }

// The pointer is set only while GetOSVerTag is asking Windows, so this frees a record left by an
// exception there; otherwise it is null.
CCPUInfo::~CCPUInfo() { delete m_pOSVersion; }

CString CCPUInfo::GetRCInstallPath()
{
    return Guarded({L"CCPUInfo::GetRCInstallPath"}, CString(), [&] {
        CString folder;
        m_objRegistry.Get(CSTR_PRODUCT_KEY, CSTR_VALUE_APP_FOLDER, folder, HKEY_LOCAL_MACHINE);
        return folder.Trim();
    });
}

CString CCPUInfo::GetScanLogPath()
{
    return Guarded({L"CCPUInfo::GetScanLogPath"}, CString(), [&] {
        CString folder;
        m_objRegistry.Get(CSTR_PRODUCT_KEY, CSTR_VALUE_APP_FOLDER, folder, HKEY_LOCAL_MACHINE);
        // The same value as in GetRCInstallPath, but returned untrimmed.
        return folder;
    });
}

CString CCPUInfo::GetProductVersion()
{
    return Guarded({L"CCPUInfo::GetProductVersion"}, CString(), [&] {
        CString version;
        m_objRegistry.Get(CSTR_PRODUCT_KEY, CSTR_VALUE_PRODUCT_VERSION, version, HKEY_LOCAL_MACHINE);
        return version.Trim();
    });
}

CString CCPUInfo::GetInstallPath()
{
    return Guarded({L"CCPUInfo::GetInstallPath"}, CString(), [&] {
        wchar_t path[MAX_PATH + 1] = {};
        // The size passed is one less than the buffer, so a path that is cut still ends in a zero.
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        return FolderOfPath(path);
    });
}
