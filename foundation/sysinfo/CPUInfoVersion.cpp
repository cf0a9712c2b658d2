// The Windows version tag and what depends on the running Windows: service
// pack, 64-bit, safe mode, administrator rights and the screen DPI.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"
#include "foundation/ProgramFolderLibrary.h"
#include "foundation/sysinfo/SystemInfoText.h"
#include <mutex>

namespace {

// Works out which Windows is running and answers the questions that depend on it. GetOSVerTag is
// the centre: it yields a short version name, shared by the whole process once found, and
// IsVistaNormalBoot, IsAdmin and GetDpiValue choose their path by that text. The remaining methods
// ask the registry or the system directly.
const LPCWSTR kWindowsNtCurrentVersionKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
const LPCWSTR kDesktopKey = L"Control Panel\\Desktop";
const int kDefaultDpi = 96;

// Five DWORDs (20), 128 wide characters (256), three WORDs (6) and two BYTEs (2) make 284. Windows
// recognises the record by this size, so changed packing would make the call fail.
static_assert(sizeof(OSVERSIONINFOEXW) == 284, "the version record Windows is asked with");

// The process-wide tag: kept by the first call that gets a tag from Windows,
// only read afterwards. The lock covers the copy in and out, not the asking,
// so two first callers may both ask; the first answer stays.
std::mutex& OsTagLock()
{
    static std::mutex lock;
    return lock;
}

CString& OsTagCache()
{
    static CString tag;
    return tag;
}

CString CachedOsTag()
{
    std::lock_guard<std::mutex> hold(OsTagLock());
    // The return value is copied while the lock is still held, so the caller's text cannot change
    // under it.
    return OsTagCache();
}

CString KeepOsTag(const CString& tag)
{
    std::lock_guard<std::mutex> hold(OsTagLock());
    // When two threads asked at the same time, the later one gets the tag already kept, so both
    // report the same text.
    if (OsTagCache().IsEmpty())
        OsTagCache() = tag;
    return OsTagCache();
}

bool IsWindows9xTag(const CString& tag) { return tag == L"Windows 98" || tag == L"Windows ME"; }

} // namespace

CString CCPUInfo::GetOSVerTag()
{
    return Guarded({L"CCPUInfo::GetOSVerTag"}, CString(), [&] {
        CString cached = CachedOsTag();
        if (!cached.IsEmpty())
            return cached;
        CString version;
        // This registry test comes before GetVersionExW, and its answer is returned without being
        // kept in the process-wide cache.
        if (m_objRegistry.KeyExists(CSTR_WINDOWS_CURRENT_VERSION_KEY, HKEY_LOCAL_MACHINE) &&
            m_objRegistry.Get(CSTR_WINDOWS_CURRENT_VERSION_KEY, L"Version", version, HKEY_LOCAL_MACHINE) &&
            version.Find(L"98") != -1)
            return CString(L"Windows 98");

        // Held in the member, not a local, so that the destructor can still free it if building
        // the tag throws.
        m_pOSVersion = new OSVERSIONINFOEXW{};
        m_pOSVersion->dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
        CString tag;
        if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(m_pOSVersion)))
            tag = OsVersionTag(*m_pOSVersion).Trim();
        delete m_pOSVersion;
        m_pOSVersion = nullptr;
        // An empty tag is not kept, so the next call asks Windows again.
        return tag.IsEmpty() ? tag : KeepOsTag(tag);
    });
}

CString CCPUInfo::GetOSVersion()
{
    return Guarded({L"CCPUInfo::GetOSVersion"}, CString(), [&] {
        CString product, servicePack;
        m_objRegistry.Get(kWindowsNtCurrentVersionKey, L"ProductName", product, HKEY_LOCAL_MACHINE);
        m_objRegistry.Get(kWindowsNtCurrentVersionKey, L"CSDVersion", servicePack, HKEY_LOCAL_MACHINE);
        // "Windows 7 Professional" and "Service Pack 1" are joined by a space; without a service
        // pack the trim removes the space left over.
        return (product + L" " + servicePack).Trim();
    });
}

CString CCPUInfo::GetServicePack()
{
    return Guarded({L"CCPUInfo::GetServicePack"}, CString(), [&] {
        CString servicePack;
        if (!m_objRegistry.ValueExists(kWindowsNtCurrentVersionKey, L"CSDVersion", HKEY_LOCAL_MACHINE))
            return servicePack;
        m_objRegistry.Get(kWindowsNtCurrentVersionKey, L"CSDVersion", servicePack, HKEY_LOCAL_MACHINE);
        return servicePack.Trim();
    });
}

bool CCPUInfo::isOS64bit()
{
    return Guarded({L"CCPUInfo::isOS64bit"}, false, [&] {
#if defined(_WIN64)
        // A 64-bit build can only run on 64-bit Windows, so there is nothing to ask.
        return true;
#else
        using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
        // Looked up at run time because early Windows versions lack the function, and a direct
        // import would keep the program from starting there. Where it is missing, the system is
        // 32-bit.
        auto isWow64Process = reinterpret_cast<IsWow64ProcessFunction>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")));
        BOOL wow64 = FALSE;
        // A 32-bit process runs under WOW64 only on 64-bit Windows, so that flag answers the
        // question.
        return isWow64Process && isWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
    });
}

bool CCPUInfo::_IsWinNT()
{
    return Guarded({L"CCPUInfo::_IsWinNT"}, false, [&] {
        OSVERSIONINFOEXW version{};
        version.dwOSVersionInfoSize = sizeof(version);
        return GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)) &&
               version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    });
}

bool CCPUInfo::IsSafeModeBoot()
{
    // The metric is 0 for a normal start, 1 for safe mode and 2 for safe mode with networking.
    return Unlogged(false, [] { return GetSystemMetrics(SM_CLEANBOOT) != 0; });
}

bool CCPUInfo::IsVistaNormalBoot()
{
    return Unlogged(false, [&] {
        CString tag = GetOSVerTag();
        // Find accepts a tag with more text around the name. A tag with none of these names, the
        // empty one included, gives false.
        bool vistaOrLater = tag.Find(L"Windows Vista") != -1 || tag.Find(L"Windows 7") != -1 ||
                            tag.Find(L"Windows 8") != -1;
        return vistaOrLater && !IsSafeModeBoot();
    });
}

bool CCPUInfo::IsAdmin()
{
    return Unlogged(false, [&] {
        // Windows 98 and ME have no administrator accounts to test for, so the answer is given
        // without loading the library.
        if (IsWindows9xTag(GetOSVerTag()))
            return true;
        CProgramFolderLibrary calderin(L"Calderin.dll");
        auto isAdminRights = calderin.Export<int (*)()>("ISAdminRights");
        // A missing export counts as not being an administrator.
        return isAdminRights && isAdminRights() != 0;
    });
}

int CCPUInfo::GetDpiValue()
{
    return Guarded({L"CCPUInfo::GetDpiValue"}, 0, [&] { return DpiValueOfTag(GetOSVerTag()); });
}

int CCPUInfo::DpiValueOfTag(CString tag)
{
    // Cuts a longer tag down to the bare name, so that the exact comparisons below match: "Windows
    // 7 Ultimate" becomes "Windows 7".
    if (tag.Find(L"Windows 8") != -1)
        tag = L"Windows 8";
    else if (tag.Find(L"Windows 7") != -1)
        tag = L"Windows 7";

    CRegistry registry; // the display settings are read without the 64-bit view
    DWORD logPixels = 0;
    if (tag == L"Windows 7" || tag == L"Windows 8")
        return registry.Get(kDesktopKey, L"LogPixels", logPixels, HKEY_CURRENT_USER) ? static_cast<int>(logPixels)
                                                                                      : kDefaultDpi;
    // Other tags, the empty one included, take the hardware profile's value; only the two 9x names
    // go on to the text value below.
    if (!IsWindows9xTag(tag))
        return registry.Get(CSTR_FONTS_HARDWARE_PROFILE_KEY, L"LogPixels", logPixels, HKEY_LOCAL_MACHINE)
                   ? static_cast<int>(logPixels)
                   : kDefaultDpi;
    CString physicalX;
    if (!registry.Get(CSTR_DISPLAY_SETTINGS_KEY, L"DPIPhysicalX", physicalX, HKEY_CURRENT_CONFIG))
        return kDefaultDpi;
    // The text "120" gives 98120, while "96" gives 96, so on 98 and ME the result is not always a
    // plain DPI figure. Text that does not start with a number gives 0, not the default.
    return physicalX == L"120" ? 98120 : _wtoi(physicalX);
}
