// CRegistry: deleting values and key trees. A delete that a key's DACL
// refuses is tried once more by RetryRefused (RegistryPermissions.cpp).
#include "foundation/registry/Registry.h"
#include "foundation/logs/Guard.h"
#include "foundation/registry/RegistryAccess.h"
#include "foundation/registry/RegistryBackupOpen.h"

using namespace registry_access;

namespace {

// Registry key names have at most 255 characters, so a subkey name and its NUL fit.
const DWORD kFirstSubKeyChars = 256 + 1;
const DWORD kMatchNameChars = 1024 + 1;
const DWORD kMatchDataBytes = 2048;

// A path that names the root itself is never deleted below or as a whole.
bool NamesWholeRoot(LPCWSTR subKey) { return !subKey || !*subKey; }

CStringArray OneKey(LPCWSTR subKey)
{
    CStringArray keys;
    keys.Add(CString(subKey));
    return keys;
}

// A key without subkeys, in no particular view.
LSTATUS DeleteLeafKey(HKEY parent, LPCWSTR name) { return RegDeleteKeyExW(parent, name, 0, 0); }

LSTATUS DeleteKeyTree(HKEY parent, LPCWSTR name);

// Deletes the key's first subkey again and again, then the key; stops at the
// first subkey that cannot be deleted.
LSTATUS DeleteSubKeysThenKey(HKEY parent, LPCWSTR name)
{
    {
        // The inner block closes this handle before DeleteLeafKey runs below; a key deleted while
        // a handle to it is open is only marked for deletion until the last handle closes.
        ScopedKey key(OpenRule::DeleteBelow, FALSE, parent, name);
        if (!key)
            return key.Status();
        wchar_t first[kFirstSubKeyChars];
        for (;;) {
            DWORD chars = kFirstSubKeyChars;
            // Index 0 is asked for in each round, as the subkey found before is gone by then;
            // chars is set anew because the call overwrites it with the length of the name.
            LSTATUS status = RegEnumKeyExW(key, 0, first, &chars, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS)
                break;
            if (status != ERROR_SUCCESS)
                return status;
            status = DeleteKeyTree(key, first);
            // Going on would find the same subkey at index 0 again and never end.
            if (status != ERROR_SUCCESS)
                return status;
        }
    }
    return DeleteLeafKey(parent, name);
}

// A key with everything below it: as a leaf first, then subkey by subkey.
LSTATUS DeleteKeyTree(HKEY parent, LPCWSTR name)
{
    // RegDeleteKeyExW refuses a key that has subkeys, so this settles a leaf at once. For A with
    // leaf subkeys B and C it fails, B and C then go as leaves, and A goes last.
    LSTATUS status = DeleteLeafKey(parent, name);
    return status == ERROR_SUCCESS ? status : DeleteSubKeysThenKey(parent, name);
}

LSTATUS DeleteKeyInView(HKEY root, LPCWSTR subKey, BOOL view64)
{
    return view64 ? RegDeleteKeyExW(root, subKey, KEY_WOW64_64KEY, 0) : RegDeleteKeyW(root, subKey);
}

LSTATUS DeleteValueOnce(BOOL view64, HKEY root, LPCWSTR subKey, LPCWSTR valueName)
{
    // Opened afresh on each call: access is checked when a key is opened, so the repeat in
    // DeleteValue benefits from a DACL changed in between. A refused open returns its status and
    // leads to the same retry.
    ScopedKey key(OpenRule::ChangeValues, view64, root, subKey);
    return key ? RegDeleteValueW(key, valueName) : key.Status();
}

// The text is a copy, so upper-casing it leaves the caller's string alone; the needle must be
// upper case already. Position 0 is a match too.
bool ContainsNoCase(CString text, const CString& upperNeedle) { return text.MakeUpper().Find(upperNeedle) >= 0; }

CString UpperOrEmpty(LPCWSTR text) { return CString(text).MakeUpper(); }

} // namespace

BOOL CRegistry::DeleteValue(LPCWSTR subKey, LPCWSTR valueName, HKEY root)
{
    return Guarded({L"CRegistry::DeleteValue: ", subKey, L"\\", valueName}, FALSE, [&]() -> BOOL {
        LSTATUS status = DeleteValueOnce(m_b64BitView, root, subKey, valueName);
        if (status == ERROR_ACCESS_DENIED)
            status = RetryRefused(
                root, subKey, [&](HKEY key) { return RegDeleteValueW(key, valueName); }, [&] { return OneKey(subKey); },
                [&] { return DeleteValueOnce(m_b64BitView, root, subKey, valueName); });
        return status == ERROR_SUCCESS;
    });
}

BOOL CRegistry::DeleteKey(LPCWSTR keyPath, LPCWSTR name, HKEY root)
{
    return Guarded({L"CRegistry::DeleteKey: ", keyPath, L"\\", name}, FALSE, [&]() -> BOOL {
        if (name && *name) {
            ScopedKey key(OpenRule::DeleteBelow, m_b64BitView, root, keyPath);
            if (key && DeleteKeyTree(key, name) == ERROR_SUCCESS)
                return TRUE;
            // Part of the tree may be gone by now; DeleteRegKey starts from the full path with
            // what is left and retries a refused delete key by key.
            key.Close();
            return DeleteRegKey(root, JoinPath(keyPath, name));
        }
        if (NamesWholeRoot(keyPath))
            return FALSE;
        LSTATUS status = DeleteKeyTree(root, keyPath);
        if (status == ERROR_ACCESS_DENIED) {
            // Opened up for the retry: the key itself when it has no subkeys,
            // otherwise each direct subkey.
            auto keysToOpenUp = [&] {
                // RetryRefused asks for this list only after the backup attempt was refused too,
                // so it holds the subkeys still left then. This overload of EnumSubKeys returns
                // FALSE for an empty list, which selects the key itself.
                CStringArray names, keys;
                if (!EnumSubKeys(keyPath, names, root))
                    return OneKey(keyPath);
                for (const CString& subKeyName : names)
                    keys.Add(JoinPath(keyPath, subKeyName));
                return keys;
            };
            status = RetryRefused(root, keyPath, DeleteTreeThroughHandle, keysToOpenUp,
                                  [&] { return DeleteKeyTree(root, keyPath); });
        }
        return status == ERROR_SUCCESS;
    });
}

BOOL CRegistry::DeleteRegKey(HKEY root, LPCWSTR subKey)
{
    return Guarded({L"CRegistry::DeleteRegKey"}, FALSE, [&]() -> BOOL {
        if (NamesWholeRoot(subKey))
            return FALSE;
        {
            ScopedKey key(OpenRule::ChangeKey, m_b64BitView, root, subKey);
            KeyInfo info;
            std::vector<wchar_t> name;
            if (!key || QueryKeyInfo(key, info) != ERROR_SUCCESS || !TryAllocate(name, NameBufferChars(info.longestSubKey)))
                return FALSE;
            // count is the number of subkeys left, index the number passed over. With three
            // subkeys and none passed over, index stays 0 while count falls from 3 to 0; with one
            // passed over, the loop ends at index 1 and count 1.
            for (DWORD index = 0, count = info.subKeys; index < count;) {
                LSTATUS status = RegEnumKeyW(key, index, name.data(), static_cast<DWORD>(name.size()));
                if (status == ERROR_NO_MORE_ITEMS)
                    break;
                if (status == ERROR_MORE_DATA) {
                    ++index;
                    continue;
                }
                // The open key serves as the child's root, and the recursion empties the child
                // before deleting it. One failure ends the whole call; children deleted earlier
                // stay deleted.
                if (status != ERROR_SUCCESS || !DeleteRegKey(key, name.data()))
                    return FALSE;
                --count; // the child is gone: the same index names the next one
            }
        }
        LSTATUS status = DeleteKeyInView(root, subKey, m_b64BitView);
        if (status == ERROR_ACCESS_DENIED)
            status = RetryRefused(root, subKey, DeleteOpenedKey, [&] { return OneKey(subKey); },
                                  [&] { return DeleteKeyInView(root, subKey, m_b64BitView); });
        return status == ERROR_SUCCESS;
    });
}

// A value goes when its name contains nameText or its data, read as text, contains dataText, both
// without regard to case. An empty text matches nothing, so two empty ones delete nothing and the
// result is still TRUE.
BOOL CRegistry::DeleteMatchingValues(LPCWSTR subKey, LPCWSTR nameText, LPCWSTR dataText, HKEY root)
{
    return Guarded({L"CRegistry::DeleteMatchingValues"}, FALSE, [&]() -> BOOL {
        ScopedKey key(OpenRule::ChangeValues, m_b64BitView, root, subKey);
        if (!key)
            return FALSE;
        const CString nameNeedle = UpperOrEmpty(nameText), dataNeedle = UpperOrEmpty(dataText);
        wchar_t name[kMatchNameChars];
        BYTE data[kMatchDataBytes];
        for (DWORD index = 0;;) {
            DWORD nameChars = kMatchNameChars, size = kMatchDataBytes, type = REG_NONE;
            LSTATUS status = RegEnumValueW(key, index, name, &nameChars, nullptr, &type, data, &size);
            bool dataRead = status == ERROR_SUCCESS;
            if (status == ERROR_MORE_DATA) { // data beyond what is read: the name alone is tested
                nameChars = kMatchNameChars;
                status = RegEnumValueW(key, index, name, &nameChars, nullptr, &type, nullptr, nullptr);
            }
            // With no data buffer passed, only a name longer than 1024 characters still gives
            // this; such a value is stepped over.
            if (status == ERROR_MORE_DATA) {
                ++index;
                continue;
            }
            if (status != ERROR_SUCCESS)
                break;
            CString valueName(name, static_cast<int>(nameChars));
            // dataRead keeps incomplete data out of the test: for a value of 5000 bytes, size
            // would say 5000 while the buffer holds 2048.
            bool matches = (!nameNeedle.IsEmpty() && ContainsNoCase(valueName, nameNeedle)) ||
                           (dataRead && !dataNeedle.IsEmpty() && ContainsNoCase(DataAsText(data, size), dataNeedle));
            if (!matches || RegDeleteValueW(key, valueName) != ERROR_SUCCESS)
                ++index; // after a delete the same index names the next value
        }
        return TRUE;
    });
}
