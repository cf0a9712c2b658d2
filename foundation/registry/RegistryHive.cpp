// CRegistry: saving a key to a file, putting it back, loading and unloading
// hive files.
#include "foundation/registry/Registry.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/registry/RegistryAccess.h"
#include "foundation/registry/RegistryRestoreLayer.h"

using namespace registry_access;

namespace {

// The two stamped lines of a failed save or restore.
void LogFailure(const CString& line, LSTATUS status)
{
    AddLogEntry(line);
    CString code;
    code.Format(L"Error Code : %d", static_cast<int>(status));
    AddLogEntry(code);
}

} // namespace

BOOL CRegistry::SaveRegKeyPath(HKEY root, LPCWSTR subKey, LPCWSTR file)
{
    return Guarded({L"CRegistry::SaveRegKeyPath"}, FALSE, [&]() -> BOOL {
        ScopedKey key(OpenRule::Read, m_b64BitView, root, subKey);
        return key ? SaveHeldKey(key, file) : FALSE;
    });
}

BOOL CRegistry::SaveHeldKey(HKEY key, LPCWSTR file)
{
    return Guarded({L"CRegistry::SaveRegKeyPath"}, FALSE, [&]() -> BOOL {
        // RegSaveKeyW demands SeBackupPrivilege of the caller, so it is enabled before the call.
        EnabledPrivileges privileges(*this, {SE_BACKUP_NAME});
        // RegSaveKeyW does not overwrite an existing file, so an earlier one of that name has to
        // go first.
        if (GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES)
            DeleteFileW(file);
        LSTATUS status = RegSaveKeyW(key, file, nullptr);
        if (status != ERROR_SUCCESS) {
            LogFailure(CString(L"Error caught in CRegistry::SaveRegKeyPath > ") + file, status);
            return FALSE;
        }
        SetFileAttributesW(file, FILE_ATTRIBUTE_ARCHIVE);
        return TRUE;
    });
}

BOOL CRegistry::RestoreRegKeyPath(HKEY root, LPCWSTR subKey, LPCWSTR file, BOOL force)
{
    return Guarded({L"CRegistry::RestoreRegKeyPath"}, FALSE, [&]() -> BOOL {
        EnabledPrivileges privileges(*this, {SE_RESTORE_NAME, SE_BACKUP_NAME});
        HKEY created = nullptr;
        // Only the key's existence matters here, so the handle is closed at once. A failure is
        // passed over because the next call creates a missing key too.
        if (CreateKey(subKey, created, root))
            CloseKey(created);
        HKEY raw = nullptr;
        // The option draws on the two privileges enabled above, so they must come first; the key
        // can then be opened even where its DACL would refuse.
        LSTATUS status = RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_BACKUP_RESTORE,
                                         KEY_ALL_ACCESS | ViewBit(m_b64BitView), nullptr, &raw, nullptr);
        ScopedKey key(raw, status);
        if (!key)
            return FALSE;
        // REG_FORCE_RESTORE goes ahead although handles to subkeys are open; without force such
        // handles make RegRestoreKeyW fail. On Wine the flag has no effect, as the copy made there
        // takes none.
        status = RestoreKeyFromFile(key, file, force ? REG_FORCE_RESTORE : REG_NO_LAZY_FLUSH);
        if (status != ERROR_SUCCESS) {
            LogFailure(L"Error caught in CRegistry::RestoreRegKeyPath", status);
            return FALSE;
        }
        return TRUE;
    });
}

// The hive stays loaded after this returns; UnLoadKey with the same root and subKey takes it off
// again. RegLoadKeyW accepts only HKEY_LOCAL_MACHINE or HKEY_USERS as a local root.
BOOL CRegistry::LoadKey(HKEY root, LPCWSTR subKey, LPCWSTR file)
{
    return Guarded({L"CRegistry::LoadKey"}, FALSE, [&]() -> BOOL {
        EnabledPrivileges privileges(*this, {SE_RESTORE_NAME, SE_BACKUP_NAME});
        return RegLoadKeyW(root, subKey, file) == ERROR_SUCCESS;
    });
}

// Unloading fails while a handle into the hive is open, so callers must close theirs first.
BOOL CRegistry::UnLoadKey(HKEY root, LPCWSTR subKey)
{
    return Guarded({L"CRegistry::UnLoadKey"}, FALSE, [&]() -> BOOL {
        EnabledPrivileges privileges(*this, {SE_RESTORE_NAME, SE_BACKUP_NAME});
        return RegUnLoadKeyW(root, subKey) == ERROR_SUCCESS;
    });
}
