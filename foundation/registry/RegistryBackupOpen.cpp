/*
 * Opens keys with backup/restore semantics and deletes them, alone or with all their subkeys,
 * through the open handle instead of by name. The tree delete opens each child with
 * OpenWithBackupSemantics, empties it by recursion and ends in DeleteOpenedKey. Handles passed in
 * stay open and remain the caller's to close.
 */
#include "foundation/registry/RegistryBackupOpen.h"
#include "foundation/registry/RegistryAccess.h"

namespace registry_access {

namespace {

typedef LONG(NTAPI* NtDeleteKeyCall)(HANDLE key);
typedef ULONG(NTAPI* NtStatusToErrorCall)(LONG status);

template <class Function>
Function NtdllExport(const char* name)
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(ntdll, name))) : nullptr;
}

} // namespace

LSTATUS OpenWithBackupSemantics(HKEY root, LPCWSTR subKey, REGSAM view, HKEY& key)
{
    key = nullptr;
    DWORD disposition = 0;
    // With REG_OPTION_BACKUP_RESTORE Windows goes by the backup and restore privileges instead of
    // the requested access, so these must be enabled beforehand. A create call can also make the
    // key, hence the look at disposition.
    LSTATUS status = RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_BACKUP_RESTORE, KEY_ALL_ACCESS | view, nullptr, &key,
                                     &disposition);
    if (status != ERROR_SUCCESS) {
        key = nullptr;
        return status;
    }
    if (disposition == REG_CREATED_NEW_KEY) {
        // Not there before: the key this call made goes again.
        const RegistryKey created(std::exchange(key, nullptr));
        DeleteOpenedKey(created.Get());
        return ERROR_FILE_NOT_FOUND;
    }
    return ERROR_SUCCESS;
}

// Through the native call: RegDeleteKeyW would open the key again by name,
// and that open is checked against the DACL once more.
LSTATUS DeleteOpenedKey(HKEY key)
{
    auto deleteKey = NtdllExport<NtDeleteKeyCall>("NtDeleteKey");
    auto toError = NtdllExport<NtStatusToErrorCall>("RtlNtStatusToDosError");
    if (!deleteKey || !toError)
        return ERROR_PROC_NOT_FOUND;
    return static_cast<LSTATUS>(toError(deleteKey(key)));
}

LSTATUS DeleteTreeThroughHandle(HKEY key)
{
    wchar_t first[256 + 1];
    for (;;) {
        // Reset on each pass, because the call overwrites it with the length of the name found.
        DWORD chars = ARRAYSIZE(first);
        // Index 0 each time: once A of A, B, C is deleted, B moves to 0, and a rising index would
        // skip it. Each pass deletes a child or returns, so the loop ends.
        LSTATUS status = RegEnumKeyExW(key, 0, first, &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS)
            return status;
        HKEY raw = nullptr;
        status = OpenWithBackupSemantics(key, first, 0, raw);
        ScopedKey child(raw, status);
        if (!child)
            return status;
        status = DeleteTreeThroughHandle(child);
        if (status != ERROR_SUCCESS)
            return status;
    }
    // The key goes last, since NtDeleteKey refuses one that still has subkeys. After an earlier
    // error return, children already deleted stay deleted.
    return DeleteOpenedKey(key);
}

} // namespace registry_access
