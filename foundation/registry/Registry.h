// CRegistry: the registry wrapper of every program of the suite. Callers make a
// short-lived object, optionally switch on the 64-bit view, call one or a few
// operations and drop it. Every operation reports success as a BOOL (or gives
// an empty text), lets no exception out and writes its failures to the
// program log. Paths are relative to the root and use backslashes.
#pragma once
#include "classlib/Afx.h"
#include "foundation/registry/RegistryKey.h"
#include <functional>
#include <vector>

// One value as EnumValueRecords gives it.
struct REGISTRY_VALUE_RECORD {
    DWORD type;
    wchar_t name[260];      // up to 259 characters
    DWORD dataLength;
    BYTE data[1040];        // filled only when the data is at most 1040 bytes
};

class CRegistry {
public:
    CRegistry();
    virtual ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    void Set64BitView(BOOL on) { m_b64BitView = on; }
    BOOL Is64BitView() const { return m_b64BitView; }

    // Reading
    BOOL Get(LPCWSTR subKey, LPCWSTR valueName, CString& text, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL Get(LPCWSTR subKey, LPCWSTR valueName, CStringArray& list, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL Get(LPCWSTR subKey, LPCWSTR valueName, DWORD& number, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL Get(LPCWSTR subKey, LPCWSTR valueName, DWORD type, LPBYTE buffer, DWORD bufferSize, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL GetValueType(LPCWSTR subKey, LPCWSTR valueName, DWORD& type, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL ValueExists(LPCWSTR subKey, LPCWSTR valueName, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL KeyExists(LPCWSTR subKey, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL EnumValues(LPCWSTR subKey, CStringArray& names, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL QueryValue(LPCWSTR subKey, CStringArray& names, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL QueryDataValue(LPCWSTR subKey, CStringArray& names, CStringArray& data, HKEY root = HKEY_LOCAL_MACHINE);
    void EnumValueRecords(LPCWSTR subKey, CArray<REGISTRY_VALUE_RECORD>& records, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL EnumSubKeys(LPCWSTR subKey, CStringArray& names, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL EnumSubKeys(LPCWSTR subKey, CStringArray& paths, HKEY root, BOOL namesOnly);
    BOOL EnumSubKeys(LPCWSTR subKey, CMapStringToString& map, HKEY root = HKEY_LOCAL_MACHINE);

    // Writing
    BOOL Set(LPCWSTR subKey, LPCWSTR valueName, const BYTE* data, DWORD length, DWORD type, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL Set(LPCWSTR subKey, LPCWSTR valueName, DWORD number, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL Set(LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text, HKEY root = HKEY_LOCAL_MACHINE, BOOL flush = FALSE);
    BOOL Set(LPCWSTR subKey, LPCWSTR valueName, const CStringArray& list, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL CreateKey(LPCWSTR subKey, HKEY& handle, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL Open(LPCWSTR subKey, HKEY& handle, HKEY root, REGSAM access);
    // The same into a key that closes itself (RegistryKey.h).
    BOOL Open(LPCWSTR subKey, RegistryKey& key, HKEY root, REGSAM access);
    // The mask of the reading rule: KEY_READ, with KEY_WOW64_64KEY when the
    // 64-bit view flag is on.
    REGSAM ReadAccess() const { return KEY_READ | (m_b64BitView ? KEY_WOW64_64KEY : 0); }
    BOOL CloseKey(HKEY& handle);

    // Deleting and permissions. A delete refused by a key's DACL is tried once
    // more without leaving any key more open than it was (RetryRefused).
    BOOL DeleteValue(LPCWSTR subKey, LPCWSTR valueName, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL DeleteKey(LPCWSTR keyPath, LPCWSTR name, HKEY root = HKEY_LOCAL_MACHINE);
    BOOL DeleteRegKey(HKEY root, LPCWSTR subKey);
    BOOL DeleteMatchingValues(LPCWSTR subKey, LPCWSTR nameText, LPCWSTR dataText, HKEY root = HKEY_LOCAL_MACHINE);
    // Adds an entry granting KEY_ALL_ACCESS to the process's user to the key's
    // DACL, for good: the caller owns putting it back. The deletes above never
    // call it.
    BOOL AdjustPermissions(HKEY root, LPCWSTR subKey);
    BOOL SetPrivilege(LPCWSTR privilege, BOOL enable);

    // Root names
    HKEY GetHiveByName(LPCWSTR name);
    CString GetHiveName(HKEY root);
    BOOL StringRoot2key(LPCWSTR name, HKEY& root);
    CString RootKey2String(HKEY root);
    BOOL FormulatePath(CString& path, HKEY& root);

    // Hive files and copies
    BOOL SaveRegKeyPath(HKEY root, LPCWSTR subKey, LPCWSTR file);
    // The same for a key held open: the key the handle holds, whatever its
    // name leads to now.
    BOOL SaveHeldKey(HKEY key, LPCWSTR file);
    BOOL RestoreRegKeyPath(HKEY root, LPCWSTR subKey, LPCWSTR file, BOOL force);
    BOOL LoadKey(HKEY root, LPCWSTR subKey, LPCWSTR file);
    BOOL UnLoadKey(HKEY root, LPCWSTR subKey);
    BOOL CopyKeyUsingPreQueryKey(LPCWSTR sourceSubKey, LPCWSTR targetSubKey, HKEY sourceRoot, HKEY targetRoot);
    BOOL CopyKeyRecursive(LPCWSTR sourceKey, LPCWSTR targetKey, HKEY sourceRoot, HKEY targetRoot);

private:
    // A change refused with ERROR_ACCESS_DENIED, tried once more: through a
    // key opened with backup/restore semantics, else with keysToOpenUp granted
    // to the process's user for the one attempt again (RegistryPermissions.cpp).
    LSTATUS RetryRefused(HKEY root, LPCWSTR subKey, const std::function<LSTATUS(HKEY)>& throughBackupHandle,
                         const std::function<CStringArray()>& keysToOpenUp, const std::function<LSTATUS()>& again);
    // Adds an entry granting KEY_ALL_ACCESS to the process's user to the DACL
    // of key; original receives the descriptor read before.
    LSTATUS GrantProcessUserFullAccess(HKEY key, std::vector<BYTE>* original);
    void EnsureSecurityBuffer();

    DWORD m_dwSecurityDescriptorSize = 0;
    BYTE* m_pSecurityBuffer = nullptr;
    PSECURITY_DESCRIPTOR m_pSecurityDescriptor = nullptr;
    BOOL m_b64BitView = FALSE;
};
